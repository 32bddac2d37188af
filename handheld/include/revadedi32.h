// Revadedi32: moves one file between the PC and a KPX handheld terminal
// over a serial line. The three exports keep C linkage and 32-bit results.
#ifndef REVADEDI32_H
#define REVADEDI32_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(REVADEDI32_BUILD)
#define REVADEDI32_API __attribute__((visibility("default")))
#else
#define REVADEDI32_API
#endif

// Runs one transfer described by `command` (file path and options) and
// returns its result code. `owner` is the host's window (a QWidget*, may be
// null); `name` receives the transferred file's 8.3 name (13 bytes at least,
// may be null).
REVADEDI32_API int32_t ExecCarrack(void* owner, const char* command, char* name);

// Requests the running transfer to stop. Returns 0 when idle, 60 while
// sending, 61 while receiving. Safe to call from any thread.
REVADEDI32_API int32_t AbortCarrack(void);

// Copies the version text into `buffer` and returns `buffer`.
REVADEDI32_API char* GetCarrackDllVersion(char* buffer);

#ifdef __cplusplus
}
#endif

#endif
