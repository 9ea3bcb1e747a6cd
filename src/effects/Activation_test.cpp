/*
 * Checks the activation components by stepping a fixed-step game loop and looking at what is on,
 * off, playing or drawn at chosen moments. Because OnEnable does the setup in most of these
 * components, many tests build on an inactive object, fill in the fields and only then activate
 * it. Expected times follow from the step of 0.25 s: a delay of 0.5 is due after two steps. Small
 * helper behaviours count enables or run a function from inside a frame.
 */
#include "effects/Activation.h"

#include <functional>
#include <string>
#include <vector>

#include "effects/testing/EffectTest.h"
#include "platform/core/DebugDraw.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/toolkit/Tweener.h"

using platform::GameObject;
using platform::Time;

namespace {

class ActivationTest : public effects_test::EffectTest {
 protected:
  // Multiples of a quarter second are exact in binary floating point, so a delay falls exactly on
  // a step and the checks just before and at that step are reliable.
  ActivationTest() : EffectTest(0.25) {}
};

// Counts its enables, to tell a component switched on from one left on.
struct Switchable : platform::MonoBehaviour {
  int enables = 0;
  void OnEnable() override { ++enables; }
};

// Runs a function in its update: things made inside a frame.
struct InFrame : platform::MonoBehaviour {
  std::function<void()> run;
  void Update() override {
    // The function is moved out before it is called, so it runs in one update only and the slot is
    // free for the next one a test assigns.
    if (run) std::exchange(run, nullptr)();
  }
};

}  // namespace

TEST_F(ActivationTest, ActiveComsSwitchesOffThenOnByItsTimetableAgainOnEachEnable) {
  GameObject* host = GameObject::Create("host");
  // While the host is inactive OnEnable does not run, so the list set below is complete when the
  // components are first switched off.
  host->SetActive(false);
  auto* a = host->AddComponent<Switchable>();
  auto* b = host->AddComponent<Switchable>();
  auto* c = host->AddComponent<Switchable>();
  auto* coms = host->AddComponent<activation::ActiveComs>();
  // The third entry has no component; it must be passed over without disturbing its neighbours.
  coms->infos = {{nullptr, a, {}, 0}, {nullptr, b, {}, 0.5f}, {nullptr, nullptr, {}, 0.25f}, {nullptr, c, {}, 1}};
  driver->Step(2);
  host->SetActive(true);  // enabled between frames, at t = 0.5
  EXPECT_FALSE(a->enabled() || b->enabled() || c->enabled()) << "all off when enabled";

  const struct {
    int frames;
    bool a, b, c;
  } timetable[] = {{1, true, false, false}, {1, true, true, false}, {1, true, true, false}, {1, true, true, true}};
  // The rows stand for 0.25, 0.5, 0.75 and 1 s after the enable at 0.5. The entry with time 0
  // still needs one step, because switching on happens in Update, and the third row shows that
  // nothing changes between two due times.
  for (const auto& row : timetable) {
    driver->Step(row.frames);
    EXPECT_EQ(a->enabled(), row.a) << "t = " << Time::time();
    EXPECT_EQ(b->enabled(), row.b) << "t = " << Time::time();
    EXPECT_EQ(c->enabled(), row.c) << "t = " << Time::time();
  }
  // By now all four entries are recorded, so Update returns early and the component stays off.
  a->set_enabled(false);
  driver->Step();
  EXPECT_FALSE(a->enabled()) << "each entry once per enable";

  coms->set_enabled(false);
  // Enabling again runs OnEnable, which switches the components off and restamps the clock. One
  // step later 0.25 s have passed: enough for the entry at 0, too little for the one at 0.5.
  coms->set_enabled(true);
  EXPECT_FALSE(b->enabled() || c->enabled());
  driver->Step();
  EXPECT_TRUE(a->enabled());
  EXPECT_FALSE(b->enabled()) << "the timetable starts over";
}

