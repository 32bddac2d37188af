/*
 * Uploads local items into one server directory and logs each of them. ftpPut opens a single
 * session for the whole call, lets enterServerDirectory find or create the target and set the name
 * prefix `base`, then passes each item to putItem, which uses putTree for directories and
 * listLocal to read the disk. If the target cannot be entered, directories and patterns fail at
 * once, while a single file is still tried under its full path. The first failed item ends the
 * call.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <vector>

#include "plugins/inet/ftp_calls.h"
#include "plugins/inet/ftp_item_steps.h"
#include "plugins/inet/local_path.h"

namespace netora {
namespace {

struct LocalEntry {
  std::string name;  // as on disk
  bool directory = false;
};

// The entries of a local directory except "." and ".."; symbolic links to
// directories are left out so that a link loop cannot recurse forever.
ListStatus listLocal(const std::string& dir, std::vector<LocalEntry>& entries) {
  entries.clear();
  // An empty dir stands for the current directory; dir + name below then is a plain relative path,
  // so both refer to the same place.
  DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
  if (d == nullptr) return ListStatus::Failed;
  errno = 0;
  while (dirent* e = ::readdir(d)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    struct stat st {};
    const std::string path = dir + name;
    if (::lstat(path.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      // From here st describes the link's target, so a link to a regular file is listed as a file
      // under the link's own name.
      if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) continue;
    }
    if (S_ISDIR(st.st_mode)) {
      entries.push_back({name, true});
    } else if (S_ISREG(st.st_mode)) {
      entries.push_back({name, false});
    }
    errno = 0;
  }
  const bool broken = errno != 0;
  ::closedir(d);
  return broken ? ListStatus::Broken : ListStatus::Ok;
}

int32_t putTree(FtpSession& session, const std::string& localDir, const std::string& serverDir,
                bool ascii, int depth = 0) {
  // Unlike the server walks, an empty local directory is no error at any depth, not even at the
  // top; it just ends up as an empty directory on the server.
  if (depth > kMaxTreeDepth) return kFtpListing;
  std::vector<LocalEntry> entries;
  if (const int32_t listed = listingResult(listLocal(localDir, entries)); listed != kFtpOk) return listed;
  for (const LocalEntry& entry : entries) {
    const std::string server = serverDir + toHostName(entry.name);
    if (entry.directory) {
      // The leading '*' tells libcurl to ignore a failure of this command, as MKD fails when the
      // directory is already there. If it is really missing, the uploads into it fail instead.
      session.command("*MKD " + server);
      const int32_t code = putTree(session, localDir + entry.name + "/", server + "/", ascii, depth + 1);
      if (code != kFtpOk) return code;
    } else if (!session.upload(localDir + entry.name, server, ascii)) {
      return kFtpTransfer;
    }
  }
  return kFtpOk;
}

// Uploads one item into the server directory `base` ("" or ending in '/').
int32_t putItem(FtpSession& session, const FtpItem& item, const std::string& base, bool ascii) {
  const std::string local = toLocalPath(item.text);
  switch (item.kind) {
    case ItemKind::File:
      return session.upload(local, base + item.name, ascii) ? kFtpOk : kFtpTransfer;
    case ItemKind::Pattern: {
      std::vector<LocalEntry> entries;
      const std::string dir = toLocalPath(item.prefix);
      if (const int32_t listed = listingResult(listLocal(dir, entries)); listed != kFtpOk) return listed;
      bool matched = false;
      for (const LocalEntry& entry : entries) {
        // The pattern comes from the call's text, so the disk name is converted to that form
        // before it is compared; the upload reads the disk name and stores the converted one.
        const std::string hostName = toHostName(entry.name);
        if (!wildcardMatch(item.name, hostName)) continue;
        matched = true;
        if (entry.directory) continue;
        if (!session.upload(dir + entry.name, base + hostName, ascii)) return kFtpTransfer;
      }
      return matched ? kFtpOk : kFtpNoMatch;
    }
    case ItemKind::Directory:
      session.command("*MKD " + base + item.name);
      return putTree(session, local, base + item.name + "/", ascii);
  }
  return kFtpTransfer;
}

// Checks that the server directory can be made current, creating it level
// by level when it is missing. The session goes back to its login directory
// afterwards so that names stay relative to it whatever connection libcurl
// uses; `base` becomes the prefix for names in the server directory.
bool enterServerDirectory(FtpSession& session, const std::string& dir, std::string& base) {
  // Drops the final '/'. dir must not be empty; ftpPut calls this only for a non-empty directory.
  const std::string target = dir.substr(0, dir.size() - 1);
  const std::string entry = session.entryPath();
  auto enter = [&] {
    if (entry.empty()) {
      // Without a known login directory there is no way back, so the session stays in the target
      // and names get no prefix.
      base.clear();  // stay there: names are relative to it
      return session.command("CWD " + target);
    }
    base = dir;
    // libcurl stops at the first command that fails, so success means that the target could be
    // entered and left again.
    return session.commands({"CWD " + target, "CWD " + entry});
  };
  if (enter()) return true;
  // Starts at 1 so that a leading '/' is not taken for a level: "/a/b" creates "/a", then "/a/b".
  // The last round has slash == npos, where substr gives the whole target.
  for (std::size_t slash = target.find('/', 1);; slash = target.find('/', slash + 1)) {
    session.command("*MKD " + target.substr(0, slash));
    if (slash == std::string::npos) break;
  }
  return enter();
}

}  // namespace

int32_t ftpPut(const FtpCall& call, std::string_view localFiles, std::string_view serverDirArg,
               CallLog& log) {
  const std::string serverDir = prepareDirectory(serverDirArg);
  const bool ascii = call.flag != 0;
  auto record = [&](const std::string& item, int32_t code) {
    recordItem(log, "FTP_PUT  ", call, code, {{"Local_File ", item}, {"Server_Dir ", serverDir}});
  };

  FtpSession session(call.login, "NETORA_FTP_PUT");
  if (!session.connect()) {
    // No item has been split off yet, so the whole list is logged as one entry.
    record(withSlashes(localFiles), kFtpConnect);
    return kFtpConnect;
  }
  std::string base;
  const bool current = serverDir.empty() || enterServerDirectory(session, serverDir, base);
  const std::vector<FtpItem> items = splitItems(localFiles);
  for (const FtpItem& item : items) {
    int32_t code = kFtpOk;
    if (current) {
      code = putItem(session, item, base, ascii);
    } else if (item.kind == ItemKind::Directory) {
      code = kFtpNoServerDir;
    } else if (item.kind == ItemKind::Pattern) {
      code = kFtpNoMatch;
    } else {
      code = session.upload(toLocalPath(item.text), serverDir + item.name, ascii) ? kFtpOk
                                                                                 : kFtpTransfer;
    }
    record(item.text, code);
    if (code != kFtpOk) return code;
  }
  return kFtpOk;
}

}  // namespace netora
