// The send state machine played from scripts on a simulated clock:
// answers, retries, timeouts and the packets on the line.
#include <gtest/gtest.h>

#include "byte_sequence.h"
#include "packets.h"
#include "result_code.h"
#include "script_link.h"
#include "send_machine.h"

namespace revadedi {
namespace {

using testing::ScriptLink;
using testing::ScriptObserver;

// A source of `n` two-byte records "r1", "r2", ...
class Records : public SendSource {
 public:
  explicit Records(unsigned n, int failAt = -1, int failWith = 0) : n_(n), failAt_(failAt), failWith_(failWith) {}
  bool header(HeaderValues& out) override {
    out.name = "S.DAT";
    out.records = n_;
    out.kind = FileKind::Field;
    out.fields = FieldTable{};
    out.fields.push(2);
    return true;
  }
  int nextRecord(std::vector<uint8_t>& r) override {
    ++read_;
    if (static_cast<int>(read_) == failAt_) return failWith_;
    r = {'r', static_cast<uint8_t>('0' + read_)};
    return 0;
  }

 private:
  unsigned n_;
  unsigned read_ = 0;
  int failAt_;
  int failWith_;
};

struct Sent {
  int result;
  std::string controls;  // E (ENQ), T (EOT), P (a packet start)
  int64_t elapsedMs;
};

Sent send(ScriptLink& link, SendSource& source, const ProtocolSettings& p = {}, int64_t abortAt = -1) {
  ScriptObserver observer(link);
  if (abortAt >= 0) observer.abortAt(abortAt);
  SendMachine machine(link, observer, source, p, 19200);
  int rc = machine.run();
  std::string controls;
  for (uint8_t b : link.written())
    controls += b == kEnq ? "E" : b == kEot ? "T" : b == 0x01 || b == 0x02 ? "P" : "";
  return {rc, controls, link.elapsedMs()};
}

TEST(SendMachine, WholeFile) {
  ScriptLink link;
  link.bytes({'x', kAck, kAck, kAck, kAck, kAck});  // stray byte, then ENQ, header, 2 records, EOT
  Records source(2);
  Sent s = send(link, source);
  EXPECT_EQ(s.result, 0);
  EXPECT_EQ(s.controls, "EPPPT");
  // The exact bytes: ENQ, header, two data packets, EOT.
  ProtocolSettings p;
  FieldTable f;
  f.push(2);
  std::vector<uint8_t> expect{kEnq};
  auto h = *buildHeaderPacket(p, {"S.DAT", 2, FileKind::Field, f});
  auto d1 = *buildDataPacket(p, FileKind::Field, f, 1, false, std::vector<uint8_t>{'r', '1'});
  auto d2 = *buildDataPacket(p, FileKind::Field, f, 2, true, std::vector<uint8_t>{'r', '2'});
  for (auto* v : {&h, &d1, &d2}) expect.insert(expect.end(), v->begin(), v->end());
  expect.push_back(kEot);
  EXPECT_EQ(link.written(), expect);
}

TEST(SendMachine, Answers) {
  struct Case { const char* name; std::vector<std::vector<uint8_t>> script; int result; const char* controls; };
  std::vector<uint8_t> tenNaks(10, kNak);
  const Case cases[] = {
      {"NAK resends", {{kAck, kNak, kAck, kAck, kAck}}, 0, "EPPPT"},
      {"ten NAKs", {{kAck}, tenNaks, {kAck}}, 54, "EPPPPPPPPPPT"},
      {"EOT from the terminal", {{kAck, kAck, kEot, kAck}}, 55, "EPPT"},
      {"bad bytes are no answers", {{kAck}}, 0, "EPPT"},
  };
  for (const Case& c : cases) {
    ScriptLink link;
    for (const auto& part : c.script) link.bytes(part);
    if (std::string(c.name) == "bad bytes are no answers") {
      link.bad(kNak).bad(kAck).bytes({kAck}).bad(kEot).bytes({kAck}).bytes({kAck});
    }
    Records source(1);
    Sent s = send(link, source);
    EXPECT_EQ(s.result, c.result) << c.name;
    EXPECT_EQ(s.controls, c.controls) << c.name;
  }
}

TEST(SendMachine, Timeouts) {
  {
    // No answer to ENQ: ceil(30 * 100 / 303) = 10 ENQs, then 52 and one EOT.
    ScriptLink link;
    Records source(1);
    Sent s = send(link, source);
    EXPECT_EQ(s.result, 52);
    EXPECT_EQ(s.controls, "EEEEEEEEEET");
    EXPECT_EQ(s.elapsedMs, 10 * 3030);
  }
  {
    // Link wait 2 s: one ENQ step.
    ScriptLink link;
    Records source(1);
    ProtocolSettings p;
    p.linkWait = 2;
    EXPECT_EQ(send(link, source, p).controls, "ET");
  }
  {
    // Silence after the header: ENQ after each wait, the 10th gives 52.
    ScriptLink link;
    link.bytes({kAck});
    Records source(1);
    Sent s = send(link, source);
    EXPECT_EQ(s.result, 52);
    EXPECT_EQ(s.controls, "EP" + std::string(9, 'E') + "T");
  }
  {
    // A timeout answered by ACK: the terminal had the packet.
    ScriptLink link;
    link.bytes({kAck, kAck}).gap().bytes({kAck, kAck});
    Records source(1);
    Sent s = send(link, source);
    EXPECT_EQ(s.result, 0);
    EXPECT_EQ(s.controls, "EPPET");
  }
  {
    // The final EOT unanswered ten times: 52.
    ScriptLink link;
    link.bytes({kAck, kAck, kAck});
    Records source(1);
    Sent s = send(link, source);
    EXPECT_EQ(s.result, 52);
    EXPECT_EQ(s.controls, "EPP" + std::string(10, 'T'));
  }
  {
    // After ten NAKs the EOT exchange keeps 54 even when it times out.
    ScriptLink link;
    link.bytes({kAck}).bytes(std::vector<uint8_t>(10, kNak));
    Records source(1);
    EXPECT_EQ(send(link, source).result, 54);
  }
}

TEST(SendMachine, LinkWaitZeroRepeatsEnqUntilAbort) {
  ScriptLink link;
  Records source(1);
  ProtocolSettings p;
  p.linkWait = 0;
  Sent s = send(link, source, p, 100 * 3030);
  EXPECT_EQ(s.result, 90);
  EXPECT_GT(s.controls.size(), 90u);
  EXPECT_EQ(s.controls.back(), 'T');
}

TEST(SendMachine, RecordFailures) {
  for (int failWith : {result::kFileError, result::kRecordTooLong}) {
    ScriptLink link;
    link.bytes({kAck, kAck, kAck});
    Records source(3, 2, failWith);
    Sent s = send(link, source);
    EXPECT_EQ(s.result, failWith);
    EXPECT_EQ(s.controls, "EPPT");  // abandoned with one EOT
  }
}

TEST(SendMachine, AbortWhileWaiting) {
  ScriptLink link;
  link.bytes({kAck}).gap();
  Records source(1);
  Sent s = send(link, source, {}, 1);
  EXPECT_EQ(s.result, 90);
  EXPECT_EQ(s.controls, "EPT");
}

}  // namespace
}  // namespace revadedi
