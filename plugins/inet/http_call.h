// One HTTP request: GET or a form POST, the response returned as text or
// saved to a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace netora {

// Results of http_call.
enum HttpResult : int32_t {
  kHttpText = 0,
  kHttpSaved = 1,
  kHttpSession = -1,
  kHttpConnect = -2,
  kHttpRequest = -3,
  kHttpHeader = -4,
  kHttpSend = -5,
  kHttpNoMemory = -6,
  kHttpRead = -11,
  kHttpCreate = -12,
  kHttpWrite = -13,
  kHttpTooLong = -20,
};

constexpr std::size_t kBlockSize = 2000;

struct HttpOutcome {
  int32_t result = kHttpSession;
  std::string text;  // the short response, or the first block of an error page
  std::string saveName;
};

HttpOutcome httpCall(std::string_view url, std::string_view proxy, std::string_view postData,
                     std::string_view localPath);

}  // namespace netora
