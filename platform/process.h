// Running an external program and waiting for it. A command text is split
// into words (blanks separate, double quotes group, nothing else is
// special: backslashes stay as written, since the texts hold Windows-style
// paths) and started directly with posix_spawn; no shell ever sees it.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace tabulon::platform {

// The words of a command text. A double quote starts or ends a quoted
// stretch and is itself dropped; blanks (space, tab) inside one belong to
// the word. "" gives an empty word. An unclosed quote runs to the end.
std::vector<std::string> splitCommandWords(std::string_view command);

struct ProcessOutcome {
  bool started = false;  // false: the program could not be started
  int exitCode = -1;     // its exit status; -1 when it ended by a signal
  int error = 0;         // errno of a failed start
};

// Starts words[0] (looked up in PATH when it has no slash) with the rest
// as its arguments, inheriting the environment and the open descriptors,
// and waits without time limit for it to end. The wait happens on a
// worker thread; the calling thread checks it every `poll` and sleeps
// `poll` between checks. An empty word list starts nothing.
ProcessOutcome runAndWait(const std::vector<std::string>& words,
                          std::chrono::milliseconds poll = std::chrono::milliseconds(50));

// Starts words[0] as runAndWait does but leaves it running; a background
// thread reaps it when it ends, so no zombie is left. False when it could
// not be started (or the word list is empty).
bool startDetached(const std::vector<std::string>& words);

}  // namespace tabulon::platform
