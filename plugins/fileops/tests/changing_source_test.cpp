// A source that changes while it is copied or moved across file systems,
// and a copy that is killed: the item fails, the source stays and no
// partial target is left.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "plugins/fileops/tests/filwright_fixture.h"
#include "staging/testing/kill_watch.h"

namespace filwright::testing {
namespace {

class ChangingSourceTest : public FilwrightTest {};

// Keeps changing a file (appending, or cutting it short and restoring its
// length) from a second thread until stopped.
class Mutator {
 public:
  Mutator(const std::string& path, bool append) : fd_(open(path.c_str(), O_WRONLY | O_APPEND)) {
    const off_t full = lseek(fd_, 0, SEEK_END);
    thread_ = std::thread([this, append, full] {
      while (!stop_) {
        if (append) {
          if (write(fd_, "+", 1) != 1) break;
        } else if (ftruncate(fd_, full / 2) != 0 || ftruncate(fd_, full) != 0) {
          break;
        }
        ++changes_;
      }
    });
    while (changes_ == 0) std::this_thread::yield();
  }
  ~Mutator() {
    stop_ = true;
    thread_.join();
    close(fd_);
  }

 private:
  int fd_;
  std::atomic<bool> stop_{false};
  std::atomic<long> changes_{0};
  std::thread thread_;
};

std::vector<std::string> namesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

TEST_F(ChangingSourceTest, ItemFailsSourceStaysNoTargetIsLeft) {
  // /dev/shm is another file system than the test directory on most
  // systems, so the move there copies.
  char pattern[] = "/dev/shm/filwright-change-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const fs::path other = pattern;
  struct Case {
    std::string entry;
    fs::path targetDirectory;
    bool append;
  };
  const std::vector<Case> cases = {
      {"IOMoveEx", other, true},
      {"IOMoveEx", other, false},
      {"IOCopyEx", root / "dst", true},
      {"IOCopyEx", root / "dst", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry + (c.append ? " append" : " truncate"));
    // The second thread changes the file all through the call, unless the
    // machine is so busy that it never ran while the data was copied; then
    // the call rightly succeeds and is tried again.
    int32_t done = 1;
    for (int attempt = 0; attempt < 5 && done != 0; ++attempt) {
      fs::remove_all(c.targetDirectory);
      fs::create_directories(c.targetDirectory);
      write("src/big.bin", std::string(48 << 20, 'q'));
      Mutator mutator(at("src/big.bin"), c.append);
      done = count(c.entry, {at("src/big.bin"), (c.targetDirectory / "").string(), "/NM /ND /IE /OR" + logOption()});
    }
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(exists("src/big.bin"));
    EXPECT_EQ(namesIn(c.targetDirectory), std::vector<std::string>{});
    EXPECT_EQ(logMessages("log.txt").back(),
              at("src/big.bin") + (c.entry == "IOMoveEx" ? " は移動されませんでした。" : " は複写されませんでした。"));
  }
  fs::remove_all(other);
}

TEST_F(ChangingSourceTest, KilledCopyLeavesNothingThatLaterCallsCount) {
  // Killed during the copy (or as soon as anything shows in the target
  // folder): the folder holds the whole copy or nothing at all.
  write("src/big.bin", std::string(64 << 20, 'k'));
  fs::create_directories(root / "dst");
  const std::string source = at("src/big.bin"), target = at("dst/");
  staging::testing::killDuringWork([&] { count("IOCopyEx", {source, target, "/NM /ND /IE /OR"}); }, root / "dst",
                                   std::chrono::milliseconds(200));
  const std::vector<std::string> left = namesIn(root / "dst");
  EXPECT_TRUE(left.empty() || (left == std::vector<std::string>{"big.bin"} &&
                               fs::file_size(root / "dst/big.bin") == (64u << 20)))
      << ::testing::PrintToString(left);
  EXPECT_EQ(count("IOExstEx", {at("dst/*.*"), "/NM"}), static_cast<int32_t>(left.size()));
}

}  // namespace
}  // namespace filwright::testing
