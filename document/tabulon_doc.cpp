/*
 * Reads a data file or standard input into pages and tells observers about changes to the document
 * and its view. Both open and reload go through readFile, which sets path_ and folder_, opens the
 * reader, determines the printer and then lets readData load the tables and the setting and
 * paginate. The order matters: the setting name comes from path_, and paging needs the page height
 * that determinePrinter derives. A failed read leaves no pages behind, neither new ones nor those
 * of the previous document. The view setters change state first and notify afterwards, so
 * observers see the new values.
 */
#include "document/tabulon_doc.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>

#include "document/code_table.h"
#include "document/line_reader.h"
#include "document/path_normalizer.h"
#include "document/printer_resolution.h"
#include "document/profile.h"
#include "document/settings_scope.h"
#include "platform/printer_catalogue.h"
#include "platform/process.h"
#include "text/cp932.h"

namespace tabulon::document {

namespace {

// Inserted files up to this size are kept in memory while a document is read.
constexpr size_t kCachedFileLimit = 1 << 20;

constexpr const char* kOpenFailedMessage = "ﾄﾞｷｭﾒﾝﾄを開くことに失敗しました。";

// ENOTDIR counts as not found because it means that a folder part of the path is not a folder.
// Codes without a wording of their own show the system's text and path on the second line.
std::string openErrorMessage(const std::string& path, int error) {
  std::string message = kOpenFailedMessage;
  message += '\n';
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      message += path + " が見つかりません。";
      break;
    case EACCES:
    case EPERM:
      message += path + " にアクセスできません。";
      break;
    case EISDIR:
    case ENODEV:
      message += path + " はファイルではありません。";
      break;
    default:
      message += path + " を開けません (" + std::strerror(error) + ")。";
      break;
  }
  return message;
}

// Page size from the device's printable size in millimetres, taken as
// tenths of a millimetre and converted through the device resolution.
int32_t hundredthsOfInch(int32_t millimetres, int32_t dpi) {
  // A zero or negative resolution or size gives 0, which also keeps the division below from
  // dividing by zero.
  if (dpi <= 0 || millimetres <= 0) return 0;
  const int64_t tenths = static_cast<int64_t>(millimetres) * 10;
  // Both divisions round down, first to whole pixels and then to hundredths of an inch: 210 mm at
  // 600 dpi is 2100 tenths, 4960 pixels and finally 826. Computing in 64 bits keeps the products
  // from overflowing.
  const int64_t pixels = tenths * dpi / 254;
  return static_cast<int32_t>(pixels * 100 / dpi);
}

// Ends the progress display on every way out of readData, early returns and exceptions included.
// Copying is disabled because a copy would end the same progress twice.
class ProgressScope {
 public:
  explicit ProgressScope(ProgressReporter* progress) : progress_(progress) {
    if (progress_) progress_->beginProgress(kReadingProgressText);
  }
  ~ProgressScope() {
    if (progress_) progress_->endProgress();
  }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  ProgressReporter* progress_;
};

}  // namespace

CTabulonDoc::CTabulonDoc() : CTabulonDoc(DocumentEnvironment{}) {}

CTabulonDoc::CTabulonDoc(DocumentEnvironment environment) : env_(environment) {
  if (!env_.profile) env_.profile = &applicationProfile();
  if (!env_.scope) env_.scope = &settingsScope();
  if (!env_.printers) {
    ownPrinters_ = std::make_unique<platform::StaticPrinterCatalogue>(
        std::vector<platform::StaticPrinterCatalogue::Printer>{}, std::string(platform::kPdfPrinterName));
    env_.printers = ownPrinters_.get();
  }
}

CTabulonDoc::~CTabulonDoc() = default;

bool CTabulonDoc::readsStandardInput(std::string_view path) const {
  return env_.dashIsStandardInput && path == "-";
}

void CTabulonDoc::setPath(std::string_view path) {
  if (readsStandardInput(path)) {
    // Header, footer and included files resolve against the current directory.
    path_ = "-";
    folder_ = currentDirectory();
    return;
  }
  // The name given is taken as written first: a name on disk may hold a
  // backslash (or a CP932 trail byte 0x5C) that normalising would split.
  const std::string current = currentDirectory();
  // value_or evaluates its argument first, so normalizePath and its drive lookup run even when the
  // path as written is accepted.
  path_ = pathAsWritten(path, current).value_or(normalizePath(path, current, profileDriveLookup(*env_.profile)));
  folder_ = parentFolder(path_);
}

