// Programs started without waiting: they run with their arguments as given
// and a failed start is reported.
#include "platform/process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

namespace tabulon::platform {
namespace {

TEST(StartDetached, RunsTheProgramWithItsArgumentsAndReportsFailures) {
  const std::filesystem::path marker =
      std::filesystem::temp_directory_path() / ("tabulon-detached-" + std::to_string(::getpid()) + " x");
  std::filesystem::remove(marker);
  ASSERT_TRUE(startDetached({"sh", "-c", "printf '%s' \"$1\" > \"$0\"", marker.string(), "a b"}));
  std::string text;
  for (int i = 0; i < 200 && text.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(marker);
    std::getline(in, text);
  }
  EXPECT_EQ(text, "a b");
  std::filesystem::remove(marker);

  EXPECT_FALSE(startDetached({"/nonexistent/program"}));
  EXPECT_FALSE(startDetached({}));
  EXPECT_FALSE(startDetached({""}));
}

}  // namespace
}  // namespace tabulon::platform
