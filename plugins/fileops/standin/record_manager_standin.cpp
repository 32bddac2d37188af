// A stand-in record manager for tests: a shared library exporting the
// client call that Filwright uses, working on a tiny file format of its own.
//
// Data file: bytes 0-3 "SRM1"; byte 4 flags (bit 0: held exclusively by
// another program); byte 5 the format version (0x60 for version 6, 0x70
// for version 7); byte 6 the number n of extension parts; byte 7 unused;
// bytes 8-15 the owner name, NUL padded (all NUL: no owner). Extension
// part k (1..n) is the file next to it named base + ".^kk", beginning with
// "SRMX". Anything after the header is the data and is not read.
//
// Operations: 0 Open (key buffer: path; data buffer: owner name), 1 Close,
// 15 Stat (byte 5: version, byte 6: parts), 25 Stop, 26 Version, 65
// Extended Stat (request "ExSt", 1, 0, 0, 32; reply: count at offset 4,
// then each part as 32-bit length and name; the base file first, every
// name with its directory). Statuses: 0, 1 bad operation, 8 not open, 12
// not found, 13 extension part missing, 22 data buffer too short, 30 not
// such a file, 51 wrong owner, 88 held exclusively.
//
// For tests: RM_STANDIN_FAIL="op=status,..." makes an operation answer a
// status; RM_STANDIN_TRACE=file appends one line per call:
// "op=<n> key=<n> datalen=<n> keylen=<n> client=<32 hex digits>".
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int16_t kOk = 0, kBadOperation = 1, kNotOpen = 8, kNotFound = 12, kPartMissing = 13, kTooShort = 22,
                  kNotOurs = 30, kWrongOwner = 51, kExclusive = 88;

struct Header {
  unsigned char bytes[16];
  uint8_t version() const { return bytes[5]; }
  int parts() const { return bytes[6]; }
  bool exclusive() const { return (bytes[4] & 1) != 0; }
  std::string owner() const {
    return std::string(reinterpret_cast<const char*>(bytes + 8), strnlen(reinterpret_cast<const char*>(bytes + 8), 8));
  }
};

// Open files, addressed by the number kept in the position block.
std::vector<std::string>& openFiles() {
  static std::vector<std::string> files;
  return files;
}

bool readBytes(const std::string& path, unsigned char* out, std::size_t n) {
  std::ifstream in(path, std::ios::binary);
  return in.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n)) && in.gcount() == static_cast<std::streamsize>(n);
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

std::string partPath(const std::string& base, int k) {
  const std::size_t slash = base.rfind('/');
  const std::size_t dot = base.rfind('.');
  const std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? base.substr(0, dot) : base;
  char suffix[8];
  std::snprintf(suffix, sizeof suffix, ".^%02d", k);
  return stem + suffix;
}

int16_t forced(uint16_t operation) {
  const char* failures = std::getenv("RM_STANDIN_FAIL");
  if (failures == nullptr) return -1;
  const std::string text = failures;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t comma = text.find(',', pos);
    if (comma == std::string::npos) comma = text.size();
    const std::string item = text.substr(pos, comma - pos);
    const std::size_t eq = item.find('=');
    if (eq != std::string::npos && std::atoi(item.substr(0, eq).c_str()) == operation) {
      return static_cast<int16_t>(std::atoi(item.substr(eq + 1).c_str()));
    }
    pos = comma + 1;
  }
  return -1;
}

void trace(uint16_t operation, int8_t key, uint16_t dataLength, uint8_t keyLength, const uint8_t* client) {
  const char* file = std::getenv("RM_STANDIN_TRACE");
  if (file == nullptr) return;
  if (FILE* f = std::fopen(file, "a")) {
    std::fprintf(f, "op=%u key=%d datalen=%u keylen=%u client=", operation, key, dataLength, keyLength);
    for (int i = 0; i < 16; ++i) std::fprintf(f, "%02x", client ? client[i] : 0);
    std::fputc('\n', f);
    std::fclose(f);
  }
}

void putLe32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

