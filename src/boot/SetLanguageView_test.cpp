#include "boot/SetLanguageView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "boot/testing/BootViewFixture.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/toolkit/ButtonScale.h"
#include "platform/toolkit/Label.h"
#include "settings/GameConsts.h"

namespace {

using platform::GameObject;
using platform::Transform;
using platform::toolkit::ButtonScale;
using platform::toolkit::Label;
using SetStep = SetLanguageView::SetStep;

// Counts how often its row was shown again: a refresh hides every row and
// shows the offered ones, which a label's text alone would not reveal.
class ShowCounter : public platform::MonoBehaviour {
 public:
  int shown = 0;
  void OnEnable() override { ++shown; }
};

class SetLanguageViewTest : public boot_test::BootViewTest {
 protected:
  // The boot screen is up, as it is when the start offers the picker.
  void SetUp() override {
    BootViewTest::SetUp();
    boot = BuildBootScreen().curViewGo.get();
    ASSERT_NE(boot, nullptr);
  }

  SetLanguageView& OpenPicker() {
    SetLanguageView& p = *SetLanguageView::Instance();
    p.InitGUI();
    EXPECT_TRUE(Settle([&] { return p.step == SetStep::WaitSet; }));
    return p;
  }

  // The rows of the picker's list, the template's own object first.
  static std::vector<GameObject*> Rows(SetLanguageView& p) {
    std::vector<GameObject*> rows;
    Transform* list = p.itemTemp->transform()->parent();
    for (int i = 0; i < list->childCount(); ++i) rows.push_back(list->GetChild(i)->gameObject());
    return rows;
  }
  static Label* RowLabel(GameObject* row) {
    return row->transform()->Find("label")->gameObject()->GetComponent<Label>();
  }
  static bool Chosen(GameObject* row) { return row->transform()->Find("choice")->gameObject()->activeSelf(); }
  static std::vector<bool> Choices(SetLanguageView& p) {
    std::vector<bool> out;
    for (GameObject* row : Rows(p)) out.push_back(Chosen(row));
    return out;
  }
  static void Tap(GameObject* row) { row->GetComponent<ButtonScale>()->Click(); }
  static void TapOk(SetLanguageView& p) {
    p.curViewGo->transform()->Find("ui_windowTip/languages/ok_btn")->gameObject()->GetComponent<ButtonScale>()->Click();
  }

  GameObject* boot = nullptr;
};

TEST_F(SetLanguageViewTest, ThePlayerPicksALanguageAndSavesIt) {
  SetLanguageView& p = *SetLanguageView::Instance();
  p.InitGUI();
  EXPECT_EQ(p.step, SetStep::None);
  ASSERT_TRUE(Settle([&] { return p.step == SetStep::WaitSet; }));
  GameObject* picker = p.curViewGo.get();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->name(), "CheckLanguage");
  EXPECT_EQ(picker->transform()->parent(), container->transform());
  EXPECT_FALSE(boot->activeSelf()) << "the boot screen is hidden while the picker is up";

