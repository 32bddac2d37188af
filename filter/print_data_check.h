// Whether a job's bytes can be print data at all. An application that
// prints to a queue for print data may still send something else (a PDF,
// an image); drawing that as text would waste paper, so the filter refuses
// input that is not text.
#pragma once

#include <string_view>

namespace tabulon::filter {

// Looks at the first 64 KiB: text is refused when it holds a NUL byte or
// when more than 1 in 32 of its bytes are control bytes that line-printer
// data does not use (anything below 0x20 but TAB, LF, VT, FF, CR, SO, SI,
// ESC and FS, and DEL).
bool looksLikePrintData(std::string_view bytes);

}  // namespace tabulon::filter
