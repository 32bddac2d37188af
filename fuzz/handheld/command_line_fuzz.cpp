// Fuzzes the command string: splitting, options, escapes and path checks.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "escapes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  revadedi::TransferCommand command;
  int rc = revadedi::parseCommand(text, command);
  // Whatever was accepted must be usable as it stands.
  if (rc == 0) {
    if (command.fields.count > revadedi::kMaxFields) __builtin_trap();
    if (command.protocol.etx.length == 0 || command.protocol.etb.length == 0) __builtin_trap();
    if (command.separator.size() > 32) __builtin_trap();
  }
  std::vector<uint8_t> bytes;
  revadedi::decodeEscapes(text, bytes);
  if (bytes.size() > text.size()) __builtin_trap();
  return 0;
}
