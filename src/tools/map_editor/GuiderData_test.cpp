#include "tools/map_editor/GuiderData.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/testing/TempDir.h"

namespace {

namespace fs = std::filesystem;
using namespace Vexor::GuiderEditor;
using platform::testing::ReadFile;

// The guide files live relative to the working directory: each test runs in
// a folder of its own.
class Guides : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GlobalState::Reset();
    before_ = fs::current_path();
    fs::current_path(tmp_.path());
  }
  void TearDown() override {
    fs::current_path(before_);
    platform::GlobalState::Reset();
  }
  std::optional<GuiderSubData> Step(const std::string& json) {
    auto doc = platform::ParseJson(json);
    EXPECT_TRUE(doc) << json;
    return GuiderSubData::Deserialize(&*doc);
  }
  fs::path before_;
  platform::testing::TempDir tmp_;
  platform::LogCapture log_;
};

GuiderData FullGuide() {
  GuiderData g;
  g.name = "新手引导 \"1\"";
  g.id = 12;
  g.condDatas = {{3, "lv", "track.lv"}, {4, "mecha", ""}};
  GuiderSubData s;
  s.id = 7;
  s.name = "step";
  s.trigger = TriggerData{1, "s", "ui/btn", "t", 2, 3, 4, true};
  s.eventList = {EventData{1, "hello", "key", "m1", 5, 6, true, 7, 8}};
  AppearData a;
  a.id = 9;
  a.str = "a";
  a.haloX = 0.1f;
  a.haloSX = 2.5f;
  a.haloIsPanel = true;
  a.haloParentPath = "p/q";
  a.sclZ = -3;
  a.gridListX = {1, -2, 2147483647};
  a.gridListY = {0};
  a.isFollowBtn = true;
  a.objpath = "obj";
  a.content = "内容";
  s.appearList = {a, AppearData{}};
  s.condDatas = {{5, "c", "x"}};
  s.cData = CondData{true, "1-2", true, 30, true, "p", true, "m", true, 1, true, 44, true};
  s.showMask = s.isForce = s.closeCollider = true;
  GuiderSubData noTrigger;
  noTrigger.trigger.reset();
  g.subDatas = {s, noTrigger};
  return g;
}

TEST_F(Guides, NewRecordsAndRecordsReadFromEmptyObjectsDifferWhereTheyShould) {
  EXPECT_EQ(AppearData{}.haloSX, 1);
  EXPECT_EQ(CondData{}.guiderState, 2);
  EXPECT_TRUE(GuiderSubData{}.trigger.has_value());

  auto step = Step(R"({"appearList": [{}], "cData": {}})");
  ASSERT_TRUE(step);
  EXPECT_FALSE(step->trigger) << "no \"trigger\": no trigger";
  EXPECT_EQ(step->cData.guiderState, 0) << "an empty object reads 0";
  ASSERT_EQ(step->appearList.size(), 1u);
  EXPECT_EQ(step->appearList[0].haloSX, 0);
  EXPECT_EQ(step->appearList[0].haloSZ, 0);

  for (const char* cData : {R"({})", R"({"cData": null})", R"({"cData": 5})"}) {
    auto s = Step(cData);
    ASSERT_TRUE(s) << cData;
    EXPECT_EQ(s->cData.guiderState, 2) << cData << ": a new condition set";
  }
  EXPECT_FALSE(Step(R"({"trigger": null})")->trigger) << "null is no trigger";
  EXPECT_FALSE(GuiderSubData::Deserialize(nullptr));
}

TEST_F(Guides, TolerantReads) {
  auto g = GuiderData::Deserialize(R"({"id": "5", "name": 12, "subDatas": [
    {"id": 1.5, "eventList": [{"str": "hello", "order": 2}, 7, {"str": 5, "doBtnEvt": "true"}]},
    {"appearList": [{"gridListX": [1.5]}, {"gridListY": [1, "2"]}, {"gridListX": [3], "haloX": "1"}]},
    {"eventList": {"not": "a list"}},
    "not a step"]})");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->id, 0) << "a quoted number is no number";
  EXPECT_EQ(g->name, "12") << "a text key holding a number gives its text";
  ASSERT_EQ(g->subDatas.size(), 2u) << "the step with a bad list and the text are left out";
  const GuiderSubData& first = g->subDatas[0];
  EXPECT_EQ(first.id, 0);
  ASSERT_EQ(first.eventList.size(), 2u) << "an element that is not an object is left out";
  EXPECT_EQ(first.eventList[0].str, "hello");
  EXPECT_EQ(first.eventList[0].order, 2);
  EXPECT_EQ(first.eventList[1].str, "5");
  EXPECT_FALSE(first.eventList[1].doBtnEvt) << "only a JSON true is true";
  ASSERT_EQ(g->subDatas[1].appearList.size(), 1u) << "appearances with a list element that is no integer go";
  EXPECT_EQ(g->subDatas[1].appearList[0].gridListX, std::vector<int32_t>{3});
  EXPECT_EQ(g->subDatas[1].appearList[0].haloX, 0);
  int failures = 0;
  for (const auto& r : log_.records())
    failures += r.type == platform::LogType::Error && r.text.rfind("加载数据出错：", 0) == 0;
  EXPECT_EQ(failures, 5) << ::testing::PrintToString(log_.texts());

  // The text read is the text written.
  GuiderData hello;
  hello.subDatas = {first};
  auto again = GuiderData::Deserialize(hello.ToJsonText());
  ASSERT_TRUE(again);
  EXPECT_EQ(again->subDatas[0].eventList[0].str, "hello");
  EXPECT_NE(hello.ToJsonText().find(R"("str":"hello")"), std::string::npos);

  log_.Clear();
  EXPECT_FALSE(GuiderData::Deserialize("{not json"));
  EXPECT_FALSE(GuiderData::Deserialize("[1, 2]"));
  EXPECT_TRUE(log_.Contains(platform::LogType::Error, "加载数据出错："));
}

