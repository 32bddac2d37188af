// A table of 65 536 32-bit entries made a block of 256 at a time, when an
// entry of the block is first asked for: a face's tables for characters
// and glyphs touch only the memory of the blocks a document uses. Entries
// are read without a lock from any thread.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace tabulon::render::fonts {

class LazyBlocks {
 public:
  static constexpr uint32_t kBlock = 256;
  static constexpr uint32_t kEntries = 0x10000;

  LazyBlocks() = default;
  ~LazyBlocks() {
    for (auto& block : blocks_) delete[] block.load(std::memory_order_relaxed);
  }
  LazyBlocks(const LazyBlocks&) = delete;
  LazyBlocks& operator=(const LazyBlocks&) = delete;

  // The entry at `index` (below kEntries). The first time an entry of its
  // block is asked for, `make(first, entries)` sets the block's kBlock
  // entries (`first` is the index of entries[0]), once, under a lock.
  template <class Make>
  std::atomic<uint32_t>& at(uint32_t index, Make&& make) {
    std::atomic<std::atomic<uint32_t>*>& slot = blocks_[index / kBlock];
    std::atomic<uint32_t>* block = slot.load(std::memory_order_acquire);
    if (!block) {
      std::lock_guard lock(mutex_);
      block = slot.load(std::memory_order_relaxed);
      if (!block) {
        block = new std::atomic<uint32_t>[kBlock];
        make(index / kBlock * kBlock, block);
        slot.store(block, std::memory_order_release);
      }
    }
    return block[index % kBlock];
  }

 private:
  std::mutex mutex_;
  std::array<std::atomic<std::atomic<uint32_t>*>, kEntries / kBlock> blocks_{};
};

}  // namespace tabulon::render::fonts