const std::string* fileOf(const void* position) {
  uint32_t index;
  std::memcpy(&index, static_cast<const char*>(position) + 4, 4);
  if (std::memcmp(position, "SRMP", 4) != 0 || index >= openFiles().size() || openFiles()[index].empty()) return nullptr;
  return &openFiles()[index];
}

int16_t open(void* position, const char* owner, uint16_t ownerLength, const char* path) {
  if (!exists(path)) return kNotFound;
  Header h;
  if (!readBytes(path, h.bytes, sizeof h.bytes) || std::memcmp(h.bytes, "SRM1", 4) != 0) return kNotOurs;
  const std::string given(owner, strnlen(owner, ownerLength));
  if (!h.owner().empty() && given != h.owner()) return kWrongOwner;
  if (h.exclusive()) return kExclusive;
  for (int k = 1; k <= h.parts(); ++k) {
    unsigned char magic[4];
    if (!readBytes(partPath(path, k), magic, 4) || std::memcmp(magic, "SRMX", 4) != 0) return kPartMissing;
  }
  openFiles().push_back(path);
  std::memcpy(position, "SRMP", 4);
  const auto index = static_cast<uint32_t>(openFiles().size() - 1);
  std::memcpy(static_cast<char*>(position) + 4, &index, 4);
  return kOk;
}

int16_t stat(const void* position, unsigned char* data, uint16_t* length) {
  const std::string* path = fileOf(position);
  if (path == nullptr) return kNotOpen;
  if (*length < 2185) return kTooShort;
  Header h;
  if (!readBytes(*path, h.bytes, sizeof h.bytes)) return kNotOurs;
  std::memset(data, 0, *length);
  data[5] = h.version();
  data[6] = static_cast<unsigned char>(h.parts());
  *length = 2185;
  return kOk;
}

int16_t extendedStat(const void* position, unsigned char* data, uint16_t* length) {
  const std::string* path = fileOf(position);
  if (path == nullptr) return kNotOpen;
  uint32_t request[4];
  if (*length < 20 || std::memcmp(data, "ExSt", 4) != 0) return kBadOperation;
  std::memcpy(request, data + 4, 16);
  if (request[0] != 1) return kBadOperation;
  Header h;
  if (!readBytes(*path, h.bytes, sizeof h.bytes)) return kNotOurs;
  std::vector<std::string> names{*path};
  for (int k = 1; k <= h.parts(); ++k) names.push_back(partPath(*path, k));
  std::size_t need = 8;
  for (const auto& n : names) need += 4 + n.size();
  if (need > *length) return kTooShort;
  std::memset(data, 0, *length);
  std::memcpy(data, "ExSt", 4);
  putLe32(data + 4, static_cast<uint32_t>(names.size()));
  std::size_t pos = 8;
  for (const auto& n : names) {
    putLe32(data + pos, static_cast<uint32_t>(n.size()));
    std::memcpy(data + pos + 4, n.data(), n.size());
    pos += 4 + n.size();
  }
  *length = static_cast<uint16_t>(pos);
  return kOk;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int16_t BTRCALLID(uint16_t operation, void* position, void* data,
                                                                  uint16_t* dataLength, void* key, uint8_t keyLength,
                                                                  int8_t keyNumber, uint8_t* client) {
  trace(operation, keyNumber, dataLength ? *dataLength : 0, keyLength, client);
  if (const int16_t status = forced(operation); status >= 0) return status;
  auto* bytes = static_cast<unsigned char*>(data);
  switch (operation) {
    case 26:  // Version
      if (*dataLength < 5) return kTooShort;
      std::memcpy(bytes, "7 00S", 5);
      return kOk;
    case 25: return kOk;  // Stop
    case 0: return open(position, static_cast<const char*>(data), *dataLength, static_cast<const char*>(key));
    case 1:  // Close
      if (const std::string* path = fileOf(position)) {
        const_cast<std::string*>(path)->clear();
        std::memset(position, 0, 8);
        return kOk;
      }
      return kNotOpen;
    case 15: return stat(position, bytes, dataLength);
    case 65: return extendedStat(position, bytes, dataLength);
    default: return kBadOperation;
  }
}
