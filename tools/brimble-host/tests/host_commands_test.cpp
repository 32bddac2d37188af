// brimble-host's listing and calling, against the sample plug-in.
#include <gtest/gtest.h>

#include "tools/brimble-host/host_commands.h"

namespace brimble::host {
namespace {

// The library is opened on first use and never deleted, so the table reference stays valid until
// the process ends. If opening fails, std::get throws and the test using it fails.
const TableInfo& sampleTable() {
  static PluginLibrary* library = [] {
    auto opened = PluginLibrary::open(SAMPLE_PLUGIN_PATH);
    return new PluginLibrary(std::move(std::get<PluginLibrary>(opened)));
  }();
  return library->table();
}

TEST(HostList, ModuleAndEntriesWithSignatures) {
  const std::string listing = listTable(sampleTable());
  // Searching backwards from position 0 can match only at the start, so the module line must come
  // first; the entries may be in any order.
  EXPECT_EQ(listing.rfind("module Sample\n", 0), 0u);
  EXPECT_NE(listing.find("  Sample_Add \"LLL\" (L, L) -> L\n"), std::string::npos);
  // This entry and Name have the same signature "A". The argument count decides whether the letter
  // is an argument or the result.
  EXPECT_NE(listing.find("  Sample_Reply \"A\" (A) -> -\n"), std::string::npos);
  EXPECT_NE(listing.find("  Name \"A\" () -> A\n"), std::string::npos);
}

TEST(HostCall, ResultsAndWrittenBackArguments) {
  struct Case {
    const char* function;
    std::vector<std::string> args;
    const char* output;
  };
  // In the Sample_Add cases the second argument comes back doubled: 0x2 is listed as 4, while 0
  // stays 0 and so gets no line. 4294967295 is passed as -1, which makes the sum -1.
  const Case cases[] = {
      {"Sample_Len", {"日本語"}, "result: 6\n"},  // converted to CP932: two bytes a character
      {"Sample_Add", {"40", "0x2"}, "result: 42\narg 2: 4\n"},
      {"Sample_Reply", {"x"}, "result: none\narg 1: 日本\n"},
      {"Sample_Half", {"-7"}, "result: -3.5\n"},
      {"Sample_Half", {"2000000"}, "result: 1000000\n"},  // a whole number, not 1e+06
      {"Sample_Half", {"1"}, "result: 0.5\n"},
      {"Name", {}, "result: sample\n"},
      {"Sample_Add", {"4294967295", "0"}, "result: -1\n"},
  };
  for (const Case& c : cases) {
    std::string out, error;
    // The empty braces are default options: an alpha size of 4096 and UTF-8 arguments. ASSERT
    // stops here because the output means nothing after a failed call.
    ASSERT_TRUE(callFunction(sampleTable(), c.function, c.args, {}, out, error)) << c.function << ": " << error;
    EXPECT_EQ(out, c.output) << c.function;
  }
}

TEST(HostCall, BadArgumentsAreRefusedWithAReason) {
  struct Case {
    const char* function;
    std::vector<std::string> args;
    const char* reason;
  };
  // 99999999999 is above the unsigned 32-bit range, the four bytes are one emoji that CP932 lacks,
  // and 5000 letters plus the null exceed 4096 bytes.
  const Case cases[] = {
      {"Nope", {}, "no entry Nope"},
      {"Sample_Len", {}, "takes 1 arguments"},
      {"Sample_Add", {"1", "x"}, "not a 32-bit integer"},
      {"Sample_Add", {"1", "99999999999"}, "not a 32-bit integer"},
      {"Sample_Len", {"\xF0\x9F\x98\x80"}, "cannot be written in CP932"},
      {"Sample_Len", {std::string(5000, 'a')}, "longer than the alpha size"},
  };
  for (const Case& c : cases) {
    std::string out, error;
    EXPECT_FALSE(callFunction(sampleTable(), c.function, c.args, {}, out, error)) << c.function;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
  // A larger alpha size takes the long argument; raw CP932 passes unconverted.
  CallOptions options;
  // 5000 letters and the null take 5001 bytes, which now fit.
  options.alphaSize = 8192;
  std::string out, error;
  EXPECT_TRUE(callFunction(sampleTable(), "Sample_Len", {std::string(5000, 'a')}, options, out, error));
  EXPECT_EQ(out, "result: 5000\n");
  options.argumentsAreCp932 = true;
  // callFunction() appends to out, so without this the next comparison would still see the first
  // result.
  out.clear();
  // These two bytes are not valid UTF-8, so the call can succeed only because the conversion is
  // skipped.
  EXPECT_TRUE(callFunction(sampleTable(), "Sample_Len", {"\x93\xfa"}, options, out, error));
  EXPECT_EQ(out, "result: 2\n");
}

}  // namespace
}  // namespace brimble::host
