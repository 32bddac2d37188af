// The table through which the 4GL host finds a plug-in's functions.
//
// BRIMBLE_BIND returns the address of a static BindTable. Its layout is fixed
// by the host: little-endian, no padding, every address as wide as a native
// pointer (so a 32-bit build is byte for byte the host's 24-byte table and
// 14-byte entries). Every argument reaches a function as an address; a
// function with a result letter returns the address of one of its own static
// variables holding the result (int32_t, double or a NUL-terminated string),
// valid until the next call of that function.
//
// A plug-in declares its table once:
//
//   BRIMBLE_BIND_TABLE("Filwright",
//       BRIMBLE_ENTRY(IOCopyEx, "AAAL"),
//       BRIMBLE_ENTRY_AS("Open", udf_Open, "LAAALL"));
//
// The entry helpers take the argument count from the function's type and
// check at compile time that the signature letters fit the parameter types:
// `A` is char*, `L` is int32_t* (or uint32_t*), a result `L` returns
// int32_t* or uint32_t*, `D` returns double*, `A` returns char*.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#define BRIMBLE_EXPORT __attribute__((visibility("default")))

namespace brimble {

#pragma pack(push, 1)
struct BindEntry {
  const char* name;       // NUL-terminated entry name
  void* address;          // the function
  uint16_t argumentCount;
  const char* signature;  // one letter per argument, optionally one for the result
};

struct BindTable {
  uint32_t reserved0;
  uint32_t reserved1;
  uint16_t reserved2;
  uint16_t entryCount;
  const BindEntry* entries;
  const char* moduleName;
  uint32_t reserved3;
};
#pragma pack(pop)

// The host reads these offsets; a build that moves them is wrong.
constexpr std::size_t kAddressWidth = sizeof(void*);
static_assert(offsetof(BindEntry, name) == 0);
static_assert(offsetof(BindEntry, address) == kAddressWidth);
static_assert(offsetof(BindEntry, argumentCount) == 2 * kAddressWidth);
static_assert(offsetof(BindEntry, signature) == 2 * kAddressWidth + 2);
static_assert(sizeof(BindEntry) == 3 * kAddressWidth + 2);
static_assert(offsetof(BindTable, reserved0) == 0);
static_assert(offsetof(BindTable, reserved1) == 4);
static_assert(offsetof(BindTable, reserved2) == 8);
static_assert(offsetof(BindTable, entryCount) == 10);
static_assert(offsetof(BindTable, entries) == 12);
static_assert(offsetof(BindTable, moduleName) == 12 + kAddressWidth);
static_assert(offsetof(BindTable, reserved3) == 12 + 2 * kAddressWidth);
static_assert(sizeof(BindTable) == 16 + 2 * kAddressWidth);
static_assert(kAddressWidth != 4 || (sizeof(BindEntry) == 14 && sizeof(BindTable) == 24));

using BindFunction = const BindTable* (*)();

namespace detail {

template <class T>
constexpr bool isAlpha = std::is_same_v<T, char*>;
template <class T>
constexpr bool isNumber = std::is_same_v<T, int32_t*> || std::is_same_v<T, uint32_t*>;

template <class T>
constexpr bool fitsArgument(char letter) {
  if (letter == 'A') return isAlpha<T>;
  if (letter == 'L') return isNumber<T>;
  return false;
}

template <class R>
constexpr bool fitsResult(char letter) {
  if (letter == 'A') return std::is_same_v<R, char*> || std::is_same_v<R, const char*>;
  if (letter == 'L') return std::is_same_v<R, int32_t*> || std::is_same_v<R, uint32_t*>;
  if (letter == 'D') return std::is_same_v<R, double*>;
  return false;
}

constexpr std::size_t length(const char* s) {
  std::size_t n = 0;
  while (s[n] != '\0') ++n;
  return n;
}

template <class R, class... Args>
constexpr bool signatureFits(R (*)(Args...), const char* signature) {
  constexpr std::size_t count = sizeof...(Args);
  const std::size_t letters = length(signature);
  if (letters != count && letters != count + 1) return false;
  std::size_t i = 0;
  bool ok = true;
  ((ok = ok && fitsArgument<Args>(signature[i++])), ...);
  if (letters == count + 1) ok = ok && fitsResult<R>(signature[count]);
  return ok;
}

template <class R, class... Args>
constexpr uint16_t argumentCount(R (*)(Args...)) {
  return static_cast<uint16_t>(sizeof...(Args));
}

template <std::size_t N>
constexpr BindTable makeTable(const char* moduleName, const BindEntry (&entries)[N]) {
  static_assert(N > 0 && N < 0x10000);
  return BindTable{0, 0, 0, static_cast<uint16_t>(N), entries, moduleName, 0};
}

}  // namespace detail
}  // namespace brimble

// One entry whose name is the function's own name.
#define BRIMBLE_ENTRY(function, signature) BRIMBLE_ENTRY_AS(#function, function, signature)

// One entry bound under another name than the function's.
#define BRIMBLE_ENTRY_AS(entryName, function, sig)                                       \
  [] {                                                                                   \
    static_assert(::brimble::detail::signatureFits(&function, sig),                      \
                  "signature letters do not fit the parameter types of " #function);     \
    return ::brimble::BindEntry{entryName, reinterpret_cast<void*>(&function),           \
                                ::brimble::detail::argumentCount(&function), sig};       \
  }()

// Defines the plug-in's static table and its exported BRIMBLE_BIND.
#define BRIMBLE_BIND_TABLE(moduleName, ...)                                               \
  namespace {                                                                            \
  const ::brimble::BindEntry brimbleEntries[] = {__VA_ARGS__};                           \
  const ::brimble::BindTable brimbleTable =                                              \
      ::brimble::detail::makeTable(moduleName, brimbleEntries);                          \
  }                                                                                      \
  extern "C" BRIMBLE_EXPORT const ::brimble::BindTable* BRIMBLE_BIND() { return &brimbleTable; }
