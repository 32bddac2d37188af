// Numbers grouped by commas and the log line's form.
#include <gtest/gtest.h>

#include "plugins/fileops/event_log.h"
#include "plugins/fileops/number_format.h"

namespace filwright {
namespace {

TEST(NumberFormat, GroupsOfThreeFromTheRight) {
  // The sign must not count as a digit: -100 gets no comma. INT32_MIN is the case whose positive
  // value does not fit in int32_t.
  const std::pair<int32_t, const char*> cases[] = {
      {0, "0"},         {999, "999"},           {1000, "1,000"},   {-1000, "-1,000"},
      {-100, "-100"},   {1234567, "1,234,567"}, {INT32_MIN, "-2,147,483,648"}, {INT32_MAX, "2,147,483,647"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(groupedInteger(value), text);
}

TEST(NumberFormat, ThreeDecimals) {
  // Rounding has to come before grouping: 999.9996 becomes 1000.000 and only then needs its comma.
  const std::pair<double, const char*> cases[] = {
      {0.25, "0.250"}, {1234.5, "1,234.500"}, {0.0004, "0.000"}, {999.9996, "1,000.000"}, {12.3456, "12.346"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(groupedDecimal3(value), text);
}

TEST(EventLog, DateTimeDashMessageCrLf) {
  // tm_year counts from 1900 and tm_mon from 0, so 2 is March. With tm_isdst at -1, mktime works
  // out daylight saving time itself.
  std::tm when{};
  when.tm_year = 2024 - 1900;
  when.tm_mon = 2;
  when.tm_mday = 5;
  when.tm_hour = 7;
  when.tm_min = 8;
  when.tm_sec = 9;
  when.tm_isdst = -1;
  EXPECT_EQ(logLine("msg", std::mktime(&when)), "2024/03/05 07:08:09 - msg\r\n");
}

}  // namespace
}  // namespace filwright
