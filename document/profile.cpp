/*
 * Keeps settings in an SQLite file as a tree of sections holding typed entries, found without
 * regard to ASCII case but listed as first spelled. Section paths are normalised and folded into
 * keys, and reads and writes run on cached prepared statements. Changes pass through one write
 * function that opens a transaction, or joins the one already running, and rolls everything back
 * when a step fails. The transaction depth they share also decides whether a locked read may be
 * tried again. One process-wide profile is opened on first use and falls back to read-only, then
 * to memory.
 */
#include "document/profile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unordered_map>

#include "text/cp932.h"

namespace tabulon::document {
namespace {

// SQLite waits this long by itself within one call; kRetryLimit bounds the loops around such
// calls.
constexpr int kBusyTimeoutMs = 60'000;
// Beyond the busy handler, how long a statement that still reports a lock
// is tried again (WAL recovery by another process can return BUSY at once).
constexpr auto kRetryLimit = std::chrono::seconds(120);

// Run at each open for writing, so each statement must do nothing when its object exists. The
// tables have no row ids: rows lie in primary key order, which is what makes the range deletes and
// the sorted entry listing cheap. The index does the same for listing subsections. The value
// column has no declared type, so SQLite keeps a value in the form it was bound.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS sections(
  key    BLOB PRIMARY KEY,  -- normalised path, ASCII case folded
  parent BLOB NOT NULL,     -- key of the section above ('' at the top)
  name   BLOB NOT NULL,     -- last path part as first spelled
  fold   BLOB NOT NULL      -- last path part, folded: the listing order
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS sections_by_parent ON sections(parent, fold);
CREATE TABLE IF NOT EXISTS entries(
  section BLOB NOT NULL,    -- key of the section
  key     BLOB NOT NULL,    -- entry name, ASCII case folded
  name    BLOB NOT NULL,    -- entry name as first spelled
  type    INTEGER NOT NULL, -- 1 string, 2 integer, 3 byte block
  value,
  PRIMARY KEY(section, key)
) WITHOUT ROWID;
)sql";

// Extended result codes are switched on for file profiles, and the low byte holds the primary
// code: 261, a busy report during WAL recovery, gives 261 & 0xFF = 5, which is SQLITE_BUSY.
bool isBusy(int rc) {
  return (rc & 0xFF) == SQLITE_BUSY || (rc & 0xFF) == SQLITE_LOCKED;
}

void pause() { std::this_thread::sleep_for(std::chrono::milliseconds(5)); }

// Runs one SQL text, trying again while the database is locked.
int execRetry(sqlite3* db, const char* sql) {
  const auto until = std::chrono::steady_clock::now() + kRetryLimit;
  for (;;) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // The time is checked after the attempt, so the SQL runs at least once, and any result other
    // than a lock is returned at once.
    if (!isBusy(rc) || std::chrono::steady_clock::now() > until) return rc;
    pause();
  }
}

bool makeFolders(const std::string& path, std::string* error) {
  // The search starts at 1 to skip the root slash. "/a/b/p.db" makes "/a" and then "/a/b"; the
  // part after the last slash is the file and is left alone.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      if (error) *error = "cannot create folder " + folder + ": " + std::strerror(errno);
      return false;
    }
  }
  return true;
}

// Key of a normalised path: ASCII letters folded.
std::string keyOf(std::string_view normalised) { return text::cp932FoldAsciiCase(normalised); }

// Parent part and last part of a normalised path.
std::pair<std::string_view, std::string_view> splitLast(std::string_view path) {
  // The search goes by CP932 characters, so a 0x5C that is the second byte of a character does not
  // split a name. "a\b\c" gives "a\b" and "c"; a path without a separator has an empty parent.
  const std::size_t at = text::cp932FindLast(path, '\\');
  if (at == std::string_view::npos) return {std::string_view{}, path};
  return {path.substr(0, at), path.substr(at + 1)};
}

}  // namespace

