// ftp_get, ftp_put and ftp_del over their item lists.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "plugins/inet/call_log.h"
#include "plugins/inet/ftp_items.h"
#include "plugins/inet/ftp_session.h"

namespace netora {

// Result codes of the FTP calls.
enum FtpResult : int32_t {
  kFtpOk = 0,
  kFtpConnect = 1,
  kFtpNoServerDir = 2,
  kFtpNoMatch = 3,
  kFtpTransfer = 4,
  kFtpListing = 5,
  kFtpRemoveDir = 6,
  kFtpDeclinedCode = 9999,  // logged for a declined deletion
  kFtpDeclined = 256,       // added to the result when any item was declined
};

// Deepest directory tree the calls walk; a server that lists directories
// without end (a link to a parent, say) fails as a broken listing.
constexpr int kMaxTreeDepth = 128;

struct FtpCall {
  FtpLogin login;
  int32_t flag = 0;
};

int32_t ftpGet(const FtpCall& call, std::string_view localDir, std::string_view serverFiles,
               CallLog& log);
int32_t ftpPut(const FtpCall& call, std::string_view localFiles, std::string_view serverDir,
               CallLog& log);

// Asked before each item when the flag is set; true to delete it.
using ConfirmDelete = std::function<bool(const std::string& server, const FtpItem& item)>;
int32_t ftpDel(const FtpCall& call, std::string_view serverFiles, const ConfirmDelete& confirm,
               CallLog& log);

}  // namespace netora
