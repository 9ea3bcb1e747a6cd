// A frame with 1,000 objects running the transform behaviours (spinners,
// same-time rotation, scale and position, world-position followers, in
// turn) next to a baseline in the same run: 1,000 objects whose bare
// behaviours make the same transform writes each frame from the same
// inputs. Goal: the behaviours cost at most 1.5x the bare writes, so what
// they add beyond the writes (their phases, curves and guards) stays small.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Ratios.h"
#include "effects/Followers.h"
#include "effects/Movers.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Mathf.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"

namespace {

constexpr int kObjects = 1000;

// The writes each behaviour makes, done bare: kind k of the five.
struct BareWrites : platform::MonoBehaviour {
  int kind = 0;
  platform::Transform* target = nullptr;
  platform::AnimationCurve curve = SameTimeCurve();
  void Update() override {
    platform::Transform* t = transform();
    const double time = platform::Time::time();
    switch (kind) {
      case 0: t->Rotate(platform::Vector3{0, 1, 0} * (static_cast<float>(platform::Time::deltaTime()) * 90)); break;
      case 1: {
        const float p = platform::Mathf::Clamp01(static_cast<float>(std::fmod(time, 2.0) / 2.0));
        t->set_localEulerAngles({0, std::fmod(curve.Evaluate(p) * 360.0f, 360.0f), 0});
        break;
      }
      case 2: {
        const float p = platform::Mathf::Clamp01(static_cast<float>(std::fmod(time, 2.0) / 2.0));
        t->set_localScale(platform::Vector3::one() + platform::Vector3::one() * curve.Evaluate(p));
        break;
      }
      case 3: {
        const float p = platform::Mathf::Clamp01(static_cast<float>(std::fmod(time, 2.0) / 2.0));
        t->set_localPosition(platform::Vector3{4, 0, 0} * p);
        break;
      }
      default: t->set_position(target->position() + platform::Vector3{0, 1, 0});
    }
  }
};

void Populate(bool bare) {
  platform::GameObject* anchor = platform::GameObject::Create("anchor");
  for (int i = 0; i < kObjects; ++i) {
    platform::GameObject* go = platform::GameObject::Create("o");
    const int kind = i % 5;
    if (bare) {
      auto* b = go->AddComponent<BareWrites>();
      b->kind = kind;
      b->target = anchor->transform();
      continue;
    }
    switch (kind) {
      case 0: {
        auto* r = go->AddComponent<Rotate>();
        r->axis = {0, 1, 0};
        r->rate = 90;
        break;
      }
      case 1: go->AddComponent<RotateSameTime>()->durtion = 2; break;
      case 2: {
        go->SetActive(false);
        auto* s = go->AddComponent<ScaleSameTime>();
        s->durtion = 2;
        s->vctEnd = {2, 2, 2};
        go->SetActive(true);
        break;
      }
      case 3: {
        auto* p = go->AddComponent<PositionSameTime>();
        p->durtion = 2;
        p->to = {4, 0, 0};
        break;
      }
      default: {
        auto* f = go->AddComponent<FollowWorldPos>();
        f->m_Target = anchor->transform();
        f->m_Offset = {0, 1, 0};
      }
    }
  }
}

void Run(benchmark::State& state, bool bare) {
  platform::GlobalState::Reset();
  platform::FixedStepDriver driver(1.0 / 60);
  Populate(bare);
  driver.Step();  // Start and OnEnable behind us
  for (auto _ : state) driver.Step();
  state.counters["per_object"] =
      benchmark::Counter(kObjects, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  platform::GlobalState::Reset();
}

void BM_TransformBehaviours(benchmark::State& state) { Run(state, false); }
void BM_BareTransformWrites(benchmark::State& state) { Run(state, true); }

BENCHMARK(BM_BareTransformWrites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TransformBehaviours)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const std::vector<bench::Ratio> ratios = {
      bench::CostAtMost("transform behaviours / bare transform writes, 1,000 objects", {"BM_TransformBehaviours"},
                        {"BM_BareTransformWrites"}, 1.5),
  };
  return bench::RunWithRatios(argc, argv, ratios);
}
