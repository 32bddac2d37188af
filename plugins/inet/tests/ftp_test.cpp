// ftp_get, ftp_put and ftp_del against a real FTP server on loopback.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>

#include "plugins/bind/testing/ui_recorder.h"
#include "plugins/inet/tests/test_support.h"

namespace netora::testing {
namespace {

using Tree = std::vector<std::string>;

// Holds every byte value once, then a CR LF and a lone LF. A transfer that converts line ends or
// stops at a zero byte therefore changes the result.
std::string binaryBytes() {
  std::string out;
  for (int i = 0; i < 256; ++i) out += static_cast<char>(i);
  return out + "line\r\nnext\n";
}

// Gives each test its own temporary directory with a server root, a local directory and a record
// of the commands received. The library object comes from Netora::get() and is not rebuilt by the
// fixture, so settings a test makes on it have to be undone.
class Ftp : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("NETORA_TIMEOUT");
    // Both directories are made before the server starts, because the root is handed to it as an
    // argument.
    std::filesystem::create_directories(root_);
    std::filesystem::create_directories(local_);
    startServer({});
  }
  // Runs after a failed ASSERT too, so a log that a test switched on does not carry over into the
  // next one.
  void TearDown() override { netora_.logOff(); }

  // Also called by tests that need other server options; files already in the root stay. The extra
  // arguments follow the two paths.
  void startServer(std::vector<std::string> extra) {
    // Destroys the old process object first. Plain assignment would build the new server while the
    // old one still held the same root and record.
    server_.reset();
    std::vector<std::string> args = {root_, record_};
    args.insert(args.end(), extra.begin(), extra.end());
    server_ = std::make_unique<ServerProcess>("ftp_server.py", args);
    // The port belongs to the new process, so host_ has to be formed again after a restart.
    host_ = "127.0.0.1:" + std::to_string(server_->port());
  }

  // The command lines the server received.
  std::vector<std::string> commands() const {
    // The record is read afresh on each call, so a returned list is a snapshot.
    // TransferTypeFollowsTheFlag uses the size of an earlier snapshot to find where later commands
    // begin.
    std::vector<std::string> out;
    std::istringstream in(readFile(record_));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }
  // Compares whole lines, so the argument must be the complete command with its parameters.
  bool received(const std::string& line) const {
    const auto all = commands();
    return std::find(all.begin(), all.end(), line) != all.end();
  }

  // The path is relative to the server root, and its parent directories need not exist yet.
  void serverFile(const std::string& path, const std::string& data = "x") { writeFile(root_ + "/" + path, data); }

  // Fetches into local_ without a proxy. The local directory comes before the file list here,
  // whereas ftpPut takes the files first and the server directory after them.
  int32_t get(const std::string& files, int32_t flag = 0) {
    return netora_.ftpGet(host_, "alice", "secret", "", local_, files, flag);
  }
  // The files are full local paths, while serverDir is seen from the server's root.
  int32_t put(const std::string& files, const std::string& serverDir, int32_t flag = 0) {
    return netora_.ftpPut(host_, "alice", "secret", "", files, serverDir, flag);
  }
  // With flag 1 the library asks before it deletes, so such a test needs a UiRecorder to answer.
  int32_t del(const std::string& files, int32_t flag = 0) {
    return netora_.ftpDel(host_, "alice", "secret", "", files, flag);
  }

  // Must stay the first member: the initialisers of the three paths below use it. Members are
  // destroyed in reverse order, so the server object goes before the directory it works in.
  TempDir dir_;
  std::string root_ = dir_ / "root";
  std::string local_ = dir_ / "local";
  std::string record_ = dir_ / "commands.txt";
  std::unique_ptr<ServerProcess> server_;
  std::string host_;
  Netora& netora_ = Netora::get();
};

