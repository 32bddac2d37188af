// http_call against real servers on loopback: the test HTTP server, a
// forwarding proxy and an HTTPS server with a certificate made for the test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "plugins/inet/tests/test_support.h"
#include "staging/testing/kill_watch.h"

namespace netora::testing {
namespace {

// The request lines and bodies a server recorded, one JSON object a line.
std::vector<std::string> recorded(const std::string& path) {
  // One line stands for one request, so the tests use the size of this list to check how many were
  // sent.
  std::vector<std::string> lines;
  std::istringstream in(readFile(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Builds the body that the server sends for /size/n/. The bytes run from 32 to 126 and repeat
// every 95, so the text is printable, and a lost or swapped block of a usual size such as 4096
// shows up, as 95 does not divide it.
std::string pattern(std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += static_cast<char>(32 + i % 95);
  return out;
}

// Starts a fresh server and record for each test. The library object comes from Netora::get() and
// lives on between tests, so environment settings are cleared before a test and the log is closed
// after it.
class HttpCall : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv("NETORA_TIMEOUT");
    ::unsetenv("NETORA_HTTP_MAX_BYTES");
    record_ = dir_ / "requests.jsonl";
    // The vector type is spelled out because make_unique cannot deduce it from a braced list.
    server_ = std::make_unique<ServerProcess>("http_server.py", std::vector<std::string>{record_});
    base_ = "http://127.0.0.1:" + std::to_string(server_->port());
  }
  void TearDown() override { netora_.logOff(); }

  // Declared before server_, so the server object is destroyed while the directory with its record
  // still exists.
  TempDir dir_;
  std::string record_;
  std::unique_ptr<ServerProcess> server_;
  std::string base_;
  Netora& netora_ = Netora::get();
};

TEST_F(HttpCall, ShortResponseComesBackAsText) {
  // The arguments are the URL, the proxy, the post data and the local path. Result 0 means that
  // the body came back in the text; 1 means that it went to a file and the text holds the file's
  // name.
  const auto r = netora_.http(base_ + "/hello.htm", "", "", "");
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.text, "ok:GET /hello.htm");
  const auto lines = recorded(record_);
  ASSERT_EQ(lines.size(), 1u);
  // Searches the recorded JSON as plain text, so the spacing after the colon has to match the
  // server's output.
  EXPECT_NE(lines[0].find("\"User-Agent\": \"NETORA_HTTP\""), std::string::npos);
  EXPECT_NE(lines[0].find("\"Accept\": \"*/*\""), std::string::npos);
}

TEST_F(HttpCall, SchemeIsOptional) {
  const auto r = netora_.http(base_.substr(7) + "/plain.htm", "", "", "");
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.text, "ok:GET /plain.htm");
}

TEST_F(HttpCall, DirectoryUrlIntoLocalDirectory) {
  // 2000 bytes or more: saved as default.htm, the name comes back.
  const std::string local = dir_.path() + "/web/";
  // The URL ends in a slash and so has no file name of its own; default.htm takes its place.
  auto r = netora_.http(base_ + "/size/2000/", "", "", local);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.text, local + "default.htm");
  EXPECT_EQ(readFile(local + "default.htm"), pattern(2000));
  // Shorter: text, no file.
  r = netora_.http(base_ + "/size/1999/short.htm", "", "", local);
  // One byte below the limit of 2000: the same kind of call returns text, although a local
  // directory was given.
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.text, pattern(1999));
  EXPECT_FALSE(exists(local + "short.htm"));
}

TEST_F(HttpCall, BackslashLocalDirectoryIsADirectory) {
  const std::string local = dir_.path() + "\\sub\\";
  const auto r = netora_.http(base_ + "/size/5000/page.html", "", "", local);
  EXPECT_EQ(r.result, 1);
  // The path comes back as the host wrote it, backslashes included, while the file itself lies in
  // sub/ on disk.
  EXPECT_EQ(r.text, local + "page.html");
  EXPECT_EQ(readFile(dir_ / "sub/page.html"), pattern(5000));
}

