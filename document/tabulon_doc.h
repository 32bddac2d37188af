// The print document: reads a print data file once, applies its form
// setting, merges in the form's header and footer files and included
// files, and holds the result as pages of lines for everything that draws
// or prints. The document is never written back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/control_matcher.h"
#include "document/document_observer.h"
#include "document/form_setting.h"
#include "document/page.h"
#include "document/paginator.h"
#include "document/progress.h"

namespace tabulon::platform {
class PrinterCatalogue;
}

namespace tabulon::document {

class Profile;
struct SettingsScope;

// Text shown while a document is read.
inline constexpr const char* kReadingProgressText = "ファイルを読み込んでいます...";
// Appended to the title when the setting's printer is not installed.
inline constexpr const char* kPrinterMissingTitleSuffix = " [設定されたプリンタドライバがありません]";

// What a load reads from outside the document. Null members take the
// process's own: applicationProfile(), settingsScope(), and a catalogue
// holding only the built-in PDF printer.
struct DocumentEnvironment {
  Profile* profile = nullptr;
  const platform::PrinterCatalogue* printers = nullptr;
  const SettingsScope* scope = nullptr;
  ProgressReporter* progress = nullptr;
  // The main frame's reverse-rotation flag, copied at every load.
  const bool* reverseRotation = nullptr;
  // Make the data file's folder the current directory while reading, so
  // that relative names (bitmap files too) are found beside the data.
  bool changeDirectory = true;
  // The path "-" reads the data from standard input (print and dump modes).
  bool dashIsStandardInput = false;
  // Data that is not a regular file (a pipe, standard input) is read up to
  // this many bytes; more fails the open.
  uint64_t maxStreamInput = uint64_t{2} << 30;
};

// A cache the renderer keeps with the document (fonts, bitmaps); emptied
// when the document's contents are released.
class DocumentCache {
 public:
  virtual ~DocumentCache() = default;
  virtual void clear() = 0;
};

struct PrintRange {
  int32_t first = 0;
  int32_t last = 0;
  bool all = true;
};

struct PageSize {
  int32_t width = 0;   // hundredths of an inch
  int32_t height = 0;
};

// Ruler units: 0 columns (horizontal) or lines (vertical), 1 inches,
// 2 millimetres; the grid follows them.
enum class RulerUnit : int32_t { Characters = 0, Inches = 1, Millimetres = 2 };

// Settings the views keep with the document and share.
struct ViewSettings {
  static constexpr int32_t kMinZoom = 25;
  static constexpr int32_t kMaxZoom = 400;
  int32_t zoom = 100;  // percent
  bool gridShown = false;
  RulerUnit horzRulerUnit = RulerUnit::Characters;
  RulerUnit vertRulerUnit = RulerUnit::Characters;
};

class CTabulonDoc {
 public:
  CTabulonDoc();
  explicit CTabulonDoc(DocumentEnvironment environment);
  ~CTabulonDoc();
  CTabulonDoc(const CTabulonDoc&) = delete;
  CTabulonDoc& operator=(const CTabulonDoc&) = delete;

  // Opens and reads a print data file (UTF-8 path). False when the file
  // cannot be opened or read; error() then holds the message (UTF-8,
  // naming the file) and the document holds nothing.
  bool open(std::string_view path);
  // Reads the document's own file again; the preview flag is kept and the
  // current page becomes 1.
  bool reload();
  // Frees the pages, the caches and the device settings.
  void releaseContents();
  const std::string& error() const { return error_; }

  // Path (normalised, UTF-8).
  const std::string& path() const { return path_; }
  void setPath(std::string_view path);
  // Whether `path` stands for standard input ("-" where the environment allows it).
  bool readsStandardInput(std::string_view path) const;
  // The form's name, else the file name; with the missing-printer note
  // when the setting's printer is not installed. UTF-8.
  std::string title() const;

  // The files the last load read (UTF-8): the data file, then every header,
  // footer and included file that was found, each once.
  const std::vector<std::string>& filesRead() const { return filesRead_; }
  // What the last load had to change in the data to hold it (UTF-8): an
  // extension command argument cut to the record's limit, with its file
  // and line.
  const std::vector<std::string>& notices() const { return notices_; }

  // Pages, numbered from 1.
  int pageCount() const { return static_cast<int>(pages_.size()); }
  const std::vector<Page>& pages() const { return pages_; }
  const Page& page(int number) const { return pages_.at(static_cast<size_t>(number - 1)); }
  // Replaces the lines of a page (ruled-line completion) and tells the
  // observers; out-of-range pages are left alone.
  void rewritePage(int number, const std::vector<std::string>& lines);
  // Ruled-line completion marks (0 or 1); out-of-range pages read 0.
  uint8_t completionMark(int number) const;
  void setCompletionMark(int number, uint8_t mark);

