// One call of the library: parse the command, prepare the file, open the
// line and the window, run the state machine, clean up.
#pragma once

#include <cstdint>

namespace revadedi {

int runTransferCall(void* owner, const char* command, char* nameBuffer);
// 0 when idle, 60 while sending, 61 while receiving.
int busyState();
int requestAbort();

}  // namespace revadedi
