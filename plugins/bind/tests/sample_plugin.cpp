// A small plug-in for the tests of the bind table and the host side.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "plugins/bind/bind_table.h"
#include "plugins/bind/host_ui.h"

extern "C" {

// "AL": length of the text.
BRIMBLE_EXPORT int32_t* Sample_Len(char* text) {
  static int32_t result;
  result = static_cast<int32_t>(std::strlen(text));
  return &result;
}

// "LLL": sum; also doubles the second argument in place.
BRIMBLE_EXPORT int32_t* Sample_Add(int32_t* a, int32_t* b) {
  static int32_t result;
  result = *a + *b;
  *b *= 2;
  return &result;
}

// "A": writes a reply into its argument; the host takes no result.
BRIMBLE_EXPORT int32_t* Sample_Reply(char* text) {
  static int32_t result;
  std::strcpy(text, "\x93\xfa\x96\x7b");  // 日本 in CP932
  result = 99;
  return &result;
}

// "LD": half as a double.
BRIMBLE_EXPORT double* Sample_Half(int32_t* value) {
  static double result;
  result = *value / 2.0;
  return &result;
}

// "A" result with no arguments.
BRIMBLE_EXPORT char* Sample_Name() {
  static char result[16];
  std::strcpy(result, "sample");
  return result;
}

// "L" with no arguments: asks a question and answers 1 for Yes.
BRIMBLE_EXPORT int32_t* Sample_Ask() {
  static int32_t result;
  const auto answer = brimble::ask("Continue?", "Sample", brimble::Icon::Question, brimble::Buttons::YesNo,
                                   brimble::Answer::No);
  result = answer == brimble::Answer::Yes ? 1 : 0;
  return &result;
}

}  // extern "C"

BRIMBLE_BIND_TABLE("Sample",
                   BRIMBLE_ENTRY(Sample_Len, "AL"),
                   BRIMBLE_ENTRY(Sample_Add, "LLL"),
                   BRIMBLE_ENTRY(Sample_Reply, "A"),
                   BRIMBLE_ENTRY(Sample_Half, "LD"),
                   BRIMBLE_ENTRY_AS("Name", Sample_Name, "A"),
                   BRIMBLE_ENTRY_AS("Ask", Sample_Ask, "L"))