  // Three rows under the template's height (60) plus 20, nothing chosen.
  const std::vector<GameObject*> rows = Rows(p);
  ASSERT_EQ(rows.size(), 3u);
  const std::vector<std::string> names = {"English", "繁體中文", "한국어"};
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(rows[i]->activeSelf());
    EXPECT_EQ(RowLabel(rows[i])->text(), names[i]);
    const platform::Vector3 at = rows[i]->transform()->localPosition();
    EXPECT_FLOAT_EQ(at.x, 0);
    EXPECT_FLOAT_EQ(at.y, -80.0f * static_cast<float>(i));
  }
  EXPECT_EQ(Choices(p), (std::vector<bool>{false, false, false}));

  // OK before any row was tapped does nothing.
  TapOk(p);
  Frames(1);
  EXPECT_EQ(p.step, SetStep::WaitSet);
  EXPECT_FALSE(platform::PlayerPrefs::HasKey(LanguageContrl::PrefsKey));
  EXPECT_NE(p.curViewGo.get(), nullptr);

  std::vector<ShowCounter*> counters;
  for (GameObject* row : rows) counters.push_back(row->AddComponent<ShowCounter>());
  auto shownCounts = [&] {
    std::vector<int> out;
    for (ShowCounter* c : counters) out.push_back(c->shown);
    return out;
  };
  auto labelChanges = [&] {
    std::vector<int> out;
    for (GameObject* row : rows) out.push_back(RowLabel(row)->changeCount());
    return out;
  };

  Tap(rows[1]);
  EXPECT_EQ(p.curLanguageType, L::FT);
  EXPECT_EQ(Choices(p), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(shownCounts(), (std::vector<int>{2, 2, 2})) << "the probe sees a refresh";

  // The chosen row again: no refresh at all.
  const std::vector<int> changes = labelChanges();
  Tap(rows[1]);
  EXPECT_EQ(shownCounts(), (std::vector<int>{2, 2, 2}));
  EXPECT_EQ(labelChanges(), changes);
  EXPECT_EQ(Choices(p), (std::vector<bool>{false, true, false}));

  Tap(rows[2]);
  EXPECT_EQ(Choices(p), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(Rows(p).size(), 3u) << "rows are reused, not added";

  TapOk(p);
  EXPECT_EQ(p.step, SetStep::Saved);
  EXPECT_EQ(platform::PlayerPrefs::GetString(LanguageContrl::PrefsKey), "4");
  EXPECT_EQ(LanguageContrl::GetUserLanguage(), L::KOR);
  EXPECT_TRUE(boot->activeSelf());
  EXPECT_EQ(p.curViewGo.get(), nullptr);
  Frames(1);
  EXPECT_EQ(container->transform()->childCount(), 1) << "the picker's view is destroyed";
}

TEST_F(SetLanguageViewTest, RowArgumentsThatNameNoLanguageChooseNothing) {
  SetLanguageView& p = OpenPicker();
  for (const char* arg : {"", "0", "-3", "abc"}) {
    SCOPED_TRACE(arg);
    p.OnChangeLanguage(arg);
    EXPECT_EQ(p.curLanguageType, L::Default);
    EXPECT_EQ(Choices(p), (std::vector<bool>{false, false, false}));
  }
  TapOk(p);
  EXPECT_EQ(p.step, SetStep::WaitSet);
  EXPECT_FALSE(platform::PlayerPrefs::HasKey(LanguageContrl::PrefsKey));
}

TEST_F(SetLanguageViewTest, AMissingPickerViewIsLoggedAndAskedForAgain) {
  std::filesystem::remove(GameConsts::StreamingAssetsUrl() + "ui/view/checklanguage.ab");
  SetLanguageView& p = *SetLanguageView::Instance();
  p.InitGUI();
  Frames(15);
  EXPECT_EQ(p.step, SetStep::None);
  EXPECT_TRUE(log.Contains("The language picker ui/view/CheckLanguage did not load; asking again in 1 s"));
  PutPacked("ui/view/checklanguage.ab", "checklanguage.ab");
  EXPECT_TRUE(Settle([&] { return p.step == SetStep::WaitSet; }));
}

TEST_F(SetLanguageViewTest, AStoredLanguageSkipsThePicker) {
  platform::PlayerPrefs::SetString(LanguageContrl::PrefsKey, "3");
  SetLanguageView& p = *SetLanguageView::Instance();
  p.InitGUI();
  EXPECT_EQ(p.step, SetStep::Saved);
  Frames(10);
  EXPECT_EQ(p.curViewGo.get(), nullptr);
  EXPECT_EQ(container->transform()->childCount(), 1);
  EXPECT_TRUE(boot->activeSelf());
  EXPECT_EQ(platform::PlayerPrefs::GetString(LanguageContrl::PrefsKey), "3");
}

}  // namespace
