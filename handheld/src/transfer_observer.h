// What a running transfer needs from its caller while it waits: message
// dispatch, the abort request, progress and the file name.
#pragma once

#include <string>

namespace revadedi {

class TransferObserver {
 public:
  virtual ~TransferObserver() = default;
  // Dispatches waiting events of the calling thread.
  virtual void idle() {}
  virtual bool abortRequested() { return false; }
  // Longest time the line may be waited on before idle() runs again, in
  // milliseconds; -1 when nothing needs dispatching.
  virtual int idleIntervalMs() { return -1; }
  // A descriptor that becomes readable when an abort is requested, or -1.
  virtual int wakeDescriptor() { return -1; }
  virtual void showName(const std::string& /*name*/) {}
  virtual void showProgress(unsigned /*done*/, unsigned /*total*/) {}
};

}  // namespace revadedi
