// The bind table as the host sees it: layout, checking and calling.
#include <gtest/gtest.h>

#include <cstring>

#include "plugins/bind/bind_client.h"
#include "plugins/bind/testing/ui_recorder.h"

namespace {

using brimble::BindEntry;
using brimble::BindTable;

// ADD_FAILURE records the message but does not stop the function. After a failed open the std::get
// below throws, so a test never goes on with an unopened library.
brimble::PluginLibrary loadSample() {
  auto opened = brimble::PluginLibrary::open(SAMPLE_PLUGIN_PATH);
  if (auto* error = std::get_if<std::string>(&opened)) ADD_FAILURE() << *error;
  return std::move(std::get<brimble::PluginLibrary>(opened));
}

// Reads the table as raw bytes at computed offsets instead of through BindTable. A change of
// packing or field order would alter the struct and its users alike, and only a check against
// fixed offsets notices it.
TEST(BindTableLayout, FieldsSitWhereTheHostReadsThem) {
  auto library = loadSample();
  auto bind = reinterpret_cast<brimble::BindFunction>(library.symbol("BRIMBLE_BIND"));
  ASSERT_NE(bind, nullptr);
  const auto* raw = reinterpret_cast<const unsigned char*>(bind());
  const std::size_t w = sizeof(void*);
  uint16_t count;
  // The count sits at 10 and the entries pointer at 12, which is not a multiple of 8. Fields are
  // therefore copied out with memcpy, since a direct read through a cast pointer could be
  // misaligned.
  std::memcpy(&count, raw + 10, 2);
  EXPECT_EQ(count, 6);
  const char* module;
  // The module name follows the entries pointer, at 12 + 8 = 20 with 8-byte pointers.
  std::memcpy(&module, raw + 12 + w, w);
  EXPECT_STREQ(module, "Sample");
  const unsigned char* entries;
  std::memcpy(&entries, raw + 12, w);
  // Second entry: back to back after the first, no padding.
  const unsigned char* second = entries + (3 * w + 2);
  const char* name;
  std::memcpy(&name, second, w);
  EXPECT_STREQ(name, "Sample_Add");
  uint16_t args;
  std::memcpy(&args, second + 2 * w, 2);
  EXPECT_EQ(args, 2);
  const char* signature;
  std::memcpy(&signature, second + 2 * w + 2, w);
  // Two letters for the two arguments, then one for the result.
  EXPECT_STREQ(signature, "LLL");
  void* address;
  std::memcpy(&address, second + w, w);
  EXPECT_EQ(address, library.symbol("Sample_Add"));  // also exported under its own name
}

TEST(BindTableLayout, EntriesReadBackWithTheirSignatures) {
  auto library = loadSample();
  const auto& table = library.table();
  EXPECT_EQ(table.moduleName, "Sample");
  ASSERT_EQ(table.entries.size(), 6u);
  const auto* name = table.find("Name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->argumentCount, 0);
  EXPECT_EQ(name->resultLetter(), 'A');
  // The table name and the exported symbol are separate things: this entry can be found in the
  // table but not by symbol lookup.
  EXPECT_EQ(library.symbol("Name"), nullptr);  // bound under another name
  // A function without a result has no result letter, which reads back as 0.
  EXPECT_EQ(table.find("Sample_Reply")->resultLetter(), 0);
}

TEST(BindTableCall, ArgumentsAreAddressesAndResultsStatics) {
  auto library = loadSample();
  const auto& table = library.table();

  std::vector<brimble::HostArgument> text{brimble::HostArgument::text("abc", 4096)};
  auto len = brimble::callEntry(*table.find("Sample_Len"), text);
  ASSERT_TRUE(std::holds_alternative<brimble::CallResult>(len));
  EXPECT_EQ(std::get<brimble::CallResult>(len).number, 3);

  std::vector<brimble::HostArgument> numbers{brimble::HostArgument::integer(40), brimble::HostArgument::integer(2)};
  auto sum = brimble::callEntry(*table.find("Sample_Add"), numbers);
  EXPECT_EQ(std::get<brimble::CallResult>(sum).number, 42);
  // The argument goes in as 2 and holds 4 afterwards, so what the function writes reaches the
  // caller's own vector. The sum of 42 shows that it was computed from the original 2.
  EXPECT_EQ(numbers[1].number, 4);  // written back through the address

  std::vector<brimble::HostArgument> reply{brimble::HostArgument::text("", 64)};
  auto none = brimble::callEntry(*table.find("Sample_Reply"), reply);
  EXPECT_EQ(std::get<brimble::CallResult>(none).letter, 0);  // no result letter: nothing read
  // The reply is compared byte for byte, as it comes back through the argument without conversion
  // to UTF-8.
  EXPECT_EQ(reply[0].textValue(), "\x93\xfa\x96\x7b");

  std::vector<brimble::HostArgument> seven{brimble::HostArgument::integer(7)};
  // A floating-point result is read from its own field; 3.5 would be lost in the integer one.
  EXPECT_DOUBLE_EQ(std::get<brimble::CallResult>(brimble::callEntry(*table.find("Sample_Half"), seven)).real, 3.5);

  std::vector<brimble::HostArgument> nothing;
  EXPECT_EQ(std::get<brimble::CallResult>(brimble::callEntry(*table.find("Name"), nothing)).text, "sample");
}

// callEntry returns a string instead of a CallResult when it refuses. The same one-argument
// function is tried with too few arguments and then with a number in place of text.
TEST(BindTableCall, WrongArgumentsAreRefusedBeforeTheCall) {
  auto library = loadSample();
  std::vector<brimble::HostArgument> none;
  EXPECT_TRUE(std::holds_alternative<std::string>(brimble::callEntry(*library.table().find("Sample_Len"), none)));
  std::vector<brimble::HostArgument> wrongKind{brimble::HostArgument::integer(1)};
  EXPECT_TRUE(
      std::holds_alternative<std::string>(brimble::callEntry(*library.table().find("Sample_Len"), wrongKind)));
}

TEST(BindTableCall, ScriptedAnswersReachThePlugin) {
  auto library = loadSample();
  // Declared after the library and so destroyed before it: the recorder removes its hook while the
  // library object still exists.
  brimble::testing::UiRecorder ui(library);
  ASSERT_TRUE(ui.installed());
  std::vector<brimble::HostArgument> none;
  const auto& ask = *library.table().find("Ask");
  ui.answers = {brimble::Answer::Yes};
  // The recorder hands out the scripted Yes and removes it from the queue, so the next call finds
  // the queue empty.
  EXPECT_EQ(std::get<brimble::CallResult>(brimble::callEntry(ask, none)).number, 1);
  // Script used up: the default button (No).
  EXPECT_EQ(std::get<brimble::CallResult>(brimble::callEntry(ask, none)).number, 0);
  // Questions answered by default are recorded as well as scripted ones.
  ASSERT_EQ(ui.questions().size(), 2u);
  EXPECT_EQ(ui.questions()[1].text, "Continue?");
  EXPECT_EQ(ui.questions()[1].defaultAnswer, brimble::Answer::No);
}

// Tables that a host must refuse.
struct BadTable {
  // Printed when the check fails, to tell which row of the loop it was.
  const char* why;
  BindTable table;
};

// Gives the entries a non-null address with the shape of an "AL" function: text in, pointer to a
// number out.
int32_t* dummy(char*) { return nullptr; }
const char kName[] = "F";

// Each row breaks one rule and otherwise keeps to the form of the accepted table at the end, so a
// failure points at a single check. A new rule in readTable needs a new row here.
TEST(BindTableCheck, UnusableTablesAreRefused) {
  static const BindEntry good[] = {{kName, reinterpret_cast<void*>(&dummy), 1, "AL"}};
  // Two arguments are declared but there is a letter for only one.
  static const BindEntry tooShort[] = {{kName, reinterpret_cast<void*>(&dummy), 2, "A"}};
  // One argument and a result account for two letters; the third has no meaning.
  static const BindEntry tooLong[] = {{kName, reinterpret_cast<void*>(&dummy), 1, "ALL"}};
  static const BindEntry badLetter[] = {{kName, reinterpret_cast<void*>(&dummy), 1, "XL"}};
  // The letter D is refused in an argument position, even though the rest of the entry is well
  // formed.
  static const BindEntry doubleArgument[] = {{kName, reinterpret_cast<void*>(&dummy), 1, "DL"}};
  static const BindEntry noName[] = {{nullptr, reinterpret_cast<void*>(&dummy), 1, "AL"}};
  static const BindEntry noAddress[] = {{kName, nullptr, 1, "AL"}};
  const BadTable cases[] = {
      {"no module name", {0, 0, 0, 1, good, nullptr, 0}},
      {"no entries", {0, 0, 0, 0, good, "M", 0}},
      {"reserved set", {0, 7, 0, 1, good, "M", 0}},
      {"signature too short", {0, 0, 0, 1, tooShort, "M", 0}},
      {"signature too long", {0, 0, 0, 1, tooLong, "M", 0}},
      {"unknown letter", {0, 0, 0, 1, badLetter, "M", 0}},
      {"D as an argument", {0, 0, 0, 1, doubleArgument, "M", 0}},
      {"entry without name", {0, 0, 0, 1, noName, "M", 0}},
      {"entry without address", {0, 0, 0, 1, noAddress, "M", 0}},
  };
  for (const BadTable& c : cases) {
    EXPECT_TRUE(std::holds_alternative<std::string>(brimble::readTable(&c.table))) << c.why;
  }
  const BindTable fine{0, 0, 0, 1, good, "M", 0};
  // The counterpart to the loop: without it a readTable that refused everything would pass.
  EXPECT_TRUE(std::holds_alternative<brimble::TableInfo>(brimble::readTable(&fine)));
}

}  // namespace

namespace {

// No recorder is made here, so the plug-in has no hook and falls through to stderr. This also
// needs a process without a usable Qt application, since otherwise a box would open and wait.
TEST(HostUiFallback, WithoutAHookQuestionsTakeTheirDefaultOnStderr) {
  auto library = loadSample();
  std::vector<brimble::HostArgument> none;
  ::testing::internal::CaptureStderr();
  const auto result = brimble::callEntry(*library.table().find("Ask"), none);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::get<brimble::CallResult>(result).number, 0);
  // The whole line is compared: caption in brackets, icon word, text, then the default button that
  // was taken. The result of 0 above is the plug-in's reading of that No.
  EXPECT_EQ(err, "[Sample] question: Continue? -> No\n");
}

}  // namespace
