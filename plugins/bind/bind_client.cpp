/*
 * Loads a plug-in library, turns its raw bind table into checked C++ values and calls entries
 * through untyped addresses. PluginLibrary::open finds the exported BRIMBLE_BIND function, and
 * readTable copies and checks what it returns. callEntry then matches the host's arguments to an
 * entry's signature, passes their addresses to callWith and copies the result out. Errors travel
 * as strings in the variants. Entry addresses point into the loaded library, so they can be called
 * only while the PluginLibrary that owns the handle is alive.
 */
#include "plugins/bind/bind_client.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>

namespace brimble {
namespace {

// The table may lie anywhere and its fields are unaligned: read by copying.
template <class T>
T readField(const void* base, std::size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const char*>(base) + offset, sizeof value);
  return value;
}

// Text beyond 4096 bytes is cut off without an error. An empty string counts as read, so callers
// that need a name test for that themselves.
bool readString(const char* address, std::string& out) {
  if (address == nullptr) return false;
  out.assign(address, strnlen(address, 4096));
  return true;
}

using Address = void*;

// The host calls every bound function as one taking `n` addresses and
// returning one, whatever types the plug-in declared them with: the same at
// the machine level, but not the same function type in C++, so the
// sanitizer's function-type check is off for this one call site.
#if defined(__clang__)
#define BRIMBLE_HOST_CALL __attribute__((no_sanitize("function")))
#else
#define BRIMBLE_HOST_CALL
#endif

// Calls `function` with `n` addresses through a pointer of the matching arity.
BRIMBLE_HOST_CALL void* callWith(void* function, Address* a, int n) {
  switch (n) {
    case 0: return reinterpret_cast<void* (*)()>(function)();
    case 1: return reinterpret_cast<void* (*)(Address)>(function)(a[0]);
    case 2: return reinterpret_cast<void* (*)(Address, Address)>(function)(a[0], a[1]);
    case 3: return reinterpret_cast<void* (*)(Address, Address, Address)>(function)(a[0], a[1], a[2]);
    case 4:
      return reinterpret_cast<void* (*)(Address, Address, Address, Address)>(function)(a[0], a[1], a[2], a[3]);
    case 5:
      return reinterpret_cast<void* (*)(Address, Address, Address, Address, Address)>(function)(
          a[0], a[1], a[2], a[3], a[4]);
    case 6:
      return reinterpret_cast<void* (*)(Address, Address, Address, Address, Address, Address)>(function)(
          a[0], a[1], a[2], a[3], a[4], a[5]);
    case 7:
      return reinterpret_cast<void* (*)(Address, Address, Address, Address, Address, Address, Address)>(
          function)(a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
    case 8:
      return reinterpret_cast<void* (*)(Address, Address, Address, Address, Address, Address, Address,
                                        Address)>(function)(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    case 9:
      return reinterpret_cast<void* (*)(Address, Address, Address, Address, Address, Address, Address,
                                        Address, Address)>(function)(a[0], a[1], a[2], a[3], a[4], a[5],
                                                                     a[6], a[7], a[8]);
    case 10:
      return reinterpret_cast<void* (*)(Address, Address, Address, Address, Address, Address, Address,
                                        Address, Address, Address)>(function)(a[0], a[1], a[2], a[3], a[4],
                                                                              a[5], a[6], a[7], a[8], a[9]);
    case 11:
      return reinterpret_cast<void* (*)(Address, Address, Address, Address, Address, Address, Address,
                                        Address, Address, Address, Address)>(function)(
          a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10]);
    case 12:
      return reinterpret_cast<void* (*)(Address, Address, Address, Address, Address, Address, Address,
                                        Address, Address, Address, Address, Address)>(function)(
          a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]);
    // The cases end at kMaxArguments, and raising that constant needs new cases here: a larger
    // count would return null without calling the function.
    default: break;
  }
  return nullptr;
}

}  // namespace