TEST_F(HttpCall, ExplicitFileAndNonTextNamesAreAlwaysSaved) {
  const std::string file = dir_ / "a/b/c.txt";
  // Ten bytes of .htm would normally come back as text. A local path that names a file overrides
  // this, and its missing directories a/b are created.
  auto r = netora_.http(base_ + "/size/10/x.htm", "", "", file);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.text, file);
  EXPECT_EQ(readFile(file), pattern(10));
  // Without a local path a .png goes to the current directory under its name.
  const std::string old = std::filesystem::current_path();
  std::filesystem::current_path(dir_.path());
  // The .png ending alone decides that seven bytes are saved; the size limit matters only for
  // names that count as text.
  r = netora_.http(base_ + "/size/7/logo.png", "", "", "");
  // Put back before the checks, so that the working directory is right for later tests even if one
  // fails.
  std::filesystem::current_path(old);
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.text, "logo.png");
  EXPECT_EQ(readFile(dir_ / "logo.png"), pattern(7));
}

TEST_F(HttpCall, LargeResponseStreamsToTheFileIntact) {
  const std::string file = dir_ / "big.bin";
  const auto r = netora_.http(base_ + "/size/3000000/big.bin", "", "", file);
  EXPECT_EQ(r.result, 1);
  // Compares the full three million bytes, so a block lost or written twice while streaming would
  // be noticed.
  EXPECT_EQ(readFile(file), pattern(3000000));
}

TEST_F(HttpCall, QueryWithoutPostDataIsAnEncodedGet) {
  // A doubled ampersand stands for one inside a value, so memo=a&&b is sent as memo=a%26b. The
  // single one before memo still separates two fields, and the space in the name becomes a plus
  // sign.
  const auto r = netora_.http(base_ + "/cgi/find.cgi?name=山田 太郎&memo=a&&b", "", "", "");
  EXPECT_EQ(r.result, 0);
  const auto lines = recorded(record_);
  ASSERT_EQ(lines.size(), 1u);
  // The test passes UTF-8; every byte outside the kept set is escaped.
  EXPECT_NE(lines[0].find("\"line\": \"GET /cgi/find.cgi?name=%E5%B1%B1%E7%94%B0+%E5%A4%AA%E9%83%8E&memo=a%26b HTTP/1.1\""),
            std::string::npos)
      << lines[0];
}

TEST_F(HttpCall, SpacesAndNonAsciiInThePathAreEscaped) {
  const auto r = netora_.http(base_ + "/a b/日本.htm", "", "", "");
  EXPECT_EQ(r.result, 0);
  // In the path a space becomes %20; the plus sign is used for queries and form data only.
  EXPECT_EQ(r.text, "ok:GET /a%20b/%E6%97%A5%E6%9C%AC.htm");
}

TEST_F(HttpCall, PostDataIsPostedAndTheQueryDropped) {
  // Prepares the value so that its ampersand counts as data. It arrives as R%26D, where a bare one
  // would have started a new field after R.
  const std::string value = netora_.repAmp("R&D");
  const auto r = netora_.http(base_ + "/post.cgi?dropped=1", "", "dept=" + value + "&n=1 2", "");
  EXPECT_EQ(r.result, 0);
  // Post data turns the request into a POST, and the query of the URL is not sent along.
  EXPECT_EQ(r.text, "ok:POST /post.cgi");
  const auto lines = recorded(record_);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"Content-Type\": \"application/x-www-form-urlencoded\""), std::string::npos);
  EXPECT_NE(lines[0].find("\"body\": \"dept=R%26D&n=1+2\""), std::string::npos) << lines[0];
}

TEST_F(HttpCall, LargePostData) {
  const std::string data = "blob=" + std::string(100000, 'x');
  const auto r = netora_.http(base_ + "/upload", "", data, "");
  EXPECT_EQ(r.result, 0);
  const auto lines = recorded(record_);
  ASSERT_EQ(lines.size(), 1u);
  // The body is 100005 bytes long and has to arrive whole in a single request.
  EXPECT_NE(lines[0].find("\"body\": \"" + data + "\""), std::string::npos);
}

