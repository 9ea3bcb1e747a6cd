/*
 * Drives the boot screen through its public members and reads the result back from its labels,
 * slider, picture flags and active flags. Two tests start the build themselves with InitGUI() to
 * watch it load, wait or be replaced; the others take a ready screen from BuildBootScreen(). The
 * step member tells how far the build has come: None while bundles are awaited, CheckUpdate once
 * the view is bound. ServerCfg::hotFix and GameDefine::appType are global inputs, so a test writes
 * them before the build or setter that depends on them. Some tables rely on the state the row
 * before left on the screen.
 */
#include "boot/StartGameView.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boot/ServerCfg.h"
#include "boot/testing/BootViewFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "settings/GameDefine.h"

namespace {

using platform::GameObject;
using Step = StartGameView::StartStep;

// A null object counts as not shown, so an EXPECT_FALSE on a part also passes when the part was
// not found; the first test therefore checks the bindings before the flags. The flag read is the
// object's own: a dialog can count as shown while the layout around it is hidden.
bool Shown(const GameObject* go) { return go && go->activeSelf(); }
bool Shown(const platform::Transform* t) { return t && t->gameObject()->activeSelf(); }

class StartGameViewTest : public boot_test::BootViewTest {
 protected:
  // The three pictures of the bar, in the order the view binds them.
  static std::vector<bool> BarEnabled(const StartGameView& v) {
    // Reads through the three handles without a null check, so it needs the full view; in the bare
    // view of the last test they are empty.
    return {v.progress_bar->enabled(), v.progress_barfg->enabled(), v.progress_barthumb->enabled()};
  }
};

TEST_F(StartGameViewTest, TheScreenIsBuiltUnderTheLoadContainerAfterItsAtlasAndFontWithEverythingHidden) {
  StartGameView& v = *StartGameView::Instance();
  v.InitGUI();
  EXPECT_EQ(v.step, Step::None);
  // InitGUI() returns with the step still at None, because the bundles arrive over later frames.
  // The handles may be read once the step is CheckUpdate.
  ASSERT_TRUE(Settle([&] { return v.step == Step::CheckUpdate; }));

  GameObject* view = v.curViewGo.get();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->name(), "StartGame");
  EXPECT_EQ(view->transform()->parent(), container->transform());
  ASSERT_EQ(v.assets.size(), 1u) << "the atlas is kept, the font is not";
  EXPECT_NE(v.assets.begin()->first.find("atlas_common(New)"), std::string::npos);

  // Every part of the full view is found at its path.
  const std::vector<std::pair<const char*, bool>> parts = {{"version_lb", bool(v.version_lb)},
                                                           {"tip_lb", bool(v.tip_lb)},
                                                           {"window_tip_lb", bool(v.window_tip_lb)},
                                                           {"load_lb", bool(v.load_lb)},
                                                           {"updateSize_lb", bool(v.updateSize_lb)},
                                                           {"load_slider", bool(v.load_slider)},
                                                           {"hotfixTr", bool(v.hotfixTr)},
                                                           {"updateTipTr", bool(v.updateTipTr)},
                                                           {"forceUpdateTipTr", bool(v.forceUpdateTipTr)},
                                                           {"windowTipTr", bool(v.windowTipTr)},
                                                           {"forceUpdateOk", bool(v.forceUpdateOk)},
                                                           {"forceUpdateCancel", bool(v.forceUpdateCancel)},
                                                           {"updateOk", bool(v.updateOk)},
                                                           {"updateCancel", bool(v.updateCancel)},
                                                           {"windowTipOk", bool(v.windowTipOk)},
                                                           {"windowTipCancel", bool(v.windowTipCancel)},
                                                           {"wcntipBtn", bool(v.wcntipBtn)},
                                                           {"shilingTipMaskBtn", bool(v.shilingTipMaskBtn)},
                                                           {"progress_bar", bool(v.progress_bar)},
                                                           {"progress_barfg", bool(v.progress_barfg)},
                                                           {"progress_barthumb", bool(v.progress_barthumb)},
                                                           {"progress_go", bool(v.progress_go)},
                                                           {"shilingTip_go", bool(v.shilingTip_go)},
                                                           {"logo_jp", bool(v.logo_jp)},
                                                           {"logo_en", bool(v.logo_en)}};
  // The name in each pair is there for the failure message, and EXPECT lets the loop report
  // several unbound parts in one run.
  for (const auto& [name, bound] : parts) EXPECT_TRUE(bound) << name;

