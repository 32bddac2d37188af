// The command string of a transfer: a file path and options.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data_file.h"
#include "file_name.h"
#include "record_layout.h"
#include "transfer_settings.h"

namespace revadedi {

enum class DisplayKind { None = 0, Counter = 1, Bar = 2 };

struct TransferCommand {
  LineSettings line;
  ProtocolSettings protocol;
  bool receive = false;
  FileMode mode = FileMode::Text;
  bool append = false;
  bool nameCheck = false;
  FieldTable fields;                // field option; empty when not given
  std::vector<uint8_t> separator;   // T option; empty = off
  DisplayKind display = DisplayKind::Counter;
  std::optional<int> windowX;
  std::optional<int> windowY;

  PathParts path;                   // the file path (may hold no name)
  std::optional<CheckedName> name;  // its base name and extension, checked
  FileKind kind = FileKind::Field;  // from the extension
};

inline constexpr size_t kMaxCommandLength = 1016;

// Splits at spaces and tabs; double quotes group and are dropped.
std::vector<std::string> splitCommand(std::string_view command);

// Parses the whole command. Returns 0 or the result of the first argument
// that failed (all arguments are read).
int parseCommand(std::string_view command, TransferCommand& out);

// One option ("+X...", "-X..."); 0 or its result code.
int parseOption(std::string_view option, TransferCommand& out);

}  // namespace revadedi