TEST_F(Ftp, GetSingleFilesPatternsAndDirectories) {
  serverFile("pub/a.txt", "alpha");
  serverFile("pub/B.TXT", "bravo");
  serverFile("pub/c.dat", "charlie");
  serverFile("pub/sub/d.txt", "delta");
  serverFile("pub/sub/deeper/e.bin", binaryBytes());
  std::filesystem::create_directories(root_ + "/pub/empty");

  EXPECT_EQ(get("pub/a.txt"), 0);
  // A single file is saved under its bare name; the server path pub/ is not rebuilt locally.
  EXPECT_EQ(treeOf(local_), (Tree{"a.txt"}));
  EXPECT_EQ(readFile(local_ + "/a.txt"), "alpha");

  // Removes the target itself and not just its contents, so the next call also has to create the
  // local directory.
  std::filesystem::remove_all(local_);
  EXPECT_EQ(get("pub\\*.txt"), 0);  // either case, like the host's file system
  EXPECT_EQ(treeOf(local_), (Tree{"B.TXT", "a.txt"}));

  std::filesystem::remove_all(local_);
  EXPECT_EQ(get("pub/"), 0);
  // A directory item keeps its own last name at the target, and empty directories are created too.
  // Trees compare in byte order, so capitals sort before small letters and directories end in a
  // slash.
  EXPECT_EQ(treeOf(local_), (Tree{"pub/", "pub/B.TXT", "pub/a.txt", "pub/c.dat", "pub/empty/", "pub/sub/",
                                  "pub/sub/d.txt", "pub/sub/deeper/", "pub/sub/deeper/e.bin"}));
  EXPECT_EQ(readFile(local_ + "/pub/sub/deeper/e.bin"), binaryBytes());
  EXPECT_TRUE(received("USER alice"));
  // The record holds the password masked, so this shows that a PASS command arrived, not what it
  // carried.
  EXPECT_TRUE(received("PASS ****"));
}

TEST_F(Ftp, GetSeveralItemsAndReplaceOldFiles) {
  serverFile("one.txt", "new one");
  serverFile("two/two.txt", "two");
  // The old text is longer than the new one. Writing over it without shortening the file would
  // leave a tail behind.
  writeFile(local_ + "/one.txt", "old and longer contents");
  // The directory in does not exist yet and is given without a closing slash. Items from different
  // server directories land in it side by side.
  EXPECT_EQ(netora_.ftpGet(host_, "alice", "secret", "", local_ + "/in", "one.txt|two/two.txt", 0), 0);
  EXPECT_EQ(readFile(local_ + "/in/one.txt"), "new one");
  EXPECT_EQ(readFile(local_ + "/in/two.txt"), "two");
  EXPECT_EQ(get("one.txt"), 0);
  EXPECT_EQ(readFile(local_ + "/one.txt"), "new one");
}

TEST_F(Ftp, TransferTypeFollowsTheFlag) {
  serverFile("data.bin", binaryBytes());
  EXPECT_EQ(get("data.bin", 0), 0);
  EXPECT_EQ(readFile(local_ + "/data.bin"), binaryBytes());
  // A snapshot taken before the second transfer: its size marks where the commands of that
  // transfer start.
  const auto binary = commands();
  EXPECT_NE(std::find(binary.begin(), binary.end(), "TYPE I"), binary.end());
  EXPECT_EQ(std::find(binary.begin(), binary.end(), "TYPE A"), binary.end());

  serverFile("text.txt", "a\nb\n");
  EXPECT_EQ(get("text.txt", 1), 0);
  const auto all = commands();
  const auto retr = std::find(all.begin(), all.end(), "RETR text.txt");
  // A missing RETR would make retr the end iterator, and the search below would then cover more
  // than the commands before the transfer.
  ASSERT_NE(retr, all.end());
  // Looks for TYPE A only between the end of the first session and the RETR, since a type set
  // after it would not affect this file. std::find returns retr when nothing is found, so false
  // means that the command was there.
  EXPECT_EQ(std::find(all.begin() + static_cast<long>(binary.size()), retr, "TYPE A") == retr, false);
}

