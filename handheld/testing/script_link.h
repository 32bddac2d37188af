// A line that plays a prepared byte stream on a simulated clock: the
// machines under test read it as if it arrived from the terminal, time
// passes only while they wait, and every byte they write is kept.
#pragma once

#include <functional>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "link.h"
#include "transfer_observer.h"

namespace revadedi::testing {

class ScriptLink : public Link {
 public:
  struct Item {
    uint8_t value = 0;
    bool bad = false;  // arrives with a line error
    bool gap = false;  // silence until the waiting state's timer fires
  };

  ScriptLink& bytes(std::span<const uint8_t> data);
  ScriptLink& bytes(std::initializer_list<uint8_t> data);
  ScriptLink& text(const char* s);
  ScriptLink& bad(uint8_t value);
  ScriptLink& gap();

  // Reads an encoded script: FF 00 x is a bad x, FF 01 a gap, FF FF an FF,
  // FF and anything else a bad byte.
  static ScriptLink decode(std::span<const uint8_t> encoded);

  bool cts() override { return true; }
  void clearTransmit() override { ++transmitClears_; }
  void clearReceive() override {}
  void write(std::span<const uint8_t> data) override;
  std::optional<LineByte> readByte() override;
  void wait(int timeoutMs, int wakeFd) override;
  int64_t nowMs() override { return now_; }

  const std::vector<uint8_t>& written() const { return written_; }
  bool exhausted() const { return pos_ >= items_.size(); }
  // True once a wait without limit found nothing more to play.
  bool stalled() const { return stalled_; }
  int64_t elapsedMs() const { return now_; }

 private:
  std::vector<Item> items_;
  size_t pos_ = 0;
  int64_t now_ = 0;
  bool stalled_ = false;
  bool hold_ = false;
  unsigned transmitClears_ = 0;
  std::vector<uint8_t> written_;
};

// An observer that ends a wait without limit once the script is played out.
class ScriptObserver : public TransferObserver {
 public:
  explicit ScriptObserver(ScriptLink& link) : link_(link) {}
  bool abortRequested() override { return abortAt_ >= 0 ? link_.elapsedMs() >= abortAt_ : link_.stalled(); }
  void showProgress(unsigned done, unsigned total) override {
    lastDone = done;
    lastTotal = total;
    if (progressHook) progressHook(done);
  }
  void showName(const std::string& n) override { name = n; }
  // Requests an abort once the simulated clock reaches `ms`.
  void abortAt(int64_t ms) { abortAt_ = ms; }

  unsigned lastDone = 0;
  unsigned lastTotal = 0;
  std::string name;
  // Called with the records stored so far whenever progress is shown.
  std::function<void(unsigned done)> progressHook;

 private:
  ScriptLink& link_;
  int64_t abortAt_ = -1;
};

}  // namespace revadedi::testing
