/*
 * Pins down the byte layout of ByteBuffer and the life cycle of timer events. The buffer tests
 * compare written bytes with fixed tables, then read mixed values back in the order they were
 * written. The timer test advances a simulated clock by hand, so each run of TimerManager falls on
 * a known step, and it resets the global state before and after, so no manager carries over
 * between tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lua_host/ByteBuffer.h"
#include "lua_host/Facade.h"
#include "lua_host/TimerManager.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"

using Corvane::ByteBuffer;

namespace {

// Goes through unsigned char because a plain char may be negative, and c >> 4 would then index
// before the digit table. The byte 0x3F becomes "3F".
std::string Hex(const std::string& bytes) {
  static const char* d = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

// Fixes a mixed layout: integers go low byte first, float and double high byte first. Texts carry
// a two-byte length and raw bytes a four-byte one, so "ab" starts with 02 00 and the two-byte
// block with 02 00 00 00.
TEST(ByteBufferTest, ByteTable) {
  struct Case {
    const char* name;
    void (*write)(ByteBuffer&);
    const char* bytes;
  } cases[] = {
      {"int 1", [](ByteBuffer& b) { b.WriteInt(1); }, "01 00 00 00"},
      {"float 1.0", [](ByteBuffer& b) { b.WriteFloat(1.0f); }, "3F 80 00 00"},
      {"text ab", [](ByteBuffer& b) { b.WriteString("ab"); }, "02 00 61 62"},
      {"short 0x1234", [](ByteBuffer& b) { b.WriteShort(0x1234); }, "34 12"},
      {"long -2", [](ByteBuffer& b) { b.WriteLong(-2); }, "FE FF FF FF FF FF FF FF"},
      {"double 1.0", [](ByteBuffer& b) { b.WriteDouble(1.0); }, "3F F0 00 00 00 00 00 00"},
      {"bytes with a zero", [](ByteBuffer& b) { b.WriteBytes(std::string("a\0", 2)); }, "02 00 00 00 61 00"},
  };
  for (const auto& c : cases) {
    ByteBuffer b;
    c.write(b);
    EXPECT_EQ(Hex(b.ToBytes()), c.bytes) << c.name;
  }
}

TEST(ByteBufferTest, ReadsBackWhatWasWrittenAndRefusesOverlongTexts) {
  ByteBuffer w;
  w.WriteByte(200);
  w.WriteShort(65535);
  w.WriteInt(-7);
  w.WriteLong(INT64_MIN);
  w.WriteFloat(2.5f);
  w.WriteDouble(-0.125);
  w.WriteString("héllo");
  w.WriteBuffer({std::string("\0\1\2", 3)});
  ByteBuffer r(w.ToBytes());
  EXPECT_EQ(r.ReadByte(), 200);
  EXPECT_EQ(r.ReadShort(), 65535);
  EXPECT_EQ(r.ReadInt(), -7);
  EXPECT_EQ(r.ReadLong(), INT64_MIN);
  EXPECT_EQ(r.ReadFloat(), 2.5f);
  EXPECT_EQ(r.ReadDouble(), -0.125);
  EXPECT_EQ(r.ReadString(), "héllo");
  EXPECT_EQ(r.ReadBuffer().buffer, std::string("\0\1\2", 3));
  EXPECT_THROW(r.ReadByte(), std::out_of_range);

  ByteBuffer big;
  // The length prefix holds 16 bits, so 65535 is the longest text. The refusal has to come before
  // any byte is written; the accepted text then takes 2 + 65535 = 65537 bytes.
  EXPECT_THROW(big.WriteString(std::string(65536, 'x')), std::length_error);
  EXPECT_EQ(big.ToBytes(), "") << "nothing written for a refused text";
  big.WriteString(std::string(65535, 'x'));
  EXPECT_EQ(big.ToBytes().size(), 65537u);
}

// Is both a component, so that a game object can own it, and an ITimerBehaviour, which is what Run
// looks for by dynamic_cast.
struct Ticker : platform::MonoBehaviour, Corvane::ITimerBehaviour {
  int runs = 0;
  void TimerUpdate() override { ++runs; }
};

TEST(TimerManagerTest, StopRemoveAndResumeRules) {
  platform::GlobalState::Reset();
  // Half-second steps make Step(2) exactly one interval of the timer that Start sets to 1.
  platform::FixedStepDriver driver(0.5);
  auto* timers = AppFacade::Instance()->AddManager<Corvane::TimerManager>(ManagerName::Timer);
  auto* go = platform::GameObject::Create("t");
  auto* a = go->AddComponent<Ticker>();
  auto* b = go->AddComponent<Ticker>();
  auto ia = std::make_shared<Corvane::TimerInfo>("A", a);
  auto ib = std::make_shared<Corvane::TimerInfo>("B", b);
  timers->AddTimerEvent(ia);
  // The second add of the same pointer must change nothing, which leaves two events and not three.
  timers->AddTimerEvent(ia);
  timers->AddTimerEvent(ib);
  EXPECT_EQ(timers->objects.size(), 2u);

  driver.Step();  // Start: StartTimer(1) runs at once
  EXPECT_EQ(a->runs, 1);
  timers->StopTimerEvent(ib);
  driver.Step(2);  // one second later
  EXPECT_EQ(a->runs, 2);
  EXPECT_EQ(b->runs, 1);
  EXPECT_EQ(ib->tick, 1) << "a stopped event keeps its tick";

  // Removal only marks the event, so a resume before the next run takes the mark back and the
  // event stays.
  timers->RemoveTimerEvent(ia);
  timers->ResumeTimerEvent(ia);
  driver.Step(2);
  EXPECT_EQ(timers->objects.size(), 2u) << "resumed before the run";
  timers->RemoveTimerEvent(ia);
  driver.Step(2);
  EXPECT_EQ(timers->objects.size(), 1u) << "removed at the end of the next run";

  platform::LogCapture log;
  // A GameObject does not implement ITimerBehaviour, so the cast in Run yields null. The event is
  // put first in the list so that Run meets it before the others.
  auto bad = std::make_shared<Corvane::TimerInfo>("Bad", go);
  timers->objects.insert(timers->objects.begin(), bad);
  int before = b->runs;
  timers->ResumeTimerEvent(ib);
  timers->Run();
  EXPECT_TRUE(log.Contains("not a timer behaviour"));
  EXPECT_EQ(b->runs, before) << "the run stops at the bad event";
  platform::GlobalState::Reset();
}

}  // namespace
