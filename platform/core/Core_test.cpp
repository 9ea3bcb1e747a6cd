#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Parse.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Text.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

TEST(TextForms, MatchTheRuntime) {
  EXPECT_EQ(ToText(true), "True");
  EXPECT_EQ(ToText(false), "False");
  EXPECT_EQ(ToText(5.0), "5");
  EXPECT_EQ(ToText(2.5), "2.5");
  EXPECT_EQ(ToText(0.1 + 0.2), "0.3");
  EXPECT_EQ(ToText(0.1f), "0.1");
  EXPECT_EQ(ToText(1e20), "1E+20");
  EXPECT_EQ(ToText(int64_t{-42}), "-42");
  EXPECT_EQ(ToText(Vector3{1, 2.5f, -3}), "(1.0, 2.5, -3.0)");
  EXPECT_EQ(Format("URL={0},code={1},{0}", "u", 404), "URL=u,code=404,u");
  EXPECT_EQ(Format("{{0}} {1} {x}", "a"), "{0} {1} {x}");
}

TEST(ReplaceAllText, ReplacesLeftToRightNeverInsideAReplacement) {
  struct Case {
    std::string text, from, to, want;
  } cases[] = {
      {"a<br/>b<br/>", "<br/>", "\n", "a\nb\n"},
      {"aaa", "a", "aa", "aaaaaa"},  // a replacement is not searched again
      {"abc", "", "x", "abc"},
      {"abab", "aba", "", "b"},
      {"", "a", "b", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.want) << c.text << " / " << c.from;
}

TEST(LogSafeText, EscapesControlsAndCutsLongText) {
  struct Case {
    std::string outside;
    size_t limit;
    std::string logged;
  };
  const Case cases[] = {
      {"plain 中文 text", kLogSafeLimit, "plain 中文 text"},
      {"ok\n[Error] forged", kLogSafeLimit, "ok\\n[Error] forged"},
      {"\x1b[2J\x1b]0;title\x07", kLogSafeLimit, "\\x1b[2J\\x1b]0;title\\x07"},
      {"a\rb\tc\x7f", kLogSafeLimit, "a\\rb\\tc\\x7f"},
      {std::string("nul\0in", 6), kLogSafeLimit, "nul\\x00in"},
      {"csi \xc2\x9b"
       "31m, nbsp \xc2\xa0",
       kLogSafeLimit, "csi \\u009b31m, nbsp \xc2\xa0"},
      {"abcdef", 4, "abcd... (cut, 6 bytes in all)"},
      {"ab中", 4, "ab... (cut, 5 bytes in all)"},  // never half a character
      {"abcd", 4, "abcd"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogSafe(c.outside, c.limit), c.logged) << c.outside;
  const std::string big(50 * 1024 * 1024, '{');
  const std::string logged = LogSafe(big);
  EXPECT_LT(logged.size(), kLogSafeLimit + 64);
  EXPECT_NE(logged.find("52428800 bytes in all"), std::string::npos);
}

struct IntCase {
  const char* text;
  std::optional<int32_t> value;
};

TEST(Parsing, IntegersFollowThePlainParser) {
  const IntCase cases[] = {
      {"5", 5},
      {" 8 ", 8},
      {"+7", 7},
      {"-5", -5},
      {"\t12\n", 12},
      {"7a", {}},
      {"", {}},
      {" ", {}},
      {"5.0", {}},
      {"1,000", {}},
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", {}},
      {"--1", {}},
      {"0x10", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseInt32(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(ParseByte("255"), uint8_t{255});
  EXPECT_EQ(ParseByte("256"), std::nullopt);
  EXPECT_EQ(ParseByte("-1"), std::nullopt);
  EXPECT_EQ(ParseInt64("9223372036854775807"), INT64_MAX);
}

struct DoubleCase {
  const char* text;
  std::optional<double> value;
};

TEST(Parsing, FloatsAcceptGroupsFractionsAndExponents) {
  const DoubleCase cases[] = {
      {"2.5", 2.5},
      {" -3 ", -3},
      {"1,000.5", 1000.5},
      {"34", 34},
      {".5", 0.5},
      {"5.", 5},
      {"1e3", 1000},
      {"1E-2", 0.01},
      {"+4", 4},
      {",5", {}},
      {"1.2.3", {}},
      {"e5", {}},
      {"1e", {}},
      {"abc", {}},
      {"", {}},
      {"1e400", {}},
      {"1e-400", 0.0},
      {"5 5", {}},
      {"10e9223372036854775807", {}},
      {"0.01e-9223372036854775808", 0.0},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseDouble(c.text), c.value) << '"' << c.text << '"';
  EXPECT_EQ(ParseFloat("1e39"), std::nullopt);
  EXPECT_TRUE(std::isinf(*ParseDouble("Infinity")));
  EXPECT_EQ(ParseBool(" TRUE "), true);
  EXPECT_EQ(ParseBool("False"), false);
  EXPECT_EQ(ParseBool("1"), std::nullopt);
}

TEST(ApplicationFacts, PackageAssetPathsResolveIntoStreamingAssets) {
  GlobalState::Reset();
  Application::dataPath = "/app/base.apk";
  Application::streamingAssetsPath = "/srv/streaming";
  EXPECT_EQ(Application::ResolveFilePath("/app/base.apk!assets/Android/hdlq/ui.ab"),
            "/srv/streaming/Android/hdlq/ui.ab");
  EXPECT_EQ(Application::ResolveFilePath("/app/base.apk!assets"), "/srv/streaming");
  EXPECT_EQ(Application::ResolveFilePath("/app/base.apk!assetsX/a"), "/app/base.apk!assetsX/a");
  EXPECT_EQ(Application::ResolveFilePath("/other/file"), "/other/file");
  GlobalState::Reset();
}

TEST(FrameTime, FixedStepsFollowGameTime) {
  GlobalState::Reset();
  struct Counter : MonoBehaviour {
    int fixed = 0;
    double fixedDelta = 0;
    void FixedUpdate() override {
      ++fixed;
      fixedDelta = Time::deltaTime();
    }
  };
  FixedStepDriver driver(0.05);
  auto* c = GameObject::Create("c")->AddComponent<Counter>();
  driver.Step(4);  // 0.2 s of game time at a fixed step of 0.02
  EXPECT_EQ(c->fixed, 10);
  EXPECT_DOUBLE_EQ(c->fixedDelta, 0.02);
  EXPECT_EQ(Time::frameCount(), 4);
  EXPECT_NEAR(Time::deltaTime(), 0.05, 1e-12);
  Time::set_timeScale(0);
  driver.Step(4);
  EXPECT_EQ(c->fixed, 10) << "a stopped clock runs no fixed steps";
  EXPECT_NEAR(Time::unscaledTime(), 0.4, 1e-9);
  GlobalState::Reset();
}

TEST(FrameTime, HooksRunOncePerFrameInTheirPhase) {
  GlobalState::Reset();
  std::vector<std::string> order;
  struct Late : MonoBehaviour {
    std::vector<std::string>* order = nullptr;
    void Update() override { order->push_back("update"); }
  };
  FixedStepDriver driver(0.1);
  GameObject::Create("l")->AddComponent<Late>()->order = &order;
  PlayerLoop::AddHook(LoopPhase::Render, [&] { order.push_back("render"); });
  int early = PlayerLoop::AddHook(LoopPhase::EarlyUpdate, [&] { order.push_back("early"); });
  driver.Step();
  PlayerLoop::RemoveHook(early);
  driver.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"early", "update", "render", "update", "render"}));
  GlobalState::Reset();
}

}  // namespace
