// Directory listings from FTP servers: MLSD lines, or LIST lines in the
// Unix or the DOS format.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace netora {

struct ListingEntry {
  std::string name;
  bool directory = false;
};

// One MLSD line ("type=file;size=3; name"); nullopt for the current and
// parent directory entries and for lines that are not entries.
std::optional<ListingEntry> parseMlsdLine(std::string_view line);

// One LIST line; nullopt for "total N" and lines that are not entries.
std::optional<ListingEntry> parseListLine(std::string_view line);

// Every entry of a listing body (CR LF or LF line ends).
std::vector<ListingEntry> parseListing(std::string_view body, bool mlsd);

}  // namespace netora
