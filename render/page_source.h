// What the page renderer reads from a print document: the lines of its
// pages, the applied form setting, the code tables, the run state, and
// the caches that live with the document. Which page and at what zoom is
// the caller's choice (DrawOptions), never the source's. The document
// implements it through document_source.h; tests implement it directly.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "document/form_setting.h"
#include "document/progress.h"

namespace tabulon::render {

class FontCache;
class BitmapCache;

// Where a page is drawn. The escapement sign and WALLPAPER depend on it,
// and ruled-line completion shows progress only on the screen.
enum class SurfaceKind {
  Screen,   // the document view (a raster display)
  Preview,  // a print preview
  Printer,  // a printer page, PDF or PNG output
};

// The first control-code entry (table order) that matched after an ESC
// byte.
struct ControlCodeMatch {
  int entry = -1;             // 0-based table index; -1 when none matched
  std::size_t used = 0;       // data bytes after the ESC byte it covers
  std::array<int, 9> args{};  // args[0] is %1
  int arg(int n) const { return n >= 1 && n <= 9 ? args[static_cast<std::size_t>(n - 1)] : 0; }
};

class PageSource {
 public:
  virtual ~PageSource() = default;

  // Pages are numbered from 1.
  virtual int pageCount() const = 0;
  virtual std::vector<std::string> pageLines(int page) const = 0;
  virtual void replacePageLines(int page, const std::vector<std::string>& lines) = 0;
  virtual bool completionMark(int page) const = 0;
  virtual void setCompletionMark(int page) = 0;

  virtual const document::FormSetting& formSetting() const = 0;
  // The name under which the setting was looked up (CP932).
  virtual std::string settingName() const = 0;
  virtual unsigned char escByte() const = 0;
  virtual unsigned char extByte() const = 0;
  // Tries the control-code entries in table order on the bytes after an
  // ESC byte.
  virtual ControlCodeMatch matchControlCode(std::string_view afterEsc) const = 0;

  // The system is always of the NT family on Linux (escapements are drawn
  // as on NT printers).
  virtual bool ntFamily() const { return true; }
  virtual bool reverseRotation() const = 0;

  // A file name written in the data (CP932) as a path to open (UTF-8).
  virtual std::string resolveFile(std::string_view cp932Name) const = 0;

  virtual FontCache& fontCache() = 0;
  virtual BitmapCache& bitmapCache() = 0;

  // Where ruled-line completion reports progress; null for none.
  virtual document::ProgressReporter* progress() { return nullptr; }
};

}  // namespace tabulon::render