// Prepared statements, kept for the life of the connection and keyed by
// their SQL text (all texts are literals).
struct Profile::StatementCache {
  // The map compares the pointers, not the characters. Each key must therefore stay valid as long
  // as the cache, as a literal does, and a text built at run time must not be used.
  std::unordered_map<const char*, sqlite3_stmt*> statements;
  ~StatementCache() {
    for (auto& [sql, stmt] : statements) sqlite3_finalize(stmt);
  }
};

// One use of a prepared statement: bindings, steps, then reset on exit.
class ProfileStatement {
 public:
  ProfileStatement(Profile& profile, const char* sql) {
    auto& cache = profile.statements_->statements;
    auto it = cache.find(sql);
    // A statement is busy while it has been stepped but is neither finished nor reset. Taking it
    // again would disturb the loop that is reading from it, so a nested use prepares its own copy
    // below.
    if (it != cache.end() && !sqlite3_stmt_busy(it->second)) {
      stmt_ = it->second;
      return;
    }
    if (sqlite3_prepare_v3(profile.db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK) {
      // A null statement makes step() report SQLITE_ERROR, so callers see a failed prepare as a
      // failed step and need no check of their own.
      stmt_ = nullptr;
      return;
    }
    if (it == cache.end()) cache.emplace(sql, stmt_);
    else owned_ = true;  // the cached one is in use further up
  }
  ~ProfileStatement() {
    if (owned_) {
      sqlite3_finalize(stmt_);
    } else if (stmt_) {
      // The reset ends the statement's read, which would otherwise hold its snapshot open, and
      // leaves the cached statement ready for the next user. Clearing the bindings frees the
      // copied bytes.
      sqlite3_reset(stmt_);
      sqlite3_clear_bindings(stmt_);
    }
  }
  ProfileStatement(const ProfileStatement&) = delete;
  ProfileStatement& operator=(const ProfileStatement&) = delete;

  // SQLite copies the bytes, since callers pass temporaries such as a freshly folded key that are
  // gone before step() runs.
  ProfileStatement& blob(int index, std::string_view bytes) {
    // A zero-length blob must not be NULL, or comparisons with '' fail.
    sqlite3_bind_blob(stmt_, index, bytes.empty() ? "" : bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_TRANSIENT);
    return *this;
  }
  ProfileStatement& integer(int index, std::int64_t v) {
    sqlite3_bind_int64(stmt_, index, v);
    return *this;
  }
  // Steps once, trying again while locked when outside a transaction.
  int step(bool mayRetry) {
    if (!stmt_) return SQLITE_ERROR;
    const auto until = std::chrono::steady_clock::now() + kRetryLimit;
    for (;;) {
      int rc = sqlite3_step(stmt_);
      if (!mayRetry || !isBusy(rc) || std::chrono::steady_clock::now() > until) return rc;
      // A statement has to be reset before it can start over; its bindings survive that.
      sqlite3_reset(stmt_);
      pause();
    }
  }
  std::string columnBytes(int col) const {
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both come out
    // as an empty string.
    const void* p = sqlite3_column_blob(stmt_, col);
    const int n = sqlite3_column_bytes(stmt_, col);
    return p ? std::string(static_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
  }
  std::int64_t columnInt(int col) const { return sqlite3_column_int64(stmt_, col); }
  int columnType(int col) const { return sqlite3_column_type(stmt_, col); }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  // Set when this object prepared a statement outside the cache and must finalize it itself.
  bool owned_ = false;
};

using Statement = ProfileStatement;

// Empty parts are dropped, so "\A\\B\" becomes "A\B" and a path of separators alone becomes the
// empty top section. The search steps by CP932 characters, as in splitLast.
std::string normaliseSectionPath(std::string_view section) {
  std::string out;
  std::size_t start = 0;
  // When no separator is left, end is the size and start becomes size + 1, which ends the loop.
  while (start <= section.size()) {
    std::size_t end = text::cp932Find(section, '\\', start);
    if (end == std::string_view::npos) end = section.size();
    if (end > start) {
      if (!out.empty()) out.push_back('\\');
      out.append(section.substr(start, end - start));
    }
    start = end + 1;
  }
  return out;
}

std::unique_ptr<Profile> Profile::open(const std::string& path, std::string* error) {
  if (path.empty()) {
    if (error) *error = "no profile file name";
    return nullptr;
  }
  if (!makeFolders(path, error)) return nullptr;
  // Create the file ourselves so that it is private from the start; SQLite
  // gives its -wal and -shm files the same mode.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    // Saved at once because the calls that follow may overwrite errno before the message is built.
    const int why = errno;
    // A profile that may not be written (a read-only file system, say) is
    // still read, so the stored forms apply; only changes cannot be kept.
    if (why == EROFS || why == EACCES || why == EPERM) {
      if (auto readOnly = openReadOnly(path)) return readOnly;
    }
    if (error) *error = "cannot open " + path + ": " + std::strerror(why);
    return nullptr;
  }
  struct stat st {};
  // An existing file with a wider mode is narrowed, but only when this user owns it.
  if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 0777) != 0600)
    ::fchmod(fd, 0600);
  ::close(fd);

  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // The message is taken before the close, since it belongs to the connection. SQLite may leave db
  // null when it cannot allocate one, and the text then comes from the result code.
  auto failWith = [&](const std::string& what) -> std::unique_ptr<Profile> {
    if (error) *error = what + " " + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close(db);
    return nullptr;
  };
  if (rc != SQLITE_OK) return failWith("cannot open profile");
  // Set before the first SQL so that the journal change below already waits for other processes.
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  sqlite3_extended_result_codes(db, 1);

  // WAL: readers and one writer at a time never block each other, and a
  // reader sees only whole transactions.
  const auto until = std::chrono::steady_clock::now() + kRetryLimit;
  for (;;) {
    std::string mode;
    rc = sqlite3_exec(
        db, "PRAGMA journal_mode=WAL",
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) = values[0] ? values[0] : "";
          return 0;
        },
        &mode, nullptr);
    if (rc == SQLITE_OK) {
      if (text::cp932FoldAsciiCase(mode) != "wal") return failWith("no WAL journal for");
      break;
    }
    if (!isBusy(rc) || std::chrono::steady_clock::now() > until)
      return failWith("cannot set the journal of");
    pause();
  }
  // In WAL mode FULL syncs the log at each commit, so a committed change survives a power loss.
  if (execRetry(db, "PRAGMA synchronous=FULL") != SQLITE_OK) return failWith("cannot set up");
  // Taking the write lock up front makes processes that start together create the tables one after
  // the other.
  if (execRetry(db, "BEGIN IMMEDIATE") != SQLITE_OK) return failWith("cannot lock");
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    // Closing the connection also rolls back the transaction that is still open here.
    std::unique_ptr<Profile> none = failWith("cannot create the tables of");
    return none;
  }
  // SQLite knows the file by its absolute name, which stays right when the
  // current directory changes.
  const char* absolute = sqlite3_db_filename(db, "main");
  return std::unique_ptr<Profile>(new Profile(db, absolute && *absolute ? absolute : path));
}

