// Settings of the network calls, read from the environment at every call.
//
//   NETORA_TIMEOUT         seconds a call waits for a connection or a server
//                          reply, and the longest a transfer may stay below
//                          the least rate, before it gives up (default 60)
//   NETORA_MIN_RATE        the least rate of a transfer in bytes a second
//                          (default 1024): a server that drips bytes slower
//                          than this for the timeout is given up
//   NETORA_CA_FILE         CA certificates (PEM) that https:// servers are
//                          checked against instead of the system's
//   NETORA_HTTP_MAX_BYTES  largest response body http_call accepts; a longer
//                          one fails as a read failure (default: no limit)
//   NETORA_HTTP_MAX_TEXT_BYTES
//                          the same for a call whose response would come back
//                          as text (no file named, a .htm/.txt name): a page
//                          that long is taken for a body without end
//                          (default 64 MiB)
#pragma once

#include <cstdint>
#include <string>

#include <curl/curl.h>

namespace netora {

struct TransferSettings {
  long timeoutSeconds = 60;
  long minBytesPerSecond = 1024;
  std::string caFile;
  uint64_t maxHttpBytes = 0;  // 0: no limit
  uint64_t maxTextCallBytes = 64ull << 20;
};

TransferSettings currentSettings();

// The proxy to use for `scheme` ("http", "https", "ftp") from the host's
// proxy text: "host:port", or a list of "scheme=host:port" entries
// separated by blanks or ';' (an entry without a scheme serves all).
std::string proxyFor(const std::string& proxyText, const std::string& scheme);

// Initialises libcurl once per process.
bool curlReady();

// Options every session sets: agent name, proxy (empty: direct, whatever
// the environment says), timeouts, no signals.
void applySessionOptions(CURL* curl, const TransferSettings& settings, const char* agent,
                         const std::string& proxy);

}  // namespace netora