bool CTabulonDoc::readFile(std::string_view path) {
  error_.clear();
  setPath(path);
  int error = 0;
  // Tests and opens path_, the form setPath produced, not the argument.
  std::unique_ptr<LineReader> reader =
      readsStandardInput(path_) ? LineReader::openStandardInput(&error) : LineReader::openFile(path_, &error);
  // The limit has to be in place before any reading starts; readData asks tooLarge() about it once
  // paging is over.
  if (reader) reader->setStreamLimit(env_.maxStreamInput);
  if (!reader) {
    releaseContents();
    error_ = openErrorMessage(path_, error);
    return false;
  }
  // Must come before readData, which passes pageSize_.height on to the paging.
  determinePrinter();
  releaseContents();
  // Starts the list afresh with the main file; readData appends the inserted files as they are
  // first opened.
  filesRead_ = {path_};
  if (!readData(*reader)) {
    releaseContents();
    return false;
  }
  return true;
}

bool CTabulonDoc::open(std::string_view path) {
  if (!readFile(path)) return false;
  notify([this](DocumentObserver& o) { o.documentLoaded(*this); });
  return true;
}

bool CTabulonDoc::reload() {
  // readData resets previewFlag_ to 0, so the value is saved here and put back after the read.
  const int32_t preview = previewFlag_;
  pages_.clear();
  // Passes a copy because setPath assigns to path_ while it still reads its argument; a view of
  // path_ itself would change underneath it.
  const bool ok = readFile(std::string(path_));
  currentPage_ = 1;
  previewFlag_ = preview;
  // The views redraw whether or not the file could be read again.
  notify([this](DocumentObserver& o) { o.documentReloaded(*this); });
  return ok;
}

void CTabulonDoc::releaseContents() {
  // clear() alone would keep the vector's capacity, so shrink_to_fit asks for the memory of a
  // large document to be given back.
  pages_.clear();
  pages_.shrink_to_fit();
  if (fontCache_) fontCache_->clear();
  if (bitmapCache_) bitmapCache_->clear();
  deviceSettings_.clear();
  deviceSettings_.shrink_to_fit();
}

uint8_t CTabulonDoc::completionMark(int number) const {
  if (number < 1 || number > pageCount()) return 0;
  return pages_[static_cast<size_t>(number - 1)].completionMark;
}

void CTabulonDoc::setCompletionMark(int number, uint8_t mark) {
  if (number < 1 || number > pageCount()) return;
  pages_[static_cast<size_t>(number - 1)].completionMark = mark ? 1 : 0;
}

void CTabulonDoc::rewritePage(int number, const std::vector<std::string>& lines) {
  if (number < 1 || number > pageCount()) return;
  pages_[static_cast<size_t>(number - 1)].assign(lines);
  notify([this, number](DocumentObserver& o) { o.pageRewritten(*this, number); });
}

// Brings the number into range instead of refusing it: with 3 pages, 9 becomes 3, and 0 or -2
// becomes 1. A document without pages gets 0. Observers hear of it when the resulting page differs
// from the current one.
void CTabulonDoc::setCurrentPage(int number) {
  const int count = pageCount();
  int page = number > count ? count : number;
  if (page <= 0) page = count > 0 ? 1 : 0;
  if (page == currentPage_) return;
  currentPage_ = page;
  notify([this, page](DocumentObserver& o) { o.currentPageChanged(*this, page); });
}

// A zoom out of range is refused, not clamped. Setting the present zoom again succeeds without a
// notification.
bool CTabulonDoc::setZoom(int32_t zoom) {
  if (zoom < ViewSettings::kMinZoom || zoom > ViewSettings::kMaxZoom) return false;
  if (zoom != view_.zoom) {
    view_.zoom = zoom;
    notify([this, zoom](DocumentObserver& o) { o.zoomChanged(*this, zoom); });
  }
  return true;
}

void CTabulonDoc::setGridShown(bool shown) {
  if (view_.gridShown == shown) return;
  view_.gridShown = shown;
  notify([this](DocumentObserver& o) { o.viewSettingsChanged(*this); });
}

