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
