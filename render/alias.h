// Alias references in the lines of a page: "%NAME%" is replaced by the
// text of an alias the page defined (ALIAS), else by a predefined value
// (page number, form fields, date and time, registered coordinates).
#pragma once

#include <ctime>
#include <optional>
#include <string>
#include <string_view>

#include "render/render_context.h"

namespace tabulon::render {

// Replaces every reference of the line that has a value. The search goes
// on after each inserted text, so a replacement is never expanded again
// and a line grows at most by one replacement per reference.
std::string expandAliases(std::string_view line, const RenderContext& ctx);

// The value of a reference name (trimmed, upper case); nothing when the
// name is unknown.
std::optional<std::string> aliasValue(std::string_view name, const RenderContext& ctx);

// Defines an alias, or replaces the text of one of the same name (A-Z
// case ignored).
void defineAlias(AliasTable& table, std::string_view name, std::string_view text);

// The Japanese locale's short date and time: "2026/12/18" and "13:05:09"
// (hours without a leading zero, "9:05:09").
std::string shortDate(const std::tm& t);
std::string shortTime(const std::tm& t);

// A with the ASCII letters in upper case (CP932-aware).
std::string upperAscii(std::string_view s);
bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b);

}  // namespace tabulon::render