TEST_F(HttpCall, StatusOtherThan200IsItsNegativeCode) {
  const std::string local = dir_ / "out/";
  auto r = netora_.http(base_ + "/status/404/missing.png", "", "", local);
  // The status decides before the file rules do: a .png with a local directory would otherwise be
  // saved. The short error body still comes back as text.
  EXPECT_EQ(r.result, -404);
  EXPECT_EQ(r.text, "error 404 ");
  EXPECT_FALSE(exists(local + "missing.png"));
  // A long error page is neither saved nor taken for success.
  r = netora_.http(base_ + "/status/500/long/page.htm", "", "", local);
  EXPECT_EQ(r.result, -500);
  // At this length a successful page would have gone to a file. An error page comes back as text
  // of 2000 bytes instead.
  EXPECT_EQ(r.text.size(), 2000u);
  EXPECT_FALSE(exists(local + "page.htm"));
}

TEST_F(HttpCall, RedirectsAreFollowed) {
  const auto r = netora_.http(base_ + "/redirect/", "", "", "");
  EXPECT_EQ(r.result, 0);
  // This is the body of the page redirected to, so the redirect response itself does not reach the
  // caller.
  EXPECT_EQ(r.text, pattern(10));
}

TEST_F(HttpCall, FailedDownloadKeepsTheOldFile) {
  const std::string file = dir_ / "keep.dat";
  writeFile(file, "previous contents");
  ::setenv("NETORA_HTTP_MAX_BYTES", "100000", 1);
  // The body has no end, so the download is stopped by the cap of 100000 bytes and fails with -11.
  const auto r = netora_.http(base_ + "/endless/", "", "", file);
  ::unsetenv("NETORA_HTTP_MAX_BYTES");
  EXPECT_EQ(r.result, -11);
  EXPECT_EQ(r.text, "");  // failures leave the text out alone
  EXPECT_EQ(readFile(file), "previous contents");
  // Only the old file and the server's record remain, so the part already received was cleaned up
  // as well.
  EXPECT_EQ(treeOf(dir_.path()), (std::vector<std::string>{"keep.dat", "requests.jsonl"}));
}

TEST_F(HttpCall, KilledDownloadLeavesNothing) {
  // Killed while the endless body streams into the file (or at the moment
  // a file shows in the folder): nothing is left there, by any name.
  const std::string local = dir_ / "kill/";
  std::filesystem::create_directories(local);
  const std::string url = base_ + "/endless/";
  EXPECT_TRUE(staging::testing::killDuringWork([&] { netora_.http(url, "", "", local + "big.bin"); }, local,
                                               std::chrono::milliseconds(1500)));
  EXPECT_EQ(treeOf(local), std::vector<std::string>{});
}

TEST_F(HttpCall, SpecialFilesAreWrittenInPlaceAndLinksFollowed) {
  // A device is written, not replaced: /dev/full fails the write.
  EXPECT_EQ(netora_.http(base_ + "/size/10/x.bin", "", "", "/dev/full").result, -13);
  // Moving a finished download over the path would have put a regular file in place of the device.
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
  writeFile(dir_ / "real/target.bin", "old");
  std::filesystem::create_symlink(dir_ / "real/target.bin", dir_ / "link.bin");
  EXPECT_EQ(netora_.http(base_ + "/size/10/x.bin", "", "", dir_ / "link.bin").result, 1);
  // The link has to survive, with the new contents in its target. Replacing the path itself would
  // leave the target with its old text.
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "link.bin"));
  EXPECT_EQ(readFile(dir_ / "real/target.bin"), pattern(10));
}

