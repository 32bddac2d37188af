#include "plugins/fileops/commands.h"

#include <memory>
#include <string>
#include <string_view>

#include "plugins/bind/host_args.h"
#include "plugins/bind/host_ui.h"
#include "plugins/fileops/file_operations.h"
#include "plugins/fileops/messages.h"
#include "plugins/fileops/record_manager.h"
#include "plugins/fileops/switches.h"
#include "plugins/fileops/walk.h"

namespace filwright {
namespace {

using brimble::textArgument;

void applyPlain(Command command, FileOperations& operations, const FileJob& job) {
  switch (command) {
    case Command::Copy: operations.copy(job); break;
    case Command::Move: operations.move(job); break;
    case Command::Delete: operations.remove(job); break;
    case Command::Exist: operations.exist(job); break;
    case Command::Size: operations.size(job); break;
  }
}

// The part's name without any directory the record manager put before it.
std::string_view partName(std::string_view part) {
  const std::size_t cut = part.find_last_of("/\\");
  return cut == std::string_view::npos ? part : part.substr(cut + 1);
}

// Each part becomes a job of its own in the same place as `file`, and `file` itself gets no
// operation here.
void applyToParts(Command command, FileOperations& operations, Walk& walk, const FileJob& file,
                  const std::vector<std::string>& parts) {
  for (const std::string& part : parts) {
    const std::string_view native = partName(part);
    if (native.empty()) continue;
    const std::string host = toHostName(native).value_or(std::string(native));
    const FileJob job = walk.jobFor(*file.place, host, native, true);
    // existPart opens the part before counting it, while a plain Exist counts a file without
    // opening it.
    if (command == Command::Exist) {
      operations.existPart(job);
    } else {
      applyPlain(command, operations, job);
    }
  }
}

}  // namespace

Outcome runCommand(Command command, const char* path, const char* destination, const char* owner,
                   const char* options, bool recordManagerAware) {
  const bool hasDestination = command == Command::Copy || command == Command::Move;
  const std::string_view source = textArgument(path);
  const std::string_view target = hasDestination ? textArgument(destination) : std::string_view();
  if (source.empty() || (hasDestination && target.empty())) {
    brimble::showMessage(message(text::kNoFileName), caption::kParameterError, brimble::Icon::Error);
    return {};
  }
  const Switches switches = parseSwitches(textArgument(options));

  std::unique_ptr<brimble::ProgressWindow> progress;
  if (command == Command::Copy && !switches.noProgress) {
    progress = std::make_unique<brimble::ProgressWindow>(caption::kProgress, brimble::ProgressWindow::Layout{});
    progress->setUpperText(message(text::kCopying));
  }

  // Deleting and moving stay inside the tree; the others may follow links.
  const bool changesSource = command == Command::Move || command == Command::Delete;
  Walk walk(source, target, switches, !changesSource);
  FileOperations operations(switches, walk, progress.get());
  const std::string ownerName(textArgument(owner));
  walk.run([&](const FileJob& job) {
    if (recordManagerAware) {
      const Examination exam = examineFile(job.sourceNative, ownerName, switches);
      if (exam.multiPart()) {
        applyToParts(command, operations, walk, job, exam.parts);
        return;
      }
    }
    applyPlain(command, operations, job);
  });
  return {operations.count(), operations.bytes()};
}

}  // namespace filwright
