#include "tools/battle_anim/BattleAniData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/LogCapture.h"
#include "platform/testing/TempDir.h"
#include "tools/battle_anim/BattleAniEvents.h"
#include "tools/battle_anim/ExportData.h"

using platform::JsonData;
using platform::LogCapture;
using platform::LogType;
using platform::ProjectFolder;
using platform::testing::ReadFile;
using platform::testing::TempDir;
using namespace Vexor::BattleAniEditor;

namespace {

using WeaponPtr = std::shared_ptr<BattleAniWeaponData>;

const std::string kAni(Define::DataExportAniDir);
const std::string kEffect(Define::DataExportEffectDir);
const std::string kAudio(Define::DataExportAudioSetDir);
const std::string kWhole(Define::DataDir);

WeaponPtr Fixture() {
  WeaponPtr w = BattleAniWeaponData::Deserialize(ReadFile(std::string(TESTDATA_DIR) + "/weapon_1001.json").substr(3));
  if (!w) throw std::runtime_error("fixture weapon does not read");
  return w;
}

// A project with the three export folders and the whole-weapon folder.
struct Project {
  TempDir dir;
  ProjectFolder folder{dir.path()};
  Project() {
    for (const std::string& f : {kAni, kEffect, kAudio, kWhole}) std::filesystem::create_directories(dir / f);
  }
};

std::vector<int32_t> Codes(const EventList& events) {
  std::vector<int32_t> codes;
  for (const auto& e : events) codes.push_back(e->type);
  return codes;
}

std::vector<WeaponPtr> ReadAll(const ProjectFolder& folder) {
  auto weapons = BattleAniWeaponData::ReadData(folder);
  if (!weapons) throw std::runtime_error(weapons.error().message());
  return std::move(weapons).value();
}

TEST(BattleAniToolsTest, EveryCodeHasItsFile) {
  const std::pair<int32_t, EditorType> cases[] = {
      {-1, EditorType::Ani},     {0, EditorType::Ani},        {1, EditorType::Ani},        {4, EditorType::Ani},
      {5, EditorType::Effect},   {6, EditorType::Ani},        {100, EditorType::Ani},      {101, EditorType::Effect},
      {200, EditorType::Effect}, {201, EditorType::AudioSet}, {999, EditorType::AudioSet}, {5000, EditorType::AudioSet},
  };
  for (const auto& [code, kind] : cases) EXPECT_EQ(BattleAniTools::GetAniEventEditorType(code), kind) << code;
  EXPECT_EQ(BattleAniTools::GetAniEventEditorType(BattleAniEventType::Enable), EditorType::Effect);
}

TEST(ExportTest, SplitsIntoThreeFilesAndMergesBackInFileOrder) {
  Project p;
  WeaponPtr weapon = Fixture();
  ASSERT_TRUE(ExportWeapon(p.folder, *weapon));

  const std::string ani = ReadFile(p.dir / (kAni + "1001.json"));
  const std::string effect = ReadFile(p.dir / (kEffect + "1001.json"));
  const std::string audio = ReadFile(p.dir / (kAudio + "1001.json"));
  EXPECT_TRUE(ani.starts_with(R"({"name":"光束军刀","id":1001,"atkMechaPath":"Assets/Mecha/atk.prefab",)"
                              R"("hurtMechaPath":"","showCameraPath":"Assets/Camera/show.prefab",)"
                              R"("weaponCameraPath":"Assets/Camera/weapon.prefab","targetNum":1,)"
                              R"("isMultTarget":false,"zwSolution":2,"datas":[{"name":"斩击","id":1,)"
                              R"("atk_type":3,"atk_result":2,"isMeAtk":true,"totallTime":4.5,"events":[{"type":2,)"))
      << ani;
  EXPECT_TRUE(ani.ends_with(R"(,{"name":"闪避","id":2,"atk_type":1,"atk_result":2,"isMeAtk":false,)"
                            R"("totallTime":2.0,"events":[]}]})"))
      << ani;
  EXPECT_EQ(ani.find_first_of(" \n"), std::string::npos);
  EXPECT_TRUE(effect.starts_with(R"({"id":1001,"datas":[{"id":1,"events":[{"type":5,"extraType":1,"startTime":2.0,)"))
      << effect;
  EXPECT_TRUE(effect.ends_with(R"(,{"id":2,"events":[]}]})")) << effect;
  EXPECT_TRUE(audio.ends_with(R"(,{"id":2,"events":[]}]})")) << audio;

  auto codesIn = [&](const std::string& text) {
    const JsonData doc = platform::ParseJson(text).value();
    std::vector<int32_t> codes;
    for (const auto& e : doc["datas"][0]["events"]) codes.push_back(e["type"].get<int32_t>());
    return codes;
  };
  EXPECT_EQ(codesIn(ani), (std::vector<int32_t>{2}));
  EXPECT_EQ(codesIn(effect), (std::vector<int32_t>{5, 101}));
  EXPECT_EQ(codesIn(audio), (std::vector<int32_t>{201, 999}));

  std::vector<WeaponPtr> back = ReadAll(p.folder);
  ASSERT_EQ(back.size(), 1u);
  ASSERT_EQ(back[0]->aniDatas.size(), 2u);
  EXPECT_EQ(Codes(back[0]->aniDatas[0]->events), (std::vector<int32_t>{2, 5, 101, 201, 999}));
  EXPECT_TRUE(back[0]->aniDatas[1]->events.empty());
  EXPECT_TRUE(back[0]->IsSame(weapon.get()));
  EXPECT_TRUE(weapon->IsSame(back[0].get()));
  const auto& mecha = dynamic_cast<const MechaAniEvent&>(*back[0]->aniDatas[0]->events[0]);
  ASSERT_TRUE(mecha.curePosX);
  EXPECT_EQ(mecha.curePosX->keyframes[0].tangentMode, 3);
}

TEST(ExportTest, RecordsAndMergedWeaponsShareTheEventObjects) {
  WeaponPtr weapon = Fixture();
  const EventList& source = weapon->aniDatas[0]->events;  // 201, 2, 999, 5, 101
  auto ani = ExportAniData::BuildData(weapon.get());
  auto effect = ExportEffectData::BuildData(weapon.get());
  auto audio = ExportAudioSetData::BuildData(weapon.get());
  ASSERT_TRUE(ani && effect && audio);
  EXPECT_EQ(ani->datas[0].events[0], source[1]);
  EXPECT_EQ(effect->GetEvents(1001, 1), (EventList{source[3], source[4]}));
  EXPECT_EQ(audio->GetEvents(1001, 1), (EventList{source[0], source[2]}));
  EXPECT_TRUE(audio->GetEvents(1001, 3).empty());
  EXPECT_TRUE(audio->GetEvents(1002, 1).empty());

  WeaponPtr merged = BattleAniWeaponData::BuildData(&*ani, &*effect, &*audio);
  EXPECT_EQ(merged->aniDatas[0]->events, (EventList{source[1], source[3], source[4], source[0], source[2]}));
  // Without the effect and audio records only the animation events remain.
  WeaponPtr aniOnly = BattleAniWeaponData::BuildData(&*ani, nullptr, nullptr);
  EXPECT_EQ(Codes(aniOnly->aniDatas[0]->events), (std::vector<int32_t>{2}));
  EXPECT_EQ(BattleAniWeaponData::BuildData(nullptr, &*effect, &*audio), nullptr);
  EXPECT_EQ(BattleAniData::BuildData(1001, nullptr, &*effect, &*audio), nullptr);
  EXPECT_FALSE(ExportAniData::BuildData(nullptr));
}

TEST(ExportTest, CutScenesSharingAnIdAreRefused) {
  Project p;
  WeaponPtr weapon = Fixture();
  weapon->aniDatas[1]->id = 1;
  LogCapture log;
  auto refused = ExportWeapon(p.folder, *weapon);
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.error().message().find("two cut-scenes with the id 1"), std::string::npos);
  for (const std::string& f : {kAni, kEffect, kAudio}) EXPECT_TRUE(std::filesystem::is_empty(p.dir / f)) << f;
  EXPECT_FALSE(ExportEffectData::BuildData(weapon.get()));
  EXPECT_TRUE(log.Contains(LogType::Error, "two cut-scenes with the id 1"));
}