  EXPECT_FALSE(Shown(v.progress_go.get()));
  EXPECT_FALSE(Shown(v.hotfixTr.get()));
  EXPECT_FALSE(Shown(v.windowTipTr.get()));
  EXPECT_FALSE(Shown(v.shilingTip_go.get()));
  EXPECT_EQ(BarEnabled(v), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(v.tip_lb->text(), "");
  EXPECT_EQ(v.version_lb->text(), "");

  // Starting again replaces the screen instead of stacking a second one.
  v.InitGUI();
  // The step may still read CheckUpdate from the first build, so the wait also asks for a
  // different view object. The old pointer is compared here but not dereferenced, as its object is
  // being replaced.
  ASSERT_TRUE(Settle([&] { return v.step == Step::CheckUpdate && v.curViewGo.get() != view; }));
  // One more frame lets the replaced view leave the container before the children are counted.
  Frames(1);
  EXPECT_EQ(container->transform()->childCount(), 1);
}

TEST_F(StartGameViewTest, MissingBundlesHoldTheScreenWithALogLineAndAreAskedForAgain) {
  // Both the font and the view are taken away so that the two waits can be seen one after the
  // other: the font holds the build first, and the view is not reported until the font is there.
  std::filesystem::remove(GameConsts::StreamingAssetsUrl() + "ui/art/font/notosanshans-black.ab");
  std::filesystem::remove(GameConsts::StreamingAssetsUrl() + "ui/view/startgame.ab");
  StartGameView& v = *StartGameView::Instance();
  v.InitGUI();
  Frames(30);
  EXPECT_EQ(v.step, Step::None);
  EXPECT_EQ(v.curViewGo.get(), nullptr);
  EXPECT_EQ(container->transform()->childCount(), 0);
  EXPECT_TRUE(log.Contains("The boot screen's UI/Art/Font/NotoSansHans-Black did not load; asking again in 1 s"));

  // The font arrives (a download, say); the view is still missing and is
  // asked for again in its turn.
  PutPacked("ui/art/font/notosanshans-black.ab", "notosanshans-black.ab");
  // The build picks up the font by itself, with no second InitGUI(), and then stops at the view.
  // The step stays None through both waits.
  Frames(30);
  EXPECT_EQ(v.step, Step::None);
  EXPECT_TRUE(log.Contains("The boot screen ui/view/StartGame did not load; asking again in 1 s"));
  PutPacked("ui/view/startgame.ab", "startgame.ab");
  EXPECT_TRUE(Settle([&] { return v.step == Step::CheckUpdate; }));
  EXPECT_EQ(container->transform()->childCount(), 1);
}

TEST_F(StartGameViewTest, TheEnglishEditionShowsTheSecondLogo) {
  struct Case {
    GameDefine::AppType app;
    bool english;
  } cases[] = {{GameDefine::AppType::OverSea_EN_Android, true},
               {GameDefine::AppType::OverSea_JP_Android, false},
               {GameDefine::AppType::Inner, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.app));
    // The edition has to be set before the build, since the logo is checked right after it with no
    // other call in between. Exactly one of the two logos is expected to show in each row.
    GameDefine::appType = c.app;
    StartGameView& v = BuildBootScreen();
    EXPECT_EQ(Shown(v.logo_en.get()), c.english);
    EXPECT_EQ(Shown(v.logo_jp.get()), !c.english);
  }
}

