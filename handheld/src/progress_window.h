// The progress window of a transfer (counter or bar kind) with its
// abort button, and the dispatch of the host's events while waiting.
#pragma once

#include <memory>
#include <optional>
#include <string>

namespace revadedi {

// Events of the calling thread: processed when the thread runs a Qt
// application's event loop, else there is nothing to dispatch.
bool hasEventLoop();
void dispatchEvents();

class ProgressWindow {
 public:
  enum class Kind { Counter, Bar };

  virtual ~ProgressWindow() = default;
  virtual void setName(const std::string& name) = 0;
  virtual void setProgress(unsigned done, unsigned total) = 0;

  // Nothing when no window can be made (no Qt application with a display
  // on this thread). `owner` is the host's QWidget, checked before use.
  static std::unique_ptr<ProgressWindow> create(Kind kind, void* owner, bool sending,
                                                std::optional<int> x, std::optional<int> y);
};

}  // namespace revadedi
