// The command line's program without Qt: which program carries out a
// command line, what it loads, and the window program it becomes.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/message_catalogue.h"
#include "app/program_choice.h"
#include "app/startup_options.h"
#include "document/profile.h"

namespace tabulon::app {
namespace {

namespace fs = std::filesystem;

TEST(WindowProgramChoice, OnlyWindowsTheBoxAndPngPagesNeedIt) {
  struct Case {
    std::vector<std::string> args;
    bool png;
    const char* platform;
    bool displaySet;
    bool answers;
    bool window;
  };
  const Case cases[] = {
      {{"--help"}, false, "", true, true, false},
      {{"--version"}, false, "xcb", true, true, false},
      {{"--dpi", "0", "X.TXT"}, false, "", true, true, false},  // a command line that cannot be used
      {{"--dump-pages", "X.TXT"}, false, "", true, true, false},
      {{"-p", "-h", "-eOUT.pdf", "X.TXT"}, false, "", true, true, false},
      {{"-p", "-eOUT.pdf", "X.TXT"}, false, "", true, true, true},    // the box on a display
      {{"-p", "-eOUT.pdf", "X.TXT"}, false, "", true, false, false},  // a display that does not answer
      {{"-p", "-eOUT.pdf", "X.TXT"}, false, "", false, false, false},
      {{"-p", "X.TXT"}, false, "offscreen", true, true, false},
      {{"-p", "-h", "-eOUT.png", "X.TXT"}, true, "offscreen", false, false, true},
      {{"X.TXT"}, false, "", true, true, true},
      {{"X.TXT"}, false, "", false, false, false},  // says there is no display
      {{"X.TXT"}, false, "offscreen", true, true, false},
      {{"X.TXT"}, false, "minimal", true, true, false},
      {{"-o"}, false, "xcb", false, false, true},
  };
  for (const Case& c : cases) {
    DisplaySituation display;
    display.qtPlatform = c.platform;
    display.displaySet = c.displaySet;
    display.displayAnswers = [&c] { return c.answers; };
    EXPECT_EQ(needsWindowProgram(parseCommandLine(c.args), c.png, display), c.window)
        << ::testing::PrintToString(c.args) << " platform '" << c.platform << "' display " << c.displaySet << "/"
        << c.answers;
  }
}

TEST(MessageCatalogue, ChosenByTheLocaleAsTheToolkitChoosesIt) {
  struct Case {
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    bool japanese;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "ja_JP.UTF-8", true},
      {nullptr, "C.UTF-8", nullptr, "ja_JP.UTF-8", false},  // LC_ALL wins
      {nullptr, nullptr, "ja_JP.eucJP", "C", true},
      {nullptr, "ja_JP", nullptr, nullptr, true},
      {nullptr, "de_DE.UTF-8", nullptr, nullptr, false},
      {"de:ja", "de_DE.UTF-8", nullptr, nullptr, true},  // the first wanted language that has one
      {"ja", "C", nullptr, nullptr, false},              // no language under the C locale
      {nullptr, nullptr, nullptr, nullptr, false},
  };
  const auto set = [](const char* name, const char* value) {
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  };
  for (const Case& c : cases) {
    set("LANGUAGE", c.language);
    set("LC_ALL", c.lcAll);
    set("LC_MESSAGES", c.lcMessages);
    set("LANG", c.lang);
    const MessageCatalogue* catalogue = chooseCatalogue(wantedLanguages());
    EXPECT_EQ(catalogue != nullptr && std::string(catalogue->language) == "ja", c.japanese)
        << (c.language ? c.language : "-") << " " << (c.lcAll ? c.lcAll : "-") << " "
        << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
  }
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) ::unsetenv(name);
  ::setenv("LANG", "C.UTF-8", 1);
}

struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

class LightProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("TABULON_BIN");
    ASSERT_NE(bin, nullptr) << "TABULON_BIN is not set";
    bin_ = bin;
    char pattern[] = "/tmp/tabulon-light-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  static std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  // Runs `program` in the folder with a private profile, then `environment`
  // (VAR=value words), and neither LANGUAGE nor LC_MESSAGES.
  ProgramRun run(const std::string& program, const std::vector<std::string>& args,
                 const std::string& environment = "") const {
    std::string command = "cd " + quote(dir_.string()) + " && env -u LANGUAGE -u LC_MESSAGES TABULON_PROFILE=" +
                          quote((dir_ / "profile.db").string()) + " " + environment + " " + quote(program);
    for (const std::string& a : args) command += " " + quote(a);
    command += " 2>" + quote((dir_ / "stderr.txt").string());
    ProgramRun r;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(dir_ / "stderr.txt");
    r.err.assign(std::istreambuf_iterator<char>(err), {});
    return r;
  }

  std::string bin_;
  fs::path dir_;
};