TEST_F(ActivationTest, DisActiveComsSwitchesOffByItsTimetableAndChangesNothingFirst) {
  GameObject* host = GameObject::Create("host");
  auto* a = host->AddComponent<Switchable>();
  auto* b = host->AddComponent<Switchable>();
  auto* coms = host->AddComponent<activation::DisActiveComs>();
  // The host is already active, so OnEnable ran when the component was added. Filling the list
  // afterwards works here because that OnEnable only stamps the time and clears the record.
  coms->infos = {{nullptr, a, {}, 0.25f}, {nullptr, b, {}, 0.75f}};
  EXPECT_TRUE(a->enabled() && b->enabled());
  driver->Step();  // t - enable time = 0.25
  EXPECT_FALSE(a->enabled());
  EXPECT_TRUE(b->enabled());
  // Two more steps bring the elapsed time to 0.75, exactly the second entry's time.
  driver->Step(2);
  EXPECT_FALSE(b->enabled());
}

TEST_F(ActivationTest, ActiveObjsShowsObjectsInTurnAndCountsOnesShownMeanwhile) {
  GameObject* first = GameObject::Create("first");
  GameObject* second = GameObject::Create("second");
  GameObject* host = GameObject::Create("host");
  host->SetActive(false);
  host->AddComponent<activation::ActiveObjs>()->infos = {{first, 0.5f}, {second, 1}, {nullptr, 0}};
  host->SetActive(true);
  EXPECT_FALSE(first->activeSelf() || second->activeSelf());
  driver->Step();
  EXPECT_FALSE(first->activeSelf());
  second->SetActive(true);  // by something else, before its time
  // This update, at 0.5 s, shows the first object and also finds the second one active, which
  // closes its entry although its time is 1.
  driver->Step();
  EXPECT_TRUE(first->activeSelf());
  second->SetActive(false);
  // Four steps lead to 1.5 s, well past the second object's time, so an entry still open would
  // have shown it.
  driver->Step(4);
  EXPECT_FALSE(second->activeSelf()) << "already handled: not shown again";
}

TEST_F(ActivationTest, TimingEnablesOnlyTheComponentsOffAtItsCallOnceAfterItsFirstStart) {
  GameObject* host = GameObject::Create("host");
  auto* off = host->AddComponent<Switchable>();
  auto* on = host->AddComponent<Switchable>();
  auto* gone = host->AddComponent<Switchable>();
  off->set_enabled(false);
  auto* timing = host->AddComponent<activation::Timing>();
  timing->delayTime = 1;
  timing->monos = {off, on, gone};
  // The list keeps its reference to the destroyed component; the delayed call must skip it and
  // still handle the others.
  platform::Object::DestroyImmediate(gone);
  driver->Step(4);  // started at t = 0.25: due at 1.25
  EXPECT_FALSE(off->enabled());
  driver->Step();
  EXPECT_TRUE(off->enabled());
  // The single enable dates from when the component was added; switching it on again would have
  // made this 2.
  EXPECT_EQ(on->enables, 1) << "left as it was";
  off->set_enabled(false);
  timing->set_enabled(false);
  timing->set_enabled(true);
  // Start runs once in a component's life, so enabling again does not reach it. Eight steps are 2
  // s, twice the delay, which leaves ample time for a wrongly scheduled call to show.
  driver->Step(8);
  EXPECT_FALSE(off->enabled()) << "a later enable schedules nothing";
}

TEST_F(ActivationTest, ClipChainsPlayInTurnAndAnEmptyListLeavesThePlayerAlone) {
  GameObject* model = GameObject::Create("model");
  auto* ani = model->AddComponent<platform::anim::Animation>();
  auto intro = platform::anim::AnimationClip::Create("intro", 0.5f);
  auto loop = platform::anim::AnimationClip::Create("loop", 1.0f, platform::anim::WrapMode::Loop);
  auto other = platform::anim::AnimationClip::Create("other", 5.0f);
  ani->AddClip(intro, "intro");
  ani->AddClip(loop, "loop");
  ani->AddClip(other, "other");
  // A long clip is left running so that the test can tell whether a chain stopped it.
  ASSERT_TRUE(ani->Play("other"));

  model->SetActive(false);
  auto* empty = model->AddComponent<activation::PlayMultAninationClips>();
  model->SetActive(true);
  EXPECT_EQ(empty->ani.get(), ani) << "the player on its object";
  EXPECT_TRUE(ani->IsPlaying("other")) << "an empty list stops nothing";

  GameObject* chainHost = GameObject::Create("chain");
  chainHost->SetActive(false);
  auto* chain = chainHost->AddComponent<activation::PlayMultAninationClips>();
  // With the player set by hand, the lookup on the chain's own object, which has none, is not
  // made.
  chain->ani = ani;
  // The gap in the middle must not break the chain: the loop clip has to follow the intro
  // directly.
  chain->clips = {intro, nullptr, loop};
  chainHost->SetActive(true);
  EXPECT_FALSE(ani->IsPlaying("other"));
  EXPECT_TRUE(ani->IsPlaying("intro"));
  driver->Step(2);  // intro ends at 0.5
  EXPECT_TRUE(ani->IsPlaying("loop"));
  // Two seconds are two full rounds of the one-second clip, so it is seen to go on rather than
  // end.
  driver->Step(8);
  EXPECT_TRUE(ani->IsPlaying("loop"));

  GameObject* bare = GameObject::Create("bare");
  bare->AddComponent<activation::PlayMultAninationClips>()->clips = {intro};  // no player: skipped
}

