// The log's entry format and the log file's life.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "plugins/inet/call_log.h"
#include "plugins/inet/tests/test_support.h"

namespace netora {
namespace {

std::tm fixedTime() {
  std::tm t{};
  t.tm_year = 97;
  t.tm_mon = 4;
  t.tm_mday = 23;
  t.tm_hour = 9;
  t.tm_min = 5;
  t.tm_sec = 7;
  return t;
}

TEST(LogEntry, HttpFailure) {
  LogEntry e;
  e.operation = "HTTP_CALL";
  e.time = fixedTime();
  e.outcome = Outcome::Failure;
  e.code = -404;
  e.fields = {{"URL        ", "http://h/x"}, {"ProxyServer", ""}, {"File       ", ""}, {"Post_Pram  ", "a=1"}};
  EXPECT_EQ(formatEntry(e),
            "HTTP_CALL [1997/05/23 09:05:07]\n"
            "  ****  ERROR  <-404>  ************\n"
            "  URL         = http://h/x\n"
            "  ProxyServer = \n"
            "  File        = \n"
            "  Post_Pram   = a=1\n\n");
}

TEST(LogEntry, FtpSuccessAndDeclined) {
  LogEntry e;
  e.operation = "FTP_DEL  ";
  e.time = fixedTime();
  e.flag = 1;
  e.fields = {{"HOST       ", "ftp.example"}, {"Delete_File", "a.txt"}};
  EXPECT_EQ(formatEntry(e),
            "FTP_DEL   [1997/05/23 09:05:07]   Flag = 1\n  HOST        = ftp.example\n  Delete_File = a.txt\n\n");
  e.outcome = Outcome::Declined;
  EXPECT_EQ(formatEntry(e),
            "FTP_DEL   [1997/05/23 09:05:07]   Flag = 1\n  ****  Delete-Cancel  ************\n"
            "  HOST        = ftp.example\n  Delete_File = a.txt\n\n");
}

TEST(LogEntry, PasswordsInUrlsAreHidden) {
  EXPECT_EQ(withoutPassword("http://user:secret@host/x"), "http://user:****@host/x");
  EXPECT_EQ(withoutPassword("user:pw@proxy:8080"), "user:****@proxy:8080");
  EXPECT_EQ(withoutPassword("http://host/a@b"), "http://host/a@b");
  EXPECT_EQ(withoutPassword("http://user@host/"), "http://user@host/");
  EXPECT_EQ(withoutPassword("proxy:8080"), "proxy:8080");
}

TEST(CallLog, OpensAppendsReplacesAndFilters) {
  testing::TempDir dir;
  CallLog log;
  EXPECT_EQ(log.open("", false, 0), 1);
  EXPECT_EQ(log.open(std::string(512, 'x'), false, 0), 1);
  const std::string path = dir / "deep/er/netora.log";
  ASSERT_EQ(log.open(path, false, 2), 0);  // creates the directories
  LogEntry ok;
  ok.operation = "HTTP_CALL";
  LogEntry bad = ok;
  bad.outcome = Outcome::Failure;
  log.record(ok);
  log.record(bad);  // failures only with bit 0
  const std::string one = testing::readFile(path);  // bit 1 flushed it
  EXPECT_EQ(one, formatEntry(ok));
  ASSERT_EQ(log.open(path, true, 1), 0);
  log.record(bad);
  log.close();
  EXPECT_EQ(testing::readFile(path), formatEntry(ok) + formatEntry(bad));
  ASSERT_EQ(log.open(path, false, 0), 0);
  log.close();
  EXPECT_EQ(testing::readFile(path), "");
}

TEST(CallLog, OnlyRegularFilesAndNeverWaiting) {
  // A FIFO without a reader would hold the opening call for ever: the
  // open runs on a thread, and a reader is opened to free it should it hang.
  testing::TempDir dir;
  const std::string fifo = dir / "log.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& path : {fifo, std::string("/dev/null"), dir.path()}) {
    SCOPED_TRACE(path);
    CallLog log;
    auto opened = std::async(std::launch::async, [&] { return log.open(path, true, 0); });
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
      opened.wait();
      ::close(reader);
      ADD_FAILURE() << "log_on waited";
    }
    EXPECT_EQ(opened.get(), 1);
  }
}

}  // namespace
}  // namespace netora
