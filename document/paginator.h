// The line loop: reads print data line by line, inserts the form's header
// and footer files and included files, turns extension command lines into
// internal command records, follows control sequences, form feeds and
// wrapping, and ends pages by line count or printable height.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "document/control_matcher.h"
#include "document/line_reader.h"
#include "document/page.h"
#include "document/progress.h"

namespace tabulon::document {

enum class DataKind { Text, Csv, Icv };

// The data kind a file name says: ".csv" is CSV data, ".icv" ICV data (any
// case; the name without folder must be at least 4 bytes long).
DataKind dataKindOfName(std::string_view fileName);

struct PagingSettings {
  int formLines = 58;
  int formWords = 80;
  int tabs = 8;
  int yPitch = 20;
  int upMargin = 0;
  std::string headerFile;  // CP932, as the setting holds it
  std::string footerFile;
  unsigned char escByte = 0x1B;
  unsigned char extByte = '$';
  DataKind dataKind = DataKind::Text;
  int pageHeight = 0;  // printable height, hundredths of an inch
};

// Opens a header, footer or included file named in the data or setting
// (CP932); nullptr when it cannot be opened.
using InsertedFileOpener = std::function<std::unique_ptr<LineReader>(std::string_view cp932Name)>;

// At most this many files are open at once: the data and 9 inserted files.
inline constexpr int kMaxOpenFiles = 10;

struct PagingInput {
  PagingSettings settings;
  const ControlTable* control = nullptr;               // required
  const std::vector<std::string>* templates = nullptr; // required
  InsertedFileOpener openFile;                         // may be empty: nothing is inserted
  ProgressReporter* progress = nullptr;                // may be null
  // Bytes of included files one read may open in all, so that files that
  // include themselves several times cannot multiply without end; once
  // spent, further INCLUDE lines are ignored. 0: 32 MiB + 4 x the data.
  uint64_t includeBudget = 0;
  // Told, one UTF-8 text each, of every extension command argument that was
  // longer than the record format holds and was cut (file and line named;
  // `dataName` stands for the data file). May be null.
  std::vector<std::string>* notices = nullptr;
  std::string dataName = "the data";
};

// Reads all of `data` into pages.
std::vector<Page> paginate(LineReader& data, const PagingInput& input);

}  // namespace tabulon::document
