// Runs build/bin/tabulon --dump-pages against a private profile, as a
// script would, and checks the JSON it prints.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// status stays -1 when the program could not be started or did not exit normally, so it matches no
// real exit status.
struct ProgramRun {
  int status = -1;
  std::string out;
  std::string err;
};

// Gives each test an empty folder of its own and runs the program in it through the shell. A test
// writes its files, sets environment_, input_ or profileFile_ if it needs them, then calls run, or
// dump when it expects success and JSON. These members stay set between runs of one test, so a
// later run in the same test sees the same profile and the same prefix.
class DumpPages : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tabulon-dump-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  void write(const std::string& name, const std::string& bytes) {
    fs::create_directories((dir_ / name).parent_path());
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the program starts.
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }

  // The shell takes everything between single quotes literally except the quote itself, which has
  // to close, escape and reopen: it's becomes 'it'\''s'.
  static std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
  }

  ProgramRun run(const std::vector<std::string>& args) {
    const char* bin = std::getenv("TABULON_BIN");
    ProgramRun r;
    if (!bin) {
      ADD_FAILURE() << "TABULON_BIN is not set";
      return r;
    }
    // The order is fixed: the pipeline feeding standard input, then the environment prefix, then
    // the profile assignment, then the program. With a prefix such as "env -u X " the assignment
    // is an argument of env; without one the shell makes it. input_ and environment_ must bring
    // their own trailing space.
    std::string command = "cd " + quote(dir_.string()) + " && " + input_ + environment_ + "TABULON_PROFILE=" + quote(profileFile_.empty() ? (dir_ / "profile.db").string() : profileFile_) +
                          " " + quote(bin);
    for (const std::string& a : args) command += " " + quote(a);
    // popen passes on standard output only, so the error text goes through a file. The redirection
    // belongs to the last command of the pipeline, which is the program.
    command += " 2>" + quote((dir_ / "stderr.txt").string());
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.out.append(buffer, n);
    // pclose waits for the shell to end, so stderr.txt is complete when it is read below.
    const int status = ::pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(dir_ / "stderr.txt", std::ios::binary);
    r.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return r;
  }

  json dump(const std::vector<std::string>& args) {
    const ProgramRun r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // With exceptions turned off, output that is not JSON gives a discarded value, and the test
    // fails showing the text instead of throwing.
    json j = json::parse(r.out, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << r.out;
    return j;
  }

  // Texts of each page's lines ("#<command>" for records).
  static std::vector<std::vector<std::string>> texts(const json& j) {
    std::vector<std::vector<std::string>> pages;
    for (const json& page : j["pages"]) {
      pages.emplace_back();
      for (const json& line : page["lines"]) {
        pages.back().push_back(line.contains("text") ? line["text"].get<std::string>()
                                                     : "#" + std::to_string(line["command"].get<int>()));
      }
    }
    return pages;
  }

  // A settings file section (CP932 text, CR LF) with the keys given.
  static std::string section(const std::string& name, const std::vector<std::string>& keys) {
    // Every section starts with an empty FormName; {"Lines=2"} adds "Lines=2" and a blank line
    // ends the section.
    std::string s = "[" + name + "]\r\nFormName=\r\n";
    for (const std::string& k : keys) s += k + "\r\n";
    return s + "\r\n";
  }

  fs::path dir_;
  std::string environment_;  // shell prefix that changes the program's environment
  std::string profileFile_;  // the profile when not the test folder's profile.db
  std::string input_;        // shell pipeline that feeds the program's standard input ("cmd | ")
};

// QT_QPA_PLATFORM and WAYLAND_DISPLAY are removed so that neither can lead the program away from
// the dead DISPLAY.
TEST_F(DumpPages, DisplayThatAnswersNobodyStopsNeitherDumpNorPrint) {
  // A DISPLAY left over from a closed session: nothing listens there.
  environment_ = "env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY=:987 ";
  write("DATA.TXT", "ABC\r\n");
  EXPECT_EQ(dump({"--dump-pages", "DATA.TXT"})["pages"].size(), 1u);
  const ProgramRun printed = run({"-p", "-eOUT.pdf", "DATA.TXT"});
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_TRUE(fs::exists(dir_ / "OUT.pdf"));
}

