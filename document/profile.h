// The application profile: the per-user store of sections and typed
// entries in which every persistent setting of the program lives.
//
// Backing: one SQLite database per user (defaultProfilePath()), mode 0600,
// WAL journal, a busy timeout, and every write in its own IMMEDIATE
// transaction, so processes started in parallel by the host never lose or
// tear an entry and a reader never sees half of a write.
//
// Names. Section paths ("Config\\<name>") and entry names are CP932 byte
// strings, as everywhere in the document core; "\\" separates the parts of
// a section path (found CP932-aware, so a trail byte 0x5C is not a
// separator) and empty parts are ignored. Names compare without regard to
// the case of ASCII letters only; the spelling used when a section or entry
// was first created is kept and returned by the enumerations. The empty
// path is the root section, which always exists.
//
// Values are typed: string (CP932 bytes), 32-bit integer, byte block.
// Reading a value of another type than asked for gives the default.
//
// A Profile object belongs to one thread; other processes (and other
// Profile objects on the same file) may use the file at the same time.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace tabulon::document {

enum class ProfileValueType { String = 1, Integer = 2, Binary = 3 };

class Profile {
 public:
  // Opens the profile database at `path` (UTF-8 file name), creating it and
  // its folders when missing. A profile that exists but may not be written
  // (a read-only file system) is opened for reading: see readOnly().
  // nullptr on failure, with the reason in *error.
  static std::unique_ptr<Profile> open(const std::string& path, std::string* error = nullptr);
  // A private profile that lives in memory only (tests, fallback).
  static std::unique_ptr<Profile> openInMemory();

  ~Profile();
  Profile(const Profile&) = delete;
  Profile& operator=(const Profile&) = delete;

  // Reads an entry; a missing entry (or one of another type) gives the
  // fallback. Reading creates the section when it does not exist yet.
  std::string readString(std::string_view section, std::string_view entry,
                         std::string_view fallback = {});
  std::int32_t readInt(std::string_view section, std::string_view entry, std::int32_t fallback);
  std::optional<std::vector<std::uint8_t>> readBinary(std::string_view section,
                                                      std::string_view entry);

  // Writes an entry, creating its section (and the sections above it).
  // False on a database failure (see lastError()).
  bool writeString(std::string_view section, std::string_view entry, std::string_view value);
  bool writeInt(std::string_view section, std::string_view entry, std::int32_t value);
  bool writeBinary(std::string_view section, std::string_view entry,
                   std::span<const std::uint8_t> value);
  bool deleteEntry(std::string_view section, std::string_view entry);

  // Queries that create nothing.
  bool sectionExists(std::string_view section);
  bool hasEntry(std::string_view section, std::string_view entry);
  std::optional<ProfileValueType> entryType(std::string_view section, std::string_view entry);
  // Direct subsections (last path part, as first spelled), ordered by their
  // ASCII-case-folded bytes; empty when the section does not exist.
  std::vector<std::string> subsections(std::string_view section);
  // Entry names of a section, ordered like subsections().
  std::vector<std::string> entryNames(std::string_view section);

  bool createSection(std::string_view section);
  // Removes the section, every section below it and all their entries.
  bool deleteSection(std::string_view section);

  // Runs `body` inside one write transaction; the writes it makes become
  // visible together when it returns true, and are undone when it returns
  // false or a write fails. Nested calls join the outer transaction.
  bool transaction(const std::function<bool()>& body);

  // Runs `body` on one consistent snapshot: reads inside it all see the
  // profile as it was when the first of them ran, never part of another
  // process's transaction. Nested calls join the outer one.
  void snapshot(const std::function<void()>& body);

  const std::string& lastError() const { return lastError_; }
  // True when the profile could only be opened for reading: every write
  // fails and changes are not kept.
  bool readOnly() const { return readOnly_; }
  // Rows stepped through by full table scans since the profile was opened.
  // Every query is served by an index, so this stays 0; a scan would make
  // the work of a write grow with the size of the profile.
  std::int64_t fullScanSteps() const;
  // The database file, absolute (":memory:" for a private one).
  const std::string& path() const { return path_; }

 private:
  Profile(sqlite3* db, std::string path);
  static std::unique_ptr<Profile> openReadOnly(const std::string& path);
  friend class ProfileStatement;
  struct StatementCache;
  bool write(const std::function<bool()>& body);
  bool ensureSection(const std::string& key, std::string_view section);
  bool upsert(std::string_view section, std::string_view entry, ProfileValueType type,
              std::string_view bytes, std::int64_t number);
  bool fail(std::string_view what);

  sqlite3* db_;
  std::unique_ptr<StatementCache> statements_;
  std::string path_;
  std::string lastError_;
  int depth_ = 0;
  bool failed_ = false;
  bool readOnly_ = false;
};

// Normalised form of a section path: parts separated by single "\\", no
// empty parts. Case is kept.
std::string normaliseSectionPath(std::string_view section);

// $TABULON_PROFILE, else ${XDG_CONFIG_HOME:-~/.config}/NORVEX/Tabulon/profile.db.
std::string defaultProfilePath();

// The process's profile, opened at defaultProfilePath() on first use. When
// that fails the profile lives in memory for the run and
// applicationProfileError() tells why.
Profile& applicationProfile();
const std::string& applicationProfileError();
// Closes the process's profile before the process ends without running its
// destructors (the last connection checkpoints the journal into the
// database). Nothing may use applicationProfile() afterwards.
void closeApplicationProfile();

}  // namespace tabulon::document