TEST_F(StartGameViewTest, ProgressLabelsTruncateAndClamp) {
  StartGameView& v = BuildBootScreen();
  struct Case {
    const char* name;
    const char* hotFix;
    std::function<void()> call;
    const char* label;
    std::optional<float> slider;  // nullopt: the bar does not move
  };
  // Sizes and percentages are cut, not rounded. For SetUpdateAssets(1.239, 10.999, 0.567f) the
  // sizes become 1.23 and 10.99, and 56.7 becomes 56; the bar follows the cut value, 0.56.
  // SetLoading differs: 0.12345 prints as 12.34% while the bar keeps 0.12345. Progress is clamped
  // to 0..1, but sizes are not, so 3 of 2 prints as 3/2M.
  const std::vector<Case> cases = {
      {"resource load with the hot update", "1", [&] { v.SetLoadGameResource(0.6f); }, "加载游戏资源（不耗流量）60%",
       0.6f},
      {"resource load without it", "0", [&] { v.SetLoadGameResource(0.6f); }, "进入游戏中，请等待...", std::nullopt},
      {"update sizes", "1", [&] { v.SetUpdateAssets(1.2345, 10, 0.5f); }, "正在下载...[1.23/10M]50%", 0.5f},
      {"update sizes are cut, not rounded", "1", [&] { v.SetUpdateAssets(1.239, 10.999, 0.567f); },
       "正在下载...[1.23/10.99M]56%", 0.56f},
      {"update above 1", "1", [&] { v.SetUpdateAssets(3, 2, 2.5f); }, "正在下载...[3/2M]100%", 1.0f},
      {"package sizes", "1", [&] { v.SetDownloadPkgAssets(1.23456, 2, 0.5f); }, "正在下载资源包...[1.234/2M]50%", 0.5f},
      {"package sizes cut to three places", "1", [&] { v.SetDownloadPkgAssets(0.0019, 1024, 1.0f); },
       "正在下载资源包...[0.001/1024M]100%", 1.0f},
      {"package below 0", "1", [&] { v.SetDownloadPkgAssets(0, 2, -0.4f); }, "正在下载资源包...[0/2M]0%", 0.0f},
      {"plain above 1", "1", [&] { v.SetLoading("x", 1.7f); }, "x100%", 1.0f},
      {"plain below 0", "1", [&] { v.SetLoading("x", -0.3f); }, "x0%", 0.0f},
      {"plain percent in the general form", "1", [&] { v.SetLoading("x", 0.999f); }, "x99.9%", 0.999f},
      {"plain percent cut to two places", "1", [&] { v.SetLoading("x", 0.12345f); }, "x12.34%", 0.12345f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServerCfg::hotFix = c.hotFix;
    // The group is hidden before the call, so finding it shown afterwards proves that the setter
    // itself turned it on. The one row that leaves the bar alone must leave the group hidden as
    // well.
    v.SetLoadProgressActive(false);
    // No row expects 0.25, so a slider still at this value means the setter did not move it.
    v.load_slider->set_value(0.25f);
    v.load_lb->set_text("");
    c.call();
    EXPECT_EQ(v.load_lb->text(), c.label);
    EXPECT_NEAR(v.load_slider->value(), c.slider.value_or(0.25f), 1e-6);
    EXPECT_EQ(Shown(v.progress_go.get()), c.slider.has_value());
  }
}

TEST_F(StartGameViewTest, OnlyOneOfTipAndLoadingLinesShowsText) {
  StartGameView& v = BuildBootScreen();
  struct Line {
    std::function<void()> call;
    const char* tip;
    const char* load;
  };
  // The rows run in order on one screen and each builds on the last. After "tip 1",
  // SetLoadingText("load 1") empties the tip; SetTip("") then leaves "load 1" standing, and "tip
  // 2" removes it. The version line takes no part in this exchange.
  const std::vector<Line> steps = {
      {[&] { v.SetTip("tip 1"); }, "tip 1", ""},     {[&] { v.SetLoadingText("load 1"); }, "", "load 1"},
      {[&] { v.SetTip(""); }, "", "load 1"},  // an empty text clears only its own line
      {[&] { v.SetTip("tip 2"); }, "tip 2", ""},     {[&] { v.SetLoadingText(""); }, "tip 2", ""},
      {[&] { v.SetVersion("1.0.6"); }, "tip 2", ""},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    steps[i].call();
    EXPECT_EQ(v.tip_lb->text(), steps[i].tip);
    EXPECT_EQ(v.load_lb->text(), steps[i].load);
  }
  EXPECT_EQ(v.version_lb->text(), "V1.0.6");
}

TEST_F(StartGameViewTest, TheBarPicturesShowForTheHotUpdateOrAStorePackage) {
  StartGameView& v = BuildBootScreen();
  struct Case {
    const char* hotFix;
    GameDefine::AppType app;
    bool enabled;
  } cases[] = {
      {"1", GameDefine::AppType::Inner, true},
      {"0", GameDefine::AppType::Inner, false},  // switched off again after the case above
      {"1", GameDefine::AppType::Inner, true},
      {"", GameDefine::AppType::Inner, false},
      {"0", GameDefine::AppType::OverSea_EN_Android, true},
  };
  // The same view goes through all rows, so RefreshProgress() must also turn pictures off again,
  // not merely on. Either condition is enough: hotFix "1" on the inner edition, or the overseas
  // edition with hotFix "0". An empty hotFix counts as off.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hotFix) + " " + std::to_string(static_cast<int>(c.app)));
    ServerCfg::hotFix = c.hotFix;
    GameDefine::appType = c.app;
    v.RefreshProgress();
    EXPECT_EQ(BarEnabled(v), std::vector<bool>(3, c.enabled));
  }
}

