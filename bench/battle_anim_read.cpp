// Reading the battle-animation export of 500 weapons (3 files each, 4
// cut-scenes of 15 events of every kind, curves included) with `ReadData`,
// against RapidJSON parsing the same 1,500 files' bytes alone, already in
// memory. The subject pays for listing and reading the files, building the
// ordered documents, reading every field through the tolerant readers and
// merging the three files; the baseline is the parse without any of it.
//
// Goal: ReadData at most 3x the bare parse.
//
// Two more runs show where the time goes: the engine's own JSON parser
// (nlohmann's ordered documents, which the tolerant readers work on) on the
// same bytes, and listing and reading the files. Measured on the build
// machine: the files alone cost about 1x the bare parse and the ordered
// documents about 6x, so the goal is not met while the readers work on
// those documents; the field reads (each number read back from its JSON
// text, as the tolerant readers define it) add about 4x.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "Ratios.h"
#include "platform/testing/TempDir.h"
#include "tools/battle_anim/BattleAniData.h"
#include "tools/battle_anim/BattleAniEvents.h"
#include "tools/battle_anim/ExportData.h"

using namespace Vexor::BattleAniEditor;

namespace {

constexpr int kWeapons = 500;

EventPtr MakeEvent(int32_t code, float start, int n) {
  EventPtr e = BaseEvent::NewEvent(code, start);
  if (auto* m = dynamic_cast<MechaAniEvent*>(e.get())) {
    m->clipName = "attack0" + std::to_string(n % 7);
    m->isMove = true;
    m->moveTime = 0.35f;
    m->posToX = 12.5f;
    m->posToZ = -3.25f;
    auto curve = std::make_shared<BAEvent_AniCure>();
    curve->keyframes = {{0, 1.2f, 0, 0, 0}, {0.8f, 0, 1, 1, 0}};
    m->curePosX = curve;
  } else if (auto* c = dynamic_cast<CameraAniEvent*>(e.get())) {
    c->clipName = "cam_" + std::to_string(n);
  } else if (auto* p = dynamic_cast<PlayEffectEvent*>(e.get())) {
    p->effectName = "Skill/effect_" + std::to_string(n);
    p->offset = "0,1.5,0";
  } else if (auto* ce = dynamic_cast<CameraEffectEvent*>(e.get())) {
    ce->eType = 3;
    ce->blur_strength = 0.6f;
  } else if (auto* d = dynamic_cast<DialogEvent*>(e.get())) {
    d->voicePath = "voice_" + std::to_string(n);
  } else if (auto* a = dynamic_cast<AudioEvent*>(e.get())) {
    a->audioName = "sfx_hit";
  }
  return e;
}

struct ExportFixture {
  platform::testing::TempDir dir;
  platform::ProjectFolder project{dir.path()};
  std::vector<std::string> files;  // every file's bytes
  size_t bytes = 0;
  bool ok = true;

  ExportFixture() {
    for (std::string_view f : {Define::DataExportAniDir, Define::DataExportEffectDir, Define::DataExportAudioSetDir}) {
      std::filesystem::create_directories(dir / std::string(f));
    }
    const int32_t codes[] = {1, 2, 2, 6, 8, 5, 101, 102, 103, 201, 202, 777, 999, 2, 101};
    for (int w = 0; w < kWeapons; ++w) {
      BattleAniWeaponData weapon;
      weapon.id = 1000 + w;
      weapon.name = "武器" + std::to_string(w);
      weapon.atkMechaPath = "Assets/Mecha/m" + std::to_string(w) + ".prefab";
      for (int a = 0; a < 4; ++a) {
        auto ani = std::make_shared<BattleAniData>();
        ani->id = a + 1;
        ani->name = "cut" + std::to_string(a);
        ani->totallTime = 4.5f;
        int n = 0;
        for (int32_t code : codes) {
          ani->events.push_back(MakeEvent(code, 0.1f * static_cast<float>(n), n));
          ++n;
        }
        weapon.aniDatas.push_back(ani);
      }
      ok = ok && ExportWeapon(project, weapon).ok();
    }
    for (std::string_view f : {Define::DataExportAniDir, Define::DataExportEffectDir, Define::DataExportAudioSetDir}) {
      for (const auto& entry : std::filesystem::directory_iterator(dir / std::string(f))) {
        files.push_back(platform::testing::ReadFile(entry.path()));
        bytes += files.back().size();
      }
    }
  }
};

ExportFixture& Fixture() {
  static ExportFixture fixture;
  return fixture;
}

void BM_ReadData(benchmark::State& state) {
  ExportFixture& f = Fixture();
  if (!f.ok) state.SkipWithError("the fixture could not be written");
  for (auto _ : state) {
    auto weapons = BattleAniWeaponData::ReadData(f.project);
    if (!weapons || weapons->size() != kWeapons) {
      state.SkipWithError("ReadData did not read every weapon");
      break;
    }
    benchmark::DoNotOptimize(weapons);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}

void BM_RapidJsonParse(benchmark::State& state) {
  ExportFixture& f = Fixture();
  for (auto _ : state) {
    for (const std::string& text : f.files) {
      rapidjson::Document doc;
      doc.Parse(text.data(), text.size());
      if (doc.HasParseError()) state.SkipWithError("RapidJSON rejected a file");
      benchmark::DoNotOptimize(doc);
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.bytes));
}

// Where ReadData's time goes, for the reader of the table: the engine's
// JSON parser on the same bytes, and listing and reading the files.
void BM_ParseJsonAlone(benchmark::State& state) {
  ExportFixture& f = Fixture();
  for (auto _ : state) {
    for (const std::string& text : f.files) {
      auto doc = platform::ParseJson(text);
      benchmark::DoNotOptimize(doc);
    }
  }
}
void BM_ReadFilesAlone(benchmark::State& state) {
  ExportFixture& f = Fixture();
  for (auto _ : state) {
    for (std::string_view d : {Define::DataExportAniDir, Define::DataExportEffectDir, Define::DataExportAudioSetDir}) {
      auto names = f.project.ListFiles(d, Define::DataHZ);
      if (!names) state.SkipWithError("cannot list the fixture");
      for (const std::string& n : names.value_or(std::vector<std::string>{})) {
        auto text = f.project.ReadText(std::string(d) + n);
        benchmark::DoNotOptimize(text);
      }
    }
  }
}

BENCHMARK(BM_ParseJsonAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFilesAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadData)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RapidJsonParse)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv,
      {bench::CostAtMost("ReadData / RapidJSON parse of the same bytes", {"BM_ReadData"}, {"BM_RapidJsonParse"}, 3.0)});
}