  // The page the views show. Setting n above the page count gives the
  // last page, n of 0 or less the first (0 when there are no pages).
  int currentPage() const { return currentPage_; }
  void setCurrentPage(int number);

  // Code tables as read at the last load.
  const ControlTable& controlTable() const { return controlTable_; }
  const std::vector<std::string>& extensionTable() const { return extensionTable_; }
  unsigned char escByte() const { return escByte_; }
  unsigned char extByte() const { return extByte_; }

  // The applied form setting.
  const std::string& settingName() const { return settingName_; }  // CP932
  const std::string& settingSection() const { return settingSection_; }  // CP932
  const FormSetting& formSetting() const { return setting_; }
  const RegisteredCoordinates& registeredCoordinates() const { return setting_.RegPos; }
  // Stores one slot (0 to 999) and tells the observers; false for a slot
  // outside the list.
  bool setRegisteredCoordinate(int slot, const RegisteredCoordinate& value);
  DataKind dataKind() const { return dataKind_; }

  // Printer.
  const std::string& printerName() const { return printerName_; }  // UTF-8
  const std::vector<uint8_t>& deviceSettings() const { return deviceSettings_; }
  bool printerFound() const { return printerFound_; }
  PageSize pageSize() const { return pageSize_; }

  // Run state.
  PrintRange& printRange() { return printRange_; }
  const PrintRange& printRange() const { return printRange_; }
  bool reverseRotation() const { return reverseRotation_; }
  int32_t previewFlag() const { return previewFlag_; }
  void setPreviewFlag(int32_t flag) { previewFlag_ = flag; }
  bool ntFamily() const { return true; }
  const ViewSettings& viewSettings() const { return view_; }
  int zoom() const { return view_.zoom; }
  // Accepted only from 25 to 400 %; false (nothing changes) otherwise.
  bool setZoom(int32_t zoom);
  void setGridShown(bool shown);
  void setHorzRulerUnit(RulerUnit unit);
  void setVertRulerUnit(RulerUnit unit);

  // Caches of the renderer.
  void setFontCache(std::unique_ptr<DocumentCache> cache) { fontCache_ = std::move(cache); }
  void setBitmapCache(std::unique_ptr<DocumentCache> cache) { bitmapCache_ = std::move(cache); }
  DocumentCache* fontCache() const { return fontCache_.get(); }
  DocumentCache* bitmapCache() const { return bitmapCache_.get(); }

  // A file name written in the data or the setting (CP932), as the path to
  // open (UTF-8): relative names are taken from the data file's folder.
  std::string resolveFile(std::string_view cp932Name) const;

  // Opens the document's file with the desktop's program for it
  // (xdg-open), without waiting. False when that cannot be started.
  bool openInEditor() const;

  // Observers are told of every change after it happened; they must be
  // removed before they are destroyed. An observer may add or remove
  // observers while it is told.
  void addObserver(DocumentObserver* observer);
  void removeObserver(DocumentObserver* observer);

  const DocumentEnvironment& environment() const { return env_; }

 private:
  bool readFile(std::string_view path);
  bool readData(LineReader& reader);
  template <typename Call>
  void notify(Call call);
  void determinePrinter();

  DocumentEnvironment env_;
  std::unique_ptr<platform::PrinterCatalogue> ownPrinters_;
  std::string error_;
  std::string path_;
  std::string folder_;
  std::vector<std::string> filesRead_;
  std::vector<std::string> notices_;

  std::vector<Page> pages_;
  int currentPage_ = 1;

  ControlTable controlTable_;
  std::vector<std::string> extensionTable_;
  unsigned char escByte_ = 0x1B;
  unsigned char extByte_ = '$';

  std::string settingName_;
  std::string settingSection_;
  FormSetting setting_;
  DataKind dataKind_ = DataKind::Text;

  std::string printerName_;
  std::vector<uint8_t> deviceSettings_;
  bool printerFound_ = true;
  PageSize pageSize_;

  PrintRange printRange_;
  bool reverseRotation_ = false;
  int32_t previewFlag_ = 0;
  ViewSettings view_;

  std::unique_ptr<DocumentCache> fontCache_;
  std::unique_ptr<DocumentCache> bitmapCache_;
  std::vector<DocumentObserver*> observers_;
};

}  // namespace tabulon::document
