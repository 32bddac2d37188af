// Drives libfilwright.so as the host does: dlopen, BRIMBLE_BIND, calls
// through the entry addresses with CP932 arguments in host-sized buffers.
// Each test gets its own temporary directory and a UI recorder that
// answers questions from a script.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "plugins/bind/bind_client.h"
#include "plugins/bind/testing/ui_recorder.h"
#include "text/cp932.h"

namespace filwright::testing {

namespace fs = std::filesystem;

// Opens the library at the first call and shares it among all tests of the process. The object is
// never deleted, so no destructor runs for it at exit. If opening fails there is nothing to return
// a reference to, hence the abort after printing the error.
inline brimble::PluginLibrary& filwrightLibrary() {
  static brimble::PluginLibrary* library = [] {
    auto opened = brimble::PluginLibrary::open(FILWRIGHT_LIBRARY);
    if (auto* error = std::get_if<std::string>(&opened)) {
      std::fprintf(stderr, "%s\n", error->c_str());
      std::abort();
    }
    return new brimble::PluginLibrary(std::move(std::get<brimble::PluginLibrary>(opened)));
  }();
  return *library;
}

class FilwrightTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the pattern has to be a writable array, and
    // root can be taken from it only after the call.
    char pattern[] = "/tmp/filwright-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    ui = std::make_unique<brimble::testing::UiRecorder>(filwrightLibrary());
    ASSERT_TRUE(ui->installed());
    // The variable ends up naming a path with no library, so a client installed on the machine
    // plays no part. RecordManagerTest puts its own value in after this SetUp.
    unsetenv("BTRIEVE_CLIENT_LIBRARY");
    setenv("BTRIEVE_CLIENT_LIBRARY", "/nonexistent/no-record-manager.so", 1);
  }
  void TearDown() override {
    ui.reset();
    std::error_code ec;
    // Gives the owner full access to the root again, since entries cannot be removed from a
    // directory without write permission. With ec, errors are not thrown out of TearDown.
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root, ec);
  }

  // A path below the test's directory, as UTF-8 text.
  std::string at(const std::string& relative) const { return (root / relative).string(); }

  // Creates the parent directories and replaces a file that exists. The stream is a temporary, so
  // the content is flushed and closed before the function returns and an entry can read it at
  // once.
  void write(const std::string& relative, const std::string& content) const {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative, std::ios::binary) << content;
  }
  // A missing file reads as an empty string, so a test that must tell the two apart needs exists()
  // as well.
  std::string read(const std::string& relative) const {
    std::ifstream in(root / relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  bool exists(const std::string& relative) const { return fs::exists(root / relative); }

  // Calls an entry with UTF-8 text arguments (converted to CP932).
  brimble::CallResult call(const std::string& entry, const std::vector<std::string>& utf8Args) {
    std::vector<std::string> bytes;
    for (const std::string& a : utf8Args) bytes.push_back(tabulon::text::utf8ToCp932(a).value());
    return callRaw(entry, bytes);
  }
  // Calls an entry with CP932 bytes as they are.
  brimble::CallResult callRaw(const std::string& entry, const std::vector<std::string>& cp932Args) {
    const brimble::EntryInfo* info = filwrightLibrary().table().find(entry);
    EXPECT_NE(info, nullptr) << entry;
    if (info == nullptr) return {};
    std::vector<brimble::HostArgument> args;
    for (const std::string& a : cp932Args) args.push_back(brimble::HostArgument::text(a, 4096));
    auto result = brimble::callEntry(*info, args);
    if (auto* error = std::get_if<std::string>(&result)) {
      ADD_FAILURE() << *error;
      return {};
    }
    return std::get<brimble::CallResult>(result);
  }
  int32_t count(const std::string& entry, const std::vector<std::string>& args) { return call(entry, args).number; }
  double real(const std::string& entry, const std::vector<std::string>& args) { return call(entry, args).real; }

  // The log's lines (UTF-8) without their time stamps; checks each line's form.
  std::vector<std::string> logMessages(const std::string& relative) const {
    std::vector<std::string> out;
    const std::string bytes = read(relative);
    std::size_t start = 0;
    while (start < bytes.size()) {
      const std::size_t end = bytes.find("\r\n", start);
      EXPECT_NE(end, std::string::npos) << "line without CR LF";
      if (end == std::string::npos) break;
      const std::string line = bytes.substr(start, end - start);
      EXPECT_GE(line.size(), 22u);
      // "YYYY/MM/DD HH:MM:SS - "
      const std::string stamp = line.substr(0, 22);
      EXPECT_TRUE(stamp[4] == '/' && stamp[7] == '/' && stamp[10] == ' ' && stamp[13] == ':' && stamp[16] == ':' &&
                  stamp.substr(19) == " - ")
          << line;
      out.push_back(tabulon::text::cp932ToUtf8Lossy(line.substr(22)));
      start = end + 2;
    }
    return out;
  }
  std::string logOption(const std::string& relative = "log.txt") const { return "/LOG=\"" + at(relative) + "\""; }

  std::vector<std::string> messageTexts() const { return ui->texts(BRIMBLE_UI_MESSAGE); }
  std::vector<std::string> questionTexts() const { return ui->texts(BRIMBLE_UI_QUESTION); }

  fs::path root;
  std::unique_ptr<brimble::testing::UiRecorder> ui;
};

}  // namespace filwright::testing
