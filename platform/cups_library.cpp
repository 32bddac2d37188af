/*
 * Opens libcups at run time, fills a table with its functions, and separately judges whether
 * asking a print scheduler is worthwhile. A caller can first ask cupsSchedulerMayAnswer, which
 * looks only at settings, the local socket's path and loopback connects, and then take the table
 * from cupsLibrary. The table is built once and shared by pointer for the rest of the process.
 */
#include "platform/cups_library.h"

#include <arpa/inet.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

namespace tabulon::platform {
namespace {

// F is deduced from the slot, whose type comes from the CUPS header, so the cast gives the symbol
// its declared signature. A missing symbol leaves the slot null and returns false.
template <class F>
bool bind(void* handle, const char* name, F& slot) {
  slot = reinterpret_cast<F>(::dlsym(handle, name));
  return slot != nullptr;
}

CupsLibrary* load() {
  void* handle = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (!handle) return nullptr;
  static CupsLibrary lib;
  // All or nothing: the chain stops at the first missing symbol and load returns null, so callers
  // check the table pointer once and never meet a null slot.
  const bool ok = bind(handle, "cupsServer", lib.server) && bind(handle, "ippPort", lib.port) &&
                  bind(handle, "cupsEncryption", lib.encryption) && bind(handle, "httpConnect2", lib.connect) &&
                  bind(handle, "httpClose", lib.close) && bind(handle, "cupsGetDests2", lib.getDests) &&
                  bind(handle, "cupsFreeDests", lib.freeDests) && bind(handle, "cupsGetDest", lib.getDest) &&
                  bind(handle, "cupsCopyDestInfo", lib.copyDestInfo) &&
                  bind(handle, "cupsFreeDestInfo", lib.freeDestInfo) &&
                  bind(handle, "cupsGetDestMediaDefault", lib.mediaDefault) &&
                  bind(handle, "cupsGetDestMediaBySize", lib.mediaBySize) &&
                  bind(handle, "cupsGetDestMediaCount", lib.mediaCount) &&
                  bind(handle, "cupsGetDestMediaByIndex", lib.mediaByIndex) &&
                  bind(handle, "cupsFindDestDefault", lib.findDestDefault) && bind(handle, "ippGetString", lib.ippString) &&
                  bind(handle, "ippGetCollection", lib.ippCollection) && bind(handle, "ippFindAttribute", lib.ippFind) &&
                  bind(handle, "ippGetInteger", lib.ippInteger) &&
                  bind(handle, "pwgMediaForPWG", lib.mediaForPwg) && bind(handle, "cupsAddOption", lib.addOption) &&
                  bind(handle, "cupsFreeOptions", lib.freeOptions) && bind(handle, "cupsPrintFile2", lib.printFile) &&
                  bind(handle, "cupsLastErrorString", lib.lastErrorString);
  return ok ? &lib : nullptr;  // the handle stays open for the process
}

// Whether a client.conf names a server.
bool namesServer(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    // Indentation is skipped, so an indented ServerName line counts, while "#ServerName" does not,
    // as its first character is the hash.
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    if (line.compare(start, 10, "ServerName") == 0) return true;
  }
  return false;
}

// A non-blocking connect to the loopback address: it is accepted or
// refused at once; a short wait covers a busy machine.
bool loopbackAnswers(int family, int port) {
  const int s = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (s < 0) return false;
  int rc = -1;
  if (family == AF_INET) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    rc = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  } else {
    sockaddr_in6 a{};
    a.sin6_family = AF_INET6;
    a.sin6_port = htons(static_cast<uint16_t>(port));
    a.sin6_addr = in6addr_loopback;
    rc = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  }
  bool up = rc == 0;
  // A pending connect turns writable when it fails as well as when it succeeds, so SO_ERROR tells
  // the two apart. Silence for 200 ms counts as no answer.
  if (rc != 0 && errno == EINPROGRESS) {
    pollfd p{s, POLLOUT, 0};
    int error = 0;
    socklen_t len = sizeof error;
    up = ::poll(&p, 1, 200) == 1 && ::getsockopt(s, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
  }
  ::close(s);
  return up;
}

}  // namespace

const CupsLibrary* cupsLibrary() {
  // The static initialiser runs load once, even with several threads, and keeps a null result too,
  // so a failed load is not retried.
  static const CupsLibrary* lib = load();
  return lib;
}

// Goes from environment to files to sockets, and the first hint ends the search. A configured
// server is not contacted here.
bool cupsSchedulerMayAnswer() {
  const char* server = std::getenv("CUPS_SERVER");
  if (server && *server) return true;
  const char* root = std::getenv("CUPS_SERVERROOT");
  if (namesServer(std::string(root && *root ? root : "/etc/cups") + "/client.conf")) return true;
  if (const char* home = std::getenv("HOME"); home && *home && namesServer(std::string(home) + "/.cups/client.conf"))
    return true;
  if (::access("/run/cups/cups.sock", F_OK) == 0) return true;
  int port = 631;
  // atoi gives 0 for text that is not a number, so such a value keeps port 631.
  if (const char* p = std::getenv("IPP_PORT"); p && std::atoi(p) > 0) port = std::atoi(p);
  return loopbackAnswers(AF_INET, port) || loopbackAnswers(AF_INET6, port);
}

}  // namespace tabulon::platform
