#include "platform/cups_printer_catalogue.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/devmode.h"
#include "platform/system_paper.h"
#include "platform/cups_library.h"

namespace tabulon::platform {
namespace {

// How long to wait for a configured scheduler to accept the connection.
constexpr int kConnectTimeoutMs = 3000;
// Jobs for a queue are drawn as a PDF at this resolution.
constexpr int kJobDpi = 1200;

bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

std::string destName(const cups_dest_t& dest) {
  std::string name = dest.name ? dest.name : "";
  if (dest.instance && *dest.instance) name += std::string("/") + dest.instance;
  return name;
}

// A size of the queue's list is the wanted paper when it is within a
// millimetre of it (a PPD rounds to whole points).
bool sameSize(const cups_size_t& size, const SystemPaper& paper) {
  return std::abs(size.width - paper.width) <= 100 && std::abs(size.length - paper.length) <= 100;
}

bool borderless(const cups_size_t& size) {
  return size.left == 0 && size.right == 0 && size.top == 0 && size.bottom == 0;
}

// The size in a "media-col" collection, in hundredths of a millimetre.
std::optional<SystemPaper> paperOfMediaCol(const CupsLibrary& cups, ipp_attribute_t* col) {
  ipp_t* collection = col ? cups.ippCollection(col, 0) : nullptr;
  ipp_attribute_t* sizeAttr =
      collection ? cups.ippFind(collection, "media-size", IPP_TAG_BEGIN_COLLECTION) : nullptr;
  ipp_t* size = sizeAttr ? cups.ippCollection(sizeAttr, 0) : nullptr;
  if (!size) return std::nullopt;
  ipp_attribute_t* x = cups.ippFind(size, "x-dimension", IPP_TAG_INTEGER);
  ipp_attribute_t* y = cups.ippFind(size, "y-dimension", IPP_TAG_INTEGER);
  const int width = x ? cups.ippInteger(x, 0) : 0, length = y ? cups.ippInteger(y, 0) : 0;
  if (width <= 0 || length <= 0) return std::nullopt;
  return paperOfSize(width, length);
}

// The queue's own default paper as CUPS reports it for the destination:
// "media-default", else the size of "media-col-default" (a queue whose
// PPD default was changed reports an empty "media-default"), else the
// system's paper. libcups's own default answer is not used: it guesses
// when the queue does not say.
SystemPaper queueDefaultPaper(const CupsLibrary& cups, http_t* http, cups_dest_t* dest, cups_dinfo_t* dinfo) {
  if (!dinfo) return systemPaper();
  ipp_attribute_t* attr = cups.findDestDefault(http, dest, dinfo, "media");
  const char* name = attr ? cups.ippString(attr, 0, nullptr) : nullptr;
  if (const pwg_media_t* media = name && *name ? cups.mediaForPwg(name) : nullptr;
      media && media->width > 0 && media->length > 0)
    return SystemPaper{name, media->width, media->length};
  if (auto paper = paperOfMediaCol(cups, cups.findDestDefault(http, dest, dinfo, "media-col"))) return *paper;
  return systemPaper();
}

// The queue's media entry for the wanted paper: the one of that name,
// else one of that size with margins, a borderless one only when nothing
// else has the size. nullopt when the queue lists no such size.
std::optional<cups_size_t> queueMedia(const CupsLibrary& cups, http_t* http, cups_dest_t* dest, cups_dinfo_t* dinfo,
                                      const SystemPaper& wanted) {
  std::optional<cups_size_t> bordered, anyMargins;
  const int count = cups.mediaCount(http, dest, dinfo, CUPS_MEDIA_FLAGS_DEFAULT);
  for (int i = 0; i < count; ++i) {
    cups_size_t size{};
    if (!cups.mediaByIndex(http, dest, dinfo, i, CUPS_MEDIA_FLAGS_DEFAULT, &size) || !sameSize(size, wanted)) continue;
    if (!wanted.media.empty() && wanted.media == size.media && !borderless(size)) return size;
    if (!borderless(size) && !bordered) bordered = size;
    if (!anyMargins) anyMargins = size;
  }
  return bordered ? bordered : anyMargins;
}

}  // namespace

struct CupsPrinterCatalogue::State {
  const CupsLibrary* cups = nullptr;
  http_t* http = nullptr;
  cups_dest_t* dests = nullptr;
  int count = 0;
  std::vector<std::string> names;  // CUPS's, then PDF unless CUPS has one of that name
  std::string defaultName;
  std::map<std::string, cups_dinfo_t*, std::less<>> info;  // per destination, asked once

  ~State() {
    if (!cups) return;
    for (auto& [name, dinfo] : info)
      if (dinfo) cups->freeDestInfo(dinfo);
    if (dests) cups->freeDests(count, dests);
    if (http) cups->close(http);
  }

