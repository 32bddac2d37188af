/*
 * Turns the environment and the host's proxy text into libcurl options. Settings start from the
 * struct's defaults and are replaced one by one where a variable holds a usable value, then are
 * applied to a session handle together with the proxy chosen for its scheme.
 */
#include "plugins/inet/transfer_settings.h"

#include <cstdlib>

namespace netora {
namespace {

// Accepts a number only if it runs to the end of the text, so "60s" fails; on failure `out` keeps
// its old value.
bool parseNumber(const char* text, unsigned long long& out) {
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text, &end, 10);
  if (end == text || *end != '\0') return false;
  out = value;
  return true;
}

}  // namespace

TransferSettings currentSettings() {
  TransferSettings s;
  unsigned long long n = 0;
  // Takes 1 to 86399; anything else leaves the default in place.
  if (parseNumber(std::getenv("NETORA_TIMEOUT"), n) && n > 0 && n < 86400) {
    s.timeoutSeconds = static_cast<long>(n);
  }
  if (parseNumber(std::getenv("NETORA_MIN_RATE"), n) && n > 0 && n < (1ull << 30)) {
    s.minBytesPerSecond = static_cast<long>(n);
  }
  if (const char* ca = std::getenv("NETORA_CA_FILE"); ca != nullptr) s.caFile = ca;
  if (parseNumber(std::getenv("NETORA_HTTP_MAX_BYTES"), n)) s.maxHttpBytes = n;
  if (parseNumber(std::getenv("NETORA_HTTP_MAX_TEXT_BYTES"), n)) s.maxTextCallBytes = n;
  return s;
}

// An exact scheme match wins at once, wherever it stands; otherwise the first entry without a
// scheme is used. For https, "http=a:1 b:2" gives "b:2", and "http=a:1" alone gives "a:1"; for ftp
// the latter gives an empty string.
std::string proxyFor(const std::string& proxyText, const std::string& scheme) {
  std::string any, http;
  std::size_t pos = 0;
  while (pos < proxyText.size()) {
    const std::size_t end = proxyText.find_first_of(" ;\t", pos);
    const std::string entry = proxyText.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? proxyText.size() : end + 1;
    if (entry.empty()) continue;
    const std::size_t eq = entry.find('=');
    if (eq == std::string::npos) {
      if (any.empty()) any = entry;
      continue;
    }
    const std::string name = entry.substr(0, eq);
    if (name == scheme) return entry.substr(eq + 1);
    if (name == "http") http = entry.substr(eq + 1);
  }
  if (!any.empty()) return any;
  return scheme == "https" ? http : std::string();
}

bool curlReady() {
  // The static keeps the first outcome, so a failed initialisation is not tried again.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

void applySessionOptions(CURL* curl, const TransferSettings& settings, const char* agent,
                         const std::string& proxy) {
  curl_easy_setopt(curl, CURLOPT_USERAGENT, agent);
  curl_easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
  // Keeps libcurl from using signals for its timeouts, which would affect the whole host process.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, settings.timeoutSeconds);
  // A transfer slower than the least rate for the timeout is given up, so
  // that a server dripping bytes cannot hold the call; a fast one has no
  // limit on its length.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, settings.minBytesPerSecond);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, settings.timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, settings.timeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, 256L * 1024L);
  curl_easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, 512L * 1024L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  // 2 requires the certificate to match the host name, which the peer check alone does not.
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!settings.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, settings.caFile.c_str());
}

}  // namespace netora