TEST_F(ActivationTest, TweenHelpersPhaseOrRestartTheTweeners) {
  driver->Step(10);  // t = 2.5
  GameObject* lumo = GameObject::Create("lumo");
  lumo->SetActive(false);
  auto* tween = lumo->AddComponent<platform::toolkit::TweenAlpha>();
  tween->duration = 2;
  lumo->AddComponent<activation::ActiveLumoTween>();
  lumo->SetActive(true);
  EXPECT_FLOAT_EQ(tween->tweenFactor(), 0.25f);

  GameObject* still = GameObject::Create("still");
  still->SetActive(false);
  auto* zero = still->AddComponent<platform::toolkit::TweenScale>();
  // Dividing by this duration would give no usable factor, so the component must return before it
  // touches the tweener.
  zero->duration = 0;
  zero->set_tweenFactor(0.7f);
  still->AddComponent<activation::ActiveLumoTween>();
  still->SetActive(true);
  EXPECT_FLOAT_EQ(zero->tweenFactor(), 0.7f) << "a duration of 0 is left alone";

  GameObject* panel = GameObject::Create("panel");
  GameObject* shown = GameObject::Create("shown");
  GameObject* hidden = GameObject::Create("hidden");
  shown->transform()->SetParent(panel->transform());
  hidden->transform()->SetParent(panel->transform());
  hidden->SetActive(false);
  auto* own = panel->AddComponent<platform::toolkit::TweenAlpha>();
  auto* child = shown->AddComponent<platform::toolkit::TweenPosition>();
  auto* off = hidden->AddComponent<platform::toolkit::TweenColor>();
  for (platform::toolkit::Tweener* t :
       {static_cast<platform::toolkit::Tweener*>(own), static_cast<platform::toolkit::Tweener*>(child),
        static_cast<platform::toolkit::Tweener*>(off)})
    t->set_tweenFactor(0.6f);
  // The panel goes inactive before the helper is added, so the restart happens on activation,
  // after the factors were moved to 0.6. A factor of 0 afterwards can then only come from the
  // reset.
  panel->SetActive(false);
  panel->AddComponent<activation::AutoPlayUITween>();
  panel->SetActive(true);
  EXPECT_EQ(own->tweenFactor(), 0);
  EXPECT_TRUE((own->direction() > 0 && own->enabled()));
  EXPECT_EQ(child->tweenFactor(), 0);
  EXPECT_TRUE((child->direction() > 0 && child->enabled()));
  EXPECT_FLOAT_EQ(off->tweenFactor(), 0.6f) << "inactive children are left alone";
}

