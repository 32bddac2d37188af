// The host's CP932 strings as Qt text.
#pragma once

#include <QString>

#include "text/cp932.h"

namespace winutil {

inline QString fromHost(const char* cp932) {
  if (cp932 == nullptr) return QString();
  return QString::fromStdString(tabulon::text::cp932ToUtf8Lossy(cp932));
}

// A UTF-8 literal of our own as CP932 for the host-UI layer.
inline std::string toHost(const char* utf8) { return tabulon::text::utf8ToCp932OrUnchanged(utf8); }

}  // namespace winutil
