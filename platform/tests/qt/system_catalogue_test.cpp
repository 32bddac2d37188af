/*
 * Checks the printer catalogue first on the machine as it is, then under scheduler settings that
 * the tests make themselves. The first test asks for nothing but what must hold whatever printers
 * are installed. The later ones steer the CUPS lookup through environment variables, configuration
 * files in a temporary directory and loopback ports. LoopbackPort fixes whether a port has a
 * listener, and ScopedEnv puts the variables back, since they belong to the whole process and
 * would otherwise leak into the next case or test.
 */
#include "platform/cups_printer_catalogue.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/cups_library.h"

namespace tabulon::platform {
namespace {

class SystemPrinterCatalogueTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static int argc = 1;
    static char name[] = "platform_qt_tests";
    static char* argv[] = {name, nullptr};
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!QGuiApplication::instance()) app = new QGuiApplication(argc, argv);
  }
  static inline QGuiApplication* app = nullptr;
};

TEST_F(SystemPrinterCatalogueTest, AlwaysHasAPdfPrinterAndADefault) {
  const PrinterCatalogue& catalogue = systemPrinterCatalogue();
  const std::vector<std::string> names = catalogue.printerNames();
  EXPECT_NE(std::find(names.begin(), names.end(), "PDF"), names.end());
  const std::string def = catalogue.defaultPrinter();
  ASSERT_FALSE(def.empty());
  EXPECT_TRUE(catalogue.findPrinter(def));
  // Every listed printer has a page of some size.
  for (const std::string& name : names) {
    // Empty device settings ask for the printer's own default page.
    const auto g = catalogue.pageGeometry(name, {});
    ASSERT_TRUE(g) << name;
    EXPECT_GT(g->printableWidth, 0) << name;
    EXPECT_GT(g->printableHeight, 0) << name;
  }
  EXPECT_EQ(catalogue.pageGeometry("no such printer here", {}), std::nullopt);
}

}  // namespace
}  // namespace tabulon::platform

namespace tabulon::platform {
namespace {

// Environment changes for one test, undone afterwards.
class ScopedEnv {
 public:
  void set(const char* name, const std::string& value) {
    // The pointer from getenv may go stale once the variable is changed, so the old value is
    // copied into a string before setenv runs.
    const char* old = std::getenv(name);
    // nullopt records that the variable was unset, which differs from being empty: the destructor
    // then removes it instead of setting it to "".
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    ::setenv(name, value.c_str(), 1);
  }
  void unset(const char* name) {
    const char* old = std::getenv(name);
    saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
    ::unsetenv(name);
  }
  ~ScopedEnv() {
    // Undoing backwards matters when one name is changed twice: going from "a" to "b" to "c" saves
    // "a" and then "b", and the reverse walk writes "b" and last "a".
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A loopback port with a listener, or (listen = false) one nobody uses.
struct LoopbackPort {
  explicit LoopbackPort(bool listen) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    // sin_port is still zero, so bind picks a free port, and getsockname reads back which one it
    // was.
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    port = ntohs(addr.sin_port);
    // A listening socket needs no accept here, because the kernel completes incoming connections
    // up to the backlog. Closing the socket instead leaves a port number on which a connection is
    // refused.
    if (listen) {
      ::listen(fd, 4);
    } else {
      ::close(fd);
      // Marks the descriptor as closed, so the destructor does not close a number that may by then
      // belong to another file.
      fd = -1;
    }
  }
  ~LoopbackPort() {
    if (fd >= 0) ::close(fd);
  }
  int fd = -1;
  int port = 0;
};

// Whether a scheduler may answer is decided without libcups: only a
// configured server or a default place that accepts counts.
TEST(CupsScheduler, AnswersOnlyWhereConfiguredOrListening) {
  // That socket is a default place too, and a listener there would turn the cases that expect
  // false into true.
  if (::access("/run/cups/cups.sock", F_OK) == 0) GTEST_SKIP() << "a system scheduler's socket exists";
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tabulon-cups-conf-test";
  std::filesystem::create_directories(dir / "home/.cups");
  std::filesystem::create_directories(dir / "etc");
  LoopbackPort idle(false), listening(true);
  struct Case {
    const char* what;
    std::string server;      // CUPS_SERVER, empty = unset
    std::string etcConf;     // client.conf in the server root
    std::string userConf;    // ~/.cups/client.conf
    int port;                // IPP_PORT
    bool mayAnswer;
  } cases[] = {
      {"nothing configured, nobody on the port", "", "", "", idle.port, false},
      {"comments and other keys only", "", "# ServerName x\nEncryption Never\n", "", idle.port, false},
      {"a listener on the IPP port", "", "", "", listening.port, true},
      {"CUPS_SERVER", "print.example:631", "", "", idle.port, true},
      {"ServerName in the system file", "", "ServerName print.example\n", "", idle.port, true},
      {"ServerName in the user's file", "", "", "  ServerName /tmp/sock\n", idle.port, true},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that each case starts from the original environment.
    ScopedEnv env;
    if (c.server.empty()) env.unset("CUPS_SERVER");
    else env.set("CUPS_SERVER", c.server);
    env.set("CUPS_SERVERROOT", (dir / "etc").string());
    env.set("HOME", (dir / "home").string());
    env.set("IPP_PORT", std::to_string(c.port));
    // Opening truncates the file, so nothing of the previous case remains, and the temporary
    // stream is closed at the end of the statement, which puts the text on disk before the check
    // reads it.
    std::ofstream(dir / "etc/client.conf") << c.etcConf;
    std::ofstream(dir / "home/.cups/client.conf") << c.userConf;
    EXPECT_EQ(cupsSchedulerMayAnswer(), c.mayAnswer) << c.what;
  }
  std::filesystem::remove_all(dir);
}

// A configured server that refuses the connection leaves the PDF printer,
// which is then the default.
TEST(CupsScheduler, UnreachableServerLeavesThePdfPrinter) {
  LoopbackPort idle(false);
  ScopedEnv env;
  // A set CUPS_SERVER counts as configured without a trial connection, so the refusal is met
  // later, when the catalogue asks for its queues.
  env.set("CUPS_SERVER", "127.0.0.1:" + std::to_string(idle.port));
  const CupsPrinterCatalogue catalogue;
  EXPECT_EQ(catalogue.printerNames(), std::vector<std::string>{"PDF"});
  EXPECT_EQ(catalogue.defaultPrinter(), "PDF");
  EXPECT_EQ(catalogue.pageGeometry("pdf", {}), pdfPrinterGeometry({}));
  EXPECT_EQ(catalogue.pageGeometry("Office", {}), std::nullopt);
}

}  // namespace
}  // namespace tabulon::platform
