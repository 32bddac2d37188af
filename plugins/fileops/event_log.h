// Filwright's log file: one line per event, appended, in CP932 with CR LF:
// "YYYY/MM/DD HH:MM:SS - message".
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace filwright {

// The line as written for `message` at local time `when`.
std::string logLine(std::string_view message, std::time_t when);

// Appends one line to the log named by the CP932 path. A log that cannot
// be opened drops the line and nothing else happens.
void appendLog(const std::optional<std::string>& logPath, std::string_view message);

}  // namespace filwright
