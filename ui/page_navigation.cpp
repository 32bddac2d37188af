/*
 * Works out which page a move command asks for and whether a page command is enabled, purely from
 * the numbers passed in.
 */
#include "ui/page_navigation.h"

#include "ui/command_ids.h"

namespace tabulon::ui {

namespace {
// The last page command asks for a page beyond any document.
constexpr int kLastPageRequest = 99999;
}  // namespace

// The 1 is a placeholder: whether there is a target depends on the id alone.
bool isPageMoveCommand(int id) { return pageCommandTarget(id, 1).has_value(); }

std::optional<int> pageCommandTarget(int id, int current) {
  switch (id) {
    case kCmdPagePrev: return current - 1;
    // May leave the document's range: from page 3 this gives -2.
    case kCmdPageBack5: return current - 5;
    case kCmdPageNext: return current + 1;
    case kCmdPageForward5: return current + 5;
    case kCmdPageFirst: return 1;
    case kCmdPageLast: return kLastPageRequest;
    default: return std::nullopt;
  }
}

CommandState pageCommandState(int id, int current, int count) {
  CommandState state;
  switch (id) {
    case kCmdPagePrev:
    case kCmdPageBack5:
    case kCmdPageFirst:
      // One earlier page is enough for back 5 too: on page 3 it is enabled and relies on the
      // clamping.
      state.enabled = current > 1;
      break;
    case kCmdPageNext:
    case kCmdPageForward5:
    case kCmdPageLast:
      state.enabled = current < count;
      break;
    case kCmdPageSelect:
      state.enabled = count > 1;
      break;
    default:
      break;
  }
  return state;
}

}  // namespace tabulon::ui