TEST_F(DumpPages, ShapeAndLines) {
  // 82 A0 is あ in CP932, and the form feed 0C starts the second page. The literal is split after
  // \x0c because the D, E and F that follow would otherwise be read as more hex digits.
  write("DATA.TXT", "ABC\r\n$TEXT=10,20,\x82\xA0\r\n\x1b!bold\xff\r\n\x0c" "DEF\r\n");
  const json j = dump({"--dump-pages", "DATA.TXT"});
  EXPECT_EQ(j["file"], (dir_ / "DATA.TXT").string());
  EXPECT_EQ(j["setting"], "DATA.TXT");
  EXPECT_EQ(j["section"], "Config\\デフォルト");
  EXPECT_EQ(j["data"], "text");
  EXPECT_EQ(j["printer"], "PDF");
  EXPECT_EQ(j["printerFound"], true);
  EXPECT_GT(j["pageSize"]["width"].get<int>(), 0);
  EXPECT_GT(j["pageSize"]["height"].get<int>(), j["pageSize"]["width"].get<int>());
  ASSERT_EQ(j["pages"].size(), 2u);
  const json& lines = j["pages"][0]["lines"];
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["hex"], "414243");
  EXPECT_EQ(lines[0]["text"], "ABC");
  EXPECT_EQ(lines[1]["command"], 0);
  EXPECT_EQ(lines[1]["args"], json({"10", "20", "あ", "", "", "", "", "", ""}));
  // Each of the nine arguments follows an 05 byte: 3130 is "10", 3230 is "20", 82a0 is あ, and the
  // six 05 bytes at the end stand before the six empty ones.
  EXPECT_EQ(lines[1]["hex"], "050a053130053230" "0582a0" "050505050505");
  EXPECT_FALSE(lines[1].contains("text"));
  // The byte FF is no CP932 character, so the text shows U+FFFD (EF BF BD) while hex keeps the
  // byte itself.
  EXPECT_EQ(lines[2]["text"], "\x1b!bold\xEF\xBF\xBD");
  EXPECT_EQ(lines[2]["hex"], "1b21626f6c64ff");
  EXPECT_EQ(j["pages"][1]["lines"][0]["text"], "DEF");
}

TEST_F(DumpPages, ImportedSettingWithHeaderFooterAndInclude) {
  // The settings and the $INCLUDE name files with backslashes and in another case than the files
  // on disk, so this also covers the lookup of included names.
  write("FORMS.ini", section("DATA.TXT", {"HeaderFile=sub\\HEAD.TXT", "FooterFile=FOOT.TXT", "Lines=3", "Words=10"}));
  write("sub/head.txt", "$TEXT=0,0,title\r\nHEAD\r\n");
  write("FOOT.TXT", "FOOT\r\n$INCLUDE=inc\\more.txt\r\n");
  write("inc/MORE.TXT", "MORE\r\n");
  write("DATA.TXT", "1\r\n2\r\n3\r\n");
  const json j = dump({"-@FORMS.ini", "--dump-pages", "DATA.TXT"});
  EXPECT_EQ(j["section"], "FORMS.ini\\DATA.TXT");  // the base is the import file's name
  // Lines=3 counts the header's text line but not its record: HEAD, 1 and 2 fill the first page
  // and 3 moves to the second. The footer and the file it includes come on top of the three, and
  // both pages repeat header and footer.
  EXPECT_EQ(texts(j), (std::vector<std::vector<std::string>>{{"#0", "HEAD", "1", "2", "FOOT", "#18", "MORE"},
                                                             {"#0", "HEAD", "3", "FOOT", "#18", "MORE"}}));
}

