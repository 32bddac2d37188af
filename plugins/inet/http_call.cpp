/*
 * Performs one HTTP request with libcurl and turns its end into a result code, a text or a saved
 * file. httpCall has the target worked out, sets up the curl handle and runs the transfer, during
 * which BodySink decides chunk by chunk whether the body stays in memory or goes to a file.
 * Afterwards the curl code and the sink's own state are read together, because the sink stops a
 * transfer on purpose as well as on failure. A file gets its final name only in finish(), so that
 * must run after the transfer has ended.
 */
#include "plugins/inet/http_call.h"

#include <curl/curl.h>

#include <memory>

#include "plugins/inet/http_target.h"
#include "plugins/inet/local_path.h"
#include "plugins/inet/transfer_settings.h"

namespace netora {
namespace {

struct CurlDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct SlistDeleter {
  void operator()(curl_slist* s) const { curl_slist_free_all(s); }
};

// Takes the body as curl delivers it and applies the saving rules: a
// response that must be saved, or a 200 response of at least one full
// block, goes to the file; a shorter one stays as text; an error page
// keeps only its first block.
class BodySink {
 public:
  BodySink(CURL* curl, const HttpTarget& target, const std::string& path, uint64_t maxBytes)
      : curl_(curl), target_(target), path_(path), maxBytes_(maxBytes) {}

  static size_t onData(char* data, size_t size, size_t count, void* self) {
    return static_cast<BodySink*>(self)->take(data, size * count);
  }

  // Called once the transfer is over without a transport error.
  int32_t finish() {
    // Without a body, take() may never have run, so the status can still be unread here.
    if (!statusKnown_ && !readStatus()) return kHttpRead;
    // A 404 becomes -404, well away from the small negative codes of HttpResult.
    if (status_ != 200) return -status_;
    // take() opens the file at the first bytes when mustSave is set, so this covers a 200 response
    // with an empty body, which is saved as an empty file.
    if (!file_.isOpen() && target_.mustSave && !openFile()) return failure_;
    if (file_.isOpen()) {
      if (!file_.write(buffer_.data(), buffer_.size())) return kHttpWrite;
      buffer_.clear();
      if (!file_.commit()) return kHttpCreate;
      return kHttpSaved;
    }
    return kHttpText;
  }

  int32_t failure() const { return failure_; }
  bool errorPageDone() const { return errorPageDone_; }
  long status() const { return status_; }
  std::string& text() { return buffer_; }

 private:
  bool readStatus() {
    long code = 0;
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &code);
    if (code <= 0) return false;
    status_ = code;
    statusKnown_ = true;
    return true;
  }

  bool openFile() {
    if (path_.empty() || !createParentDirectories(path_) || !file_.open(path_)) {
      failure_ = kHttpCreate;
      return false;
    }
    return true;
  }

  // Returning fewer bytes than were offered makes curl end the transfer with CURLE_WRITE_ERROR.
  // Before each such stop either errorPageDone_ or failure_ is set, and httpCall tells the cases
  // apart by them.
  size_t take(const char* data, size_t size) {
    if (!statusKnown_) readStatus();
    received_ += size;
    if (status_ != 200) {
      // Only the first block of an error page is kept; the rest is not read.
      const size_t room = kBlockSize - buffer_.size();
      // The buffer is below kBlockSize on entry, since filling it ends the transfer, so room
      // cannot wrap around. With 1500 bytes held and 800 arriving, 500 are added and the transfer
      // stops at 2000.
      buffer_.append(data, size < room ? size : room);
      if (buffer_.size() >= kBlockSize) {
        errorPageDone_ = true;
        return 0;
      }
      return size;
    }
    // A body of exactly maxBytes_ passes, one byte more fails. Zero means no limit.
    if (maxBytes_ != 0 && received_ > maxBytes_) {
      failure_ = kHttpRead;
      return 0;
    }
    if (file_.isOpen()) {
      if (!file_.write(data, size)) {
        failure_ = kHttpWrite;
        return 0;
      }
      return size;
    }
    buffer_.append(data, size);
    // Up to 1999 bytes remain text. The chunk that reaches 2000 opens the file, and everything
    // held so far is written first, so the bytes keep their order; later chunks go straight to the
    // file.
    if (target_.mustSave || buffer_.size() >= kBlockSize) {
      if (!openFile()) return 0;
      if (!file_.write(buffer_.data(), buffer_.size())) {
        failure_ = kHttpWrite;
        return 0;
      }
      buffer_.clear();
    }
    return size;
  }

