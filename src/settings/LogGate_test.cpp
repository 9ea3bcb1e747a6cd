#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/DebugDraw.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "settings/Debug.h"
#include "settings/LogUtils.h"
#include "settings/StringPlus.h"

namespace {

class LogGateTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::GlobalState::Reset(); }
  void TearDown() override { platform::GlobalState::Reset(); }
  platform::LogCapture log;
};

// Counts how often it is turned into text, to prove a closed gate converts nothing.
struct Costly {
  static inline int conversions = 0;
};
std::string ToText(const Costly&) {
  ++Costly::conversions;
  return "costly";
}

TEST_F(LogGateTest, WritesAtEachSeverityOnlyWhileOpen) {
  platform::GameObject* ctx = platform::GameObject::Create("Engine");
  Debug::Log("info");
  Debug::LogWarning(std::string("warn"));
  Debug::LogError(42, ctx);
  auto records = log.records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].type, platform::LogType::Log);
  EXPECT_EQ(records[1].type, platform::LogType::Warning);
  EXPECT_EQ(records[2].type, platform::LogType::Error);
  EXPECT_EQ(records[2].text, "42");
  EXPECT_EQ(records[2].contextName, "Engine");

  log.Clear();
  LogSwitch::IS_DEBUG = false;
  Costly::conversions = 0;
  Debug::LogError("hidden");
  Debug::Log(Costly{});
  Debug::LogFormat("{0}", Costly{});
  EXPECT_EQ(log.size(), 0u);
  EXPECT_EQ(Costly::conversions, 0);

  platform::DebugDraw::Clear();
  Debug::DrawLine({0, 0, 0}, {1, 1, 1});
  Debug::DrawRay({0, 0, 0}, {0, 2, 0}, platform::Color::black(), 1.5f, false);
  auto lines = platform::DebugDraw::Lines();
  ASSERT_EQ(lines.size(), 2u) << "drawing is not gated";
  EXPECT_EQ(lines[1].end, (platform::Vector3{0, 2, 0}));
}

TEST_F(LogGateTest, AnAbsentMessageIsPassedOnAtEverySeverity) {
  platform::PlayerLoop::Reset();
  platform::GameObject* ctx = platform::GameObject::Create("Engine");
  const char* absentText = nullptr;
  char* absentMutable = nullptr;
  const platform::GameObject* absentObject = nullptr;
  Debug::Log(absentText);
  Debug::LogWarning(absentMutable, ctx);
  Debug::LogError(nullptr);
  Debug::LogError(absentObject, ctx);
  LogUtils::LogWarning(absentText, LogUtilsTag::Net);
  LogUtils::SetFilterSource([] { return std::optional<std::string>("[Net] "); });
  LogUtils::LogError(absentText, LogUtilsTag::Net);

  const auto records = log.records();
  ASSERT_EQ(records.size(), 6u);
  const std::vector<std::pair<platform::LogType, std::string>> expected = {
      {platform::LogType::Log, ""},       {platform::LogType::Warning, ""}, {platform::LogType::Error, ""},
      {platform::LogType::Error, "Null"}, {platform::LogType::Warning, ""}, {platform::LogType::Error, "[Net] :"},
  };
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(records[i].type, expected[i].first) << i;
    EXPECT_EQ(records[i].text, expected[i].second) << i;
  }
  EXPECT_EQ(records[1].contextName, "Engine");
  platform::PlayerLoop::Reset();
}

TEST_F(LogGateTest, FormatFillsPlaceholdersWhenOpen) {
  Debug::LogErrorFormat("URL={0},responseCode={1},ok={2}", "http://x", int64_t{404}, false);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"URL=http://x,responseCode=404,ok=False"}));
}

TEST_F(LogGateTest, AssertRaisesOnlyOnFalse) {
  EXPECT_NO_THROW(Debug::Assert(true));
  EXPECT_THROW(Debug::Assert(false), std::exception);
}

struct TagCase {
  std::optional<std::string> filter;
  std::string tag;
  std::optional<std::string> written;  // nullopt: nothing written
};

TEST_F(LogGateTest, TagFilterTable) {
  const TagCase cases[] = {
      {std::nullopt, "[Net] ", "m"},
      {std::string(""), "[Net] ", "m"},
      {std::string("[Net] [Load] "), "[Net] ", "[Net] :m"},
      {std::string("[Load] "), "[Net] ", std::nullopt},
      {std::string("[Load] "), "", ":m"},  // the empty tag occurs in every filter
  };
  for (const auto& c : cases) {
    log.Clear();
    auto filter = c.filter;
    LogUtils::SetFilterSource([filter] { return filter; });
    LogUtils::Log("m", c.tag);
    auto texts = log.texts();
    if (c.written) {
      ASSERT_EQ(texts.size(), 1u) << c.tag;
      EXPECT_EQ(texts[0], *c.written);
    } else {
      EXPECT_TRUE(texts.empty()) << c.tag;
    }
  }
  EXPECT_EQ(LogUtilsTag::Net, "[Net] ");
  EXPECT_EQ(LogUtilsTag::Load, "[Load] ");
}

TEST_F(LogGateTest, TaggedLinesNeedBothSwitches) {
  LogUtils::active = false;
  LogUtils::LogError("a", LogUtilsTag::Load);
  LogUtils::active = true;
  LogSwitch::IS_DEBUG = false;
  LogUtils::LogWarning("b", LogUtilsTag::Load);
  std::string msg = "c";
  EXPECT_FALSE(LogUtils::TagFilter("", msg));
  EXPECT_EQ(log.size(), 0u);
  LogSwitch::IS_DEBUG = true;
  LogUtils::LogWarning("d", LogUtilsTag::Load);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log.records()[0].type, platform::LogType::Warning);
}

TEST_F(LogGateTest, EightThreadsLogWhileTheMainThreadFlipsTheGate) {
  std::atomic<bool> done{false};
  std::vector<std::thread> writers;
  for (int t = 0; t < 8; ++t) {
    writers.emplace_back([t] {
      for (int i = 0; i < 400; ++i) Debug::LogFormat("t{0} line {1}", t, i);
    });
  }
  std::thread waiter([&] {
    for (auto& w : writers) w.join();
    done = true;
  });
  while (!done) LogSwitch::IS_DEBUG = !LogSwitch::IS_DEBUG.load();
  waiter.join();
  LogSwitch::IS_DEBUG = true;
  auto texts = log.texts();
  EXPECT_LE(texts.size(), 8u * 400u);
  for (const auto& line : texts) EXPECT_EQ(line.rfind('t', 0), 0u) << "a torn line: " << line;
  log.Clear();
  Debug::Log("after");
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"after"}));
}

TEST(StringPlusTest, AdditionAppendsToTheSameObject) {
  StringPlus sp = "{";
  StringPlus& r1 = sp + "a";
  StringPlus& r2 = r1 + ":" + 7;
  StringPlus& r3 = r2 + "}";
  EXPECT_EQ(&r1, &sp);
  EXPECT_EQ(&r3, &sp);
  EXPECT_EQ(static_cast<std::string>(sp), "{a:7}");
  const char* absent = nullptr;
  sp + absent + true + 2.5;
  EXPECT_EQ(sp.ToString(), "{a:7}True2.5");
}

}  // namespace