void CTabulonDoc::setHorzRulerUnit(RulerUnit unit) {
  if (view_.horzRulerUnit == unit) return;
  view_.horzRulerUnit = unit;
  notify([this](DocumentObserver& o) { o.viewSettingsChanged(*this); });
}

void CTabulonDoc::setVertRulerUnit(RulerUnit unit) {
  if (view_.vertRulerUnit == unit) return;
  view_.vertRulerUnit = unit;
  notify([this](DocumentObserver& o) { o.viewSettingsChanged(*this); });
}

bool CTabulonDoc::setRegisteredCoordinate(int slot, const RegisteredCoordinate& value) {
  if (slot < 0 || slot >= kRegisteredCoordinateCount) return false;
  // Changes the setting held in memory; the next read replaces it with what the profile holds.
  setting_.RegPos[static_cast<size_t>(slot)] = value;
  notify([this](DocumentObserver& o) { o.coordinatesChanged(*this); });
  return true;
}

// Null and repeated registrations are ignored, so an observer is told once per event and a single
// removeObserver is enough.
void CTabulonDoc::addObserver(DocumentObserver* observer) {
  if (observer && std::find(observers_.begin(), observers_.end(), observer) == observers_.end())
    observers_.push_back(observer);
}

void CTabulonDoc::removeObserver(DocumentObserver* observer) {
  std::erase(observers_, observer);
}

template <typename Call>
void CTabulonDoc::notify(Call call) {
  // A copy, so that observers may come and go while they are told; one
  // removed meanwhile is not told any more.
  const std::vector<DocumentObserver*> observers = observers_;
  // The pointer is looked up before it is used, so an observer may be destroyed during the round
  // if it removes itself first. One added during the round hears the next event, not this one.
  for (DocumentObserver* observer : observers)
    if (std::find(observers_.begin(), observers_.end(), observer) != observers_.end()) call(*observer);
}

std::string CTabulonDoc::title() const {
  std::string title = setting_.FormName.empty() ? std::string(fileNamePart(path_)) : text::cp932ToUtf8Lossy(setting_.FormName);
  const std::string_view suffix = kPrinterMissingTitleSuffix;
  // Removes a suffix already contained in the form name, so that it neither appears twice nor
  // remains when the printer was found.
  if (const size_t at = title.find(suffix); at != std::string::npos) title.erase(at, suffix.size());
  if (!printerFound_) title += suffix;
  return title;
}

std::string CTabulonDoc::resolveFile(std::string_view cp932Name) const {
  return resolveDataPath(cp932Name, folder_.empty() ? currentDirectory() : folder_,
                         profileDriveLookup(*env_.profile));
}

bool CTabulonDoc::openInEditor() const {
  if (path_.empty()) return false;
  // The path is one argument; no shell sees it.
  return platform::startDetached({"xdg-open", path_});
}

// Works out the printer from the profile directly, because setting_ still holds the previous
// document's values at this point.
void CTabulonDoc::determinePrinter() {
  Profile& profile = *env_.profile;
  const ResolvedSetting resolved = resolveSettingSection(profile, *env_.scope, settingNameOfUtf8Path(path_));
  const FormSetting setting = readFormSetting(profile, resolved.section);
  const ResolvedPrinter printer = resolvePrinter(setting, *env_.printers);
  printerName_ = printer.name;
  deviceSettings_ = printer.deviceSettings;
  printerFound_ = printer.found;
  // Reset first, so that a printer without a name or known geometry leaves the size at 0 and not
  // at that of the previous document.
  pageSize_ = {};
  if (!printer.name.empty()) {
    if (const auto geometry = env_.printers->pageGeometry(printer.name, printer.deviceSettings)) {
      pageSize_.width = hundredthsOfInch(geometry->printableWidthMm, geometry->dpiX);
      pageSize_.height = hundredthsOfInch(geometry->printableHeightMm, geometry->dpiY);
    }
  }
}

