/*
 * Asks a Btrieve client library, loaded at run time, for a file's format version and the names of
 * its parts. examineFile gets the entry point from loadRecordManager and hands it to examineWith,
 * which issues version, open, stat, extended stat, close and stop in that order. The first failure
 * decides the status and empties the other results. Error boxes are shown by examineFile alone.
 */
#include "plugins/fileops/record_manager.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "plugins/bind/host_ui.h"
#include "plugins/fileops/messages.h"

namespace filwright {
namespace {

constexpr char kApplicationId[2] = {'F', 'W'};
constexpr uint16_t kClientNumber = 50;
constexpr uint16_t kVersionDataLength = 15;
constexpr uint16_t kStatDataLength = 2185;
constexpr uint16_t kExtendedStatDataLength = 512;
// Tried in this order until one loads and has the entry point.
constexpr const char* kUsualClientLibraries[] = {"libbtrvif.so", "libpsqlmif.so", "libbtrvif.so.4",
                                                 "libpsqlmif.so.4"};

// Put together byte by byte, so neither the machine's byte order nor the alignment of p matters.
uint32_t readLe32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

void writeLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// The part list of an Extended Stat reply: at offset 4 the count, from
// offset 8 each part as a 32-bit length and that many bytes of name.
std::vector<std::string> readParts(const uint8_t* reply, std::size_t length) {
  std::vector<std::string> parts;
  if (length < 8) return parts;
  const uint32_t count = readLe32(reply + 4);
  std::size_t pos = 8;
  // The count alone does not end the loop: each length field must also lie inside the reply.
  for (uint32_t i = 0; i < count && pos + 4 <= length; ++i) {
    const uint32_t size = readLe32(reply + pos);
    pos += 4;
    // pos is at most length here, so the subtraction cannot wrap. A name running past the end
    // stops the reading, and the parts found before it are kept.
    if (size > length - pos) break;
    std::string name(reinterpret_cast<const char*>(reply + pos), size);
    name.resize(strnlen(name.c_str(), name.size()));  // a NUL ends a name early
    name.resize(std::min(name.size(), rm::kMaxPartName));
    parts.push_back(std::move(name));
    // Advances by the recorded size, not by the shortened name, or the next length would be read
    // from the wrong place.
    pos += size;
  }
  return parts;
}

}  // namespace

// Twelve zero bytes, the two application letters, then the client number with its low byte first:
// 50 becomes 0x32, 0x00.
std::vector<uint8_t> clientIdentifier() {
  std::vector<uint8_t> id(16, 0);
  id[12] = static_cast<uint8_t>(kApplicationId[0]);
  id[13] = static_cast<uint8_t>(kApplicationId[1]);
  id[14] = static_cast<uint8_t>(kClientNumber & 0xFF);
  id[15] = static_cast<uint8_t>(kClientNumber >> 8);
  return id;
}

Examination examineWith(RecordManagerCall call, const std::string& nativePath, std::string_view ownerName) {
  Examination exam;
  std::vector<uint8_t> client = clientIdentifier();
  uint8_t position[rm::kPositionBlockSize] = {};
  uint8_t key[rm::kKeyBufferSize + 1] = {};
  // Every operation shares one position block and client identifier, which tie the later calls to
  // the opened file. The length is passed as a copy, so what the library writes back is lost;
  // Extended Stat needs it and uses call directly.
  auto run = [&](uint16_t operation, void* data, uint16_t length, int8_t keyNumber, void* keyBuffer = nullptr) {
    uint16_t dataLength = length;
    return call(operation, position, data, &dataLength, keyBuffer != nullptr ? keyBuffer : key,
                static_cast<uint8_t>(rm::kKeyBufferSize), keyNumber, client.data());
  };

  uint8_t version[kVersionDataLength] = {};
  int status = run(rm::kVersion, version, kVersionDataLength, 0);
  // When the record manager is not active there is nothing to stop. After any other status, even
  // an error, the session is ended below.
  const bool stopAtEnd = status != rm::kNotActive;

  bool opened = false;
  if (status == rm::kOk) {
    // Zeroed and one byte longer than the longest owner name, so the name always ends in a NUL;
    // anything longer is cut.
    char owner[rm::kOwnerNameLength + 1] = {};
    std::memcpy(owner, ownerName.data(), std::min(ownerName.size(), rm::kOwnerNameLength));
    // The key buffer holds the path; a long path gets a buffer to match.
    std::vector<char> pathBuffer(std::max(nativePath.size() + 1, rm::kKeyBufferSize), '\0');
    std::memcpy(pathBuffer.data(), nativePath.data(), nativePath.size());
    // Open takes the owner name in the data buffer and the open mode in place of a key number.
    status = run(rm::kOpen, owner, sizeof owner, rm::kReadOnly, pathBuffer.data());
    opened = status == rm::kOk;
  }
  if (status == rm::kOk) {
    std::vector<uint8_t> stat(kStatDataLength, 0);
    status = run(rm::kStat, stat.data(), kStatDataLength, -1);
    if (status == rm::kOk) exam.formatVersion = stat[5];
  }
  // Files of an older format are not asked for parts, so their list stays empty with a good
  // status.
  if (status == rm::kOk && exam.formatVersion >= rm::kVersion7) {
    uint8_t data[kExtendedStatDataLength] = {};
    // The request starts with a four-byte signature, followed by four 32-bit little-endian fields.
    // The reply overwrites it in the same buffer.
    std::memcpy(data, "ExSt", 4);
    writeLe32(data + 4, 1);
    writeLe32(data + 8, 0);
    writeLe32(data + 12, 0);
    writeLe32(data + 16, 32);
    uint16_t length = kExtendedStatDataLength;
    status = call(rm::kExtendedStat, position, data, &length, key, static_cast<uint8_t>(rm::kKeyBufferSize), 0,
                  client.data());
    // length now holds the size of the reply; the cap keeps readParts inside data.
    if (status == rm::kOk) exam.parts = readParts(data, std::min<std::size_t>(length, sizeof data));
  }
  if (opened) {
    // Closed even after a failed step; a failing close is the first
    // failure when nothing failed before it.
    uint8_t none[1] = {};
    const int closed = run(rm::kClose, none, 0, 0);
    if (closed != rm::kOk && status == rm::kOk) status = closed;
  }
  if (stopAtEnd) {
    uint8_t none[1] = {};
    const int stopped = run(rm::kStop, none, 0, 0);
    // A failed stop is reported as an invalid operation instead of its own code, and only when
    // nothing failed earlier.
    if (stopped != rm::kOk && status == rm::kOk) status = rm::kInvalidOperation;
  }
  exam.status = status;
  if (status != rm::kOk) {
    // Version and parts may already be filled when a later step fails, so they are cleared to keep
    // callers from using half a result.
    exam.formatVersion = 0;
    exam.parts.clear();
  }
  return exam;
}

RecordManagerCall loadRecordManager() {
  // Loaded once per library name; the environment may name another later.
  static std::string loadedFor;
  static bool tried = false;
  static RecordManagerCall call = nullptr;
  const char* named = std::getenv("BTRIEVE_CLIENT_LIBRARY");
  const std::string wanted = named != nullptr ? named : "";
  // A failed load is remembered too, and is tried again only when the variable's value changes.
  // tried is needed because an unset variable equals the initial empty loadedFor.
  if (tried && wanted == loadedFor) return call;
  tried = true;
  loadedFor = wanted;
  call = nullptr;
  auto tryLoad = [](const char* file) -> RecordManagerCall {
    // RTLD_NOW makes a library with unresolved functions fail here, where the next one can be
    // tried, and not in the middle of a call.
    void* handle = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return nullptr;
    auto found = reinterpret_cast<RecordManagerCall>(dlsym(handle, "BTRCALLID"));
    if (found == nullptr) dlclose(handle);
    return found;  // a library in use stays loaded
  };
  // A library named in the environment is the only candidate; if it fails, the usual names are not
  // tried.
  if (!wanted.empty()) {
    call = tryLoad(wanted.c_str());
  } else {
    for (const char* file : kUsualClientLibraries) {
      if ((call = tryLoad(file)) != nullptr) break;
    }
  }
  return call;
}

std::string statusText(int status) {
  switch (status) {
    case 1: return message(text::kStatus1);
    case 12: return message(text::kStatus12);
    case 13: return message(text::kStatus13);
    case 22: return message(text::kStatus22);
    case 51: return message(text::kStatus51);
    case 88: return message(text::kStatus88);
    default: break;
  }
  // Status 46, for example, gives Error Code: 46.
  return message(text::kStatusOther, {std::to_string(status)});
}

Examination examineFile(const std::string& nativePath, std::string_view ownerName, const Switches& switches) {
  const RecordManagerCall call = loadRecordManager();
  // Without a client library each file is reported as not belonging to the record manager, and no
  // box is shown.
  if (call == nullptr) return Examination{rm::kNotRecordManagerFile, 0, {}};
  Examination exam = examineWith(call, nativePath, ownerName);
  // A file that is not the record manager's is an ordinary answer and gets no box. ignoreErrors
  // silences only the box; the status still reaches the caller.
  if (exam.status != rm::kOk && exam.status != rm::kNotRecordManagerFile && !switches.ignoreErrors) {
    brimble::showMessage(statusText(exam.status), caption::kRecordManager, brimble::Icon::Error);
  }
  return exam;
}

}  // namespace filwright