TEST_F(Ftp, PutSingleFilesPatternsAndDirectories) {
  writeFile(local_ + "/out/a.TXT", "alpha");
  writeFile(local_ + "/out/b.txt", "bravo");
  writeFile(local_ + "/out/c.dat", binaryBytes());
  writeFile(local_ + "/out/sub/d.txt", "delta");
  std::filesystem::create_directories(local_ + "/out/sub/empty");

  // An empty server directory leaves the file in the directory the login starts in, which is the
  // server's root.
  EXPECT_EQ(put(local_ + "/out/c.dat", ""), 0);
  EXPECT_EQ(readFile(root_ + "/c.dat"), binaryBytes());

  // The pattern takes a.TXT and b.txt, as case does not count. It does not descend into sub, and
  // the local path out is not recreated on the server.
  EXPECT_EQ(put(local_ + "\\out\\*.TXT", "incoming/2024"), 0);  // created level by level
  EXPECT_EQ(treeOf(root_ + "/incoming"), (Tree{"2024/", "2024/a.TXT", "2024/b.txt"}));

  // A directory item is placed under the server directory with its own name, giving tree/out/. The
  // leading slash makes no difference: the later call with plain tree reaches the same place.
  EXPECT_EQ(put(local_ + "/out/", "/tree/"), 0);
  EXPECT_EQ(treeOf(root_ + "/tree"), (Tree{"out/", "out/a.TXT", "out/b.txt", "out/c.dat", "out/sub/",
                                           "out/sub/d.txt", "out/sub/empty/"}));
  // Again into the existing directories: replaced, nothing lost.
  writeFile(local_ + "/out/sub/d.txt", "delta 2");
  EXPECT_EQ(put(local_ + "/out/", "tree"), 0);
  EXPECT_EQ(readFile(root_ + "/tree/out/sub/d.txt"), "delta 2");
}

TEST_F(Ftp, PutWhenTheServerDirectoryCannotBeMade) {
  serverFile("blocked", "a file where a directory should go");
  writeFile(local_ + "/out/a.TXT", "alpha");
  // One cause gives three codes, chosen by the kind of item: 3 for a pattern, 2 for a directory
  // and 4 for a single file.
  EXPECT_EQ(put(local_ + "/out/*.TXT", "blocked/sub"), 3);
  EXPECT_EQ(put(local_ + "/out/", "blocked/sub"), 2);
  EXPECT_EQ(put(local_ + "/out/a.TXT", "blocked/sub"), 4);
}

TEST_F(Ftp, DeleteFilesPatternsAndDirectories) {
  serverFile("a.txt");
  serverFile("logs/1.log");
  serverFile("logs/2.LOG");
  serverFile("logs/keep.txt");
  serverFile("old/x.txt");
  serverFile("old/sub/y.txt");
  std::filesystem::create_directories(root_ + "/old/sub/empty");
  // The pattern removes 1.log and 2.LOG but leaves logs/ and the file that does not match. A
  // directory item removes its files, its subdirectories, even the empty one, and finally itself.
  EXPECT_EQ(del("a.txt|logs/*.log|old/"), 0);
  EXPECT_EQ(treeOf(root_), (Tree{"logs/", "logs/keep.txt"}));
}

