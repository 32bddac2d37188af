// What both modes of brimble-host do on the console: the options they
// share, printing and answering the plug-ins' messages and questions, and
// printing one call's outcome.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "plugins/bind/bind_client.h"
#include "plugins/bind/host_ui_hook.h"
#include "tools/brimble-host/host_commands.h"

namespace brimble::host {

// Answers for the plug-ins' questions, in the order given (BRIMBLE_ANSWER_...).
using Answers = std::deque<int>;

enum class SharedOption {
  NotShared,  // not one of the shared options
  Taken,
  Bad,        // refused; the reason is on stderr
};

// --alpha-size=N and --cp932-args into `options`; --answer=LIST appends its
// answers to `answers`.
SharedOption takeSharedOption(const std::string& option, CallOptions& options, Answers& answers);

// UI hook, its context an Answers: messages and questions to stderr as
// "[caption] text", each question answered with the next of the answers,
// once they are used up with its default button.
int answeringHook(void* answers, const BrimbleUiEvent* event);

// Calls `function` and prints its result lines to stdout, or the reason it
// failed to stderr; false when it failed.
bool callAndPrint(const TableInfo& table, const std::string& function, const std::vector<std::string>& arguments,
                  const CallOptions& options);

}  // namespace brimble::host