TEST_F(HttpCall, ReplacedFileKeepsItsPermissions) {
  const std::string file = dir_ / "private.dat";
  writeFile(file, "old");
  // Reading and writing for the owner only. A new file with default permissions put in its place
  // would usually be readable by others too.
  std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(netora_.http(base_ + "/size/10/x.bin", "", "", file).result, 1);
  EXPECT_EQ(std::filesystem::status(file).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(HttpCall, FailuresLeaveTheTextOutUnchanged) {
  // The fifth argument fills the text output before the call. Nothing is expected to listen on
  // port 1, so the connection fails with -2.
  const auto r = netora_.http("http://127.0.0.1:1/", "", "", "", "untouched");
  EXPECT_EQ(r.result, -2);
  EXPECT_EQ(r.text, "untouched");
}

TEST_F(HttpCall, SaveNameStaysInsideTheLocalDirectory) {
  // Whatever the URL's last segment holds, the response lands in the local
  // directory under one name, or nowhere.
  struct Case {
    std::string path;
    int32_t result;
    std::vector<std::string> tree;  // below the test directory
  };
  const std::vector<Case> cases = {
      {"/toother/..\\..\\escape.bin", 1, {"a/", "a/b/", "a/b/escape.bin"}},
      {"/size/10/\\abs\\root.bin", 1, {"a/", "a/b/", "a/b/root.bin"}},
      {"/size/2500/..\\..\\", 1, {"a/", "a/b/", "a/b/default.htm"}},
      {"/size/10/..", 0, {}},
      {"/size/10/bad\x01name.bin", -12, {}},
      {"/size/10/\x95\\.bin", 1, {"a/", "a/b/", "a/b/\xe8\xa1\xa8.bin"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TempDir dir;
    const auto r = netora_.http(base_ + c.path, "", "", dir / "a/b/");
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(treeOf(dir.path()), c.tree);
  }
}

TEST_F(HttpCall, BadUrlsAndLocalPaths) {
  // A URL without a host gets the same code as a failed connection, and so does an empty one.
  EXPECT_EQ(netora_.http("http:///path", "", "", "").result, -2);
  EXPECT_EQ(netora_.http("", "", "", "").result, -2);
  writeFile(dir_ / "file", "x");
  // The save directory cannot be made: a file stands in the way.
  EXPECT_EQ(netora_.http(base_ + "/size/10/a.bin", "", "", dir_ / "file/sub/").result, -12);
}

TEST_F(HttpCall, NullArgumentsAreTakenAsEmpty) {
  using HttpFn = void (*)(char*, char*, char*, char*, char*, int32_t*);
  using RepAmpFn = char* (*)(char*);
  using LogOnFn = int32_t* (*)(char*, int32_t*, int32_t*);
  auto http = reinterpret_cast<HttpFn>(netora_.library().symbol("http_call"));
  auto amp = reinterpret_cast<RepAmpFn>(netora_.library().symbol("rep_amp"));
  auto logOn = reinterpret_cast<LogOnFn>(netora_.library().symbol("log_on"));
  ASSERT_TRUE(http && amp && logOn);
  // Starts at a value that the call does not return, so the -2 below must have been written by it.
  int32_t result = 99;
  http(nullptr, nullptr, nullptr, nullptr, nullptr, &result);
  EXPECT_EQ(result, -2);
  std::string url = base_ + "/null.htm";
  // Neither the text nor the result can be stored here. The recorded request is the evidence that
  // the call was still carried out.
  http(url.data(), nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(recorded(record_).size(), 1u);
  EXPECT_STREQ(amp(nullptr), "");
  // Without a file name logging cannot start, and the result is 1 where a successful call gives 0.
  EXPECT_EQ(*logOn(nullptr, nullptr, nullptr), 1);
}

TEST_F(HttpCall, StalledServerTimesOut) {
  ::setenv("NETORA_TIMEOUT", "2", 1);
  const auto r = netora_.http(base_ + "/stall/", "", "", "");
  ::unsetenv("NETORA_TIMEOUT");
  // The connection was made and then nothing came, which gives -5; a server that cannot be reached
  // gives -2.
  EXPECT_EQ(r.result, -5);
}

TEST_F(HttpCall, DrippingServerIsGivenUp) {
  // 5 bytes a second for 20 seconds: below the least rate for longer than
  // the timeout, so the call fails as a read failure long before the end.
  ::setenv("NETORA_TIMEOUT", "2", 1);
  const auto r = netora_.http(base_ + "/drip/slow.htm", "", "", "", "untouched");
  ::unsetenv("NETORA_TIMEOUT");
  EXPECT_EQ(r.result, -11);
  EXPECT_EQ(r.text, "untouched");
}

TEST_F(HttpCall, EndlessBodyOfATextCallEnds) {
  // The first full block sends the body to a file; the cap on text calls
  // ends it, and the unfinished file is removed.
  ::unsetenv("NETORA_HTTP_MAX_TEXT_BYTES");
  const std::string local = dir_ / "endless/";
  // No cap is set in the environment, so the built-in one for text calls has to end this download.
  const auto r = netora_.http(base_ + "/endless/", "", "", local, "untouched");
  EXPECT_EQ(r.result, -11);
  EXPECT_EQ(r.text, "untouched");
  // An empty list: neither a finished nor a partial file is left in the local directory.
  EXPECT_EQ(treeOf(local), std::vector<std::string>{});
}

TEST_F(HttpCall, TextCallCapIsASetting) {
  ::setenv("NETORA_HTTP_MAX_TEXT_BYTES", "3000", 1);
  // One byte over the cap fails, while exactly 3000 bytes pass. Those are still above the 2000
  // bytes for text, so that call saves a file and returns 1.
  auto r = netora_.http(base_ + "/size/3001/page.htm", "", "", dir_ / "out/");
  EXPECT_EQ(r.result, -11);
  r = netora_.http(base_ + "/size/3000/page.htm", "", "", dir_ / "out/");
  EXPECT_EQ(r.result, 1);
  // A file the host named is not a text call: no cap.
  r = netora_.http(base_ + "/size/5000/page.htm", "", "", dir_ / "named.htm");
  ::unsetenv("NETORA_HTTP_MAX_TEXT_BYTES");
  // The cap of 3000 is still set during this call, yet all 5000 bytes arrive.
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(readFile(dir_ / "named.htm"), pattern(5000));
}

TEST_F(HttpCall, ProxyCarriesTheRequest) {
  const std::string proxyRecord = dir_ / "proxy.jsonl";
  ServerProcess proxy("http_server.py", {proxyRecord, "--proxy"});
  const std::string proxyName = "127.0.0.1:" + std::to_string(proxy.port());
  // For plain HTTP the proxy is sent the full URL in the request line, and the query is kept
  // because there is no post data.
  const auto r = netora_.http(base_ + "/via/proxy.htm?a=1", proxyName, "", "");
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.text, "ok:GET /via/proxy.htm?a=1");
  const auto lines = recorded(proxyRecord);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"line\": \"GET " + base_ + "/via/proxy.htm?a=1 HTTP/1.1\""), std::string::npos)
      << lines[0];
}

TEST_F(HttpCall, LogEntries) {
  const std::string logPath = dir_ / "logs/netora.log";
  // Flag 3 has bit 0 set, so the failed call below is logged too. The logs directory does not
  // exist beforehand.
  ASSERT_EQ(netora_.logOn(logPath, 0, 3), 0);
  netora_.http(base_ + "/a.htm", "", "k=v", "");
  // Fails at the proxy and not with status 403: nothing is expected on its port, hence the -2 in
  // the log.
  netora_.http(base_ + "/status/403/", "user:secret@127.0.0.1:1", "", dir_ / "x/");
  netora_.logOff();
  const std::string log = readFile(logPath);
  // An entry ends with an empty line, so this cuts out the first one including both line feeds.
  const std::string first = log.substr(0, log.find("\n\n") + 2);
  EXPECT_EQ(first.substr(0, 11), "HTTP_CALL [");
  // The opening text takes 11 characters, the time 19 and the closing bracket one. Starting at 31
  // therefore skips the part that changes with each run.
  EXPECT_EQ(first.substr(31),
            "\n  URL         = " + base_ + "/a.htm\n  ProxyServer = \n  File        = \n  Post_Pram   = k=v\n\n");
  EXPECT_NE(log.find("  ****  ERROR  <-2>  ************\n"), std::string::npos);
  EXPECT_EQ(log.find("secret"), std::string::npos);
  // Only the password in the proxy's name is masked; user and host stay readable in the log.
  EXPECT_NE(log.find("ProxyServer = user:****@127.0.0.1:1"), std::string::npos);
}

TEST_F(HttpCall, FailuresAreLoggedOnlyWithFlagBit0) {
  const std::string logPath = dir_ / "netora.log";
  // With flag 0 the 404 leaves no error entry, while the successful call after it is still logged.
  ASSERT_EQ(netora_.logOn(logPath, 0, 0), 0);
  netora_.http(base_ + "/status/404/", "", "", "");
  netora_.http(base_ + "/ok.htm", "", "", "");
  netora_.logOff();
  const std::string log = readFile(logPath);
  EXPECT_EQ(log.find("ERROR"), std::string::npos);
  EXPECT_NE(log.find("/ok.htm"), std::string::npos);
}

// Making RSA keys takes time, so the certificates are created once and shared by the tests of this
// suite. The servers themselves are started in each test.
class Https : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    // The URLs use an IP address, so the certificate has to list it as an alternative name; the
    // common name localhost would not match. The key has no passphrase, so the server can start
    // unattended.
    ASSERT_TRUE(run({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                     *dir_ / "key.pem", "-out", *dir_ / "cert.pem", "-days", "2", "-subj", "/CN=localhost",
                     "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost"}));
    // A second authority that did not sign the server's certificate.
    ASSERT_TRUE(run({"/usr/bin/openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout",
                     *dir_ / "other-key.pem", "-out", *dir_ / "other.pem", "-days", "2", "-subj", "/CN=other"}));
  }
  // Deletes the directory after the last test of the suite; the servers are local to the tests and
  // are gone by then.
  static void TearDownTestSuite() { delete dir_; }
  // A pointer, so that the directory is created in SetUpTestSuite and removed with the suite, not
  // at program start and exit.
  static TempDir* dir_;
};
TempDir* Https::dir_ = nullptr;