TEST_F(StartGameViewTest, UpdateDialogsBindTheShownDialogsButtons) {
  StartGameView& v = BuildBootScreen();
  std::string fired;
  // The returned callback ignores its string argument and appends its letter to fired, so the
  // final string gives both which buttons answered and in what order.
  auto record = [&](const char* what) { return [&fired, what](const std::string&) { fired += what; }; };
  struct Case {
    bool need, force;
    bool layout, normal, forced;
    const char* fired;  // after clicking normal OK, normal Cancel, forced OK, forced Cancel
  } cases[] = {
      {true, false, true, true, false, "oc"},
      {true, true, true, false, true, "oc"},
      {false, true, false, false, true, ""},  // hidden; the dialogs inside keep their flags
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.need) + std::to_string(c.force));
    // Callbacks left by the row before would still fire, so they are cleared first. Whatever
    // answers below was bound by this row's SetHotfix() call. Clicking a button without a callback
    // does nothing.
    for (auto* b : {v.updateOk.get(), v.updateCancel.get(), v.forceUpdateOk.get(), v.forceUpdateCancel.get()})
      b->clickCallBack = nullptr;
    v.SetHotfix(c.need, c.force, record("o"), record("c"));
    EXPECT_EQ(Shown(v.hotfixTr.get()), c.layout);
    EXPECT_EQ(Shown(v.updateTipTr.get()), c.normal);
    EXPECT_EQ(Shown(v.forceUpdateTipTr.get()), c.forced);
    fired.clear();
    // The two dialogs are clicked separately to tell which one was bound. Click() is called
    // directly, so it reaches hidden buttons too; in the last row this shows that hiding binds
    // nothing, although the forced dialog keeps the active flag it got in the row before.
    for (auto* b : {v.updateOk.get(), v.updateCancel.get()}) b->Click();
    const std::string normalFired = fired;
    fired.clear();
    for (auto* b : {v.forceUpdateOk.get(), v.forceUpdateCancel.get()}) b->Click();
    const std::string forcedFired = fired;
    EXPECT_EQ(c.force ? forcedFired : normalFired, c.fired);
    EXPECT_EQ(c.force ? normalFired : forcedFired, "") << "the other dialog is not bound";
  }
}

TEST_F(StartGameViewTest, TheWindowShowsItsTextAndAnswersOnlyWhenShown) {
  StartGameView& v = BuildBootScreen();
  std::vector<std::string> fired;
  auto record = [&](std::string what) { return [&fired, what](const std::string&) { fired.push_back(what); }; };

  v.SetWindowTip(true, "retry?", record("ok"), record("cancel"));
  EXPECT_TRUE(log.Contains("SetWindowTip:True"));
  EXPECT_TRUE(Shown(v.windowTipTr.get()));
  EXPECT_EQ(v.window_tip_lb->text(), "retry?");
  // The first answer neither unbinds the buttons nor stops the second one from being delivered, so
  // both clicks are recorded.
  v.windowTipOk->Click();
  v.windowTipCancel->Click();
  EXPECT_EQ(fired, (std::vector<std::string>{"ok", "cancel"}));

  // Hiding keeps the text and the answers of the last shown window.
  v.SetWindowTip(false, "other", record("ok2"), record("cancel2"));
  EXPECT_TRUE(log.Contains("SetWindowTip:False"));
  EXPECT_FALSE(Shown(v.windowTipTr.get()));
  EXPECT_EQ(v.window_tip_lb->text(), "retry?");
  fired.clear();
  // "ok" rather than "ok2" shows that the callbacks passed along with isShow false are dropped,
  // like the text "other".
  v.windowTipOk->Click();
  EXPECT_EQ(fired, (std::vector<std::string>{"ok"}));
}