TEST_F(ActivationTest, HideAndDestroyAfterTheirTimes) {
  GameObject* shown = GameObject::Create("shown");
  shown->SetActive(false);
  shown->AddComponent<activation::Hide>()->time = 0.5f;
  shown->SetActive(true);  // at t = 0
  driver->Step();
  EXPECT_TRUE(shown->activeSelf());
  driver->Step();
  EXPECT_FALSE(shown->activeSelf());
  driver->Step();
  shown->SetActive(true);  // at t = 0.75: each enable starts its own wait
  driver->Step();
  EXPECT_TRUE(shown->activeSelf());
  driver->Step();
  EXPECT_FALSE(shown->activeSelf());

  // Made inside a frame with the default lifetime of 2 s.
  auto* spawner = GameObject::Create("spawner")->AddComponent<InFrame>();
  platform::Ref<GameObject> flash;
  spawner->run = [&] {
    flash = GameObject::Create("flash");
    flash->AddComponent<activation::Destroy>();
  };
  driver->Step();
  ASSERT_TRUE(flash);
  // The flash was made at 1.5 s, so this stops at 3.25, one step before its 2 s are up at 3.5.
  driver->RunFor(1.75);
  EXPECT_TRUE(flash);
  driver->Step();
  EXPECT_FALSE(flash) << "gone 2 s after it was made";

  // A template saved with lifetime 0: its copy is gone at the end of the
  // frame it was made in.
  auto tmpl = GameObject::CreateDetached("spark");
  // Awake reads the lifetime, so the 0 has to be in place before the object wakes; the template
  // carries it and the placed copy wakes with it.
  tmpl->AddComponent<activation::Destroy>()->lifetime = 0;
  platform::Ref<GameObject> spark;
  bool seenInFrame = false;
  spawner->run = [&] { spark = GameObject::Place(tmpl); };
  auto* watcher = GameObject::Create("watcher")->AddComponent<InFrame>();
  // This flag turns true only if the watcher updates after the spawner within the same frame. As
  // the function runs once, a later frame cannot overwrite the answer.
  watcher->run = [&] { seenInFrame = static_cast<bool>(spark); };
  driver->Step();
  EXPECT_TRUE(seenInFrame) << "still there for the rest of its frame";
  EXPECT_FALSE(spark) << "gone at the end of the frame it was made in";
}

TEST_F(ActivationTest, DebugAidsDrawAxesAndShowTheStopwatch) {
  GameObject* go = GameObject::Create("axes");
  go->transform()->set_position({1, 2, 3});
  // A quarter turn about the vertical axis takes right to (0, 0, -1) and forward to (1, 0, 0),
  // while up stays. With the default length of 3 the object's own right line thus ends at (1, 2,
  // 0), and its forward line where the world's right line does.
  go->transform()->set_rotation(platform::Quaternion::Euler(0, 90, 0));
  auto* axes = go->AddComponent<Assets::Scripts::com::engine::tools::DrawAxis>();
  for (platform::Space space : {platform::Space::World, platform::Space::Self}) {
    axes->space = space;
    // Lines from the previous round are dropped, so the count of three belongs to the one step
    // that follows.
    platform::DebugDraw::Clear();
    driver->Step();
    const auto lines = platform::DebugDraw::Lines();
    ASSERT_EQ(lines.size(), 3u);
    const bool own = space == platform::Space::Self;
    effects_test::ExpectNear(lines[0].end, own ? platform::Vector3{1, 2, 0} : platform::Vector3{4, 2, 3});
    effects_test::ExpectNear(lines[1].end, {1, 5, 3});
    effects_test::ExpectNear(lines[2].end, own ? platform::Vector3{4, 2, 3} : platform::Vector3{1, 2, 6});
    EXPECT_EQ(lines[0].color, platform::Color(1, 0, 0));
    EXPECT_EQ(lines[1].color, platform::Color(0, 1, 0));
    EXPECT_EQ(lines[2].color, platform::Color(0, 0, 1));
    for (const auto& l : lines) {
      EXPECT_EQ(l.start, platform::Vector3(1, 2, 3));
      EXPECT_EQ(l.duration, 0);
      EXPECT_TRUE(l.depthTest);
    }
  }

  GameObject::Create("watch")->AddComponent<activation::ViewTime>();
  // The stopwatch was enabled at 0.5 s, after the two steps above, so at 1.75 it must show the
  // difference and not the clock itself.
  driver->Step(5);  // 1.25 s of game time, shown cut to two decimals
  const auto& pass = platform::gui::GuiRecorder::LastPass();
  ASSERT_EQ(pass.size(), 1u);
  EXPECT_EQ(pass[0].kind, platform::gui::GuiRecorder::Control::Kind::Label);
  EXPECT_EQ(pass[0].text, "1.25");
  EXPECT_EQ(pass[0].rect, platform::Rect(0, 0, 100, 50));
  EXPECT_EQ(pass[0].color, platform::Color(0, 0, 1));
  EXPECT_EQ(platform::gui::GuiRecorder::LastPass().size(), 1u);
  // The blue must not outlast the label, since the colour is static and would tint later controls.
  EXPECT_EQ(platform::gui::GUI::color, platform::Color::white());
}
