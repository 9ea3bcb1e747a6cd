// The label's text measurement and the UI camera's touch routing must cost
// little beyond the work they wrap:
//  - Label::GetTextSize per call on 20- and 400-character texts, next to the
//    bare printed-size measurement it wraps (goal at most 1.2x);
//  - one frame of the UI camera routing 10 touches over 500 buttons (each
//    touch ray-cast, hovered, pressed and, every other frame, released and
//    clicked), next to the 10 bare ray casts of that frame (goal at most 2x).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Ratios.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/UICamera.h"

namespace {

using platform::GameObject;
using platform::Vector2;

constexpr int kWidgets = 500;
constexpr int kTouches = 10;
// Shared by the camera's culling mask and every button's layer; if the two differed, the ray casts
// would pass over the buttons.
constexpr int kUILayer = 5;

// Here n counts characters, not bytes. Every third one, starting at index 0, takes three bytes in
// UTF-8, so n = 20 gives 7 wide and 13 narrow characters, 34 bytes in all.
std::string Text(int64_t n) {
  std::string s;
  for (int64_t i = 0; i < n; ++i) s += (i % 3 == 0) ? "机" : "a";
  return s;
}

void BM_Baseline_PrintedSize(benchmark::State& state) {
  const std::string text = Text(state.range(0));
  platform::toolkit::TextSettings settings;
  // The same 400 x 40 region and the same flag as the label in BM_GetTextSize, so that the ratio
  // shows only what the label adds.
  settings.regionWidth = 400;
  settings.regionHeight = 40;
  for (auto _ : state) benchmark::DoNotOptimize(settings.CalculatePrintedSize(text, true));
}
BENCHMARK(BM_Baseline_PrintedSize)->Arg(20)->Arg(400);

void BM_GetTextSize(benchmark::State& state) {
  platform::LogSink::SetConsoleOutput(false);
  platform::GlobalState::Reset();
  const std::string text = Text(state.range(0));
  auto* label = GameObject::Create("lb")->AddComponent<platform::toolkit::Label>();
  label->width = 400;
  label->height = 40;
  for (auto _ : state) benchmark::DoNotOptimize(label->GetTextSize(text, true));
  platform::GlobalState::Reset();
}
BENCHMARK(BM_GetTextSize)->Arg(20)->Arg(400);

// What Build hands to a benchmark. The camera is a borrowed pointer into the scene, not to be used
// after the next GlobalState::Reset; the points are in screen pixels.
struct Stage {
  platform::render::Camera* camera = nullptr;
  std::vector<Vector2> points;
};

// A 1920 x 1080 UI of 25 x 20 buttons of 70 x 50 pixels; the touches land
// on buttons spread over it.
Stage Build() {
  platform::LogSink::SetConsoleOutput(false);
  platform::GlobalState::Reset();
  platform::Screen::width = 1920;
  platform::Screen::height = 1080;
  Stage s;
  GameObject* root = GameObject::Create("UIRoot");
  GameObject* camGo = root->CreateChild("Camera");
  camGo->transform()->set_localPosition({0, 0, -100});
  s.camera = camGo->AddComponent<platform::render::Camera>();
  s.camera->orthographic = true;
  // Half the screen height, so one world unit is one pixel and a screen point is the local
  // position plus (960, 540).
  s.camera->orthographicSize = 540;
  s.camera->cullingMask = 1 << kUILayer;
  camGo->AddComponent<platform::toolkit::UICamera>();
  platform::toolkit::UICamera::SetUIRoot(root);
  for (int i = 0; i < kWidgets; ++i) {
    GameObject* b = root->CreateChild("btn" + std::to_string(i));
    b->set_layer(kUILayer);
    // Column i % 25 and row i / 25 (integer division) run from -912 to 912 and from -513 to 513.
    // The 76 x 54 pitch leaves gaps of 6 and 4 pixels between the 70 x 50 colliders, so none
    // overlap.
    const float x = static_cast<float>(i % 25) * 76 - 912, y = static_cast<float>(i / 25) * 54 - 513;
    b->transform()->set_localPosition({x, y, 0});
    b->AddComponent<platform::physics::BoxCollider>()->size = {70, 50, 1};
    b->AddComponent<platform::toolkit::Button>()->soundType = platform::toolkit::kSoundNone;
  }
  // Each point is the centre of a different button. For t = 1, column 49 % 25 = 24 and row 7 give
  // (1872, 405), which is button 199 at local (912, -135).
  for (int t = 0; t < kTouches; ++t)
    s.points.push_back({static_cast<float>(t * 49 % 25) * 76 + 48, static_cast<float>(t * 7 % 20) * 54 + 27});
  return s;
}

void BM_Baseline_BareRayCasts(benchmark::State& state) {
  Stage s = Build();
  // Summed over the whole run and consumed after the loop, so the ray casts can't be dropped as
  // unused work.
  int hits = 0;
  for (auto _ : state) {
    for (const Vector2& p : s.points) {
      platform::physics::RaycastHit hit;
      hits += platform::physics::Physics::Raycast(s.camera->ScreenPointToRay({p.x, p.y, 0}), hit,
                                                  s.camera->farClipPlane, s.camera->cullingMask);
    }
  }
  benchmark::DoNotOptimize(hits);
  platform::GlobalState::Reset();
}
BENCHMARK(BM_Baseline_BareRayCasts);

void BM_RouteTenTouchesOver500Buttons(benchmark::State& state) {
  // Build resets the global state, so it comes before the driver; the one step before the loop
  // keeps the scene's first frame out of the timing.
  Stage s = Build();
  platform::FixedStepDriver driver(1.0 / 60);
  driver.Step();
  // Flips after each frame: even iterations press all ten touches, odd ones release them at the
  // same spot. The reported time is thus the mean of a press frame and a release frame.
  bool down = false;
  for (auto _ : state) {
    for (int t = 0; t < kTouches; ++t) {
      if (down)
        platform::Input::TouchUp(t);
      else
        platform::Input::TouchDown(t, s.points[static_cast<size_t>(t)]);
    }
    down = !down;
    driver.Step();
  }
  platform::GlobalState::Reset();
}
BENCHMARK(BM_RouteTenTouchesOver500Buttons);

}  // namespace

int main(int argc, char** argv) {
  // The strings must match the registered benchmark names, including the "/20" or "/400" argument.
  // The last ratio compares whole iterations, which is fair because each side handles the same ten
  // points per iteration.
  return bench::RunWithRatios(
      argc, argv,
      {bench::CostAtMost("GetTextSize / printed size, 20 characters", {"BM_GetTextSize/20"},
                         {"BM_Baseline_PrintedSize/20"}, 1.2),
       bench::CostAtMost("GetTextSize / printed size, 400 characters", {"BM_GetTextSize/400"},
                         {"BM_Baseline_PrintedSize/400"}, 1.2),
       bench::CostAtMost("a frame routing 10 touches over 500 buttons / its 10 bare ray casts",
                         {"BM_RouteTenTouchesOver500Buttons"}, {"BM_Baseline_BareRayCasts"}, 2.0)});
}
