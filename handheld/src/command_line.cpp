/*
 * Turns one command string into a TransferCommand. parseCommand() has splitCommand() cut the
 * string into arguments, passes those that start with + or - to parseOption(), and treats the
 * others as file paths. parseOption() picks the field by letter and leaves longer values to the
 * helpers above it. Values go into the output as they are read, so a repeated option overwrites
 * the earlier one, and a command that fails can still have changed the output.
 */
#include "command_line.h"

#include "escapes.h"
#include "result_code.h"

namespace revadedi {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// All digits, at least one, no larger than `max`.
std::optional<unsigned long> parseUnsigned(std::string_view v, unsigned long max) {
  if (v.empty()) return std::nullopt;
  unsigned long value = 0;
  for (char c : v) {
    if (!isDigit(c)) return std::nullopt;
    value = value * 10 + static_cast<unsigned long>(c - '0');
    // Checking after each digit stops a long run before the value can wrap. With a max of 99,
    // "100" fails at its third digit, while "007" passes as 7.
    if (value > max) return std::nullopt;
  }
  return value;
}

// A window edge: an optional minus sign and digits, at most 65535 in size.
std::optional<int> parseEdge(std::string_view v) {
  bool negative = !v.empty() && v.front() == '-';
  if (negative) v.remove_prefix(1);
  // A lone "-" is empty by now and is refused here.
  auto n = parseUnsigned(v, 65535);
  if (!n) return std::nullopt;
  return negative ? -static_cast<int>(*n) : static_cast<int>(*n);
}

// "C" option: NAME=value.
int parseSequence(std::string_view v, ProtocolSettings& p) {
  // Three letters and '=' are the least allowed, so "SOH=" passes with an empty value and clears
  // that sequence. ETX and ETB are refused when empty, by the atLeastOne test below.
  if (v.size() < 4 || v[3] != '=') return result::kBadCommand;
  std::string name{upper(v[0]), upper(v[1]), upper(v[2])};
  std::vector<uint8_t> bytes;
  if (!decodeEscapes(v.substr(4), bytes) || bytes.size() > ByteSequence::kMaxLength)
    return result::kBadCommand;
  ByteSequence* target = nullptr;
  bool atLeastOne = false;
  if (name == "SOH") target = &p.soh;
  else if (name == "STX") target = &p.stx;
  else if (name == "ETX") target = &p.etx, atLeastOne = true;
  else if (name == "ETB") target = &p.etb, atLeastOne = true;
  else if (name == "SEP") target = &p.sep;
  if (!target || (atLeastOne && bytes.empty())) return result::kBadCommand;
  target->assign(bytes);
  return result::kOk;
}

// "F" option: lengths separated by ',' or ';'.
int parseFields(std::string_view v, FieldTable& fields) {
  // Lengths collect in a local table, so a list that fails halfway leaves the caller's fields as
  // they were.
  FieldTable table;
  if (v.empty()) return result::kBadCommand;
  while (true) {
    size_t end = v.find_first_of(",;");
    std::string_view item = v.substr(0, end);
    // Catches doubled, leading and trailing separators: "10,5;3" gives 10, 5 and 3, but "10,"
    // leaves an empty last item.
    if (item.empty()) return result::kBadCommand;
    // Tested ahead of the number so that "1a" is a bad command, while "0" or a number too large is
    // a bad field length.
    for (char c : item)
      if (!isDigit(c)) return result::kBadCommand;
    auto n = parseUnsigned(item, 99999);
    if (!n || *n == 0 || *n > kMaxFieldLength) return result::kBadFieldLength;
    if (table.count == kMaxFields) return result::kTooManyFields;
    table.push(static_cast<unsigned>(*n));
    if (end == std::string_view::npos) break;
    v.remove_prefix(end + 1);
  }
  fields = table;
  return result::kOk;
}

// "T" option with "+": 'c', or up to 32 bytes with escapes.
int parseSeparator(std::string_view v, std::vector<uint8_t>& out) {
  if (v.empty()) {
    out.clear();
    return result::kOk;
  }
  // The quoted form is taken before escapes are decoded, so a backslash between the quotes stands
  // for itself.
  if (v.size() == 3 && v.front() == '\'' && v.back() == '\'') {
    out.assign(1, static_cast<uint8_t>(v[1]));
    return result::kOk;
  }
  std::vector<uint8_t> bytes;
  if (!decodeEscapes(v, bytes) || bytes.empty() || bytes.size() > 32) return result::kBadCommand;
  out = bytes;
  return result::kOk;
}

}  // namespace

std::vector<std::string> splitCommand(std::string_view command) {
  std::vector<std::string> args;
  std::string current;
  bool quoted = false;
  // Tells an empty quoted argument from no argument: "" still yields an empty string, while a run
  // of blanks yields nothing. Quotes may also open inside a word, so a"b c"d becomes ab cd, and an
  // unclosed quote runs to the end.
  bool inArg = false;
  for (char c : command) {
    if (c == '"') {
      quoted = !quoted;
      inArg = true;
      continue;
    }
    if (!quoted && (c == ' ' || c == '\t')) {
      if (inArg) args.push_back(current);
      current.clear();
      inArg = false;
      continue;
    }
    current.push_back(c);
    inArg = true;
  }
  if (inArg) args.push_back(current);
  return args;
}