TEST(ExportTest, AFailedWriteGoesToTheCaller) {
  TempDir dir;
  ProjectFolder folder(dir.path());
  std::filesystem::create_directories(dir / kEffect);
  std::filesystem::create_directories(dir / kAudio);
  auto missing = ExportWeapon(folder, *Fixture());
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message().find("does not exist"), std::string::npos);
  EXPECT_FALSE(Fixture()->SaveData(folder));
}

// Which codes each reader keeps.
TEST(ReadTest, EachFileKeepsOnlyItsKinds) {
  const std::string events = R"([{"type":0},{"type":2},{"type":5},{"type":100},{"type":101},{"type":200},{"type":201},)"
                             R"({"type":202},{"type":888},{"type":999}])";
  const JsonData ani = platform::ParseJson(R"({"id":7,"datas":[{"id":1,"events":)" + events + "}]}").value();
  EXPECT_EQ(Codes(ExportAniData::Deserialize(&ani)->datas[0].events), (std::vector<int32_t>{0, 2, 100}));
  EXPECT_EQ(Codes(ExportEffectData::Deserialize(&ani)->datas[0].events), (std::vector<int32_t>{5, 101, 200}));
  EXPECT_EQ(Codes(ExportAudioSetData::Deserialize(&ani)->datas[0].events), (std::vector<int32_t>{201, 202, 888, 999}));
  const JsonData cut = platform::ParseJson(R"({"id":1,"events":)" + events + "}").value();
  EXPECT_EQ(BattleAniData::Deserialize(&cut)->events.size(), 10u);  // the whole weapon keeps every kind
}