TEST_F(Ftp, DeclinedDeletionsAreSkippedAndCounted) {
  serverFile("a.txt");
  serverFile("dir/b.txt");
  brimble::testing::UiRecorder ui(netora_.library());
  // The calls below ask questions, so the test stops here if the recorder is not in place to
  // answer them.
  ASSERT_TRUE(ui.installed());
  // Answers are used in the order of the questions, one for each item that is asked about.
  ui.answers = {brimble::Answer::Cancel, brimble::Answer::Cancel};
  // Two refusals give 256 and not 512: the value marks that something was declined and does not
  // add up.
  EXPECT_EQ(del("a.txt|dir/", 1), 256);
  EXPECT_EQ(treeOf(root_), (Tree{"a.txt", "dir/", "dir/b.txt"}));
  const auto questions = ui.questions();
  // Two questions for two items: a directory is asked about once, not again for the file inside
  // it.
  ASSERT_EQ(questions.size(), 2u);
  EXPECT_EQ(questions[0].caption, "ＦＴＰファイル削除");
  EXPECT_EQ(questions[0].icon, brimble::Icon::Warning);
  EXPECT_EQ(questions[0].buttons, brimble::Buttons::OkCancel);
  EXPECT_EQ(questions[0].text, " 下記のファイルを削除します。\n\n【ホスト名】" + host_ + "\n   a.txt");
  // The wording for a directory differs, since everything in it would go.
  EXPECT_EQ(questions[1].text, " 下記のディレクトリ内のファイルを全て削除します。\n\n【ホスト名】" + host_ + "\n   dir/");

  // Cancel the first, OK the second; a later failure adds to 256.
  ui.clear();
  ui.answers = {brimble::Answer::Cancel, brimble::Answer::Ok, brimble::Answer::Ok};
  // A declined item does not end the list: dir/ is still deleted and missing.txt still tried. Its
  // code 4 is added to the mark, giving 260.
  EXPECT_EQ(del("a.txt|dir/|missing.txt", 1), 256 + 4);
  EXPECT_EQ(treeOf(root_), (Tree{"a.txt"}));
  // Without the flag nobody is asked.
  ui.clear();
  EXPECT_EQ(del("a.txt", 0), 0);
  EXPECT_TRUE(ui.questions().empty());
}

TEST_F(Ftp, ResultCodes) {
  serverFile("pub/a.txt");
  // The three cases with code 5 count on the server breaking off the listing of this directory.
  std::filesystem::create_directories(root_ + "/broken");
  struct Case {
    const char* what;
    // The calls capture the fixture by reference and run only in the loop below, one after another
    // against the same server.
    std::function<int32_t()> call;
    int32_t code;
  } cases[] = {
      {"wrong password", [&] { return netora_.ftpGet(host_, "alice", "wrong", "", local_, "pub/a.txt", 0); }, 1},
      {"no server", [&] { return netora_.ftpGet("127.0.0.1:1", "alice", "secret", "", local_, "a", 0); }, 1},
      {"put, no server", [&] { return netora_.ftpPut("127.0.0.1:1", "a", "b", "", local_ + "/x", "", 0); }, 1},
      {"del, no server", [&] { return netora_.ftpDel("127.0.0.1:1", "a", "b", "", "x", 0); }, 1},
      {"missing file", [&] { return get("pub/none.txt"); }, 4},
      {"no match", [&] { return get("pub/*.csv"); }, 3},
      {"missing directory", [&] { return get("nodir/"); }, 3},
      {"pattern in a missing directory", [&] { return get("nodir/*.txt"); }, 3},
      {"put missing local file", [&] { return put(local_ + "/none.txt", ""); }, 4},
      {"put pattern without match", [&] { return put(local_ + "/*.none", ""); }, 3},
      {"put missing local directory", [&] { return put(local_ + "/nolocal/", ""); }, 3},
      {"delete missing file", [&] { return del("pub/none.txt"); }, 4},
      {"delete pattern without match", [&] { return del("pub/*.csv"); }, 3},
      {"delete missing directory", [&] { return del("gone/"); }, 3},
      {"empty list: nothing to do", [&] { return get(""); }, 0},
      {"listing breaks off", [&] { return get("broken/"); }, 5},
      {"pattern listing breaks off", [&] { return get("broken/*.txt"); }, 5},
      {"delete, listing breaks off", [&] { return del("broken/"); }, 5},

  };
  // Code 1 means that no session came about, whether the connection or the login failed. Code 4 is
  // a single file that failed, 3 a pattern or directory that yielded nothing, and 5 a listing that
  // could not be completed. An incomplete listing is thus kept apart from an empty one.
  for (const Case& c : cases) EXPECT_EQ(c.call(), c.code) << c.what;
  // None of the failed deletions may have touched the one real file.
  EXPECT_TRUE(std::filesystem::exists(root_ + "/pub/a.txt"));
}

