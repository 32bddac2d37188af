// One call of a Filwright file function, from its arguments to its count:
// the entry checks, the progress window, the walk and, for the record-
// manager variants, the examination of every selected file.
#pragma once

#include <cstdint>

namespace filwright {

enum class Command { Copy, Move, Delete, Exist, Size };

struct Outcome {
  int32_t count = 0;  // files processed
  double bytes = 0;   // the size operation's total
};

// `destination` is read only by copy and move, `owner` only when
// `recordManagerAware`. Null arguments count as empty.
Outcome runCommand(Command command, const char* path, const char* destination, const char* owner,
                   const char* options, bool recordManagerAware);

}  // namespace filwright