TEST(ReadTest, ListsOnlyExactJsonFilesOfTheAnimationFolder) {
  Project p;
  const std::string one = R"({"id":1,"name":"a","datas":[{"id":1}]})";
  for (const char* name : {"1.JSON", "1.txt", "sub/2.json", "3.json"}) {
    p.dir.Write(kAni + name, one);
  }
  p.dir.Write(kAni + "4.json", R"({"id":4,"datas":[]})");
  std::filesystem::create_directories(p.dir / (kAni + "5.json"));
  std::vector<WeaponPtr> weapons = ReadAll(p.folder);
  ASSERT_EQ(weapons.size(), 2u);
  EXPECT_EQ(weapons[0]->id, 1);  // from 3.json
  EXPECT_EQ(weapons[1]->id, 4);

  TempDir empty;
  EXPECT_TRUE(ReadAll(ProjectFolder(empty.path())).empty());
  EXPECT_TRUE(BattleAniWeaponData::ReadDataOld(ProjectFolder(empty.path()))->empty());
}

TEST(ReadTest, EffectAndAudioFilesAreMatchedByTheWeaponIdTheyHold) {
  Project p;
  p.dir.Write(kAni + "1.json", R"({"id":1,"datas":[{"id":3,"events":[{"type":2}]}]})");
  p.dir.Write(kEffect + "1.json", R"({"id":2,"datas":[{"id":3,"events":[{"type":101}]}]})");
  p.dir.Write(kAudio + "1.json",
              R"({"id":1,"datas":[{"id":3,"events":[{"type":777}]},{"id":3,"events":[{"type":999}]}]})");
  std::vector<WeaponPtr> weapons = ReadAll(p.folder);
  ASSERT_EQ(weapons.size(), 1u);
  EXPECT_EQ(Codes(weapons[0]->aniDatas[0]->events), (std::vector<int32_t>{2, 777}));
}

