/*
 * Forwards page access, completion marks and file lookups to the shared source, holding the common
 * mutex for one call at a time.
 */
#include "render/concurrent_source.h"

namespace tabulon::render {

std::vector<std::string> ConcurrentPageSource::pageLines(int page) const {
  // The returned vector is built before the guard unlocks, so the caller reads its own copy
  // without the lock.
  std::lock_guard guard(lock_);
  return shared_.pageLines(page);
}

void ConcurrentPageSource::replacePageLines(int page, const std::vector<std::string>& lines) {
  std::lock_guard guard(lock_);
  shared_.replacePageLines(page, lines);
}

bool ConcurrentPageSource::completionMark(int page) const {
  std::lock_guard guard(lock_);
  return shared_.completionMark(page);
}

void ConcurrentPageSource::setCompletionMark(int page) {
  std::lock_guard guard(lock_);
  shared_.setCompletionMark(page);
}

std::string ConcurrentPageSource::resolveFile(std::string_view cp932Name) const {
  std::lock_guard guard(lock_);
  return shared_.resolveFile(cp932Name);
}

}  // namespace tabulon::render
