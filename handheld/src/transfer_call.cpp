/*
 * Runs one transfer from command text to result code. runTransferCall() claims the process-wide
 * busy flag, clears old abort requests, parses the command and hands it to transfer(), which sets
 * up the file side, the port and the optional window before it runs the send or receive machine.
 * During the run the machine calls back into CallObserver, which dispatches events, reports aborts
 * and passes the name and progress to the window. busyState() and requestAbort() act on shared
 * state, so they can be used while a transfer is running.
 */
#include "transfer_call.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <poll.h>

#include "abort_request.h"
#include "command_line.h"
#include "file_receiver.h"
#include "file_sender.h"
#include "progress_window.h"
#include "receive_machine.h"
#include "result_code.h"
#include "send_machine.h"
#include "serial_port.h"

namespace revadedi {

namespace {

// Claimed by compare-and-exchange, so that of two calls starting together only one goes on.
std::atomic<int> g_busy{0};  // 0, or the result a second call gets

class CallObserver : public TransferObserver {
 public:
  explicit CallObserver(char* nameBuffer) : nameBuffer_(nameBuffer) {}

  void setWindow(ProgressWindow* window) { window_ = window; }

  // Dispatches the host's events, at most once per 10 ms tick: often
  // enough for the window and the abort button, cheap between packets.
  void idle() override {
    int64_t now = clock_.nowMs();
    if (now - lastDispatch_ < TickTimer::kTickMs) return;
    lastDispatch_ = now;
    dispatchEvents();
  }
  bool abortRequested() override { return AbortRequest::instance().requested(); }
  // With an event loop the line wait is cut into 10 ms pieces so that idle() keeps running;
  // without one, the wake descriptor is enough to end a wait.
  int idleIntervalMs() override { return hasEventLoop() ? 10 : -1; }
  int wakeDescriptor() override { return AbortRequest::instance().wakeDescriptor(); }

  void showName(const std::string& name) override {
    if (nameBuffer_) {
      // At most 12 characters and the terminating zero are written, so the caller's buffer needs
      // 13 bytes.
      size_t n = name.size() < 12 ? name.size() : 12;
      std::memcpy(nameBuffer_, name.data(), n);
      nameBuffer_[n] = '\0';
    }
    if (window_) window_->setName(name);
  }
  void showProgress(unsigned done, unsigned total) override {
    if (window_) window_->setProgress(done, total);
  }

 private:
  char* nameBuffer_;
  ProgressWindow* window_ = nullptr;
  MonotonicClock clock_;
  // Starts one tick in the past, so the first idle() dispatches even if the clock reads 0.
  int64_t lastDispatch_ = -TickTimer::kTickMs;
};

// Lets the last bytes leave the line before it is closed.
void letLineDrain(SerialPort& port, uint32_t baud) {
  TickTimer timer(port);
  uint32_t perHundred = baud / 100 == 0 ? 1 : baud / 100;
  // Allows the time of about two bytes at ten bits each, plus one tick: 300 baud gives 20 / 3 + 1
  // = 7 ticks, 9600 baud gives 20 / 96 + 1 = 1 tick.
  timer.arm(20 / perHundred + 1);
  while (!timer.fired()) {
    dispatchEvents();
    int left = timer.remainingMs();
    // Sleeps at most 10 ms at a time, so that events are still dispatched during the wait.
    poll(nullptr, 0, left > 10 ? 10 : left);
  }
  timer.cancel();
}

int transfer(void* owner, const TransferCommand& cmd, CallObserver& observer) {
  MonotonicClock clock;
  FileSender sender;
  std::unique_ptr<FileReceiver> receiver;

  // The file first (sending): it may be refused before the line is touched.
  if (!cmd.receive) {
    SendRequest request;
    request.path = cmd.path;
    if (cmd.name) request.name = *cmd.name;
    request.kind = cmd.kind;
    request.fields = cmd.fields;
    request.mode = cmd.mode;
    int rc = sender.prepare(request, observer, clock);
    if (rc != result::kOk) return rc;
  } else {
    ReceiveRequest request;
    request.path = cmd.path;
    request.takeTerminalName = cmd.name && equalsIgnoringCase(cmd.name->base, "(FILE)");
    request.given = cmd.name;
    request.nameCheck = cmd.nameCheck;
    request.append = cmd.append;
    request.mode = cmd.mode;
    request.separator = cmd.separator;
    request.protocol = cmd.protocol;
    receiver = std::make_unique<FileReceiver>(std::move(request), observer);
  }

  SerialPort port;
  int rc = port.open(portDevicePath(cmd.line.port));
  if (rc != result::kOk) return rc;
  rc = port.configure(cmd.line);
  if (rc != result::kOk) return rc;

  std::unique_ptr<ProgressWindow> window;
  if (cmd.display != DisplayKind::None) {
    window = ProgressWindow::create(
        cmd.display == DisplayKind::Bar ? ProgressWindow::Kind::Bar : ProgressWindow::Kind::Counter,
        owner, !cmd.receive, cmd.windowX, cmd.windowY);
    if (!window) return result::kNoWindow;
    observer.setWindow(window.get());
    window->setProgress(0, 0);
  }

  if (!MonotonicClock::works()) {
    // The observer outlives this function but the window does not, so the pointer is taken back
    // before returning.
    observer.setWindow(nullptr);
    return result::kNoTimer;
  }

  dispatchEvents();
  // Catches an abort that came in during the setup; no machine is started then, but a receiver
  // still gets its finish() with 90.
  if (AbortRequest::instance().requested()) {
    rc = result::kAborted;
  } else if (cmd.receive) {
    ReceiveMachine machine(port, observer, *receiver, cmd.protocol);
    rc = machine.run();
  } else {
    SendMachine machine(port, observer, sender, cmd.protocol, cmd.line.baud);
    rc = machine.run();
  }
  // The receive machine leaves the target unfinished, and finish() may replace the result.
  if (cmd.receive) rc = receiver->finish(rc);

  letLineDrain(port, cmd.line.baud);
  observer.setWindow(nullptr);
  window.reset();
  port.close();
  return rc;
}

}  // namespace

int busyState() { return g_busy.load(std::memory_order_acquire); }

int requestAbort() {
  AbortRequest::instance().request(result::kAborted);
  return busyState();
}

int runTransferCall(void* owner, const char* command, char* nameBuffer) {
  int expected = 0;
  // On failure the exchange puts the current flag into expected, so a second call returns 60 or 61
  // and leaves the running transfer alone.
  if (!g_busy.compare_exchange_strong(expected, result::kSendRunning)) return expected;
  // Frees the flag on every return below, early errors included.
  struct ClearBusy {
    ~ClearBusy() { g_busy.store(0, std::memory_order_release); }
  } clearBusy;

  // Done only after the flag is claimed; otherwise a refused second call would wipe out an abort
  // meant for the running transfer.
  AbortRequest::instance().clear();
  CallObserver observer(nameBuffer);

  if (!command) return result::kBadCommand;
  // Looks at most one character past the limit, so an overlong command shows as too long without
  // being scanned to its end.
  const size_t length = strnlen(command, kMaxCommandLength + 1);
  TransferCommand cmd;
  int rc = parseCommand(std::string_view(command, length), cmd);
  // The flag says 60 until the command is parsed, since the direction is not known earlier.
  if (cmd.receive) g_busy.store(result::kReceiveRunning, std::memory_order_release);
  if (rc != result::kOk) return rc;
  return transfer(owner, cmd, observer);
}

}  // namespace revadedi
