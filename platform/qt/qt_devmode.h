// Between a QPrinter's settings and the DEVMODEA block a form setting keeps
// as its printer data: the printer setup dialog turns its result into a
// block, and print preview sets up a QPrinter from one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class QPrinter;

namespace tabulon::platform {

// What a print set-up dialog chose, as a value: the dialog is one source
// of it, tests are another.
struct PrinterChoice {
  std::string printer;  // UTF-8 name of the chosen printer
  std::int32_t paperWidth = 2100;   // tenths of a millimetre, portrait
  std::int32_t paperHeight = 2970;
  bool landscape = false;
  int copies = 1;
  bool collate = false;
  std::int16_t duplex = 1;  // devmode::kSimplex, kDuplexLongEdge, kDuplexShortEdge
  bool colour = true;
  int dpi = 0;  // 0: not chosen

  friend bool operator==(const PrinterChoice&, const PrinterChoice&) = default;
};

// The choice a printer is set up with (its name is not read; the caller
// knows which printer it is).
PrinterChoice printerChoiceOf(const QPrinter& printer);

// A fixed-size block (no driver part) of a choice: paper (a DMPAPER_* code
// when the size is a known one, else a user size), orientation, copies,
// collation, duplex, colour mode and resolution. The device name is given
// in CP932 and cut to 31 bytes. Fields of `previous` that the choice does
// not cover (scale, paper source, form name, ...) are kept.
std::vector<std::uint8_t> devModeFromChoice(const PrinterChoice& choice, const std::string& cp932DeviceName,
                                            std::span<const std::uint8_t> previous = {});

// A fixed-size block (no driver part) describing the printer's paper,
// orientation, copies, duplex, colour mode and resolution. The device name
// is given by the caller in CP932 (the profile's encoding) and is cut to
// 31 bytes. Fields of `previous` that Qt does not know (scale, paper
// source, form name, ...) are kept when it is given.
std::vector<std::uint8_t> devModeFromPrinter(const QPrinter& printer, const std::string& cp932DeviceName,
                                             std::span<const std::uint8_t> previous = {});

// Sets paper, orientation, copies, duplex, colour mode and resolution of
// the printer from a block; fields the block does not hold are left as
// they are.
void applyDevModeToPrinter(QPrinter& printer, std::span<const std::uint8_t> block);

}  // namespace tabulon::platform