TEST_F(DumpPages, BaseAndForcedName) {
  write("FORMS.ini", section("URIAGE", {"Lines=1"}));
  write("x.txt", "a\nb\n");
  json j = dump({"-@FORMS.ini", "-!Shop", "-cURIAGE", "--dump-pages", "x.txt"});
  EXPECT_EQ(j["setting"], "URIAGE");
  EXPECT_EQ(j["section"], "Shop\\URIAGE");
  // Lines=1 puts "a" and "b" on a page each, so two pages show that the imported section was used.
  EXPECT_EQ(texts(j).size(), 2u);
  // Without the import the base Shop still holds it (the profile keeps it).
  j = dump({"-!shop", "-curiage", "--dump-pages", "x.txt"});
  // The names are in lower case this time, so two pages also show that base and section are found
  // without regard to case.
  EXPECT_EQ(texts(j).size(), 2u);
  // Another base does not.
  j = dump({"-cURIAGE", "--dump-pages", "x.txt"});
  EXPECT_EQ(j["section"], "Config\\デフォルト");
  // The default section does not have Lines=1, so both lines fit on one page.
  EXPECT_EQ(texts(j).size(), 1u);
}

TEST_F(DumpPages, CsvAndIcvData) {
  write("LIST.CSV", "a,b\r\n\"x,y\",z\r\n");
  json j = dump({"--dump-pages", "LIST.CSV"});
  EXPECT_EQ(j["data"], "csv");
  // In CSV data each row makes a page and field names start again at CSV000; the quoted comma
  // stays inside its field.
  ASSERT_EQ(j["pages"].size(), 2u);
  EXPECT_EQ(j["pages"][1]["lines"][0]["command"], 21);
  EXPECT_EQ(j["pages"][1]["lines"][0]["args"][0], "CSV000");
  EXPECT_EQ(j["pages"][1]["lines"][0]["args"][1], "x,y");
  write("list.icv", "a,b\r\n\"x,y\",z\r\n");
  j = dump({"--dump-pages", "list.icv"});
  EXPECT_EQ(j["data"], "icv");
  ASSERT_EQ(j["pages"].size(), 1u);
  // In ICV data the rows share one page and the names run on: a, b, "x,y" and z are CSV000 to
  // CSV003.
  EXPECT_EQ(j["pages"][0]["lines"][3]["args"][0], "CSV003");
}

TEST_F(DumpPages, FileNameLookedUpWithoutCase) {
  write("Data/Mixed.Txt", "x\n");
  const json j = dump({"--dump-pages", "data\\MIXED.TXT"});
  // The file is reported under its name on disk, not as it was typed.
  EXPECT_EQ(j["file"], (dir_ / "Data" / "Mixed.Txt").string());
  EXPECT_EQ(j["setting"], "Mixed.Txt");
}

TEST_F(DumpPages, CutBarcodeDataIsToldOnStandardError) {
  // 5000 characters of QR data: the record keeps 255, and says so.
  write("QR.TXT", "head\r\n$BARCODE-QR=" + std::string(5000, '7') + ",10,10,100,100,M\r\n");
  const ProgramRun r = run({"--dump-pages", "QR.TXT"});
  // Cutting the data is a warning, so the dump still succeeds.
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("QR.TXT line 2: argument 1 of BARCODE-QR has 5000 bytes"), std::string::npos) << r.err;
}