TEST_F(StartGameViewTest, ClosingTheNoticeReturnsToTheCheckStepOnlyTheFirstTime) {
  StartGameView& v = BuildBootScreen();
  // A tip and an open update dialog are put up first so that InitLoadGui() has something to clear;
  // the checks below would otherwise pass on a fresh screen. The null callbacks do no harm, as
  // neither button is clicked.
  v.SetTip("checking");
  v.SetHotfix(true, false, nullptr, nullptr);
  v.InitLoadGui();
  EXPECT_EQ(v.step, Step::Loading);
  EXPECT_TRUE(v.IsLoadOpen());
  EXPECT_EQ(v.tip_lb->text(), "");
  EXPECT_FALSE(Shown(v.hotfixTr.get()));

  // Closing the notice for the first time sets isLookWcntipOnce and moves the step back from
  // Loading to CheckUpdate. With the flag set, the second close further down leaves the step at
  // Loading.
  v.shilingTipMaskBtn->Click();
  EXPECT_EQ(v.step, Step::CheckUpdate);
  EXPECT_TRUE(v.isLookWcntipOnce);
  EXPECT_FALSE(Shown(v.shilingTip_go.get()));

  v.InitLoadGui();
  v.shilingTipMaskBtn->Click();
  v.wcntipBtn->Click();
  EXPECT_EQ(v.step, Step::Loading);
  EXPECT_FALSE(Shown(v.shilingTip_go.get()));

  // A new start forgets that the notice was closed.
  StartGameView& again = BuildBootScreen();
  // The rebuilt screen must send the first close back to CheckUpdate again, which it would not do
  // if the flag had survived from the build before.
  again.InitLoadGui();
  again.shilingTipMaskBtn->Click();
  EXPECT_EQ(again.step, Step::CheckUpdate);
}

TEST_F(StartGameViewTest, AViewWithoutTheProgressGroupIgnoresTheProgressSetters) {
  // The bare bundle has to replace the full one before the build, because the build is what loads
  // and binds the view.
  PutPacked("ui/view/startgame.ab", "startgame_bare.ab");
  StartGameView& v = BuildBootScreen();
  ASSERT_NE(v.curViewGo.get(), nullptr);
  for (bool missing :
       {!v.progress_go, !v.load_lb, !v.load_slider, !v.progress_bar, !v.progress_barfg, !v.progress_barthumb})
    EXPECT_TRUE(missing);

  // Both values are run because SetLoadGameResource() and RefreshProgress() act differently with
  // and without the hot update, and both ways must cope with the empty handles.
  for (const char* hotFix : {"1", "0"}) {
    ServerCfg::hotFix = hotFix;
    EXPECT_NO_THROW({
      v.SetLoadGameResource(0.5f);
      v.SetUpdateAssets(1, 2, 0.5f);
      v.SetDownloadPkgAssets(1, 2, 0.5f);
      v.SetLoading("x", 0.5f);
      v.SetLoadingProgess(0.5f);
      v.SetLoadProgressActive(true);
      v.SetLoadingText("y");
      v.RefreshProgress();
      v.InitLoadGui();
    });
  }
  // The rest of the screen still works.
  v.SetTip("tip");
  v.SetVersion("2.0.0");
  EXPECT_EQ(v.tip_lb->text(), "tip");
  EXPECT_EQ(v.version_lb->text(), "V2.0.0");
  // The update dialogs are not part of the missing group, so they still open after the progress
  // calls were ignored.
  v.SetHotfix(true, true, nullptr, nullptr);
  EXPECT_TRUE(Shown(v.forceUpdateTipTr.get()));
  Frames(2);
  EXPECT_EQ(container->transform()->childCount(), 1);
}

}  // namespace
