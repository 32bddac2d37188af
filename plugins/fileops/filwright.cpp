// Filwright's exports: the 13 functions in the host's order, each under
// its own name and in the bind table. Every function clears its own static
// result, does its work and returns the result's address.
#include <cstdint>

#include "plugins/bind/bind_table.h"
#include "plugins/fileops/commands.h"
#include "plugins/fileops/free_space.h"

using filwright::Command;
using filwright::runCommand;

extern "C" {

BRIMBLE_EXPORT int32_t* IOCopyEx(char* source, char* destination, char* options) {
  static int32_t result;
  result = 0;
  result = runCommand(Command::Copy, source, destination, nullptr, options, false).count;
  return &result;
}

BRIMBLE_EXPORT int32_t* IOCopyBt(char* source, char* destination, char* owner, char* options) {
  static int32_t result;
  result = 0;
  result = runCommand(Command::Copy, source, destination, owner, options, true).count;
  return &result;
}

BRIMBLE_EXPORT int32_t* IOMoveEx(char* source, char* destination, char* options) {
  static int32_t result;
  result = 0;
  result = runCommand(Command::Move, source, destination, nullptr, options, false).count;
  return &result;
}

BRIMBLE_EXPORT int32_t* IOMoveBt(char* source, char* destination, char* owner, char* options) {
  static int32_t result;
  result = 0;
  result = runCommand(Command::Move, source, destination, owner, options, true).count;
  return &result;
}

BRIMBLE_EXPORT int32_t* IODeleEx(char* path, char* options) {
  static int32_t result;
  result = 0;
  result = runCommand(Command::Delete, path, nullptr, nullptr, options, false).count;
  return &result;
}

BRIMBLE_EXPORT int32_t* IODeleBt(char* path, char* owner, char* options) {
  static int32_t result;
  result = 0;
  result = runCommand(Command::Delete, path, nullptr, owner, options, true).count;
  return &result;
}

BRIMBLE_EXPORT int32_t* IOExstEx(char* path, char* options) {
  static int32_t result;
  result = 0;
  result = runCommand(Command::Exist, path, nullptr, nullptr, options, false).count;
  return &result;
}

BRIMBLE_EXPORT int32_t* IOExstBt(char* path, char* owner, char* options) {
  static int32_t result;
  result = 0;
  result = runCommand(Command::Exist, path, nullptr, owner, options, true).count;
  return &result;
}

BRIMBLE_EXPORT double* IOSizeEx(char* path, char* options) {
  static double result;
  result = 0;
  result = runCommand(Command::Size, path, nullptr, nullptr, options, false).bytes;
  return &result;
}

BRIMBLE_EXPORT double* IOSizeBt(char* path, char* owner, char* options) {
  static double result;
  result = 0;
  result = runCommand(Command::Size, path, nullptr, owner, options, true).bytes;
  return &result;
}

BRIMBLE_EXPORT uint32_t* IOFSpc32(char* root, char* options) {
  static uint32_t result;
  result = 0;
  result = filwright::freeSpace32(root, options);
  return &result;
}

BRIMBLE_EXPORT uint32_t* IOFSpace(char* root, char* options) {
  static uint32_t result;
  result = 0;
  result = *IOFSpc32(root, options);
  return &result;
}

BRIMBLE_EXPORT double* IOFSpc64(char* root, char* options) {
  static double result;
  result = 0;
  result = filwright::freeSpace64(root, options);
  return &result;
}

}  // extern "C"

BRIMBLE_BIND_TABLE("Filwright",
                   BRIMBLE_ENTRY(IOCopyEx, "AAAL"),
                   BRIMBLE_ENTRY(IOCopyBt, "AAAAL"),
                   BRIMBLE_ENTRY(IOMoveEx, "AAAL"),
                   BRIMBLE_ENTRY(IOMoveBt, "AAAAL"),
                   BRIMBLE_ENTRY(IODeleEx, "AAL"),
                   BRIMBLE_ENTRY(IODeleBt, "AAAL"),
                   BRIMBLE_ENTRY(IOExstEx, "AAL"),
                   BRIMBLE_ENTRY(IOExstBt, "AAAL"),
                   BRIMBLE_ENTRY(IOSizeEx, "AAD"),
                   BRIMBLE_ENTRY(IOSizeBt, "AAAD"),
                   BRIMBLE_ENTRY(IOFSpace, "AAL"),
                   BRIMBLE_ENTRY(IOFSpc32, "AAL"),
                   BRIMBLE_ENTRY(IOFSpc64, "AAD"))