std::unique_ptr<Profile> Profile::openReadOnly(const std::string& path) {
  // As a URI, so that the file can be taken as unchanging when not even
  // SQLite's shared-memory file can be made beside it.
  std::string uri = "file:";
  for (const char c : path) {
    // These three characters have a meaning in a URI and are written as hex: "?" becomes %3F. Left
    // alone, a "?" in the file name would start the parameters.
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  // The order matters: mode=ro still follows locks and the log, whereas immutable makes SQLite
  // skip both, so it is tried only when the first way fails.
  for (const char* mode : {"?mode=ro", "?immutable=1"}) {
    sqlite3* db = nullptr;
    const std::string name = uri + mode;
    if (sqlite3_open_v2(name.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db, kBusyTimeoutMs);
      sqlite3_extended_result_codes(db, 1);
      // A readable profile has both tables.
      if (sqlite3_exec(db, "SELECT 1 FROM sections, entries LIMIT 1", nullptr, nullptr, nullptr) == SQLITE_OK) {
        const char* absolute = sqlite3_db_filename(db, "main");
        std::unique_ptr<Profile> profile(new Profile(db, absolute && *absolute ? absolute : path));
        // From here on write() refuses every change before any SQL runs.
        profile->readOnly_ = true;
        return profile;
      }
    }
    // SQLite usually hands out a connection even when the open fails, so it is closed on both
    // paths; closing null does nothing.
    sqlite3_close(db);
  }
  return nullptr;
}

// Has the same tables as a file profile, but its contents vanish with the connection.
std::unique_ptr<Profile> Profile::openInMemory() {
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
      sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  return std::unique_ptr<Profile>(new Profile(db, ":memory:"));
}

// Takes over the connection, which the destructor closes.
Profile::Profile(sqlite3* db, std::string path)
    : db_(db), statements_(std::make_unique<StatementCache>()), path_(std::move(path)) {}

Profile::~Profile() {
  // The statements must be finalized first, or sqlite3_close refuses to close the connection.
  statements_.reset();
  sqlite3_close(db_);
}

// Returns false so that callers can write "return fail(...)". The flag it sets makes the outermost
// write() roll back even if a body ignores the result.
bool Profile::fail(std::string_view what) {
  lastError_ = std::string(what) + ": " + sqlite3_errmsg(db_);
  failed_ = true;
  return false;
}

bool Profile::write(const std::function<bool()>& body) {
  if (readOnly_) {
    lastError_ = "the profile " + path_ + " cannot be written; changes are not kept";
    return false;
  }
  // A nested write joins the outer transaction. Its failure is remembered in failed_, so the outer
  // body cannot commit half of the work by overlooking it.
  if (depth_ > 0) {
    const bool ok = body();
    if (!ok) failed_ = true;
    return ok;
  }
  // IMMEDIATE takes the write lock before the body runs, so waiting and retrying happen here,
  // where nothing has been done yet, and not halfway through the changes.
  if (execRetry(db_, "BEGIN IMMEDIATE") != SQLITE_OK) return fail("cannot lock the profile");
  ++depth_;
  // Clears what a failure in an earlier transaction left behind.
  failed_ = false;
  bool ok = body() && !failed_;
  --depth_;
  if (ok) {
    if (execRetry(db_, "COMMIT") == SQLITE_OK) return true;
    fail("cannot write the profile");
  }
  // Reached when the body failed and also when COMMIT did, since a failed commit can leave the
  // transaction open.
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  return false;
}

bool Profile::transaction(const std::function<bool()>& body) { return write(body); }

void Profile::snapshot(const std::function<void()>& body) {
  // Already inside a transaction, whose view the body shares.
  if (depth_ > 0) {
    body();
    return;
  }
  // A plain BEGIN takes no lock; the view is fixed by the first read in the body. The body runs
  // even when BEGIN fails, and then there is nothing to commit.
  const bool began = execRetry(db_, "BEGIN") == SQLITE_OK;
  ++depth_;
  body();
  --depth_;
  if (began && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Creates the section and every section above it; inside a write.
bool Profile::ensureSection(const std::string& key, std::string_view section) {
  // The empty key is the top section, which has no row of its own.
  if (key.empty()) return true;
  std::string_view path = section;
  std::string_view pathKey = key;
  // Walk up until an existing section (or the top) is reached, then insert
  // downwards; INSERT OR IGNORE keeps the first spelling.
  std::vector<std::pair<std::string_view, std::string_view>> missing;  // (path, key)
  // The spelled path and its key are shortened together. For "A\B\C" with only "A" stored, the
  // list becomes "A\B\C", "A\B". The views point into the caller's strings, which must outlive
  // this call.
  while (!pathKey.empty()) {
    Statement q(*this, "SELECT 1 FROM sections WHERE key = ?1");
    q.blob(1, pathKey);
    const int rc = q.step(false);
    // The walk can stop here: a section is inserted together with all those above it and deleted
    // together with all those below it, so a stored section has its parents.
    if (rc == SQLITE_ROW) break;
    if (rc != SQLITE_DONE) return fail("cannot read the profile");
    missing.emplace_back(path, pathKey);
    path = splitLast(path).first;
    pathKey = splitLast(pathKey).first;
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // The name is cut from the path as spelled, while the folded part and the parent come from the
    // key.
    const auto [parentPath, name] = splitLast(it->first);
    const auto [parentKey, fold] = splitLast(it->second);
    (void)parentPath;
    Statement ins(*this, "INSERT OR IGNORE INTO sections(key, parent, name, fold) VALUES(?1, ?2, ?3, ?4)");
    ins.blob(1, it->second).blob(2, parentKey).blob(3, name).blob(4, fold);
    if (ins.step(false) != SQLITE_DONE) return fail("cannot create a section");
  }
  return true;
}

bool Profile::createSection(std::string_view section) {
  const std::string path = normaliseSectionPath(section);
  const std::string key = keyOf(path);
  // Checking first spares the write lock in the common case that the section is already there.
  if (key.empty() || sectionExists(path)) return true;
  return write([&] { return ensureSection(key, path); });
}

bool Profile::sectionExists(std::string_view section) {
  const std::string key = keyOf(normaliseSectionPath(section));
  if (key.empty()) return true;
  Statement q(*this, "SELECT 1 FROM sections WHERE key = ?1");
  q.blob(1, key);
  // Within a transaction a lock is reported at once; outside one the step may be repeated.
  return q.step(depth_ == 0) == SQLITE_ROW;
}

bool Profile::hasEntry(std::string_view section, std::string_view entry) {
  return entryType(section, entry).has_value();
}

std::optional<ProfileValueType> Profile::entryType(std::string_view section, std::string_view entry) {
  Statement q(*this, "SELECT type FROM entries WHERE section = ?1 AND key = ?2");
  q.blob(1, keyOf(normaliseSectionPath(section))).blob(2, text::cp932FoldAsciiCase(entry));
  if (q.step(depth_ == 0) != SQLITE_ROW) return std::nullopt;
  const std::int64_t t = q.columnInt(0);
  // A type number outside the three known ones counts as no entry.
  if (t < 1 || t > 3) return std::nullopt;
  return static_cast<ProfileValueType>(t);
}

std::vector<std::string> Profile::subsections(std::string_view section) {
  std::vector<std::string> out;
  Statement q(*this, "SELECT name FROM sections WHERE parent = ?1 ORDER BY fold, name");
  q.blob(1, keyOf(normaliseSectionPath(section)));
  // Only the first step may be retried. A retry resets the statement, and in mid-list it would
  // start from the first row again and add names twice.
  for (int rc = q.step(depth_ == 0); rc == SQLITE_ROW; rc = q.step(false)) out.push_back(q.columnBytes(0));
  return out;
}

std::vector<std::string> Profile::entryNames(std::string_view section) {
  std::vector<std::string> out;
  // The primary key begins with section and key, so the rows are already in this order.
  Statement q(*this, "SELECT name FROM entries WHERE section = ?1 ORDER BY key, name");
  q.blob(1, keyOf(normaliseSectionPath(section)));
  for (int rc = q.step(depth_ == 0); rc == SQLITE_ROW; rc = q.step(false)) out.push_back(q.columnBytes(0));
  return out;
}

std::int64_t Profile::fullScanSteps() const {
  std::int64_t steps = 0;
  // The final 0 leaves the counters running. Only cached statements are counted, not the extra
  // copies made for nested use.
  for (const auto& [sql, stmt] : statements_->statements) steps += sqlite3_stmt_status(stmt, SQLITE_STMTSTATUS_FULLSCAN_STEP, 0);
  return steps;
}

bool Profile::deleteSection(std::string_view section) {
  const std::string key = keyOf(normaliseSectionPath(section));
  if (key.empty()) {
    lastError_ = "the top section of the profile cannot be deleted";
    return false;
  }
  // The keys below it are those that begin with key + "\\" (a whole path
  // followed by a separator, since keys are cut at character boundaries):
  // as byte strings exactly the range [key + "\\", key + "]"), which the
  // primary keys serve.
  const std::string below = key + '\\';
  // "]" is the byte right after "\". For key "a" the range holds "a\b" and "a\b\c" but neither
  // "ab" nor "a]".
  const std::string beyond = key + ']';
  return write([&] {
    Statement e(*this, "DELETE FROM entries WHERE section = ?1");
    e.blob(1, key);
    if (e.step(false) != SQLITE_DONE) return fail("cannot delete entries");
    Statement eb(*this, "DELETE FROM entries WHERE section >= ?1 AND section < ?2");
    eb.blob(1, below).blob(2, beyond);
    if (eb.step(false) != SQLITE_DONE) return fail("cannot delete entries");
    Statement s(*this, "DELETE FROM sections WHERE key = ?1 OR (key >= ?2 AND key < ?3)");
    s.blob(1, key).blob(2, below).blob(3, beyond);
    if (s.step(false) != SQLITE_DONE) return fail("cannot delete a section");
    return true;
  });
}

namespace {
// An entry as stored: its type (0 when missing) and value.
struct Stored {
  // Stored types start at 1, so 0 is free to mean that no row was read.
  int type = 0;
  std::string bytes;
  std::int64_t number = 0;
};

Stored readStored(Profile& profile, bool mayRetry, const std::string& sectionKey, std::string_view entry) {
  Stored stored;
  Statement q(profile, "SELECT type, value FROM entries WHERE section = ?1 AND key = ?2");
  q.blob(1, sectionKey).blob(2, text::cp932FoldAsciiCase(entry));
  if (q.step(mayRetry) == SQLITE_ROW) {
    stored.type = static_cast<int>(q.columnInt(0));
    // The form in which the value was stored decides which field is filled; callers pick the field
    // by the type.
    if (q.columnType(1) == SQLITE_INTEGER) stored.number = q.columnInt(1);
    else stored.bytes = q.columnBytes(1);
  }
  return stored;
}
}  // namespace

std::string Profile::readString(std::string_view section, std::string_view entry,
                                std::string_view fallback) {
  const std::string path = normaliseSectionPath(section);
  const Stored stored = readStored(*this, depth_ == 0, keyOf(path), entry);
  // Reading a missing entry creates its section, so a read may write and the section then shows up
  // in listings. The result is ignored: on a read-only profile the fallback is still returned.
  if (stored.type == 0) createSection(path);
  // An entry of another type also gives the fallback; nothing is converted.
  if (stored.type != static_cast<int>(ProfileValueType::String)) return std::string(fallback);
  return stored.bytes;
}

std::int32_t Profile::readInt(std::string_view section, std::string_view entry, std::int32_t fallback) {
  const std::string path = normaliseSectionPath(section);
  const Stored stored = readStored(*this, depth_ == 0, keyOf(path), entry);
  if (stored.type == 0) createSection(path);
  if (stored.type != static_cast<int>(ProfileValueType::Integer)) return fallback;
  // writeInt takes 32-bit values, so what it stored fits again.
  return static_cast<std::int32_t>(stored.number);
}

std::optional<std::vector<std::uint8_t>> Profile::readBinary(std::string_view section,
                                                             std::string_view entry) {
  const std::string path = normaliseSectionPath(section);
  const Stored stored = readStored(*this, depth_ == 0, keyOf(path), entry);
  if (stored.type == 0) createSection(path);
  // No value means missing or of another type; an empty block that was stored comes back as an
  // empty vector.
  if (stored.type != static_cast<int>(ProfileValueType::Binary)) return std::nullopt;
  return std::vector<std::uint8_t>(stored.bytes.begin(), stored.bytes.end());
}

bool Profile::upsert(std::string_view section, std::string_view entry, ProfileValueType type,
                     std::string_view bytes, std::int64_t number) {
  const std::string path = normaliseSectionPath(section);
  const std::string key = keyOf(path);
  return write([&] {
    // Section and entry are written in one transaction, so an entry is not left without its
    // section.
    if (!ensureSection(key, path)) return false;
    Statement s(*this,
                "INSERT INTO entries(section, key, name, type, value) VALUES(?1, ?2, ?3, ?4, ?5) "
                "ON CONFLICT(section, key) DO UPDATE SET type = excluded.type, value = excluded.value");
    // On a conflict only type and value change, so the first spelling stays: writing "Tabs" and
    // then "TABS" keeps one entry with key "tabs" and name "Tabs". Writing another type replaces
    // the old one.
    s.blob(1, key).blob(2, text::cp932FoldAsciiCase(entry)).blob(3, entry).integer(4, static_cast<int>(type));
    if (type == ProfileValueType::Integer) s.integer(5, number);
    else s.blob(5, bytes);
    return s.step(false) == SQLITE_DONE || fail("cannot write an entry");
  });
}

bool Profile::writeString(std::string_view section, std::string_view entry, std::string_view value) {
  // The text is bound as a blob, so its bytes are stored as given, without any conversion.
  return upsert(section, entry, ProfileValueType::String, value, 0);
}

bool Profile::writeInt(std::string_view section, std::string_view entry, std::int32_t value) {
  return upsert(section, entry, ProfileValueType::Integer, {}, value);
}

bool Profile::writeBinary(std::string_view section, std::string_view entry,
                          std::span<const std::uint8_t> value) {
  const std::string_view bytes(reinterpret_cast<const char*>(value.data()), value.size());
  return upsert(section, entry, ProfileValueType::Binary, bytes, 0);
}

bool Profile::deleteEntry(std::string_view section, std::string_view entry) {
  const std::string key = keyOf(normaliseSectionPath(section));
  return write([&] {
    Statement s(*this, "DELETE FROM entries WHERE section = ?1 AND key = ?2");
    s.blob(1, key).blob(2, text::cp932FoldAsciiCase(entry));
    // Deleting an entry that does not exist also ends in SQLITE_DONE and counts as success. The
    // section stays, even when it is now empty.
    return s.step(false) == SQLITE_DONE || fail("cannot delete an entry");
  });
}

std::string defaultProfilePath() {
  if (const char* p = std::getenv("TABULON_PROFILE"); p && *p) return p;
  std::string config;
  // A relative XDG_CONFIG_HOME is ignored, as the XDG rules ask.
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && x[0] == '/') {
    config = x;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      // Without HOME the folder comes from the user database, and /tmp is the last resort.
      const passwd* pw = ::getpwuid(::geteuid());
      home = pw && pw->pw_dir ? pw->pw_dir : "/tmp";
    }
    config = std::string(home) + "/.config";
  }
  return config + "/NORVEX/Tabulon/profile.db";
}

namespace {
struct ApplicationProfile {
  std::unique_ptr<Profile> profile;
  std::string error;
  ApplicationProfile() {
    const std::string path = defaultProfilePath();
    // The error text is kept for applicationProfileError, since the in-memory profile that may
    // replace this one knows nothing of it.
    profile = Profile::open(path, &error);
    if (!profile) {
      std::fprintf(stderr, "tabulon: %s; settings of this run are not kept\n", error.c_str());
      profile = Profile::openInMemory();
    } else if (profile->readOnly()) {
      std::fprintf(stderr, "tabulon: %s cannot be written; its settings are used, changes are not kept\n",
                   profile->path().c_str());
    }
  }
};
ApplicationProfile& applicationProfileHolder() {
  // Built on the first call, which opens the profile, and only once, even when several threads
  // arrive together.
  static ApplicationProfile holder;
  return holder;
}
}  // namespace

Profile& applicationProfile() { return *applicationProfileHolder().profile; }
const std::string& applicationProfileError() { return applicationProfileHolder().error; }

// The holder is not built a second time, so this must come after the last use of
// applicationProfile() and of references taken from it. The error text stays readable.
void closeApplicationProfile() {
  ApplicationProfile& holder = applicationProfileHolder();
  holder.profile.reset();
}

}  // namespace tabulon::document
