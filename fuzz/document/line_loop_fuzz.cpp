// The line loop over arbitrary bytes. The first bytes pick the form's
// grid and data kind; the rest is the data. Header, footer and included
// files are the data itself, so inclusion nests as deep as it can.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "document/code_table.h"
#include "document/command_record.h"
#include "document/paginator.h"

using namespace tabulon::document;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string_view body = bytes.substr(4);

  PagingInput input;
  PagingSettings& s = input.settings;
  s.formLines = data[0] % 12;          // 0: the page height decides
  s.formWords = static_cast<int>(data[1] % 40) - 2;  // narrow, zero and negative too
  s.tabs = data[2] % 10;
  s.dataKind = static_cast<DataKind>(data[3] % 3);
  s.yPitch = data[3] % 7 == 0 ? 0 : 20;
  s.pageHeight = (data[2] & 0x80) ? 0 : 300;
  s.escByte = 0x1B;
  s.extByte = '$';
  if (data[0] & 0x40) s.headerFile = "H";
  if (data[0] & 0x80) s.footerFile = "F";

  static const ControlTable control(builtinControlTable());
  static const std::vector<std::string> templates = builtinExtensionTable();
  input.control = &control;
  input.templates = &templates;
  input.includeBudget = 64 << 10;
  input.openFile = [body](std::string_view) { return LineReader::fromMemory(body); };

  auto reader = LineReader::fromMemory(body);
  const std::vector<Page> pages = paginate(*reader, input);
  for (const Page& page : pages) {
    for (std::string_view line : page) {
      // Text lines never hold a line break or NUL (a record's command byte
      // may be 0x0A); records parse.
      if (isCommandRecord(line)) {
        (void)parseCommandRecord(line);
      } else if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        std::abort();
      }
    }
  }
  return 0;
}
