// The page commands of a document window: which page each one goes to and
// when it is enabled.
#pragma once

#include <optional>

#include "ui/command_target.h"

namespace tabulon::ui {

// True for the commands that move to another page (previous, back 5,
// next, forward 5, first, last).
bool isPageMoveCommand(int id);

// The page that command `id` asks for from page `current`,
// before the document clamps it to its pages; nothing for other commands.
std::optional<int> pageCommandTarget(int id, int current);

// Enabling of the page commands, page select included: backwards while
// the current page > 1, forwards while it is < the page count, page
// select while there is more than one page.
CommandState pageCommandState(int id, int current, int count);

}  // namespace tabulon::ui
