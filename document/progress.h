// Progress of a long operation (reading a document, completing ruled
// lines), reported to whoever shows it: the main frame's status bar, or
// nothing at all.
#pragma once

#include <string_view>

namespace tabulon::document {

class ProgressReporter {
 public:
  virtual ~ProgressReporter() = default;
  // `text` is UTF-8, for example "ファイルを読み込んでいます...".
  virtual void beginProgress(std::string_view text) = 0;
  // 0 to 100; called only when the value changes.
  virtual void setProgress(int percent) = 0;
  virtual void endProgress() = 0;
};

}  // namespace tabulon::document
