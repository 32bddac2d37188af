/*
 * Turns what an FTP session reports into result codes and log entries. Both listing functions pass
 * the session's status through listingResult before they look at the entries. The matching walk
 * picks names with wildcardMatch and holds back directories and names that isSafeEntryName
 * refuses.
 */
#include "plugins/inet/ftp_item_steps.h"

#include "plugins/inet/local_path.h"

namespace netora {

int32_t listingResult(ListStatus status) {
  if (status == ListStatus::Failed) return kFtpNoMatch;
  if (status == ListStatus::Broken) return kFtpListing;
  return kFtpOk;
}

int32_t listTreeLevel(FtpSession& session, const std::string& dir, int depth, std::vector<ListingEntry>& entries) {
  // Checked before the session is asked, so a level beyond the limit costs no request.
  if (depth > kMaxTreeDepth) return kFtpListing;
  const int32_t listed = listingResult(session.list(dir, entries));
  if (listed != kFtpOk) return listed;
  if (depth == 0 && entries.empty()) return kFtpNoMatch;
  return kFtpOk;
}

int32_t forEachMatchingFile(FtpSession& session, const FtpItem& item,
                            const std::function<bool(const std::string& name)>& process) {
  std::vector<ListingEntry> entries;
  const int32_t listed = listingResult(session.list(item.prefix, entries));
  if (listed != kFtpOk) return listed;
  bool matched = false;
  for (const ListingEntry& entry : entries) {
    if (!wildcardMatch(item.name, entry.name)) continue;
    // Set before the skip below, so a pattern that hits only directories ends in kFtpOk.
    matched = true;
    if (entry.directory || !isSafeEntryName(entry.name)) continue;
    if (!process(entry.name)) return kFtpTransfer;
  }
  return matched ? kFtpOk : kFtpNoMatch;
}

void recordItem(CallLog& log, const char* operation, const FtpCall& call, int32_t code,
                std::vector<std::pair<std::string, std::string>> itemFields) {
  LogEntry entry;
  entry.operation = operation;
  entry.time = localNow();
  entry.flag = call.flag;
  entry.outcome = code == kFtpOk               ? Outcome::Success
                  : code == kFtpDeclinedCode ? Outcome::Declined
                                             : Outcome::Failure;
  entry.code = code;
  // The login's password is not among the fields. The keys are padded to the eleven characters of
  // ProxyServer.
  entry.fields = {{"HOST       ", withoutPassword(call.login.server)},
                  {"ProxyServer", withoutPassword(call.login.proxy)},
                  {"User       ", call.login.user}};
  // The vector came by value, so its strings can be moved out.
  for (auto& field : itemFields) entry.fields.push_back(std::move(field));
  log.record(entry);
}

}  // namespace netora
