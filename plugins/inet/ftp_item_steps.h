// What ftp_get, ftp_put and ftp_del do alike for their items: listing a
// directory, going through the files a pattern matches, and logging each
// item.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "plugins/inet/call_log.h"
#include "plugins/inet/ftp_calls.h"

namespace netora {

// A listing's status as a result: kFtpOk, kFtpNoMatch for a directory that
// could not be listed, kFtpListing for a listing that broke off.
int32_t listingResult(ListStatus status);

// Lists the server directory `dir` (ending in '/') met at `depth` of a tree
// walk. Beyond kMaxTreeDepth it is a broken listing; the named directory
// itself (depth 0) must list something, else it is no match.
int32_t listTreeLevel(FtpSession& session, const std::string& dir, int depth, std::vector<ListingEntry>& entries);

// Passes the name of every file of the server directory `item.prefix` whose
// name matches the pattern `item.name` to `process`, in listing order;
// directories and unsafe names match but are not passed. kFtpNoMatch when
// nothing matched, kFtpTransfer as soon as `process` fails.
int32_t forEachMatchingFile(FtpSession& session, const FtpItem& item,
                            const std::function<bool(const std::string& name)>& process);

// Logs one item of `call` under `operation` at the time now: its flag,
// server, proxy and user, then `itemFields`. A declined item has the code
// kFtpDeclinedCode; other codes are a success when kFtpOk, else a failure.
void recordItem(CallLog& log, const char* operation, const FtpCall& call, int32_t code,
                std::vector<std::pair<std::string, std::string>> itemFields);

}  // namespace netora