TEST_F(DumpPages, ProfileOnAReadOnlyFileSystemIsReadAndSaidOnce) {
  // The profile lives on a tmpfs of its own, made read-only after the
  // import: its forms still apply, and stderr says once that changes are
  // not kept.
  if (::geteuid() != 0) GTEST_SKIP() << "mounting needs root";
  const fs::path mountPoint = dir_ / "ro";
  fs::create_directories(mountPoint);
  if (::mount("tabulon-test", mountPoint.c_str(), "tmpfs", 0, "size=4m") != 0) GTEST_SKIP() << "cannot mount";
  // The destructor runs at every way out of the test, a failed ASSERT included, and before
  // TearDown, which could not delete the folder while a read-only mount is inside it. MNT_DETACH
  // lets go of the mount even if something still uses it.
  struct Unmount {
    fs::path at;
    ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{mountPoint};
  profileFile_ = (mountPoint / "profile.db").string();
  write("FORMS.ini", section("DATA.TXT", {"Lines=2"}));
  write("DATA.TXT", "1\r\n2\r\n3\r\n");
  // -!Config stores the section under the base that a run without a base switch reads. Otherwise
  // the base would be FORMS.ini and the dump below would not find Lines=2.
  ASSERT_EQ(run({"-@FORMS.ini", "-!Config"}).status, 0);
  ASSERT_EQ(::mount(nullptr, mountPoint.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
  const ProgramRun r = run({"--dump-pages", "DATA.TXT"});
  EXPECT_EQ(r.status, 0) << r.err;
  const json j = json::parse(r.out, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << r.out;
  EXPECT_EQ(j["pages"].size(), 2u);  // two lines a page, as stored
  std::size_t said = 0;
  for (std::size_t at = r.err.find("cannot be written"); at != std::string::npos; at = r.err.find("cannot be written", at + 1))
    ++said;
  EXPECT_EQ(said, 1u) << r.err;
}

TEST_F(DumpPages, UnreadableFileFails) {
  ProgramRun r = run({"--dump-pages", "MISSING.TXT"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("MISSING.TXT"), std::string::npos) << r.err;
  // Nothing may reach standard output on failure, so a script never takes a partial dump for a
  // result.
  EXPECT_TRUE(r.out.empty());
  // A folder exists but is no data file; it must fail with its name too.
  fs::create_directories(dir_ / "folder");
  r = run({"--dump-pages", "folder"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("folder"), std::string::npos) << r.err;
}

TEST_F(DumpPages, BinaryGarbageAndNul) {
  std::string garbage;
  // 7919 is odd, so any 256 values of i in a row give every byte once, NUL and line ends among
  // them. The sequence is the same on each run, so a failure can be repeated.
  for (int i = 0; i < 20000; ++i) garbage.push_back(static_cast<char>((i * 7919) % 256));
  write("junk.bin", garbage);
  const json j = dump({"--dump-pages", "junk.bin"});
  EXPECT_FALSE(j["pages"].empty());
}

TEST_F(DumpPages, DashReadsStandardInputWithIncludesFromTheCurrentDirectory) {
  write("FORMS.ini", section("URIAGE", {"HeaderFile=HEAD.TXT"}));
  write("HEAD.TXT", "HEAD\r\n");
  // The doubled backslashes leave \r and \n for the shell's printf to turn into bytes.
  input_ = "printf 'A\\r\\nB\\r\\n' | ";
  const json j = dump({"-@FORMS.ini", "-cURIAGE", "--dump-pages", "-"});
  EXPECT_EQ(j["file"], "-");
  EXPECT_EQ(texts(j), (std::vector<std::vector<std::string>>{{"HEAD", "A", "B"}}));
  // Print mode takes it too.
  input_ = "printf 'A\\r\\n' | ";
  const ProgramRun printed = run({"-p", "-eOUT.pdf", "-"});
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_TRUE(fs::exists(dir_ / "OUT.pdf"));
}

// Input that never ends must be refused without exhausting memory or time.
TEST_F(DumpPages, EndlessInputIsRefused) {
  struct Case {
    std::string input;
    std::vector<std::string> args;
    std::string message;
  };
  // The expected message holds the limit in bytes: 64K is 64 * 1024 = 65536 and 1M is 1048576. The
  // cases also cover both ways of writing a long option's value.
  const Case cases[] = {
      {"", {"--dump-pages", "/dev/zero"}, "/dev/zero"},
      {"yes ABC | ", {"--max-input", "64K", "--dump-pages", "-"}, "65536"},
      {"cat /dev/zero | ", {"--max-input=1M", "-p", "-eOUT.pdf", "-"}, "1048576"},
  };
  // timeout ends a program that hangs, so the test fails on time and status instead of blocking
  // the whole run.
  environment_ = "timeout 60 env ";
  for (const Case& c : cases) {
    input_ = c.input;
    const auto start = std::chrono::steady_clock::now();
    const ProgramRun r = run(c.args);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << c.input;
    EXPECT_EQ(r.status, 1) << c.input << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty()) << c.input;
  }
  // The refused print must not leave an output file behind.
  EXPECT_FALSE(fs::exists(dir_ / "OUT.pdf"));
}

TEST_F(DumpPages, HelpAndVersionNeedNoSettings) {
  ProgramRun r = run({"--version"});
  EXPECT_EQ(r.status, 0);
  // rfind from position 0 can match only at the start, so this checks how the output begins.
  EXPECT_EQ(r.out.rfind("tabulon ", 0), 0u) << r.out;
  r = run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Exit status:"), std::string::npos) << r.out;
  // Neither call may create the profile, so both must be answered before it is opened.
  EXPECT_FALSE(fs::exists(dir_ / "profile.db"));
}

// The program's own messages follow the locale; the switches stay as they are.
TEST_F(DumpPages, MessagesInTheUsersLanguage) {
  struct Case {
    const char* locale;
    const char* usage;
    const char* problem;
    const char* jobsProblem;
  };
  // The German case expects English: a locale without a translation falls back to the built-in
  // text.
  const Case cases[] = {
      {"ja_JP.UTF-8", "使い方: tabulon", "--dpi には 1 ～ 4800 の解像度が必要です",
       "--jobs には 1 ～ 1024 のスレッド数が必要です"},
      {"C.UTF-8", "Usage: tabulon", "--dpi needs a resolution from 1 to 4800",
       "--jobs needs a number of threads from 1 to 1024"},
      {"de_DE.UTF-8", "Usage: tabulon", "--dpi needs a resolution from 1 to 4800",
       "--jobs needs a number of threads from 1 to 1024"},
  };
  for (const Case& c : cases) {
    // LANGUAGE and LC_MESSAGES are removed so that the tester's own settings cannot choose the
    // language.
    environment_ = std::string("env -u LANGUAGE -u LC_MESSAGES LC_ALL=") + c.locale + " LANG=" + c.locale + " ";
    ProgramRun r = run({"--help"});
    EXPECT_EQ(r.status, 0) << c.locale;
    EXPECT_EQ(r.out.rfind(c.usage, 0), 0u) << c.locale << "\n" << r.out;
    // The line break and two spaces pin each switch to the start of a help line, and the same
    // spelling must appear in every locale.
    for (const char* option : {"\n  -p[RANGE] ", "\n  --dump-pages FILE ", "\n  --max-input SIZE "})
      EXPECT_NE(r.out.find(option), std::string::npos) << c.locale << option;
    // 0 lies just below the allowed range; status 2 marks a command line that cannot be used.
    r = run({"--dpi", "0", "x.txt"});
    EXPECT_EQ(r.status, 2) << c.locale;
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << c.locale << r.err;
    r = run({"--jobs", "0", "x.txt"});
    EXPECT_EQ(r.status, 2) << c.locale;
    EXPECT_NE(r.err.find(c.jobsProblem), std::string::npos) << c.locale << r.err;
  }
}

TEST_F(DumpPages, ModesWithoutWindowSaySo) {
  write("x.txt", "a\n");
  ProgramRun r = run({"x.txt"});
  EXPECT_NE(r.status, 0);
  EXPECT_FALSE(r.err.empty());
  // Print mode needs no window, so here the message has to be about the missing file.
  r = run({"-p", "MISSING.TXT"});
  EXPECT_NE(r.status, 0);
  EXPECT_NE(r.err.find("MISSING.TXT"), std::string::npos);
}

}  // namespace