int parseOption(std::string_view arg, TransferCommand& out) {
  // Needs a non-empty argument, which parseCommand() ensures. Any first character other than '+'
  // counts as minus.
  const bool plus = arg[0] == '+';
  if (arg.size() < 2 || !isLetter(arg[1])) return result::kBadOptionSign;
  const char letter = upper(arg[1]);
  const std::string_view v = arg.substr(2);
  const int bad = result::kBadCommand;

  switch (letter) {
    case 'A':
      if (!v.empty()) return bad;
      out.append = plus;
      return result::kOk;
    case 'B': {
      auto rate = parseUnsigned(v, 10000000);
      if (!rate || !isSupportedBaud(static_cast<uint32_t>(*rate))) return bad;
      out.line.baud = static_cast<uint32_t>(*rate);
      return result::kOk;
    }
    case 'C':
      return parseSequence(v, out.protocol);
    case 'D':
      if (v == "7") out.line.dataBits = 7;
      else if (v == "8") out.line.dataBits = 8;
      else return bad;
      return result::kOk;
    case 'F':
      return parseFields(v, out.fields);
    case 'L': {
      // A bare L means a wait of 30, whereas L0 stores 0. The sign makes no difference here.
      if (v.empty()) {
        out.protocol.linkWait = 30;
        return result::kOk;
      }
      auto wait = parseUnsigned(v, 65535);
      if (!wait) return bad;
      out.protocol.linkWait = static_cast<uint32_t>(*wait);
      return result::kOk;
    }
    case 'N':
      if (!v.empty()) return bad;
      out.nameCheck = plus;
      return result::kOk;
    case 'P': {
      // One letter selects parity or the block check, and digits select a port from 1 to 99. Only
      // the block check looks at the sign: -PB turns it off, but -PE sets even parity just as +PE
      // does.
      if (v.size() == 1 && !isDigit(v[0])) {
        switch (upper(v[0])) {
          case 'E': out.line.parity = Parity::Even; return result::kOk;
          case 'N': out.line.parity = Parity::None; return result::kOk;
          case 'O': out.line.parity = Parity::Odd; return result::kOk;
          case 'B': out.protocol.blockCheck = plus; return result::kOk;
          default: return bad;
        }
      }
      if (v.empty() || v.size() > 2) return bad;
      auto port = parseUnsigned(v, 99);
      if (!port || *port == 0) return bad;
      out.line.port = static_cast<unsigned>(*port);
      return result::kOk;
    }
    case 'R':
      if (!v.empty()) return bad;
      out.receive = plus;
      return result::kOk;
    case 'S':
      if (v == "1") out.line.stopBits = 1;
      else if (v == "2") out.line.stopBits = 2;
      else if (v.size() == 1 && upper(v[0]) == 'N') out.protocol.serialNumbers = plus;
      else return bad;
      return result::kOk;
    case 'T':
      if (!plus) {
        if (!v.empty()) return bad;
        out.separator.clear();
        return result::kOk;
      }
      return parseSeparator(v, out.separator);
    case 'V':
      if (!plus) {
        if (!v.empty()) return bad;
        out.display = DisplayKind::None;
        return result::kOk;
      }
      if (v.size() != 1 || !isDigit(v[0])) return bad;
      // Digits other than 0 and 2 all select the counter.
      out.display = v[0] == '0'   ? DisplayKind::None
                    : v[0] == '2' ? DisplayKind::Bar
                                  : DisplayKind::Counter;
      return result::kOk;
    case 'X': {
      // X has two uses: bare, its sign selects binary or text mode; with a number it sets the
      // window's x, and the edge's own sign follows the letter, as in +X-5 for -5.
      if (v.empty()) {
        out.mode = plus ? FileMode::Binary : FileMode::Text;
        return result::kOk;
      }
      auto x = parseEdge(v);
      if (!x) return bad;
      out.windowX = *x;
      return result::kOk;
    }
    case 'Y': {
      if (v.empty()) {
        out.windowY.reset();
        return result::kOk;
      }
      auto y = parseEdge(v);
      if (!y) return bad;
      out.windowY = *y;
      return result::kOk;
    }
    default:
      return bad;
  }
}

int parseCommand(std::string_view command, TransferCommand& out) {
  if (command.empty() || command.size() > kMaxCommandLength) return result::kBadCommand;
  int first = result::kOk;
  // Keeps only the first failure, while the loop goes on to read the remaining arguments.
  auto note = [&first](int rc) {
    if (first == result::kOk) first = rc;
  };
  bool haveName = false;
  for (const std::string& raw : splitCommand(command)) {
    std::string_view arg = raw;
    while (!arg.empty()) {
      auto c = static_cast<unsigned char>(arg.front());
      // Drops leading control characters, blanks and bytes from 127 up. The unsigned cast matters,
      // since a plain char may be negative for the high bytes.
      if ((c >= 1 && c <= 32) || c >= 127) arg.remove_prefix(1);
      else break;
    }
    if (arg.empty()) continue;
    if (arg[0] == '+' || arg[0] == '-') {
      note(parseOption(arg, out));
      continue;
    }
    PathParts parts = splitPath(arg);
    if (parts.base.empty()) {
      if (parts.hasDot) {
        note(result::kBadName);  // an extension without a name
      } else if (!haveName) {
        // A path without a file name counts only until a name is accepted; that name then replaces
        // the whole path, directory included.
        out.path = parts;
      }
      continue;
    }
    if (haveName) {
      note(result::kBadName);  // a second file name
      continue;
    }
    auto name = checkName(parts.base, parts.extension);
    if (!name) {
      note(result::kBadName);
      continue;
    }
    // Set only once the name has passed its check, so a refused name does not make a later good
    // one count as a second.
    haveName = true;
    out.path = parts;
    out.name = *name;
    out.kind = kindOfExtension(name->extension);
  }
  return first;
}

}  // namespace revadedi