// The match is exact, including case, and the first of several equal names wins. The pointer
// refers into `entries` and lasts only as long as that vector is unchanged.
const EntryInfo* TableInfo::find(std::string_view name) const {
  for (const EntryInfo& entry : entries) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

std::variant<TableInfo, std::string> readTable(const BindTable* table) {
  if (table == nullptr) return std::string("BRIMBLE_BIND returned no table");
  const auto reserved0 = readField<uint32_t>(table, offsetof(BindTable, reserved0));
  const auto reserved1 = readField<uint32_t>(table, offsetof(BindTable, reserved1));
  const auto reserved2 = readField<uint16_t>(table, offsetof(BindTable, reserved2));
  const auto reserved3 = readField<uint32_t>(table, offsetof(BindTable, reserved3));
  // Checked before any pointer from the table is followed, so a table with another layout is
  // likely to be turned away here.
  if (reserved0 != 0 || reserved1 != 0 || reserved2 != 0 || reserved3 != 0) {
    return std::string("reserved fields of the table are not zero");
  }
  const auto count = readField<uint16_t>(table, offsetof(BindTable, entryCount));
  const auto* entries = readField<const char*>(table, offsetof(BindTable, entries));
  TableInfo info;
  if (!readString(readField<const char*>(table, offsetof(BindTable, moduleName)), info.moduleName) ||
      info.moduleName.empty()) {
    return std::string("the table has no module name");
  }
  if (count == 0) return std::string("the table has no entries");
  if (entries == nullptr) return std::string("the table has no entry address");
  for (uint16_t i = 0; i < count; ++i) {
    // Steps in bytes because the entries may be unaligned, which a BindEntry pointer must not be.
    const char* raw = entries + i * sizeof(BindEntry);
    EntryInfo entry;
    // Messages count entries from 1, while `i` starts at 0.
    const std::string where = "entry " + std::to_string(i + 1);
    if (!readString(readField<const char*>(raw, offsetof(BindEntry, name)), entry.name) || entry.name.empty()) {
      return where + " has no name";
    }
    entry.address = readField<void*>(raw, offsetof(BindEntry, address));
    entry.argumentCount = readField<uint16_t>(raw, offsetof(BindEntry, argumentCount));
    if (!readString(readField<const char*>(raw, offsetof(BindEntry, signature)), entry.signature)) {
      return where + " (" + entry.name + ") has no signature";
    }
    if (entry.address == nullptr) return where + " (" + entry.name + ") has no address";
    if (entry.argumentCount > kMaxArguments) return where + " (" + entry.name + ") takes too many arguments";
    const std::size_t letters = entry.signature.size();
    // One letter per argument, plus an optional one for the result. With 2 arguments "AL" has no
    // result and "ALD" returns a D, while "A" and "ALLL" are refused.
    if (letters != entry.argumentCount && letters != entry.argumentCount + 1u) {
      return where + " (" + entry.name + "): signature \"" + entry.signature + "\" does not fit " +
             std::to_string(entry.argumentCount) + " arguments";
    }
    for (std::size_t k = 0; k < letters; ++k) {
      const char c = entry.signature[k];
      // The letter just past the arguments is the result, the one place where D is allowed: with 2
      // arguments "ALD" passes, but "DA" fails at its first letter.
      const bool isResult = k == entry.argumentCount;
      if (c != 'A' && c != 'L' && !(isResult && c == 'D')) {
        return where + " (" + entry.name + "): letter '" + std::string(1, c) + "' not allowed in \"" +
               entry.signature + "\"";
      }
    }
    // Reached only by an entry that passed every check; one bad entry rejects the whole table.
    info.entries.push_back(std::move(entry));
  }
  return info;
}

HostArgument HostArgument::text(std::string_view cp932, std::size_t alphaSize) {
  HostArgument arg;
  arg.letter = 'A';
  // The buffer grows beyond alphaSize when the text and its NUL need more: 5 bytes with a size of
  // 4 get 6, with a size of 20 they get 20, and the rest stays zero.
  arg.alpha.assign(std::max(alphaSize, cp932.size() + 1), '\0');
  std::memcpy(arg.alpha.data(), cp932.data(), cp932.size());
  return arg;
}

HostArgument HostArgument::integer(int32_t value) {
  HostArgument arg;
  arg.letter = 'L';
  arg.number = value;
  return arg;
}

std::string HostArgument::textValue() const {
  if (alpha.empty()) return {};
  // The search is bounded by the buffer, since a plug-in may have overwritten the closing NUL.
  return std::string(alpha.data(), strnlen(alpha.data(), alpha.size()));
}

std::variant<CallResult, std::string> callEntry(const EntryInfo& entry, std::vector<HostArgument>& args) {
  // An equal count also keeps the loop within `addresses`, because readTable refuses entries with
  // more than kMaxArguments.
  if (args.size() != entry.argumentCount) {
    return entry.name + " takes " + std::to_string(entry.argumentCount) + " arguments, " +
           std::to_string(args.size()) + " given";
  }
  Address addresses[kMaxArguments] = {};
  for (std::size_t i = 0; i < args.size(); ++i) {
    HostArgument& arg = args[i];
    if (arg.letter != entry.signature[i]) {
      return "argument " + std::to_string(i + 1) + " of " + entry.name + " must be " +
             std::string(1, entry.signature[i]);
    }
    // An empty vector may have a null data pointer, so it gets one NUL and the plug-in receives
    // the address of an empty string.
    if (arg.letter == 'A' && arg.alpha.empty()) arg.alpha.assign(1, '\0');
    // The addresses point into `args` itself, so whatever the plug-in writes is there for the
    // caller afterwards.
    addresses[i] = arg.letter == 'A' ? static_cast<Address>(arg.alpha.data()) : static_cast<Address>(&arg.number);
  }
  void* returned = callWith(entry.address, addresses, entry.argumentCount);
  CallResult result;
  result.letter = entry.resultLetter();
  // Without a result letter the returned address is ignored, so null is an error only for entries
  // that declare a result.
  if (result.letter == 0) return result;
  if (returned == nullptr) return entry.name + " returned no result address";
  switch (result.letter) {
    // The value is copied at once, so the result does not depend on how long the plug-in keeps its
    // storage.
    case 'L': std::memcpy(&result.number, returned, sizeof result.number); break;
    case 'D': std::memcpy(&result.real, returned, sizeof result.real); break;
    case 'A': result.text = static_cast<const char*>(returned); break;
    default: break;
  }
  return result;
}

std::variant<PluginLibrary, std::string> PluginLibrary::open(const std::string& path) {
  // RTLD_NOW resolves all symbols during loading, so a missing function is reported here and not
  // in the middle of a later call. RTLD_LOCAL keeps the plug-in's symbols from serving libraries
  // loaded after it.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    return std::string("cannot load ") + path + ": " + (why ? why : "unknown error");
  }
  auto bind = reinterpret_cast<BindFunction>(dlsym(handle, "BRIMBLE_BIND"));
  if (bind == nullptr) {
    dlclose(handle);
    return path + " exports no BRIMBLE_BIND";
  }
  auto table = readTable(bind());
  if (auto* error = std::get_if<std::string>(&table)) {
    // The error text is the host's own string, so it stays valid after the library is unloaded.
    dlclose(handle);
    return path + ": " + *error;
  }
  // From here the object owns the handle, and its destructor does the unloading.
  return PluginLibrary(handle, std::move(std::get<TableInfo>(table)));
}

PluginLibrary::PluginLibrary(PluginLibrary&& other) noexcept
    : handle_(other.handle_), table_(std::move(other.table_)) {
  // The source gives up the handle; otherwise its destructor would close the library that the new
  // object still uses, for example when open returns its temporary.
  other.handle_ = nullptr;
}

PluginLibrary& PluginLibrary::operator=(PluginLibrary&& other) noexcept {
  // Without this test, moving an object onto itself would unload its own library and then lose the
  // handle.
  if (this != &other) {
    if (handle_ != nullptr) dlclose(handle_);
    handle_ = other.handle_;
    table_ = std::move(other.table_);
    other.handle_ = nullptr;
  }
  return *this;
}

PluginLibrary::~PluginLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

void* PluginLibrary::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

}  // namespace brimble
