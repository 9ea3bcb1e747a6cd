// A camera's image-effect chain over a 1280 x 720 RGBA target against a bare
// memcpy of the same 3.5 MiB picture, in the same run. The chains are what
// the game's cameras carry: the shared blur-and-tint effect left unused (it
// copies the picture through), a timed colour tint, and the tint followed by
// the blur-and-tint effect in use (a four-tap radial blur, then the tint).
// Each frame clears the camera's picture, runs the enabled effects in order
// through temporaries and lands in the target, so the bare memcpy is the
// least any frame that moves the picture once can cost.
//
// Goals, each against one memcpy of the picture:
// - the pass-through chain at most 4x: a fresh temporary, its clear and the
//   copy into the target are three writes and a read of the picture, so the
//   camera adds nothing per frame beyond moving the bytes;
// - the tint at most 16x: a clear, a copy and a table lookup per channel;
// - the tint then the blur at most 48x: about a dozen passes over the
//   picture's bytes (the blur reads four samples a pixel), at a few memcpy
//   times each. The blur's nearest samples are scattered byte loads, which
//   the compiler does not vectorise, so this one stays above its goal; it is
//   the one to improve when the effect programs get wider.
// The operation log is switched off, as in a shipped build.

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Ratios.h"
#include "effects/PostEffects.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"

namespace {

using platform::render::Camera;
using platform::render::RenderTexture;

constexpr int kWidth = 1280, kHeight = 720;
constexpr size_t kBytes = size_t(kWidth) * kHeight * 4;

enum class Chain { PassThrough, Tint, TintThenBlur };

void BM_Memcpy(benchmark::State& state) {
  std::vector<uint8_t> from(kBytes, 0x5a), to(kBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
}

void BM_EffectChain(benchmark::State& state, Chain chain) {
  platform::GlobalState::Reset();
  effects::InstallEffectShaders();
  platform::render::Graphics::set_logOperations(false);
  auto target = RenderTexture::Create(kWidth, kHeight);
  platform::GameObject* go = platform::GameObject::Create("camera");
  auto* camera = go->AddComponent<Camera>();
  camera->targetTexture = target.get();
  camera->backgroundColor = {0.2f, 0.4f, 0.6f, 1};
  if (chain != Chain::PassThrough) {
    auto* tint = go->AddComponent<ColorEffect>();
    tint->color = {1, 0.5f, 0.25f, 0.75f};
    tint->duration = 1e9f;  // holds for the whole run
    tint->set_enabled(true);
  }
  auto* shared = go->AddComponent<BlurAndColorEffect>();
  if (chain == Chain::TintThenBlur) {
    shared->AddAnEffect();
    shared->_fSampleDist = 1;
    shared->_fSampleStrength = 2;
    shared->_color = {0.5f, 0.5f, 1, 0.5f};
  } else if (chain == Chain::Tint) {
    shared->set_enabled(false);
  }
  camera->Render();
  if (RenderTexture::temporaryCount() != 0) state.SkipWithError("a temporary outlived the frame");
  for (auto _ : state) {
    camera->Render();
    benchmark::DoNotOptimize(target->view().pixels);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kBytes));
  platform::GlobalState::Reset();
}

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EffectChain, PassThrough, Chain::PassThrough)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EffectChain, Tint, Chain::Tint)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_EffectChain, TintThenBlur, Chain::TintThenBlur)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const std::vector<bench::Ratio> ratios = {
      bench::CostAtMost("pass-through chain / memcpy", {"BM_EffectChain/PassThrough"}, {"BM_Memcpy"}, 4),
      bench::CostAtMost("tint / memcpy", {"BM_EffectChain/Tint"}, {"BM_Memcpy"}, 16),
      bench::CostAtMost("tint then blur / memcpy", {"BM_EffectChain/TintThenBlur"}, {"BM_Memcpy"}, 48),
  };
  return bench::RunWithRatios(argc, argv, ratios);
}
