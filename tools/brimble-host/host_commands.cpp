#include "tools/brimble-host/host_commands.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "text/cp932.h"

namespace brimble::host {
namespace {

// Any other letter stands for an entry without a result and is listed as "-".
std::string describeLetter(char letter) {
  switch (letter) {
    case 'A': return "A";
    case 'L': return "L";
    case 'D': return "D";
    default: return "-";
  }
}

bool parseInteger(const std::string& text, int32_t& value) {
  if (text.empty()) return false;
  // strtoll sets errno on overflow but does not clear it on success, so an old value would look
  // like a failure.
  errno = 0;
  char* end = nullptr;
  // Base 0 follows the C prefixes: 0x2 is 2, and 010 is 8.
  const long long parsed = std::strtoll(text.c_str(), &end, 0);
  if (errno != 0 || end == nullptr || *end != '\0') return false;
  // Accept the signed range and, as a bit pattern, the unsigned one.
  if (parsed < INT32_MIN || parsed > static_cast<long long>(UINT32_MAX)) return false;
  // 4294967295 keeps its bits and becomes -1.
  value = static_cast<int32_t>(static_cast<uint32_t>(parsed));
  return true;
}

// The shortest text that reads back as the same value, never in exponent
// form: sizes and counts held as doubles print as whole numbers.
std::string formatDouble(double value) {
  // The largest double has 309 digits in this form and the smallest have over 300 zeros after the
  // point; 512 characters hold either.
  char buffer[512];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

}  // namespace

std::string listTable(const TableInfo& table) {
  std::string out = "module " + table.moduleName + "\n";
  for (const EntryInfo& entry : table.entries) {
    std::string args;
    for (char c : entry.argumentLetters()) {
      if (!args.empty()) args += ", ";
      args += c;
    }
    out += "  " + entry.name + " \"" + entry.signature + "\" (" + args + ") -> " +
           describeLetter(entry.resultLetter()) + "\n";
  }
  return out;
}

bool callFunction(const TableInfo& table, const std::string& function, const std::vector<std::string>& arguments,
                  const CallOptions& options, std::string& out, std::string& error) {
  const EntryInfo* entry = table.find(function);
  if (entry == nullptr) {
    error = "no entry " + function + " in module " + table.moduleName;
    return false;
  }
  if (arguments.size() != entry->argumentCount) {
    error = function + " takes " + std::to_string(entry->argumentCount) + " arguments (\"" +
            entry->argumentLetters() + "\"), " + std::to_string(arguments.size()) + " given";
    return false;
  }
  std::vector<HostArgument> args;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string where = "argument " + std::to_string(i + 1);
    if (entry->signature[i] == 'L') {
      int32_t value = 0;
      if (!parseInteger(arguments[i], value)) {
        error = where + " is not a 32-bit integer: " + arguments[i];
        return false;
      }
      args.push_back(HostArgument::integer(value));
      continue;
    }
    std::string bytes = arguments[i];
    if (!options.argumentsAreCp932) {
      auto converted = tabulon::text::utf8ToCp932(arguments[i]);
      if (!converted) {
        error = where + " cannot be written in CP932: " + arguments[i];
        return false;
      }
      bytes = std::move(*converted);
    }
    if (bytes.size() + 1 > options.alphaSize) {
      error = where + " is longer than the alpha size of " + std::to_string(options.alphaSize) + " bytes";
      return false;
    }
    args.push_back(HostArgument::text(bytes, options.alphaSize));
  }
  const std::vector<HostArgument> before = args;
  auto called = callEntry(*entry, args);
  if (auto* why = std::get_if<std::string>(&called)) {
    error = *why;
    return false;
  }
  const CallResult& result = std::get<CallResult>(called);
  switch (result.letter) {
    case 'L': out += "result: " + std::to_string(result.number) + "\n"; break;
    case 'D': out += "result: " + formatDouble(result.real) + "\n"; break;
    case 'A': out += "result: " + tabulon::text::cp932ToUtf8Lossy(result.text) + "\n"; break;
    default: out += "result: none\n"; break;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i].letter == 'A' && args[i].alpha != before[i].alpha) {
      out += "arg " + std::to_string(i + 1) + ": " + tabulon::text::cp932ToUtf8Lossy(args[i].textValue()) + "\n";
    } else if (args[i].letter == 'L' && args[i].number != before[i].number) {
      out += "arg " + std::to_string(i + 1) + ": " + std::to_string(args[i].number) + "\n";
    }
  }
  return true;
}

}  // namespace brimble::host