TEST_F(Ftp, TreesDeeperThanTheLimitAreRefused) {
  // What a server that lists directories without end looks like.
  std::string deep = "deep";
  // Runs from 0 to 130 inclusive, which puts 131 levels below deep.
  for (int i = 0; i <= 130; ++i) deep += "/d";
  std::filesystem::create_directories(root_ + "/" + deep);
  EXPECT_EQ(get("deep/"), 5);
  // The refusal has the same code as a listing that breaks off. The check below shows that the
  // path is still there down to its deepest directory.
  EXPECT_EQ(del("deep/"), 5);
  EXPECT_TRUE(std::filesystem::exists(root_ + "/" + deep));
}

TEST_F(Ftp, FirstFailureStopsTheList) {
  serverFile("a.txt", "a");
  serverFile("c.txt", "c");
  // The missing b.txt ends the call with 4. The file fetched before it stays, and c.txt is not
  // fetched although it exists.
  EXPECT_EQ(get("a.txt|b.txt|c.txt"), 4);
  EXPECT_EQ(treeOf(local_), (Tree{"a.txt"}));
}

TEST_F(Ftp, DirectoryThatCannotBeRemoved) {
  // A name the client will not touch keeps the directory from being empty.
  serverFile("dir/ok.txt");
  // The escape ends before the n, which is no hexadecimal digit, so the name holds the single byte
  // 0x01. isSafeEntryName refuses such names.
  serverFile("dir/bad\x01name");
  // The usable file is deleted first, and only then does removing the directory fail. Nothing is
  // put back, so code 6 can mean a partly emptied directory.
  EXPECT_EQ(del("dir/"), 6);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/dir/ok.txt"));
}

TEST_F(Ftp, HostileListingNamesNeverLeaveTheLocalDirectory) {
  serverFile("hostile/good.txt", "good");
  // Directory items and patterns are both tried, as both take local names from a server's listing.
  for (const char* files : {"hostile/", "hostile/*"}) {
    std::filesystem::remove_all(local_);
    // Unusable names are skipped without an error: the good file arrives and the result is still
    // 0.
    EXPECT_EQ(get(files), 0) << files;
    const Tree want = std::string(files) == "hostile/" ? Tree{"hostile/", "hostile/good.txt"} : Tree{"good.txt"};
    EXPECT_EQ(treeOf(local_), want) << files;
  }
  // The 3 stands for root/, local/ and commands.txt, which lie beside the two trees. A file
  // written anywhere else under the temporary directory would raise the left side.
  EXPECT_EQ(treeOf(dir_.path()).size(), treeOf(root_).size() + treeOf(local_).size() + 3);
  EXPECT_FALSE(exists("/tmp/absolute.txt"));
}

TEST_F(Ftp, ItemsNamingAParentNeverLeaveTheLocalDirectory) {
  serverFile("pub/a.txt", "alpha");
  for (const char* files : {"pub/../", "pub/..", "pub\\..\\", "./"}) {
    EXPECT_EQ(get(files), 4) << files;
    EXPECT_EQ(treeOf(local_), Tree{}) << files;
    EXPECT_EQ(treeOf(dir_.path()), (Tree{"commands.txt", "local/", "root/", "root/pub/", "root/pub/a.txt"})) << files;
  }
}

TEST_F(Ftp, ServersWithoutMlsdAreListedWithList) {
  // Replaces the server that SetUp started; it serves the same root, so files can be added
  // afterwards.
  startServer({"--no-mlsd"});
  serverFile("pub/a.txt", "alpha");
  serverFile("pub/sub/b.txt", "bravo");
  EXPECT_EQ(get("pub/"), 0);
  EXPECT_EQ(treeOf(local_), (Tree{"pub/", "pub/a.txt", "pub/sub/", "pub/sub/b.txt"}));
  // Deleting walks the same LIST output as fetching and removes the directory itself at the end.
  EXPECT_EQ(del("pub/"), 0);
  EXPECT_FALSE(std::filesystem::exists(root_ + "/pub"));
  // This server lists a missing directory as an empty one: still "no match".
  EXPECT_EQ(get("nodir/"), 3);
  EXPECT_EQ(del("nodir/"), 3);
  // An empty directory named by the item matches nothing either, and is kept.
  std::filesystem::create_directories(root_ + "/empty");
  EXPECT_EQ(get("empty/"), 3);
  // The result matches that of a missing directory, so a caller cannot tell the two apart by the
  // code.
  EXPECT_EQ(del("empty/"), 3);
  EXPECT_TRUE(std::filesystem::exists(root_ + "/empty"));
}

