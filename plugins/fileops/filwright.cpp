// Filwright's exports: the 13 functions in the host's order, each under
// its own name and in the bind table. Every function clears its own static
// result, does its work and returns the result's address (keepResult).
#include <cstdint>

#include "plugins/bind/bind_table.h"
#include "plugins/fileops/commands.h"
#include "plugins/fileops/free_space.h"

using filwright::Command;
using filwright::runCommand;

namespace {

// Left undefined on purpose: an Export that is not a function returning a pointer then stops the
// build here instead of yielding some odd result type.
template <typename>
struct PointedTo;
// Matches an export's function pointer and strips the pointer from its return type. For IOSizeEx,
// a double* (*)(char*, char*), type is double.
template <typename T, typename... Args>
struct PointedTo<T* (*)(Args...)> {
  using type = T;
};

// The result of the export `Export`, in a static of its own that stays
// valid until the export's next call: cleared, then set to what `work`
// returns.
template <auto Export, typename Work>
auto* keepResult(Work work) {
  // Because Export is a template argument, each export has its own variable even where result
  // types agree, so calling IOMoveEx leaves the count last returned by IOCopyEx alone.
  static typename PointedTo<decltype(Export)>::type result;
  // Cleared before the work starts, so an exception leaving work() cannot leave the previous
  // call's value behind.
  result = 0;
  result = work();
  return &result;
}

}  // namespace

extern "C" {

// The Ex forms pass no owner and false as the last argument, while the Bt forms pass the caller's
// owner and true. Otherwise both run the same command.
BRIMBLE_EXPORT int32_t* IOCopyEx(char* source, char* destination, char* options) {
  return keepResult<IOCopyEx>(
      [&] { return runCommand(Command::Copy, source, destination, nullptr, options, false).count; });
}

BRIMBLE_EXPORT int32_t* IOCopyBt(char* source, char* destination, char* owner, char* options) {
  return keepResult<IOCopyBt>(
      [&] { return runCommand(Command::Copy, source, destination, owner, options, true).count; });
}

BRIMBLE_EXPORT int32_t* IOMoveEx(char* source, char* destination, char* options) {
  return keepResult<IOMoveEx>(
      [&] { return runCommand(Command::Move, source, destination, nullptr, options, false).count; });
}

BRIMBLE_EXPORT int32_t* IOMoveBt(char* source, char* destination, char* owner, char* options) {
  return keepResult<IOMoveBt>(
      [&] { return runCommand(Command::Move, source, destination, owner, options, true).count; });
}

// Commands without a destination pass null in its place, so path must stay the second argument of
// runCommand.
BRIMBLE_EXPORT int32_t* IODeleEx(char* path, char* options) {
  return keepResult<IODeleEx>(
      [&] { return runCommand(Command::Delete, path, nullptr, nullptr, options, false).count; });
}

BRIMBLE_EXPORT int32_t* IODeleBt(char* path, char* owner, char* options) {
  return keepResult<IODeleBt>(
      [&] { return runCommand(Command::Delete, path, nullptr, owner, options, true).count; });
}

BRIMBLE_EXPORT int32_t* IOExstEx(char* path, char* options) {
  return keepResult<IOExstEx>(
      [&] { return runCommand(Command::Exist, path, nullptr, nullptr, options, false).count; });
}

BRIMBLE_EXPORT int32_t* IOExstBt(char* path, char* owner, char* options) {
  return keepResult<IOExstBt>(
      [&] { return runCommand(Command::Exist, path, nullptr, owner, options, true).count; });
}

// The two size exports take bytes instead of count. A double holds whole numbers exactly up to
// 2^53, where a 32-bit count would end at 2,147,483,647.
BRIMBLE_EXPORT double* IOSizeEx(char* path, char* options) {
  return keepResult<IOSizeEx>(
      [&] { return runCommand(Command::Size, path, nullptr, nullptr, options, false).bytes; });
}

BRIMBLE_EXPORT double* IOSizeBt(char* path, char* owner, char* options) {
  return keepResult<IOSizeBt>(
      [&] { return runCommand(Command::Size, path, nullptr, owner, options, true).bytes; });
}

BRIMBLE_EXPORT uint32_t* IOFSpc32(char* root, char* options) {
  return keepResult<IOFSpc32>([&] { return filwright::freeSpace32(root, options); });
}

// Goes through the exported IOFSpc32, so this call also overwrites that export's result. The value
// is copied into IOFSpace's own static, and a later IOFSpc32 call does not change it.
BRIMBLE_EXPORT uint32_t* IOFSpace(char* root, char* options) {
  return keepResult<IOFSpace>([&] { return *IOFSpc32(root, options); });
}

BRIMBLE_EXPORT double* IOFSpc64(char* root, char* options) {
  return keepResult<IOFSpc64>([&] { return filwright::freeSpace64(root, options); });
}

}  // extern "C"

// In each signature there is one A per char* argument, followed by the result: L for a 32-bit
// integer, signed or not, and D for a double. IOCopyBt takes four strings and returns int32_t*,
// hence AAAAL. A changed parameter list or result type needs its string changed too.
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
