/*
 * Runs the FTP traffic of the calls over one libcurl handle per session. Each operation first
 * calls prepare, which resets the handle and sets the login, proxy and URL anew, then adds its own
 * options and performs the transfer. The handle keeps its connections between operations, so a
 * session can reuse its login. The session also remembers in mlsd_ whether the server knows MLSD,
 * so that list need not find out each time.
 */
#include "plugins/inet/ftp_session.h"

#include <fcntl.h>
#include <unistd.h>

#include "plugins/inet/local_path.h"

namespace netora {
namespace {

size_t appendTo(char* data, size_t size, size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

size_t writeTo(char* data, size_t size, size_t count, void* file) {
  // Any count other than the one offered makes libcurl abort the transfer, so a failed write to
  // disk ends the download.
  return static_cast<ReplacingFile*>(file)->write(data, size * count) ? size * count : 0;
}

size_t readFrom(char* data, size_t size, size_t count, void* fd) {
  for (;;) {
    const ssize_t n = ::read(*static_cast<int*>(fd), data, size * count);
    // 0 is the end of the file and tells libcurl that the upload is complete; a read error must
    // not look like that, hence the abort code below.
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) return CURL_READFUNC_ABORT;
  }
}

// Claims all bytes as handled. Without a write callback, libcurl would print received data to
// standard output.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

}  // namespace

std::string ftpUrlPath(const std::string& serverPath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (std::size_t i = 0; i < serverPath.size(); ++i) {
    const auto c = static_cast<unsigned char>(serverPath[i]);
    // A '/' at the start is encoded because in an FTP URL the first slash only separates host and
    // path: "/pub/a b" becomes "%2Fpub/a%20b" and stays absolute, while "pub/a" is relative to the
    // login directory.
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || (c == '/' && i > 0);
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

FtpSession::FtpSession(const FtpLogin& login, const char* agent)
    : login_(login), agent_(agent), settings_(currentSettings()) {
  if (curlReady()) curl_ = curl_easy_init();
}

FtpSession::~FtpSession() {
  if (curl_ != nullptr) curl_easy_cleanup(curl_);
}

void FtpSession::prepare(const std::string& serverPath) {
  // Clears the options of the previous operation, such as NOBODY or UPLOAD, but keeps open
  // connections. Options must therefore be set after prepare, not before.
  curl_easy_reset(curl_);
  const std::string proxy = proxyFor(login_.proxy, "ftp");
  applySessionOptions(curl_, settings_, agent_.c_str(), proxy);
  // Through a proxy the control and the data connections are tunnelled.
  if (!proxy.empty()) curl_easy_setopt(curl_, CURLOPT_HTTPPROXYTUNNEL, 1L);
  curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "ftp");
  // Paths are sent whole with each command and no CWD is issued, so transfers leave the
  // connection's current directory as it is.
  curl_easy_setopt(curl_, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
  if (!login_.user.empty()) {
    curl_easy_setopt(curl_, CURLOPT_USERNAME, login_.user.c_str());
    curl_easy_setopt(curl_, CURLOPT_PASSWORD, login_.password.c_str());
  }
  url_ = "ftp://" + login_.server + "/" + ftpUrlPath(serverPath);
  curl_easy_setopt(curl_, CURLOPT_URL, url_.c_str());
  curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &discard);
}

CURLcode FtpSession::perform() { return curl_easy_perform(curl_); }

bool FtpSession::connect() {
  if (curl_ == nullptr || login_.server.empty()) return false;
  prepare("");
  // With an empty path and no body, libcurl just connects and logs in.
  curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
  return perform() == CURLE_OK;
}

bool FtpSession::command(const std::string& line) { return commands({line}); }

bool FtpSession::commands(const std::vector<std::string>& lines) {
  if (curl_ == nullptr) return false;
  curl_slist* quote = nullptr;
  for (const std::string& line : lines) {
    // A line break would end the command early and send the rest as another one, so the whole
    // batch is refused before anything is sent.
    if (line.find_first_of("\r\n") != std::string::npos) {
      curl_slist_free_all(quote);
      return false;
    }
    curl_slist* longer = curl_slist_append(quote, line.c_str());
    // On failure the append returns null and leaves the old list in place, which must still be
    // freed.
    if (longer == nullptr) {
      curl_slist_free_all(quote);
      return false;
    }
    quote = longer;
  }
  if (quote == nullptr) return true;
  prepare("");
  curl_easy_setopt(curl_, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(curl_, CURLOPT_QUOTE, quote);
  const CURLcode code = perform();
  // libcurl keeps only a pointer to the list, so the option is cleared before the list is freed.
  curl_easy_setopt(curl_, CURLOPT_QUOTE, nullptr);
  curl_slist_free_all(quote);
  return code == CURLE_OK;
}

bool FtpSession::directoryExists(const std::string& dir) {
  const std::string entry = entryPath();
  if (entry.empty()) return true;  // cannot check without a way back
  const std::string target = dir.size() > 1 && dir.back() == '/' ? dir.substr(0, dir.size() - 1) : dir;
  // Entering the directory is the test; the second CWD restores the directory to which relative
  // names refer.
  return commands({"CWD " + target, "CWD " + entry});
}

std::string FtpSession::entryPath() const {
  char* path = nullptr;
  if (curl_ == nullptr || curl_easy_getinfo(curl_, CURLINFO_FTP_ENTRY_PATH, &path) != CURLE_OK ||
      path == nullptr) {
    return std::string();
  }
  // The string belongs to the curl handle; returning it as std::string makes a copy that outlives
  // later operations.
  return path;
}

ListStatus FtpSession::list(const std::string& dir, std::vector<ListingEntry>& entries) {
  entries.clear();
  if (curl_ == nullptr) return ListStatus::Failed;
  // The second round happens only when MLSD was refused as unknown and mlsd_ has become 0; then
  // libcurl's default LIST is used, for this listing and the later ones of the session.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const bool mlsd = mlsd_ != 0;
    std::string body;
    prepare(dir);
    if (mlsd) curl_easy_setopt(curl_, CURLOPT_CUSTOMREQUEST, "MLSD");
    curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &appendTo);
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &body);
    const CURLcode code = perform();
    if (code == CURLE_OK) {
      if (mlsd) mlsd_ = 1;
      entries = parseListing(body, mlsd);
      // Some servers list a missing directory as an empty one.
      if (entries.empty() && !dir.empty() && !directoryExists(dir)) return ListStatus::Failed;
      return ListStatus::Ok;
    }
    // Data arrived before the error, so the directory exists but the listing is incomplete.
    // entries stays empty, so no caller acts on part of a directory.
    if (!body.empty()) return ListStatus::Broken;
    long reply = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &reply);
    // 500, 502, 504: the server does not know MLSD; list in the old way.
    if (!mlsd || mlsd_ == 1 || (reply != 500 && reply != 502 && reply != 504)) break;
    mlsd_ = 0;
  }
  return ListStatus::Failed;
}

bool FtpSession::download(const std::string& serverPath, const std::string& localPath, bool ascii) {
  if (curl_ == nullptr) return false;
  ReplacingFile file;
  if (!file.open(localPath)) return false;
  prepare(serverPath);
  curl_easy_setopt(curl_, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
  curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, &writeTo);
  curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &file);
  // Returns without commit, which is reached only after a complete transfer.
  if (perform() != CURLE_OK) return false;
  return file.commit();
}

bool FtpSession::upload(const std::string& localPath, const std::string& serverPath, bool ascii) {
  if (curl_ == nullptr) return false;
  int fd = ::open(localPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  prepare(serverPath);
  curl_easy_setopt(curl_, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl_, CURLOPT_TRANSFERTEXT, ascii ? 1L : 0L);
  curl_easy_setopt(curl_, CURLOPT_READFUNCTION, &readFrom);
  // Passes the address of fd, so the variable must live, and the file stay open, until perform
  // returns.
  curl_easy_setopt(curl_, CURLOPT_READDATA, &fd);
  const CURLcode code = perform();
  ::close(fd);
  return code == CURLE_OK;
}

}  // namespace netora
