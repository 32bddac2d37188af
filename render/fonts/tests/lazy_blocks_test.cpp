// Entries asked for from several threads at once: each block is made once,
// and every thread reads what its block was made with.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "render/fonts/lazy_blocks.h"

namespace tabulon::render::fonts {
namespace {

TEST(LazyBlocks, EachBlockIsMadeOnceWhateverThreadsAskAtOnce) {
  LazyBlocks table;
  std::vector<std::atomic<int>> made(LazyBlocks::kEntries / LazyBlocks::kBlock);
  const auto make = [&made](uint32_t first, std::atomic<uint32_t>* entries) {
    ++made[first / LazyBlocks::kBlock];
    for (uint32_t i = 0; i < LazyBlocks::kBlock; ++i) entries[i].store(first + i, std::memory_order_relaxed);
  };
  std::vector<int> wrong(8, 0);
  {
    std::vector<std::jthread> threads;
    for (size_t t = 0; t < wrong.size(); ++t) {
      threads.emplace_back([&, t] {
        // Each thread walks the table from a different place.
        for (uint32_t k = 0; k < LazyBlocks::kEntries; k += 7) {
          const uint32_t index = (k + static_cast<uint32_t>(t) * 8191) % LazyBlocks::kEntries;
          if (table.at(index, make).load(std::memory_order_relaxed) != index) ++wrong[t];
        }
      });
    }
  }
  for (size_t t = 0; t < wrong.size(); ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
  for (size_t b = 0; b < made.size(); ++b) EXPECT_EQ(made[b].load(), 1) << "block " << b;
  // Only blocks asked for are made.
  LazyBlocks sparse;
  int calls = 0;
  const auto count = [&calls](uint32_t, std::atomic<uint32_t>* entries) {
    ++calls;
    for (uint32_t i = 0; i < LazyBlocks::kBlock; ++i) entries[i].store(0, std::memory_order_relaxed);
  };
  for (const uint32_t index : {0x4E00u, 0x4E01u, 0x4EFFu, 0x9000u, 0xFFFFu}) sparse.at(index, count);
  EXPECT_EQ(calls, 3);
}

}  // namespace
}  // namespace tabulon::render::fonts