bool CTabulonDoc::readData(LineReader& reader) {
  ProgressScope progress(env_.progress);
  Profile& profile = *env_.profile;

  reverseRotation_ = env_.reverseRotation ? *env_.reverseRotation : false;
  previewFlag_ = 0;
  // The tables' sections are made first (reading a missing entry would make
  // them anyway), so that all the reads run on one snapshot of the profile
  // instead of a read transaction each.
  profile.createSection(kControlSection);
  profile.createSection(kExtensionSection);
  CodeTables tables;
  profile.snapshot([&] {
    tables = readCodeTables([&profile](std::string_view section, std::string_view entry, std::string_view fallback) {
      return profile.readString(section, entry, fallback);
    });
  });
  controlTable_ = ControlTable(tables.control);
  extensionTable_ = tables.extension;

  if (env_.changeDirectory && !folder_.empty()) {
    // The working directory belongs to the whole process, so this also affects other documents and
    // relative paths used elsewhere.
    if (::chdir(folder_.c_str()) != 0) {
      // Relative names are still resolved from the data folder below.
    }
  }

  const ResolvedSetting resolved = resolveSettingSection(profile, *env_.scope, settingNameOfUtf8Path(path_));
  settingName_ = resolved.name;
  settingSection_ = resolved.section;
  setting_ = readFormSetting(profile, resolved.section);
  escByte_ = codeByte(setting_.ESCCode);
  extByte_ = codeByte(setting_.ExtCode);
  dataKind_ = dataKindOfName(fileNamePart(path_));

  PagingInput input;
  input.settings.formLines = setting_.FormLines;
  input.settings.formWords = setting_.FormWords;
  input.settings.tabs = setting_.Tabs;
  input.settings.yPitch = setting_.YPitch;
  input.settings.upMargin = setting_.UpMargin;
  input.settings.headerFile = setting_.HeaderFile;
  input.settings.footerFile = setting_.FooterFile;
  input.settings.escByte = escByte_;
  input.settings.extByte = extByte_;
  input.settings.dataKind = dataKind_;
  input.settings.pageHeight = pageSize_.height;
  // The input holds pointers to members and to local state, so it must not be used after this
  // method returns.
  input.control = &controlTable_;
  input.templates = &extensionTable_;
  input.progress = env_.progress;
  notices_.clear();
  input.notices = &notices_;
  input.dataName = path_;
  // Header and footer files are read again for every page: each name is
  // looked up once, and a small file is kept in memory for the read.
  struct InsertedFile {
    std::string path;
    bool exists = false;
    std::optional<std::string> bytes;  // the contents, when small
  };
  // std::less<> lets find() take the string_view without building a string for each lookup.
  std::map<std::string, InsertedFile, std::less<>> insertedFiles;
  // Answers the paging's requests for inserted files. The first request for a name resolves it and
  // records the outcome; later ones reuse that, so a file missing at first stays missing for this
  // read even if it appears meanwhile. filesRead_ gets its entry at the first successful lookup
  // and does not grow with every page.
  input.openFile = [this, &insertedFiles](std::string_view name) -> std::unique_ptr<LineReader> {
    auto it = insertedFiles.find(name);
    if (it == insertedFiles.end()) {
      InsertedFile file;
      file.path = resolveFile(name);
      file.bytes = LineReader::readSmallFile(file.path, kCachedFileLimit);
      file.exists = file.bytes.has_value();
      if (!file.exists) {
        // Too large to keep, or not there: open it each time. Only regular
        // files: a device or pipe named in the data might never end.
        auto reader = LineReader::openFile(file.path, nullptr, true);
        file.exists = reader != nullptr;
        if (file.exists) filesRead_.push_back(file.path);
        // The reader just opened serves this first request; later requests for the name open the
        // file again below.
        it = insertedFiles.emplace(std::string(name), std::move(file)).first;
        return reader;
      }
      filesRead_.push_back(file.path);
      it = insertedFiles.emplace(std::string(name), std::move(file)).first;
    }
    const InsertedFile& file = it->second;
    if (!file.exists) return nullptr;
    // Map entries stay where they are when others are added, so the kept bytes do not move while
    // further names are looked up.
    if (file.bytes) return LineReader::fromMemory(*file.bytes);
    return LineReader::openFile(file.path, nullptr, true);
  };

  pages_ = paginate(reader, input);
  if (reader.tooLarge()) {
    // Pages built from the input up to the limit are dropped, so a cut-off document is not shown
    // as if it were complete.
    pages_.clear();
    error_ = std::string(kOpenFailedMessage) + "\n" + path_ + " は " + std::to_string(env_.maxStreamInput) +
             " バイトを超えています (--max-input)。";
    return false;
  }
  if (reader.failed()) {
    return false;
  }
  currentPage_ = 1;
  return true;
}

}  // namespace tabulon::document