TEST_F(Https, FetchedOverTlsWithTheCertificateChecked) {
  ServerProcess server("http_server.py", {*dir_ / "rec.jsonl", "--tls", *dir_ / "cert.pem", *dir_ / "key.pem"});
  const std::string url = "https://127.0.0.1:" + std::to_string(server.port()) + "/secure.htm";
  ::setenv("NETORA_CA_FILE", (*dir_ / "cert.pem").c_str(), 1);
  // The certificate is self-signed, so it serves as its own authority once the setting names it.
  auto r = Netora::get().http(url, "", "", "");
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.text, "ok:GET /secure.htm");
  // Checked against another authority the certificate is refused.
  ::setenv("NETORA_CA_FILE", (*dir_ / "other.pem").c_str(), 1);
  // Only the authority has changed since the call that succeeded, so the setting has to be read
  // again on each call and the refusal can come from nothing else.
  r = Netora::get().http(url, "", "", "");
  ::unsetenv("NETORA_CA_FILE");
  EXPECT_EQ(r.result, -5);
}

TEST_F(Https, ThroughAProxy) {
  ServerProcess server("http_server.py", {*dir_ / "rec.jsonl", "--tls", *dir_ / "cert.pem", *dir_ / "key.pem"});
  ServerProcess proxy("http_server.py", {*dir_ / "proxy.jsonl", "--proxy"});
  const std::string target = "127.0.0.1:" + std::to_string(server.port());
  ::setenv("NETORA_CA_FILE", (*dir_ / "cert.pem").c_str(), 1);
  // The certificate checked is the one of the target server, although the connection goes through
  // the proxy.
  const auto r = Netora::get().http("https://" + target + "/tunnel.htm", "127.0.0.1:" + std::to_string(proxy.port()),
                                    "", "");
  ::unsetenv("NETORA_CA_FILE");
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.text, "ok:GET /tunnel.htm");
  // For HTTPS the proxy is asked for a tunnel by host and port, unlike the full URL it gets for
  // plain HTTP.
  EXPECT_NE(readFile(*dir_ / "proxy.jsonl").find("CONNECT " + target), std::string::npos);
}

}  // namespace
}  // namespace netora::testing
