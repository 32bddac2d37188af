#include <vector>

#include "plugins/inet/ftp_calls.h"
#include "plugins/inet/ftp_item_steps.h"
#include "plugins/inet/local_path.h"

namespace netora {
namespace {

// Deletes every file below `dir` (ending in '/'), then each subdirectory.
// The named directory itself must list something (else "no match"); empty
// subdirectories below it are removed like any other.
int32_t deleteTree(FtpSession& session, const std::string& dir, int depth = 0) {
  std::vector<ListingEntry> entries;
  if (const int32_t listed = listTreeLevel(session, dir, depth, entries); listed != kFtpOk) return listed;
  for (const ListingEntry& entry : entries) {
    if (!isSafeEntryName(entry.name)) continue;
    const std::string path = dir + entry.name;
    if (entry.directory) {
      // The contents go before the directory because servers commonly refuse RMD on a directory
      // that still has entries.
      const int32_t code = deleteTree(session, path + "/", depth + 1);
      if (code != kFtpOk) return code;
      if (!session.command("RMD " + path)) return kFtpRemoveDir;
    } else if (!session.command("DELE " + path)) {
      return kFtpTransfer;
    }
  }
  return kFtpOk;
}

int32_t deleteItem(const FtpCall& call, const FtpItem& item) {
  FtpSession session(call.login, "NETORA_FTP_DEL");
  if (!session.connect()) return kFtpConnect;
  switch (item.kind) {
    case ItemKind::File:
      return session.command("DELE " + item.text) ? kFtpOk : kFtpTransfer;
    case ItemKind::Pattern:
      return forEachMatchingFile(session, item, [&](const std::string& name) {
        return session.command("DELE " + item.prefix + name);
      });
    case ItemKind::Directory: {
      const std::string dir = item.prefix + item.name;
      const int32_t code = deleteTree(session, dir + "/");
      if (code != kFtpOk) return code;
      return session.command("RMD " + dir) ? kFtpOk : kFtpRemoveDir;
    }
  }
  return kFtpTransfer;
}

}  // namespace

int32_t ftpDel(const FtpCall& call, std::string_view serverFiles, const ConfirmDelete& confirm,
               CallLog& log) {
  bool declined = false;
  const std::vector<FtpItem> items = splitItems(serverFiles);
  for (const FtpItem& item : items) {
    // An empty confirm cannot be called, so without one the items are deleted unasked, just as
    // with flag 0.
    if (call.flag != 0 && confirm && !confirm(call.login.server, item)) {
      declined = true;
      recordItem(log, "FTP_DEL  ", call, kFtpDeclinedCode, {{"Delete_File", item.text}});
      continue;
    }
    const int32_t code = deleteItem(call, item);
    recordItem(log, "FTP_DEL  ", call, code, {{"Delete_File", item.text}});
    // An earlier decline stays visible beside the failure: kFtpTransfer after a declined item
    // returns 4 + 256 = 260.
    if (code != kFtpOk) return code + (declined ? kFtpDeclined : 0);
  }
  return declined ? kFtpDeclined : kFtpOk;
}

}  // namespace netora
