// One FTP session on libcurl: one control connection, logged in once and
// reused by every command and transfer until the session ends. Paths are
// sent as given (relative to the server's current directory, or absolute);
// libcurl never changes the directory on its own.
#pragma once

#include <curl/curl.h>

#include <string>
#include <vector>

#include "plugins/inet/ftp_listing.h"
#include "plugins/inet/transfer_settings.h"

namespace netora {

struct FtpLogin {
  std::string server;  // host, optionally ":port"
  std::string user;
  std::string password;
  std::string proxy;
};

enum class ListStatus { Ok, Failed, Broken };

class FtpSession {
 public:
  // `agent` names the session to the servers it meets (a proxy sees it).
  FtpSession(const FtpLogin& login, const char* agent);
  ~FtpSession();
  FtpSession(const FtpSession&) = delete;
  FtpSession& operator=(const FtpSession&) = delete;

  // Connects and logs in; false when that fails.
  bool connect();
  // One raw command ("CWD a/b", "MKD x", "DELE f", "RMD d"); true on a
  // positive reply.
  bool command(const std::string& line);
  // Several raw commands in order; stops at the first that fails.
  bool commands(const std::vector<std::string>& lines);
  // True when the directory (relative or absolute) can be entered; the
  // session stays in its login directory.
  bool directoryExists(const std::string& dir);
  // The directory the server put us in after login ("" when unknown).
  std::string entryPath() const;
  // The entries of a server directory ("" for the current one, else ending
  // in '/'). Failed: the listing could not be had; Broken: it broke off.
  ListStatus list(const std::string& dir, std::vector<ListingEntry>& entries);
  bool download(const std::string& serverPath, const std::string& localPath, bool ascii);
  bool upload(const std::string& localPath, const std::string& serverPath, bool ascii);

 private:
  void prepare(const std::string& serverPath);
  CURLcode perform();

  FtpLogin login_;
  std::string agent_;
  TransferSettings settings_;
  CURL* curl_ = nullptr;
  std::string url_;
  int mlsd_ = -1;  // -1 unknown, 0 the server lacks it, 1 it works
};

// The URL path for a server path: bytes outside the unreserved set are
// %-escaped, '/' is kept, a leading '/' (an absolute path) becomes "%2F".
std::string ftpUrlPath(const std::string& serverPath);

}  // namespace netora