// Every library the program loads at its start, as the dynamic loader
// lists them: none of the toolkit's.
TEST_F(LightProgram, LoadsNoQtLibrary) {
  const ProgramRun r = run(bin_, {}, "LD_TRACE_LOADED_OBJECTS=1");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("libc.so"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("libQt"), std::string::npos) << r.out;
  // The window program beside it is the one that has them.
  const ProgramRun window = run(fs::path(bin_).parent_path() / "tabulon-window", {}, "LD_TRACE_LOADED_OBJECTS=1");
  EXPECT_NE(window.out.find("libQt6Widgets"), std::string::npos) << window.out;
}

// PNG pages are drawn by the window program, which gets the whole command
// line: page range, resolution and the settings import.
TEST_F(LightProgram, PngPagesComeFromTheWindowProgramWithTheCommandLine) {
  write("FORM.ini", "[Form]\r\n");
  write("DATA.TXT", "page one\r\n\fpage two\r\n\fpage three\r\n");
  const ProgramRun r =
      run(bin_, {"-p2", "-h", "--dpi", "30", "-@FORM.ini", "-eOUT.png", "DATA.TXT"}, "QT_QPA_PLATFORM=offscreen");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "OUT-1.png"));
  EXPECT_FALSE(fs::exists(dir_ / "OUT-3.png"));
  ASSERT_TRUE(fs::exists(dir_ / "OUT-2.png")) << r.err;
  // The width from the PNG header: an A4 page is 8.27 inches wide.
  std::ifstream png(dir_ / "OUT-2.png", std::ios::binary);
  unsigned char header[24] = {};
  png.read(reinterpret_cast<char*>(header), sizeof header);
  const unsigned width = header[16] << 24 | header[17] << 16 | header[18] << 8 | header[19];
  EXPECT_NEAR(width, 248, 3);
}

// Without the window program beside it the program still prints PDF and
// says what is missing for the rest.
TEST_F(LightProgram, WithoutTheWindowProgramSaysWhatIsMissing) {
  const fs::path alone = dir_ / "bin" / "tabulon";
  fs::create_directories(alone.parent_path());
  fs::copy_file(bin_, alone);
  write("DATA.TXT", "text\r\n");
  ProgramRun r = run(alone, {"-p", "-h", "-eOUT.pdf", "DATA.TXT"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "OUT.pdf"));
  r = run(alone, {"-p", "-h", "-eOUT.png", "DATA.TXT"});
  EXPECT_EQ(r.status, 3);
  EXPECT_NE(r.err.find((alone.parent_path() / "tabulon-window").string()), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir_ / "OUT-1.png"));
}

// A print ends without tearing its structures down: its messages still
// come out, its status is the job's, and the profile is closed properly
// (the journal checkpointed into the database, the import kept).
TEST_F(LightProgram, PrintEndsWithItsMessagesAndTheProfileClosed) {
  write("FORM.ini", "[DATA.TXT]\r\nFormLines=40\r\n");
  write("DATA.TXT", "text\r\n");
  ProgramRun r = run(bin_, {"-p", "-h", "--verbose", "-@FORM.ini", "-eOUT.pdf", "DATA.TXT"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("into " + (dir_ / "OUT.pdf").string()), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(dir_ / "OUT.pdf"));
  EXPECT_FALSE(fs::exists(dir_ / "profile.db-wal"));
  EXPECT_FALSE(fs::exists(dir_ / "profile.db-shm"));
  {
    std::unique_ptr<document::Profile> profile = document::Profile::open((dir_ / "profile.db").string());
    ASSERT_TRUE(profile);
    EXPECT_FALSE(profile->subsections("").empty());
  }
  r = run(bin_, {"-p", "-h", "-eOUT.pdf", "MISSING.TXT"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("MISSING.TXT"), std::string::npos) << r.err;
}

// Print mode's own messages follow the locale as the window program's do.
TEST_F(LightProgram, PrintModeMessagesInTheUsersLanguage) {
  write("DATA.TXT", "text\r\n");
  write("FILE", "");
  const std::string unusableProfile = "TABULON_PROFILE=" + quote((dir_ / "FILE" / "profile.db").string());
  for (const auto& [locale, message] : {std::pair{"ja_JP.UTF-8", "今回の設定はメモリ上だけに保持されます:"},
                                        std::pair{"C.UTF-8", "the settings are kept in memory for this run:"}}) {
    const ProgramRun r =
        run(bin_, {"-p", "-h", "-eOUT.pdf", "DATA.TXT"}, "LC_ALL=" + std::string(locale) + " " + unusableProfile);
    EXPECT_EQ(r.status, 0) << locale << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << locale << "\n" << r.err;
  }
  EXPECT_TRUE(fs::exists(dir_ / "OUT.pdf"));
}

}  // namespace
}  // namespace tabulon::app