  CURL* curl_;
  // This and path_ are references, so the caller's target and path must outlive the sink.
  const HttpTarget& target_;
  const std::string& path_;
  uint64_t maxBytes_;
  uint64_t received_ = 0;
  bool statusKnown_ = false;
  long status_ = 0;
  bool errorPageDone_ = false;
  int32_t failure_ = 0;
  std::string buffer_;
  ReplacingFile file_;
};

int32_t transportFailure(CURL* curl, CURLcode code) {
  switch (code) {
    case CURLE_OUT_OF_MEMORY:
      return kHttpNoMemory;
    case CURLE_URL_MALFORMAT:
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
      return kHttpConnect;
    default:
      break;
  }
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (status > 0) return kHttpRead;  // the response had begun
  double connectTime = 0;
  curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME, &connectTime);
  // A connect time of zero means that no connection was made before the timeout, so it counts as a
  // connect failure and not as a send failure.
  if (code == CURLE_OPERATION_TIMEDOUT && connectTime <= 0) return kHttpConnect;
  return kHttpSend;
}

// Spaces, control bytes and bytes above ASCII cannot stand in a request
// line; they are sent %-escaped, everything else as the host wrote it.
std::string escapeRequestTarget(const std::string& target) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : target) {
    const auto c = static_cast<unsigned char>(ch);
    // Byte 0x82 becomes "%82", one hex digit for each half. A '%' passes unchanged, so escapes
    // already in the target are not escaped twice.
    if (c <= 0x20 || c >= 0x7F) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace

// The outcome starts as kHttpSession, which is what the early returns report unless they set
// another code.
HttpOutcome httpCall(std::string_view url, std::string_view proxy, std::string_view postData,
                     std::string_view localPath) {
  HttpOutcome out;
  if (!curlReady()) return out;
  HttpTarget target;
  try {
    target = makeHttpTarget(url, postData, localPath);
  } catch (const std::bad_alloc&) {
    out.result = kHttpNoMemory;
    return out;
  }
  // Set before anything is sent, so the caller also gets the name when the request fails.
  out.saveName = target.saveName;

  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return out;  // kHttpSession
  const TransferSettings settings = currentSettings();
  CURL* c = curl.get();
  applySessionOptions(c, settings, "NETORA_HTTP",
                      proxyFor(std::string(proxy), target.url.tls ? "https" : "http"));

  if (target.url.server.empty()) {
    out.result = kHttpConnect;
    return out;
  }
  const std::string fullUrl =
      std::string(target.url.tls ? "https://" : "http://") + target.url.server +
      escapeRequestTarget(target.objectName);
  if (curl_easy_setopt(c, CURLOPT_URL, fullUrl.c_str()) != CURLE_OK) {
    out.result = kHttpRequest;
    return out;
  }
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);

  curl_slist* raw = nullptr;
  raw = curl_slist_append(raw, "Accept: */*");
  // A header with no value removes the one curl would add itself, so a larger post does not wait
  // for a "100 Continue" reply.
  if (raw != nullptr) raw = curl_slist_append(raw, "Expect:");
  if (raw != nullptr && target.post) {
    raw = curl_slist_append(raw, "Content-Type: application/x-www-form-urlencoded");
  }
  std::unique_ptr<curl_slist, SlistDeleter> headers(raw);
  if (!headers) {
    out.result = kHttpHeader;
    return out;
  }
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  if (target.post) {
    // curl keeps the pointer to the body and makes no copy, so target must live until the transfer
    // is over. The explicit size spares curl from looking for a terminating zero.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(target.body.size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, target.body.data());
  } else {
    curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
  }

  // A name taken from the URL is one file inside the host's directory, or
  // none ("") when it cannot be one.
  const std::string savePath = target.saveLeaf.empty()
                                   ? toLocalPath(target.saveName)
                                   : localFileIn(target.saveDirectory, target.saveLeaf);
  // The smaller of the limits that are set applies, and zero means unset. With maxHttpBytes 0 and
  // maxTextCallBytes 5000, a call that need not save gets 5000, while one that must save gets no
  // limit.
  uint64_t limit = settings.maxHttpBytes;
  if (!target.mustSave && settings.maxTextCallBytes != 0 &&
      (limit == 0 || settings.maxTextCallBytes < limit)) {
    limit = settings.maxTextCallBytes;
  }
  // If the transfer fails, finish() is not called and the sink's destructor drops a staged file,
  // leaving an old file of that name as it was.
  BodySink sink(c, target, savePath, limit);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &BodySink::onData);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);

  const CURLcode code = curl_easy_perform(c);
  // A stop after a full first block of an error page counts as a completed transfer, so finish()
  // can report the status.
  if (code == CURLE_OK || (code == CURLE_WRITE_ERROR && sink.errorPageDone())) {
    out.result = sink.finish();
  } else if (code == CURLE_WRITE_ERROR && sink.failure() != 0) {
    out.result = sink.failure();
  } else {
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // An error page that breaks off still reports its status.
    out.result = status > 0 && status != 200 ? -static_cast<int32_t>(status) : transportFailure(c, code);
  }
  // Results below -199 are negated HTTP statuses, whose page is passed on. The codes of HttpResult
  // end at -20, so a failed read or write returns no partial text.
  if (out.result == kHttpText || out.result < -199) out.text = std::move(sink.text());
  return out;
}

}  // namespace netora
