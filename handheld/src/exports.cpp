// The library's exports.
#include "revadedi32.h"

#include <cstring>

#include "transfer_call.h"

extern "C" {

int32_t ExecCarrack(void* owner, const char* command, char* name) {
  return revadedi::runTransferCall(owner, command, name);
}

int32_t AbortCarrack(void) { return revadedi::requestAbort(); }

char* GetCarrackDllVersion(char* buffer) {
  // Copies four characters and the closing NUL, so a buffer needs at least 5 bytes.
  if (buffer) std::memcpy(buffer, "1.13", 5);
  return buffer;
}

}  // extern "C"