TEST_F(Guides, EachGuideLevelConditionIsLoggedAsItIsRead) {
  auto g = GuiderData::Deserialize(R"({"condDatas": [{"name": "first", "id": 1}, {"id": 2}]})");
  ASSERT_TRUE(g);
  ASSERT_EQ(g->condDatas.size(), 2u);
  std::vector<std::string> warnings;
  for (const auto& r : log_.records())
    if (r.type == platform::LogType::Warning) warnings.push_back(r.text);
  EXPECT_EQ(warnings, (std::vector<std::string>{R"(0:first,{"name":"first","id":1})", R"(1:,{"id":2})"}));
}

TEST_F(Guides, AFullGuideSurvivesASaveAndARead) {
  fs::create_directories(Define::DataDir);
  const GuiderData guide = FullGuide();
  ASSERT_TRUE(guide.SaveData());
  EXPECT_TRUE(fs::exists("Assets/Data/guiderdata/Data/12.json"));
  const std::vector<GuiderData> read = GuiderData::ReadData();
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0], guide);
  EXPECT_EQ(read[0].GetMark(), "新手引导 \"1\"");
  EXPECT_NE(ReadFile("Assets/Data/guiderdata/Data/12.json").find("\"haloX\":0.1,"), std::string::npos)
      << "floats as their shortest text";

  const GuiderData copy = guide.Clone();
  EXPECT_EQ(copy, guide) << "the guide's own conditions are copied too";
  EXPECT_FALSE(copy.subDatas[1].Clone().trigger) << "a step without a trigger copies as one";

  fs::remove_all("Assets/Data/guiderdata");
  const platform::Status noFolder = guide.SaveData();
  ASSERT_FALSE(noFolder);
  EXPECT_FALSE(fs::exists("Assets/Data/guiderdata")) << "no folder is made";
}

TEST_F(Guides, ReadingTakesGuideFilesOnlyAndOneGuidePerId) {
  EXPECT_TRUE(GuiderData::ReadData().empty()) << "no folder: no guides";
  fs::create_directories("Assets/Data/guiderdata/Data/c.json");
  tmp_.Write("Assets/Data/guiderdata/Data/a.json", R"({"id": 1, "name": "a"})");
  tmp_.Write("Assets/Data/guiderdata/Data/b.txt", R"({"id": 2, "name": "b"})");
  std::vector<GuiderData> read = GuiderData::ReadData();
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read[0].name, "a");

  tmp_.Write("Assets/Data/guiderdata/Data/12.json", R"({"id": 12, "name": "own"})");
  tmp_.Write("Assets/Data/guiderdata/Data/0 copy.json", R"({"id": 12, "name": "copy"})");
  tmp_.Write("Assets/Data/guiderdata/Data/13 copy.json", R"({"id": 13, "name": "first"})");
  tmp_.Write("Assets/Data/guiderdata/Data/13 later.json", R"({"id": 13, "name": "later"})");
  read = GuiderData::ReadData();
  std::vector<std::string> names;
  for (const auto& g : read) names.push_back(g.name);
  EXPECT_EQ(names, (std::vector<std::string>{"own", "first", "a"})) << "the file named after the id, else the first";
  EXPECT_TRUE(log_.Contains(platform::LogType::Warning, "guide file 0 copy.json has the id 12 of guide file 12.json"));
  EXPECT_TRUE(log_.Contains(platform::LogType::Warning, "guide file 13 later.json has the id 13"));
}

TEST_F(Guides, TheSwitchFile) {
  ASSERT_TRUE(SwitchData::ReadData());
  EXPECT_FALSE(SwitchData::ReadData()->isOpen) << "no folder: a new switch";
  fs::create_directories(Define::SwitchDir);
  tmp_.Write("Assets/Data/guiderdata/myswitch.json", R"({"isOpen": true})");
  EXPECT_FALSE(SwitchData::ReadData()->isOpen) << "only switch.json itself is the switch";

  const std::pair<const char*, bool> cases[] = {
      {R"({"isOpen": true})", true}, {R"({"isOpen": "true"})", false}, {"{}", false}, {R"({"isOpen": 1})", false}};
  for (const auto& [text, open] : cases) {
    tmp_.Write("Assets/Data/guiderdata/switch.json", text);
    auto s = SwitchData::ReadData();
    ASSERT_TRUE(s) << text;
    EXPECT_EQ(s->isOpen, open) << text;
  }
  tmp_.Write("Assets/Data/guiderdata/switch.json", "{");
  EXPECT_FALSE(SwitchData::ReadData()) << "not JSON: none";

  ASSERT_TRUE(SwitchData{true}.SaveData());
  EXPECT_EQ(ReadFile("Assets/Data/guiderdata/switch.json"), R"({"isOpen":true})");
  EXPECT_TRUE(SwitchData::ReadData()->isOpen);
  EXPECT_EQ(SwitchData{true}.Clone(), SwitchData{true});
}

}  // namespace
