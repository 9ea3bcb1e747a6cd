// A frame with 200 objects running material animators against the bare
// property writes they make. Each object carries a same-time colour on a
// private copy (one colour write per physics step), a sprite-sheet flipbook
// on a private copy (one offset write per frame) and an alpha ping-pong on a
// shared material (one colour write per physics step); the baseline is the
// same objects, each with one bare component making those three writes with
// the same arithmetic. Goal: the animators cost at most 1.5x the bare writes,
// so the bookkeeping (renderer and property checks, the curve) stays small
// next to the writes themselves. Frames and physics steps are both 1/60 s.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "Ratios.h"
#include "effects/Animators.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"
#include "platform/render/Shader.h"

namespace {

using platform::render::Material;
using platform::render::MeshRenderer;

constexpr int kObjects = 200;

struct Scene {
  std::unique_ptr<platform::FixedStepDriver> driver;
  std::vector<std::shared_ptr<Material>> materials;
};

Scene MakeScene() {
  platform::GlobalState::Reset();
  platform::Time::set_fixedDeltaTime(1.0 / 60);
  Scene s;
  s.driver = std::make_unique<platform::FixedStepDriver>(1.0 / 60);
  using T = platform::render::ShaderPropertyType;
  platform::render::Shader::Add("Bench/Animated", {{"_Color", T::Color}, {"_MainTex", T::Texture}});
  return s;
}

// The three writes of one animated object, with the animators' arithmetic.
struct BareWrites : platform::MonoBehaviour {
  Material* sameTime = nullptr;
  Material* sheet = nullptr;
  Material* shared = nullptr;
  float pingTime = 0, dir = 1;
  int cell = 0;
  float elapsed = 0;
  void FixedUpdate() override {
    const float t = static_cast<float>(platform::Time::time());
    float p = std::fmod(t, 1.0f);
    if (std::fmod(t, 2.0f) >= 1) p = 1 - p;
    const float v = 1 - p;
    sameTime->SetColor("_Color", {v, v, v, 1});
    pingTime += static_cast<float>(platform::Time::deltaTime());
    const float k = std::clamp(pingTime, 0.0f, 1.0f);
    shared->SetColor("_Color", {1, 1, 1, dir > 0 ? k : 1 - k});
    if (k >= 1) {
      pingTime = 0;
      dir = -dir;
    }
  }
  void Update() override {
    const float t = static_cast<float>(platform::Time::time());
    if (t - elapsed > 1.0f / 30) {
      elapsed = t;
      cell = (cell + 1) % 16;
    }
    sheet->set_mainTextureOffset({static_cast<float>(cell % 4) / 4, 1 - static_cast<float>(cell / 4 + 1) / 4});
  }
};

void BM_MaterialAnimators(benchmark::State& state) {
  Scene s = MakeScene();
  auto shared = Material::Create("shared", platform::render::Shader::Find("Bench/Animated"));
  std::vector<SimpleSpriteAnimation*> sheets;
  for (int i = 0; i < kObjects; ++i) {
    auto own = Material::Create("own", platform::render::Shader::Find("Bench/Animated"));
    platform::GameObject* go = platform::GameObject::Create("animated");
    go->AddComponent<MeshRenderer>()->set_sharedMaterials({own.get()});
    go->AddComponent<MaterialColorSameTime>();
    auto* sheet = go->AddComponent<SimpleSpriteAnimation>();
    sheet->divisionCountX = sheet->divisionCountY = 4;
    sheet->isShareMat = false;
    sheet->speed = 0;  // shown every frame from outside, as the baseline writes every frame
    sheets.push_back(sheet);
    platform::GameObject* pinged = go->CreateChild("pinged");
    pinged->AddComponent<MeshRenderer>()->set_sharedMaterials({shared.get()});
    pinged->AddComponent<UnrealChange>();
    s.materials.push_back(std::move(own));
  }
  s.driver->Step();
  float index = 0;
  for (auto _ : state) {
    index = std::fmod(index + 1, 16.0f);
    for (auto* a : sheets) a->index = index;
    s.driver->Step();
  }
  platform::GlobalState::Reset();
}

void BM_BarePropertyWrites(benchmark::State& state) {
  Scene s = MakeScene();
  auto shared = Material::Create("shared", platform::render::Shader::Find("Bench/Animated"));
  for (int i = 0; i < kObjects; ++i) {
    auto own = Material::Create("own", platform::render::Shader::Find("Bench/Animated"));
    auto sheet = Material::Create("sheet", platform::render::Shader::Find("Bench/Animated"));
    platform::GameObject* go = platform::GameObject::Create("bare");
    auto* b = go->AddComponent<BareWrites>();
    b->sameTime = own.get();
    b->sheet = sheet.get();
    b->shared = shared.get();
    s.materials.push_back(std::move(own));
    s.materials.push_back(std::move(sheet));
  }
  s.driver->Step();
  for (auto _ : state) s.driver->Step();
  platform::GlobalState::Reset();
}

BENCHMARK(BM_BarePropertyWrites)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MaterialAnimators)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const std::vector<bench::Ratio> ratios = {
      bench::CostAtMost("200 animated objects / bare property writes", {"BM_MaterialAnimators"},
                        {"BM_BarePropertyWrites"}, 1.5),
  };
  return bench::RunWithRatios(argc, argv, ratios);
}
