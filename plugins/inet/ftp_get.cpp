#include <vector>

#include "plugins/inet/ftp_calls.h"
#include "plugins/inet/ftp_item_steps.h"
#include "plugins/inet/local_path.h"

namespace netora {
namespace {

// Downloads the whole server directory `serverDir` (ending in '/') into
// `localDir` (ending in '/'), subdirectories included. The named directory
// itself must list something (else "no match"); an empty subdirectory below
// it is simply created, so one empty folder does not fail a whole tree.
int32_t getTree(FtpSession& session, const std::string& serverDir, const std::string& localDir,
                bool ascii, int depth = 0) {
  std::vector<ListingEntry> entries;
  if (const int32_t listed = listTreeLevel(session, serverDir, depth, entries); listed != kFtpOk) return listed;
  for (const ListingEntry& entry : entries) {
    if (!isSafeEntryName(entry.name)) continue;  // never outside localDir
    // Only the local side gets the converted name; the server path below keeps the bytes of the
    // listing, since the server knows the file by those.
    const std::string local = localDir + toLocalName(entry.name);
    if (entry.directory) {
      // Created before the recursion, so the files of the next level find their directory and an
      // empty subdirectory exists locally too.
      if (!createDirectories(local)) return kFtpTransfer;
      const int32_t code = getTree(session, serverDir + entry.name + "/", local + "/", ascii, depth + 1);
      if (code != kFtpOk) return code;
    } else if (!session.download(serverDir + entry.name, local, ascii)) {
      return kFtpTransfer;
    }
  }
  return kFtpOk;
}

int32_t getItem(const FtpCall& call, const FtpItem& item, const std::string& localDir) {
  FtpSession session(call.login, "NETORA_FTP_GET");
  if (!session.connect()) return kFtpConnect;
  const bool ascii = call.flag != 0;
  // A file or directory item lands under its last component, so that must
  // be a name: "." or ".." would put it beside or above the local directory.
  // An empty one (the item "/") is the local directory itself.
  if (item.kind != ItemKind::Pattern && !item.name.empty() && !isSafeEntryName(item.name)) {
    return kFtpTransfer;
  }
  switch (item.kind) {
    case ItemKind::File:
      return session.download(item.text, localDir + toLocalName(item.name), ascii) ? kFtpOk
                                                                                  : kFtpTransfer;
    case ItemKind::Pattern:
      return forEachMatchingFile(session, item, [&](const std::string& name) {
        return session.download(item.prefix + name, localDir + toLocalName(name), ascii);
      });
    case ItemKind::Directory: {
      const std::string local = localDir + toLocalName(item.name) + "/";
      if (!createDirectories(local)) return kFtpTransfer;
      return getTree(session, item.prefix + item.name + "/", local, ascii);
    }
  }
  return kFtpTransfer;
}

}  // namespace

int32_t ftpGet(const FtpCall& call, std::string_view localDirArg, std::string_view serverFiles,
               CallLog& log) {
  const std::string localDir = prepareDirectory(localDirArg);
  // Two spellings of one directory: localDir goes into the log as the call gave it, localDisk is
  // the one used for file access.
  const std::string localDisk = toLocalPath(localDir);
  createDirectories(localDisk);
  const std::vector<FtpItem> items = splitItems(serverFiles);
  for (const FtpItem& item : items) {
    const int32_t code = getItem(call, item, localDisk);
    recordItem(log, "FTP_GET  ", call, code, {{"Local_Dir  ", localDir}, {"Server_File", item.text}});
    if (code != kFtpOk) return code;
  }
  return kFtpOk;
}

}  // namespace netora
