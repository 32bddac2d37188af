/*
 * Carries out the operation chosen for one selected file and turns its outcome into log lines,
 * boxes and running totals. Copy and move share one route: transfer() rules out jobs that cannot
 * proceed, then either transfers directly or hands over to the branch for an existing target or
 * the one for a missing directory. The status of a direct transfer can still lead into those same
 * two branches, because the disk may have changed since the job was described. New names are
 * passed to the walk, and the totals grow across calls on the same object.
 */
#include "plugins/fileops/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "plugins/fileops/event_log.h"
#include "plugins/fileops/file_transfer.h"
#include "plugins/fileops/messages.h"
#include "plugins/fileops/number_format.h"
#include "text/cp932.h"

namespace filwright {

void Reporter::failure(const std::string& text) const { failure(text, caption_); }

// The log line is written even when /IE suppresses the box. This overload lets a single failure
// carry a title other than the reporter's own.
void Reporter::failure(const std::string& text, std::string_view caption) const {
  appendLog(switches_.logPath, text);
  if (!switches_.ignoreErrors) brimble::showMessage(text, caption, brimble::Icon::Error);
}

void Reporter::success(const std::string& text) const { appendLog(switches_.logPath, text); }

void Reporter::announce(const std::string& text) const {
  if (!switches_.noMessage) brimble::showMessage(text, caption_, brimble::Icon::Information);
}

// _exit runs no destructors or exit handlers and does not flush stdio, so the open streams are
// flushed by hand first.
void endProcessAfterOpenFailure() {
  std::fflush(nullptr);
  _exit(20);
}

// Holds what differs between copy and move, so that the transfer code exists once. The three
// "done" texts belong to the three routes: direct, over an existing target, and into a newly
// created directory. notDone reports a failure on the direct route, failed one on the other two.
struct FileOperations::TransferTexts {
  bool isMove;
  std::string_view caption;
  std::string_view done;
  std::string_view doneOver;
  std::string_view doneCreated;
  std::string_view failed;
  std::string_view notDone;
};

namespace {

constexpr std::string_view kCurrent = ".";

// Compares device and inode after following links, so two hard links to one file, or a symbolic
// link and its target, count as the same. If either path cannot be examined the answer is false.
bool sameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// An empty directory part stands for the current directory; stat on an empty path would fail and
// make the directory look missing.
std::string directoryOrCurrent(const std::string& native) { return native.empty() ? std::string(kCurrent) : native; }

std::string nameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void FileOperations::copy(const FileJob& job) {
  static constexpr TransferTexts kCopyTexts{false,           caption::kCopy,     text::kCopied, text::kCopiedOver,
                                            text::kCopiedCreated, text::kCopyFailed, text::kNotCopied};
  if (progress_ != nullptr) progress_->setLowerText(tabulon::text::cp932Truncate(job.sourceName, 30));
  transfer(job, kCopyTexts);
}

void FileOperations::move(const FileJob& job) {
  static constexpr TransferTexts kMoveTexts{true,           caption::kMove,     text::kMoved, text::kMovedOver,
                                            text::kMovedCreated, text::kMoveFailed, text::kNotMoved};
  transfer(job, kMoveTexts);
}

void FileOperations::transfer(const FileJob& job, const TransferTexts& texts) {
  const Reporter report(switches_, texts.caption);
  // Announced before the checks, so a job that is refused below has still been shown.
  report.announce(message(text::kSourceToTarget, {job.sourcePath, job.targetPath}));
  // The same file under another spelling (or through a link) is never
  // copied or moved onto itself.
  if (tabulon::text::cp932EqualsIgnoreAsciiCase(job.sourcePath, job.targetPath) ||
      (job.targetExists && sameFile(job.sourceNative, *job.targetNative))) {
    report.failure(message(text::kDuplicate, {job.sourcePath}));
    return;
  }
  // The test above dereferences targetNative only when targetExists is set, so a job that sets
  // targetExists must also carry a native target. Past this point the target has a value, and both
  // helper branches rely on that.
  if (!job.targetNative) {
    report.failure(message(texts.notDone, {job.sourcePath}));
    return;
  }
  if (!isDirectory(directoryOrCurrent(job.place->targetDirectoryNative))) {
    transferIntoNewDirectory(job, texts, report);
    return;
  }
  if (job.targetExists) {
    transferOntoExisting(job, texts, report);
    return;
  }
  // Called without replace although the job says there is no target: one that has appeared since
  // then comes back as TargetExists and goes through the overwrite question instead of being lost.
  const TransferStatus status = texts.isMove ? moveFile(job.sourceNative, *job.targetNative, false)
                                             : copyFile(job.sourceNative, *job.targetNative, false);
  switch (status) {
    case TransferStatus::Done:
      ++count_;
      // The walk is told only when a new name appears in the directory; replacing an existing
      // target adds none.
      walk_.created(job.place->targetDirectoryNative, nameOf(*job.targetNative));
      report.success(message(texts.done, {job.sourcePath}));
      break;
    case TransferStatus::TargetExists: transferOntoExisting(job, texts, report); break;
    case TransferStatus::NoTargetDirectory: transferIntoNewDirectory(job, texts, report); break;
    case TransferStatus::Failed: report.failure(message(texts.notDone, {job.sourcePath})); break;
  }
}

// The overwrite switch replaces without asking. Otherwise /IE means no question and no
// replacement, and without either switch the user decides, with No as the default.
void FileOperations::transferOntoExisting(const FileJob& job, const TransferTexts& texts, const Reporter& report) {
  bool replace = switches_.overwrite;
  if (!replace && !switches_.ignoreErrors) {
    replace = brimble::ask(message(text::kAskOverwrite, {job.sourcePath}), texts.caption, brimble::Icon::Question,
                           brimble::Buttons::YesNo, brimble::Answer::No) == brimble::Answer::Yes;
  }
  if (!replace) {
    // Goes straight to the log, not through report.failure(), so a user who has just answered No
    // gets no error box on top.
    appendLog(switches_.logPath, message(text::kAlreadyExists, {job.sourcePath}));
    return;
  }
  // A move first makes sure the old target can go; it is then replaced in
  // the same step as the rename, so a failed move keeps it.
  if (texts.isMove && (isDirectory(*job.targetNative) || isReadOnly(*job.targetNative))) {
    report.failure(message(text::kDeleteFailed, {job.sourcePath}));
    return;
  }
  // copyFile refuses a read-only target itself, but moveFile with replace tests only for a
  // directory before renaming, and a rename does not look at the target's own permission bits.
  // That is why the move is checked beforehand.
  const TransferStatus status = texts.isMove ? moveFile(job.sourceNative, *job.targetNative, true)
                                             : copyFile(job.sourceNative, *job.targetNative, true);
  if (status == TransferStatus::Done) {
    ++count_;
    report.success(message(texts.doneOver, {job.sourcePath}));
  } else {
    report.failure(message(texts.failed, {job.sourcePath}));
  }
}

// Follows the same switch logic as the overwrite branch, but the default answer is Yes, and a
// refusal is reported as a failure, with a box unless /IE.
void FileOperations::transferIntoNewDirectory(const FileJob& job, const TransferTexts& texts,
                                              const Reporter& report) {
  bool create = switches_.overwrite;
  if (!create && !switches_.ignoreErrors) {
    create = brimble::ask(message(text::kAskCreateDirectory, {job.place->targetDirectory}), texts.caption,
                          brimble::Icon::Question, brimble::Buttons::YesNo,
                          brimble::Answer::Yes) == brimble::Answer::Yes;
  }
  if (!create) {
    report.failure(message(text::kDoesNotExist, {job.place->targetDirectory}));
    return;
  }
  // One level only; whether it worked shows in the transfer.
  if (!job.place->targetDirectoryNative.empty()) mkdir(job.place->targetDirectoryNative.c_str(), 0777);
  // Every status but Done ends as a plain failure here, with no second question. For target
  // directory "a/b" with "a" missing, mkdir fails, the transfer finds no directory, and the failed
  // text is reported.
  const TransferStatus status = texts.isMove ? moveFile(job.sourceNative, *job.targetNative, true)
                                             : copyFile(job.sourceNative, *job.targetNative, true);
  if (status == TransferStatus::Done) {
    ++count_;
    walk_.created(job.place->targetDirectoryNative, nameOf(*job.targetNative));
    report.success(message(texts.doneCreated, {job.sourcePath}));
  } else {
    report.failure(message(texts.failed, {job.sourcePath}));
  }
}

// Counts only files really deleted; a directory or read-only file is refused by deleteFile and
// reported like any other failure.
void FileOperations::remove(const FileJob& job) {
  const Reporter report(switches_, caption::kDelete);
  report.announce(job.sourcePath);
  if (deleteFile(job.sourceNative)) {
    ++count_;
    report.success(message(text::kDeleted, {job.sourcePath}));
  } else {
    report.failure(message(text::kDeleteFailed, {job.sourcePath}));
  }
}

// Does not touch the disk: the job itself is taken as proof that the file exists.
void FileOperations::exist(const FileJob& job) {
  const Reporter report(switches_, caption::kExist);
  report.announce(job.sourcePath);
  report.success(message(text::kExisted, {job.sourcePath}));
  ++count_;
}

namespace {

// Opens a file for reading; a FIFO or device never blocks the call.
int openForReading(const std::string& native) {
  const int fd = open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  struct stat st;
  // A directory can be opened read-only without error, so it has to be rejected by its type.
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return -1;
  }
  return fd;
}

// The job's source opened for reading; one that cannot be opened is
// reported and ends the process.
int openSourceOrEnd(const FileJob& job, const Reporter& report) {
  const int fd = openForReading(job.sourceNative);
  if (fd < 0) {
    // Must come before the call below, which does not return. The file error caption replaces the
    // one of the running operation.
    report.failure(message(text::kCannotOpen, {job.sourcePath}), caption::kFileError);
    endProcessAfterOpenFailure();
  }
  return fd;
}

}  // namespace

// Adds to the byte total but leaves count_ alone. The file is opened first because an unreadable
// one must end the process rather than count as zero.
void FileOperations::size(const FileJob& job) {
  const Reporter report(switches_, caption::kSize);
  const int fd = openSourceOrEnd(job, report);
  struct stat st;
  const bool known = fstat(fd, &st) == 0;
  close(fd);
  // Only the low 32 bits of the size count.
  const uint32_t low = known ? static_cast<uint32_t>(static_cast<uint64_t>(st.st_size)) : 0;
  // The text shows the low half as a signed number while the total adds it unsigned: a file of
  // 3,000,000,000 bytes is shown as -1,294,967,296 and adds 3,000,000,000.
  report.announce(message(text::kSizeOf, {job.sourcePath, groupedInteger(static_cast<int32_t>(low))}));
  bytes_ += low;
  report.success(message(text::kCounted, {job.sourcePath}));
}

// The descriptor is closed at once, since opening serves only to prove that the part is readable;
// exist() then does the reporting and counting.
void FileOperations::existPart(const FileJob& job) {
  const Reporter report(switches_, caption::kExist);
  const int fd = openSourceOrEnd(job, report);
  close(fd);
  exist(job);
}

}  // namespace filwright