TEST_F(Ftp, ProxyTunnelsTheSession) {
  serverFile("pub/a.txt", "alpha");
  writeFile(local_ + "/up.txt", "upload");
  const std::string proxyRecord = dir_ / "proxy.jsonl";
  // The test HTTP server doubles as the proxy when given this option, and writes what it receives
  // to its own record.
  ServerProcess proxy("http_server.py", {proxyRecord, "--proxy"});
  const std::string proxyName = "127.0.0.1:" + std::to_string(proxy.port());
  // A pattern needs a listing as well as a file transfer, so both have to work through the proxy.
  EXPECT_EQ(netora_.ftpGet(host_, "alice", "secret", proxyName, local_, "pub/*.txt", 0), 0);
  EXPECT_EQ(readFile(local_ + "/a.txt"), "alpha");
  EXPECT_EQ(netora_.ftpPut(host_, "alice", "secret", proxyName, local_ + "/up.txt", "in", 0), 0);
  EXPECT_EQ(readFile(root_ + "/in/up.txt"), "upload");
  EXPECT_EQ(netora_.ftpDel(host_, "alice", "secret", proxyName, "in/up.txt", 0), 0);
  EXPECT_FALSE(exists(root_ + "/in/up.txt"));
  // Read after the three calls, so one record can show the agent name of each.
  const std::string log = readFile(proxyRecord);
  EXPECT_NE(log.find("\"line\": \"CONNECT " + host_ + " HTTP/1.1\""), std::string::npos) << log;
  // Each call names itself to the proxy.
  for (const char* agent : {"NETORA_FTP_GET", "NETORA_FTP_PUT", "NETORA_FTP_DEL"}) {
    EXPECT_NE(log.find("\"User-Agent\": \"" + std::string(agent) + "\""), std::string::npos) << agent << log;
  }
}

