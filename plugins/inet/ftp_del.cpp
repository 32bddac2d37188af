#include <vector>

#include "plugins/inet/ftp_calls.h"

namespace netora {
namespace {

// Deletes every file below `dir` (ending in '/'), then each subdirectory.
// The named directory itself must list something (else "no match"); empty
// subdirectories below it are removed like any other.
int32_t deleteTree(FtpSession& session, const std::string& dir, int depth = 0) {
  if (depth > kMaxTreeDepth) return kFtpListing;
  std::vector<ListingEntry> entries;
  const ListStatus status = session.list(dir, entries);
  if (status == ListStatus::Failed) return kFtpNoMatch;
  if (status == ListStatus::Broken) return kFtpListing;
  if (depth == 0 && entries.empty()) return kFtpNoMatch;
  for (const ListingEntry& entry : entries) {
    if (!isSafeEntryName(entry.name)) continue;
    const std::string path = dir + entry.name;
    if (entry.directory) {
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
    case ItemKind::Pattern: {
      std::vector<ListingEntry> entries;
      const ListStatus status = session.list(item.prefix, entries);
      if (status == ListStatus::Failed) return kFtpNoMatch;
      if (status == ListStatus::Broken) return kFtpListing;
      bool matched = false;
      for (const ListingEntry& entry : entries) {
        if (!wildcardMatch(item.name, entry.name)) continue;
        matched = true;
        if (entry.directory || !isSafeEntryName(entry.name)) continue;
        if (!session.command("DELE " + item.prefix + entry.name)) return kFtpTransfer;
      }
      return matched ? kFtpOk : kFtpNoMatch;
    }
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
    LogEntry entry;
    entry.operation = "FTP_DEL  ";
    entry.flag = call.flag;
    entry.fields = {{"HOST       ", withoutPassword(call.login.server)},
                    {"ProxyServer", withoutPassword(call.login.proxy)},
                    {"User       ", call.login.user},
                    {"Delete_File", item.text}};
    if (call.flag != 0 && confirm && !confirm(call.login.server, item)) {
      declined = true;
      entry.time = localNow();
      entry.outcome = Outcome::Declined;
      entry.code = kFtpDeclinedCode;
      log.record(entry);
      continue;
    }
    const int32_t code = deleteItem(call, item);
    entry.time = localNow();
    entry.outcome = code == kFtpOk ? Outcome::Success : Outcome::Failure;
    entry.code = code;
    log.record(entry);
    if (code != kFtpOk) return code + (declined ? kFtpDeclined : 0);
  }
  return declined ? kFtpDeclined : kFtpOk;
}

}  // namespace netora
