/*
 * Checks that one Reset destroys the world before the registered functions run, carries on past
 * one that throws, and returns the core's statics to their start. The first test registers small
 * functions that note their calls in g_seen; the second walks a table of changes, each made
 * between two resets and followed by a check. GlobalState offers no way to unregister, so the
 * first test's functions stay for the rest of the process and run in later resets too.
 */
#include "platform/core/GlobalState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/DebugDraw.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Messages.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Screen.h"
#include "platform/core/SystemInfo.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

// What the registered resets of this test saw, in order.
std::vector<std::string> g_seen;
bool g_probeSet = false;
bool g_throwOnce = false;

void ResetProbe() {
  g_seen.push_back("probe");
  g_probeSet = false;
}
void ResetThrower() {
  g_seen.push_back("thrower");
  // Throws once and disarms itself first, because this function stays registered and would
  // otherwise make later resets log an error.
  if (g_throwOnce) {
    g_throwOnce = false;
    throw std::runtime_error("broken reset");
  }
}
void ResetAfterThrower() { g_seen.push_back("after"); }
// Runs while Reset is already at work, so the inner call returns at once; without that check it
// would recurse without end.
void ResetReentering() { GlobalState::Reset(); }

// Its destruction reads the probe: the world goes first, while the rest of
// the process still stands.
struct ReadsProbeWhenDestroyed : MonoBehaviour {
  // Static, since the component is gone by the time the test reads the result.
  static inline std::vector<bool> probeAtDestroy;
  void OnDestroy() override { probeAtDestroy.push_back(g_probeSet); }
};

TEST(GlobalStateTest, TheWorldGoesFirstThenEveryOwnerOnceInOrderAndAFailureStopsNone) {
  GlobalState::Register("probe", &ResetProbe);
  GlobalState::Register("probe again", &ResetProbe);  // the same function: kept once
  GlobalState::Register("thrower", &ResetThrower);
  GlobalState::Register("after", &ResetAfterThrower);
  GlobalState::Register("reentering", &ResetReentering);
  const std::vector<std::string> owners = GlobalState::Owners();
  EXPECT_EQ(std::count(owners.begin(), owners.end(), "probe"), 1);
  EXPECT_EQ(std::count(owners.begin(), owners.end(), "probe again"), 0);

  GameObject::Create("reader")->AddComponent<ReadsProbeWhenDestroyed>();
  g_probeSet = true;
  g_throwOnce = true;
  g_seen.clear();
  LogCapture log;
  GlobalState::Reset();

  // One entry, and true: OnDestroy ran once, and before ResetProbe cleared the flag.
  EXPECT_EQ(ReadsProbeWhenDestroyed::probeAtDestroy, std::vector<bool>{true});
  EXPECT_EQ(GameObject::Find("reader"), nullptr);
  EXPECT_FALSE(g_probeSet);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"probe", "thrower", "after"}))
      << "each once, in registration order, a reset from inside a reset doing nothing";
  EXPECT_TRUE(log.Contains("GlobalState: resetting thrower failed: broken reset"));
}

struct Hears : MonoBehaviour {
  std::vector<std::string> heard;
  void Hear(const std::string& text) { heard.push_back(text); }
};

// Each part of the core's own global state is back at its start after one
// reset.
TEST(GlobalStateTest, TheCoresStaticsReturnToTheirStart) {
  // The owner only labels a failure; change moves the state away from its start, and atStart looks
  // at it after the reset.
  struct Row {
    const char* owner;
    std::function<void()> change;
    std::function<bool()> atStart;
  };
  // A row proves something only if its check fails on the changed state: "device-1" has 8
  // characters, for example, so a length of 32 shows that it is gone.
  const std::vector<Row> rows = {
      {"Application",
       [] {
         Application::UseFolders(::testing::TempDir() + "/global_state_app");
         Application::version = "9.9.9";
         Application::isEditor = true;
         Application::targetFrameRate = 30;
         Application::Quit();
       },
       [] {
         return Application::dataPath.empty() && Application::streamingAssetsPath.empty() &&
                Application::persistentDataPath.empty() && Application::temporaryCachePath.empty() &&
                Application::version == "1.0.0" && !Application::isEditor && Application::targetFrameRate == -1 &&
                !Application::quitRequested && Application::platform == RuntimePlatform::Android;
       }},
      {"Screen and QualitySettings",
       [] {
         Screen::sleepTimeout = Screen::NeverSleep;
         Screen::width = 640;
         QualitySettings::SetQualityLevel(3);
       },
       [] { return Screen::sleepTimeout == -2 && Screen::width == 1920 && QualitySettings::level == 0; }},
      {"SystemInfo", [] { SystemInfo::SetDeviceUniqueIdentifier("device-1"); },
       [] { return SystemInfo::deviceUniqueIdentifier().size() == 32; }},
      {"Messages", [] { Messages::Register<Hears>("Hear", &Hears::Hear); },
       [] {
         LogCapture quiet;
         // Send giving 0 and heard staying empty show that the handler registered in change is
         // gone. The object made here is cleared by the next row's first reset.
         auto* h = GameObject::Create("hears")->AddComponent<Hears>();
         return Messages::Send(h->gameObject(), "Hear", "x") == 0 && h->heard.empty();
       }},
      {"DebugDraw",
       [] {
         DebugDraw::Line({}, {1, 1, 1}, Color::black(), 1, true);
       },
       [] { return DebugDraw::Lines().empty(); }},
      {"the world's time and clock",
       [] {
         FixedStepDriver driver(0.5);
         driver.Step(2);
         Time::set_timeScale(2);
       },
       [] { return Time::frameCount() == 0 && Time::timeScale() == 1 && Time::time() == 0; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.owner);
    // Makes each row independent of the tests and rows before it.
    GlobalState::Reset();
    row.change();
    GlobalState::Reset();
    EXPECT_TRUE(row.atStart());
  }
  GlobalState::Reset();
}

}  // namespace