TEST_F(Ftp, NullArgumentsAreTakenAsEmpty) {
  using GetFn = int32_t* (*)(char*, char*, char*, char*, char*, char*, int32_t*);
  using DelFn = int32_t* (*)(char*, char*, char*, char*, char*, int32_t*);
  // These calls go straight to the exported functions, because null pointers cannot be passed
  // through the string arguments of the wrapper. Get and put share one signature; del has no
  // directory argument and so needs its own type.
  auto getFn = reinterpret_cast<GetFn>(netora_.library().symbol("ftp_get"));
  auto putFn = reinterpret_cast<GetFn>(netora_.library().symbol("ftp_put"));
  auto delFn = reinterpret_cast<DelFn>(netora_.library().symbol("ftp_del"));
  ASSERT_TRUE(getFn && putFn && delFn);
  // Without items no session is opened (get, del); put connects first.
  EXPECT_EQ(*getFn(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  // A null file list does not end put early: it still tries to connect, and without a host that
  // gives 1.
  EXPECT_EQ(*putFn(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(*delFn(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
  // The functions take char* and not const char*, so the arguments need writable storage that
  // outlives the call.
  std::string host = host_, user = "alice", password = "secret";
  serverFile("a.txt", "a");
  const std::string old = std::filesystem::current_path();
  // A null local directory means the current one. That is a setting of the whole process, so it is
  // put back before anything else is checked.
  std::filesystem::current_path(local_);
  std::string files = "a.txt";
  EXPECT_EQ(*getFn(host.data(), user.data(), password.data(), nullptr, nullptr, files.data(), nullptr), 0);
  std::filesystem::current_path(old);
  EXPECT_EQ(readFile(local_ + "/a.txt"), "a");
}

TEST_F(Ftp, StalledServerTimesOut) {
  ServerProcess stall("stall_server.py", {});
  ::setenv("NETORA_TIMEOUT", "2", 1);
  // The timeout is set just before the call and removed before the result is checked, so a failure
  // cannot leave it behind for other tests.
  const int32_t code = netora_.ftpGet("127.0.0.1:" + std::to_string(stall.port()), "alice", "secret", "",
                                      local_, "a.txt", 0);
  ::unsetenv("NETORA_TIMEOUT");
  // A server that accepts the connection but stays silent ends like one that cannot be reached,
  // with code 1.
  EXPECT_EQ(code, 1);
}

TEST_F(Ftp, DrippingTransferIsGivenUp) {
  serverFile("drip.bin", std::string(100, 'd'));  // sent at 5 bytes a second
  ::setenv("NETORA_TIMEOUT", "2", 1);
  const int32_t code = get("drip.bin");
  ::unsetenv("NETORA_TIMEOUT");
  EXPECT_EQ(code, 4);
  EXPECT_EQ(treeOf(local_), Tree{});
}

TEST_F(Ftp, LogEntries) {
  serverFile("a.txt");
  const std::string logPath = dir_ / "ftp.log";
  // The last argument is a flag whose bit 0 switches on entries for failures; the entry with error
  // 4 below depends on it.
  ASSERT_EQ(netora_.logOn(logPath, 0, 1), 0);
  // A list gets one entry per item, not one per call: the first succeeds and the second is logged
  // with its code.
  EXPECT_EQ(netora_.ftpGet(host_, "alice", "secret", "", local_, "a.txt|none.txt", 0), 4);
  brimble::testing::UiRecorder ui(netora_.library());
  ui.answers = {brimble::Answer::Cancel};
  // Declining is logged as a cancel and not as an error, and leaves the file on the server.
  EXPECT_EQ(del("a.txt", 1), 256);
  // Uploads the copy that the first call fetched, so the order of these calls matters.
  EXPECT_EQ(put(local_ + "/a.txt", "up"), 0);
  netora_.logOff();
  std::string log = readFile(logPath);
  // Blank out the times so that the entries compare exactly.
  for (std::size_t at = log.find(" [20"); at != std::string::npos; at = log.find(" [20", at + 1)) {
    // Skips the blank and the bracket, then replaces the 19 characters of date and time: 10, a
    // space and 8. The replacement has the same length and no longer begins with 20, so the search
    // moves on to the next entry.
    log.replace(at + 2, 19, "YYYY/MM/DD hh:mm:ss");
  }
  // These lines are common to the three kinds of entry; only the lines after them differ.
  const std::string head = "\n  HOST        = " + host_ + "\n  ProxyServer = \n  User        = alice";
  // Directories are logged in their prepared form: local_ gains a slash, and up becomes up/.
  // Entries are separated by an empty line.
  EXPECT_EQ(log,
            "FTP_GET   [YYYY/MM/DD hh:mm:ss]   Flag = 0" + head + "\n  Local_Dir   = " + local_ +
                "/\n  Server_File = a.txt\n\n"
                "FTP_GET   [YYYY/MM/DD hh:mm:ss]   Flag = 0\n  ****  ERROR  <4>  ************" + head +
                "\n  Local_Dir   = " + local_ + "/\n  Server_File = none.txt\n\n"
                "FTP_DEL   [YYYY/MM/DD hh:mm:ss]   Flag = 1\n  ****  Delete-Cancel  ************" + head +
                "\n  Delete_File = a.txt\n\n"
                "FTP_PUT   [YYYY/MM/DD hh:mm:ss]   Flag = 0" + head + "\n  Local_File  = " + local_ +
                "/a.txt\n  Server_Dir  = up/\n\n");
  // The user name is logged but the password must not appear in any entry, failed ones included.
  EXPECT_EQ(log.find("secret"), std::string::npos);
}

}  // namespace
}  // namespace netora::testing
