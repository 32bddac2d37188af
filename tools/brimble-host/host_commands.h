// What brimble-host does, apart from its command line: list a plug-in's
// table, and call one entry with arguments given as UTF-8 text.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "plugins/bind/bind_client.h"

namespace brimble::host {

// Default size of the host's alpha (A) argument buffers, in bytes.
constexpr std::size_t kDefaultAlphaSize = 4096;

struct CallOptions {
  std::size_t alphaSize = kDefaultAlphaSize;
  bool argumentsAreCp932 = false;  // pass A arguments' bytes unconverted
};

// "module NAME" then one line per entry: name, signature, argument letters
// and result letter.
std::string listTable(const TableInfo& table);

// Calls `function` with `arguments`. On success `out` holds the result line
// and one line for every argument the call changed; on failure `error` holds
// the reason and the function returns false.
bool callFunction(const TableInfo& table, const std::string& function, const std::vector<std::string>& arguments,
                  const CallOptions& options, std::string& out, std::string& error);

}  // namespace brimble::host
