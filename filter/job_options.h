// The options of a CUPS filter's job: the fifth argument, "name=value"
// pairs separated by blanks, values maybe quoted.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/system_paper.h"

namespace tabulon::filter {

// Names are kept as written; a name alone ("landscape") has the value "".
std::map<std::string, std::string, std::less<>> parseJobOptions(std::string_view text);

// What the filter takes from the job.
struct FilterJob {
  std::string form;  // tabulon-form: the form setting to use, as -c
  std::string base;  // tabulon-base: the settings base, as -!
  std::optional<platform::SystemPaper> paper;  // media or PageSize the job asks for
};
FilterJob filterJobOf(const std::map<std::string, std::string, std::less<>>& options);

// The data file's name in the spool folder: the file name part of the
// job's title, so that the form setting named after the file is found as
// when the program opens that file (and .csv/.icv keep their meaning).
// DATA.TXT when the title names no file; a name too long for a file
// system keeps only its extension.
std::string dataFileName(std::string_view title);

// The "*DefaultPageSize" of a PPD's text; empty when it has none.
std::string ppdDefaultPageSize(std::string_view ppd);

}  // namespace tabulon::filter