TEST(ReadTest, BadFilesAreLoggedAndSkipped) {
  Project p;
  p.dir.Write(kAni + "1.json", "{\"id\":1,");  // not JSON: the weapon is left out
  p.dir.Write(kAni + "2.json", R"({"id":2,"datas":[{"id":1,"events":[{"type":2}]},{"id":2,"events":{"type":2}}]})");
  p.dir.Write(kEffect + "2.json", "\xEF\xBB\xBF{\"id\":2,\"datas\":[{\"id\":1,\"events\":[{\"type\":5}]}]}");
  p.dir.Write(kAudio + "2.json", "not json");  // the weapon stays, without audio events
  p.dir.Write(kAni + "3.json", R"({"id":3,"datas":5})");
  p.dir.Write(kAni + "4.json", R"({"id":4})");
  LogCapture log;
  std::vector<WeaponPtr> weapons = ReadAll(p.folder);
  ASSERT_EQ(weapons.size(), 2u);
  EXPECT_EQ(weapons[0]->id, 2);
  ASSERT_EQ(weapons[0]->aniDatas.size(), 1u);  // the element whose events are no list is left out
  EXPECT_EQ(Codes(weapons[0]->aniDatas[0]->events), (std::vector<int32_t>{2, 5}));
  EXPECT_EQ(weapons[1]->id, 4);
  EXPECT_TRUE(weapons[1]->aniDatas.empty());

  std::vector<std::string> errors;
  for (const auto& r : log.records()) {
    if (r.type == LogType::Error) errors.push_back(r.text);
  }
  ASSERT_EQ(errors.size(), 4u);
  for (const auto& e : errors) EXPECT_TRUE(e.starts_with("加载数据出错：")) << e;
  EXPECT_NE(errors[0].find("ani/1.json"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("\"events\" is not a list"), std::string::npos) << errors[1];
  EXPECT_NE(errors[2].find("audioset/2.json"), std::string::npos) << errors[2];
  EXPECT_NE(errors[3].find("\"datas\" is not a list"), std::string::npos) << errors[3];
}

TEST(ReadTest, FileSystemErrorsStopTheReading) {
  Project p;
  p.dir.Write(kAni + "1.json", R"({"id":1})");
  std::filesystem::create_directories(p.dir / (kEffect + "1.json"));  // cannot be read as a file
  auto weapons = BattleAniWeaponData::ReadData(p.folder);
  ASSERT_FALSE(weapons);
  EXPECT_NE(weapons.error().message().find("effect/1.json"), std::string::npos) << weapons.error();
}

TEST(WholeWeaponTest, SavedAndReadBack) {
  Project p;
  WeaponPtr weapon = Fixture();
  EXPECT_EQ(weapon->zwSolution, 2);
  EXPECT_EQ(weapon->aniDatas[1]->totallTime, 2);
  ASSERT_TRUE(weapon->SaveData(p.folder));
  const std::string text = ReadFile(p.dir / (kWhole + "1001.json"));
  EXPECT_TRUE(text.starts_with(R"({"name":"光束军刀","id":1001,)")) << text;
  EXPECT_NE(text.find(R"("aniDatas":[{"name":"斩击","id":1,)"), std::string::npos);
  EXPECT_NE(text.find(R"("type":201,"extraType":1,"startTime":0.1,"sjType":2,"arg":1,"pilotLH":"",)"),
            std::string::npos);

  p.dir.Write(kWhole + "2.json", "{broken");
  p.dir.Write(kWhole + "3.json", R"({"id":3,"aniDatas":[{"id":1,"events":7},null,{"id":2,"events":[{"type":202}]}]})");
  LogCapture log;
  auto weapons = BattleAniWeaponData::ReadDataOld(p.folder);
  ASSERT_TRUE(weapons);
  ASSERT_EQ(weapons->size(), 2u);
  EXPECT_TRUE((*weapons)[0]->IsSame(weapon.get()));
  ASSERT_EQ((*weapons)[1]->aniDatas.size(), 1u);
  EXPECT_EQ(Codes((*weapons)[1]->aniDatas[0]->events), (std::vector<int32_t>{202}));  // kept in the whole file
  EXPECT_TRUE(log.Contains(LogType::Error, "加载数据出错：Assets/Data/battleanidata/2.json"));

  EXPECT_EQ(BattleAniWeaponData::Deserialize("[1,"), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "加载数据出错："));
}