  cups_dest_t* dest(std::string_view name) {
    for (int i = 0; i < count; ++i)
      if (destName(dests[i]) == name) return &dests[i];
    return nullptr;
  }

  cups_dinfo_t* destInfo(const std::string& name, cups_dest_t* d) {
    auto it = info.find(name);
    if (it == info.end()) it = info.emplace(name, cups->copyDestInfo(http, d)).first;
    return it->second;
  }
};

CupsPrinterCatalogue::CupsPrinterCatalogue() = default;
CupsPrinterCatalogue::~CupsPrinterCatalogue() = default;

CupsPrinterCatalogue::State& CupsPrinterCatalogue::state() const {
  if (state_) return *state_;
  state_ = std::make_unique<State>();
  State& s = *state_;
  if (cupsSchedulerMayAnswer()) s.cups = cupsLibrary();
  if (s.cups) {
    // One connection with a bounded wait, for the list and every later
    // question, so an unreachable server costs seconds, not minutes.
    const std::string server = s.cups->server();  // also fixes the port when the name carries one
    s.http = s.cups->connect(server.c_str(), s.cups->port(), nullptr, AF_UNSPEC, s.cups->encryption(), 1,
                             kConnectTimeoutMs, nullptr);
    if (s.http) s.count = s.cups->getDests(s.http, &s.dests);
  }
  bool hasPdf = false;
  for (int i = 0; i < s.count; ++i) {
    s.names.push_back(destName(s.dests[i]));
    hasPdf = hasPdf || s.names.back() == kPdfPrinterName;
    if (s.dests[i].is_default && s.defaultName.empty()) s.defaultName = s.names.back();
  }
  if (!hasPdf) s.names.emplace_back(kPdfPrinterName);
  if (s.defaultName.empty()) s.defaultName = std::string(kPdfPrinterName);
  return s;
}

std::vector<std::string> CupsPrinterCatalogue::printerNames() const {
  std::lock_guard lock(mutex_);
  return state().names;
}

std::string CupsPrinterCatalogue::defaultPrinter() const {
  std::lock_guard lock(mutex_);
  return state().defaultName;
}

std::string CupsPrinterCatalogue::printerPort(std::string_view printer) const {
  const std::optional<std::string> listed = findPrinter(printer);
  if (!listed) return {};
  std::lock_guard lock(mutex_);
  const cups_dest_t* dest = state().dest(*listed);
  if (!dest) return {};
  std::string own;
  for (int i = 0; i < dest->num_options; ++i) {
    const std::string_view name = dest->options[i].name;
    if (name == "device-uri") return dest->options[i].value;
    if (name == "printer-uri-supported") own = dest->options[i].value;
  }
  return own;
}

std::optional<PageGeometry> CupsPrinterCatalogue::pageGeometry(std::string_view printer,
                                                               std::span<const std::uint8_t> deviceSettings) const {
  const std::optional<std::string> listed = findPrinter(printer);
  if (!listed) return std::nullopt;
  std::lock_guard lock(mutex_);
  State& s = state();
  cups_dest_t* dest = s.dest(*listed);
  if (!dest) {
    if (equalsIgnoreAsciiCase(*listed, kPdfPrinterName)) return pdfPrinterGeometry(deviceSettings);
    return std::nullopt;
  }
  cups_dinfo_t* dinfo = s.destInfo(*listed, dest);

  // The paper the settings ask for (portrait), else the queue's default.
  std::optional<DevModeFields> fields = parseDevMode(deviceSettings);
  std::optional<PaperDimensions> asked;
  if (fields) {
    DevModeFields portrait = *fields;
    portrait.orientation.reset();
    asked = paperOfDevMode(portrait);
  }
  SystemPaper wanted = asked ? SystemPaper{asked->name ? asked->name : "", asked->width * 10, asked->height * 10}
                             : queueDefaultPaper(*s.cups, s.http, dest, dinfo);
  std::optional<cups_size_t> size;
  if (dinfo) size = queueMedia(*s.cups, s.http, dest, dinfo, wanted);
  if (!size) {
    // A size the printer does not list: the paper as wanted, no margins.
    size = cups_size_t{};
    size->width = wanted.width;
    size->length = wanted.length;
  }

  // Sizes by their standard dimensions (a PPD gives them in whole
  // points, which rounds A4 to 209.9 mm).
  double width = wanted.width / 100.0, height = wanted.length / 100.0;
  // Turned paper keeps the margins as the device reports them for its
  // feed direction.
  if (fields && fields->orientation == devmode::kLandscape) std::swap(width, height);
  PageGeometry geometry = makePageGeometry(width, height, size->left / 100.0, size->top / 100.0, size->right / 100.0,
                                           size->bottom / 100.0, kJobDpi);
  geometry.media = wanted.media;
  return geometry;
}

const PrinterCatalogue& systemPrinterCatalogue() {
  static const CupsPrinterCatalogue catalogue;
  return catalogue;
}

}  // namespace tabulon::platform
