// The host's side of the bind table: load a plug-in, read and check its
// table, and call an entry the way the 4GL host does (every argument an
// address; `A` a writable CP932 buffer, `L` a 32-bit integer).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "plugins/bind/bind_table.h"

namespace brimble {

// One entry as read from the table.
struct EntryInfo {
  std::string name;
  void* address = nullptr;
  uint16_t argumentCount = 0;
  std::string signature;

  std::string argumentLetters() const { return signature.substr(0, argumentCount); }
  // The result letter, or 0 when the host takes no result.
  char resultLetter() const { return signature.size() > argumentCount ? signature[argumentCount] : 0; }
};

struct TableInfo {
  std::string moduleName;
  std::vector<EntryInfo> entries;

  const EntryInfo* find(std::string_view name) const;
};

// Reads a table and checks it: entry count, names, addresses, signature
// letters against argument counts, reserved fields zero. Returns the error
// text when the table is unusable.
std::variant<TableInfo, std::string> readTable(const BindTable* table);

// The host's storage for one argument.
struct HostArgument {
  char letter = 'A';
  std::vector<char> alpha;  // 'A': a NUL-terminated CP932 string in a buffer of the alpha size
  int32_t number = 0;       // 'L'

  static HostArgument text(std::string_view cp932, std::size_t alphaSize);
  static HostArgument integer(int32_t value);
  std::string textValue() const;  // up to the first NUL
};

// A result read through the returned address.
struct CallResult {
  char letter = 0;  // 0: no result taken
  int32_t number = 0;
  double real = 0;
  std::string text;
};

// Calls the entry with the addresses of `args` (as many as it takes).
// Returns an error text when the arguments do not fit the signature.
std::variant<CallResult, std::string> callEntry(const EntryInfo& entry, std::vector<HostArgument>& args);

constexpr int kMaxArguments = 12;

// A loaded plug-in (dlopen). Unloads on destruction.
class PluginLibrary {
 public:
  static std::variant<PluginLibrary, std::string> open(const std::string& path);
  PluginLibrary(PluginLibrary&& other) noexcept;
  PluginLibrary& operator=(PluginLibrary&& other) noexcept;
  ~PluginLibrary();

  const TableInfo& table() const { return table_; }
  // Any other exported symbol, e.g. brimble_set_ui_hook; null when absent.
  void* symbol(const char* name) const;

 private:
  PluginLibrary(void* handle, TableInfo table) : handle_(handle), table_(std::move(table)) {}
  void* handle_ = nullptr;
  TableInfo table_;
};

}  // namespace brimble