TEST(CompareTest, CutScenesMatchEventsInAnyOrderAndWarnOnTheFirstMiss) {
  auto cut = [](std::vector<EventPtr> events) {
    auto c = std::make_shared<BattleAniData>();
    c->name = "c";
    c->id = 4;
    c->events = std::move(events);
    return c;
  };
  EventPtr a = BaseEvent::NewEvent(2, 1);
  EventPtr b = BaseEvent::NewEvent(101, 2.5f);
  auto aa = cut({a, a->Clone()});
  auto ab = cut({a->Clone(), b});
  {
    LogCapture log;
    EXPECT_FALSE(aa->IsSame(ab.get()));
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.records()[0].type, LogType::Warning);
    EXPECT_EQ(log.records()[0].text, "c,4||101,2.5");
  }
  {
    LogCapture log;
    EXPECT_TRUE(ab->IsSame(aa.get()));
    EXPECT_TRUE(cut({b, a})->IsSame(ab.get()));
    EXPECT_EQ(log.size(), 0u);
  }
  auto other = ab->Clone();
  other->totallTime = 1;
  EXPECT_FALSE(ab->IsSame(other.get()));
  EXPECT_FALSE(ab->IsSame(cut({a}).get()));
  EXPECT_FALSE(ab->IsSame(nullptr));
}

TEST(CompareTest, WeaponsCompareEveryHeaderFieldAndTheirCutScenes) {
  WeaponPtr weapon = Fixture();
  WeaponPtr copy = weapon->Clone();
  EXPECT_TRUE(copy->IsSame(weapon.get()));
  EXPECT_NE(copy->aniDatas[0], weapon->aniDatas[0]);
  EXPECT_NE(copy->aniDatas[0]->events[0], weapon->aniDatas[0]->events[0]);

  copy->hurtMechaPath = "Assets/Mecha/other.prefab";
  EXPECT_FALSE(copy->IsSame(weapon.get()));
  EXPECT_FALSE(weapon->IsSame(copy.get()));

  WeaponPtr swapped = weapon->Clone();
  std::swap(swapped->aniDatas[0], swapped->aniDatas[1]);
  EXPECT_TRUE(swapped->IsSame(weapon.get()));
  {
    LogCapture log;
    WeaponPtr changed = weapon->Clone();
    changed->aniDatas[0]->events[3]->startTime = 9;
    EXPECT_FALSE(changed->IsSame(weapon.get()));
    // Each of the argument's cut-scenes looks for a partner among this
    // weapon's, so the warning names this weapon's unmatched event.
    EXPECT_TRUE(log.Contains(LogType::Warning, "斩击,1||5,9"));
    EXPECT_FALSE(log.Contains(LogType::Warning, "5,2"));
  }
  EXPECT_FALSE(weapon->IsSame(nullptr));
}

TEST(CompareTest, IdIndexKeepsTheFirstCutSceneOfAnId) {
  WeaponPtr weapon = Fixture();
  auto third = weapon->aniDatas[0]->Clone();
  third->name = "again";
  weapon->aniDatas.push_back(third);
  auto index = BattleAniWeaponData_Compare::Build(weapon);
  ASSERT_TRUE(index);
  EXPECT_EQ(index->weaponData, weapon);
  ASSERT_EQ(index->aniDataDic.size(), 2u);
  EXPECT_EQ(index->aniDataDic.at(1), weapon->aniDatas[0]);
  EXPECT_EQ(index->aniDataDic.at(2), weapon->aniDatas[1]);
  EXPECT_EQ(BattleAniWeaponData_Compare::Build(nullptr), nullptr);
}

TEST(DialogDataTest, CopyHoldsEveryFieldAndSharesTheLines) {
  BattleDialogData d;
  EXPECT_TRUE(d.isOpenDialogView && d.isOpenPilotLH && d.isOpenResultEF && !d.isDialogData);
  EXPECT_FALSE(d.atkDialog);
  d.atkPilotName = "阿姆罗";
  d.resultPath = "v_end";
  d.isOpenPilotLH = false;
  d.atkDialog = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"一", "二"});
  d.atkPath = std::make_shared<std::vector<std::string>>(std::vector<std::string>{"v1", "v2"});
  auto copy = d.Clone();
  EXPECT_EQ(copy->atkPilotName, "阿姆罗");
  EXPECT_EQ(copy->resultPath, "v_end");
  EXPECT_FALSE(copy->isOpenPilotLH);
  EXPECT_EQ(copy->atkDialog, d.atkDialog);
  EXPECT_EQ(copy->atkPath, d.atkPath);
}

}  // namespace
