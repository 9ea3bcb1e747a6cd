/*
 * Runs the screen manager against a simulated scene and checks what it leaves behind: the open
 * list, the views in the hierarchy, the masks, the template cache and the logged lines. Test
 * screens take their settings from static fields, because CreateUI constructs them without
 * arguments, and write their hooks into one shared trace that SetUp clears. Many tests read state
 * twice, before and after driver->Step(), because a destroyed object leaves the scene only at the
 * step. References of type platform::Ref tell when that has happened, since they then read null.
 */
#include "framework/UIHandler.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/UIEventListener.h"
#include "framework/testing/Screens.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Scene.h"

using framework_testing::ScreenTest;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using Vexor::EUIAppearType;
using Vexor::EUIDepth;
using Vexor::UIBase;
using Vexor::UIHandler;
using View = framework_testing::TestMono<framework_detail::FrameworkCopy>;

namespace {

// What the screens of these tests did, in order.
std::vector<std::string>& Trace() {
  // One list for the whole program, built on first use, so a test sees entries of earlier ones
  // unless it is cleared.
  static std::vector<std::string> trace;
  return trace;
}

// A screen whose settings a test picks before creating it; `Id` makes each
// kind its own singleton.
template <int Id>
struct Screen : Vexor::SingletonUI<Screen<Id>> {
  // Read once, in the constructor: changing these fields affects the next screen of this Id, not
  // one that is already open.
  static inline int32_t bits = 0;
  static inline EUIAppearType appear = EUIAppearType::None;
  static inline std::string asset = "TestView";
  // Constructions minus destructions; 0 after a close or a failed create shows that no shared
  // pointer still holds the screen.
  static inline int alive = 0;

  Screen() {
    this->assetName = asset;
    this->state = bits;
    this->appear_type = appear;
    this->CallBack_OpenEffect = [] { Trace().push_back(std::to_string(Id) + ".opened"); };
    ++alive;
  }
  ~Screen() override { --alive; }
  void DoStart() override { Trace().push_back(std::to_string(Id) + ".start"); }
  void DoUpdate(int dt) override { Trace().push_back(std::to_string(Id) + ".update" + std::to_string(dt)); }
  void DoLateUpdate() override { Trace().push_back(std::to_string(Id) + ".late"); }
  void DoClose() override { Trace().push_back(std::to_string(Id) + ".close"); }
};

// The names of the active scene's top-level objects; a multiset, so that count tells how many
// copies of a template are there.
std::multiset<std::string> RootNames() {
  std::multiset<std::string> names;
  for (GameObject* go : platform::SceneManager::GetActiveScene().GetRootGameObjects()) names.insert(go->name());
  return names;
}

class UIHandlerTest : public ScreenTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, because Init loads the root template and needs it registered by
    // then.
    ScreenTest::SetUp();
    Trace().clear();
    UIHandler::Instance()->Init();
  }
  // Sets all three settings on each call, so an asset or state left by an earlier create of the
  // same Id does not leak in. If the screen is already open, CreateUI returns it and the new
  // settings and depth have no effect.
  template <int Id>
  Screen<Id>* Open(int32_t bits = UIBase::State_NoEndOpenUI, EUIDepth depth = EUIDepth::MainBack) {
    Screen<Id>::bits = bits;
    Screen<Id>::appear = EUIAppearType::None;
    Screen<Id>::asset = "TestView";
    return UIHandler::Instance()->CreateUI<Screen<Id>, View>(depth);
  }
  static GameObject* Canvas(const char* name) {
    return UIHandler::Instance()->ui_root->transform()->Find(name)->gameObject();
  }
};

TEST_F(UIHandlerTest, ScreensGoUnderTheirLayerAndOneSingletonAtATime) {
  auto* h = UIHandler::Instance();
  ASSERT_NE(h->ui_root.get(), nullptr);
  EXPECT_EQ(h->ui_root->transform()->position(), platform::Vector3(0, 100000, 0));
  // Compares the camera reached through the config's reference with the one found by name in the
  // instance, which shows that the reference points into the instance and not into the template.
  EXPECT_EQ(h->UICamera_Transitions(), Canvas("transitions")
                                           ->transform()
                                           ->Find("transitions_camera")
                                           ->gameObject()
                                           ->GetComponent<platform::render::Camera>());

  Screen<1>* first = Open<1>(UIBase::State_NoEndOpenUI, EUIDepth::Transitions);
  ASSERT_NE(first, nullptr);
  // This call asks for the default MainBack layer, yet the screen stays under Transitions:
  // CreateUI returns an open instance before it looks at the depth. The trace therefore holds a
  // single start and a single open callback.
  EXPECT_EQ(Open<1>(), first) << "the open one";
  EXPECT_EQ(Screen<1>::Instance(), first);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"1.start", "1.opened"}));
  GameObject* view = first->Root();
  // Taken while the view exists, so that its destruction can be observed later; the raw pointer
  // could not tell.
  platform::Ref<GameObject> viewRef(view);
  EXPECT_TRUE(Canvas("transitions")->activeSelf()) << "the layer is made active";
  EXPECT_EQ(view->transform()->parent(), Canvas("transitions")->transform());
  EXPECT_EQ(view->transform()->GetSiblingIndex(), Canvas("transitions")->transform()->childCount() - 1);
  EXPECT_EQ(view->transform()->localPosition(), platform::Vector3(0, 0, 100));
  EXPECT_EQ(view->transform()->localScale(), platform::Vector3::one());
  EXPECT_EQ(platform::gui::RectTransform::Of(view)->sizeDelta, platform::Vector2(1, 1));
  EXPECT_TRUE(first->IsDone());
  EXPECT_EQ(first->GetUIMono<View>()->GetUIBase(), first);
  EXPECT_EQ(first->GetUIMono<View>()->btn_close->gameObject()->transform()->parent(), view->transform())
      << "the view's references point into the instance";

  first->Close();
  // The screen object goes within Close, whereas its view lasts until the driver steps. From here
  // on first must not be used.
  EXPECT_EQ(Screen<1>::Instance(), nullptr);
  EXPECT_TRUE(h->ui_list.empty());
  EXPECT_EQ(Screen<1>::alive, 0) << "nothing holds a closed screen";
  driver->Step();
  EXPECT_EQ(viewRef.get(), nullptr);
  Screen<1>* second = Open<1>();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Screen<1>::Instance(), second);
}

TEST_F(UIHandlerTest, AFailedCreateLeavesTheScreenCreatableAndKeepsNothing) {
  // This template fails the view check for its title reference, so the create gets as far as an
  // instantiated view before it is refused.
  Ship<framework_detail::FrameworkCopy>("NoTitle", false);
  Screen<2>::bits = UIBase::State_NoEndOpenUI;
  Screen<2>::asset = "NoTitle";
  LogCapture log;
  EXPECT_EQ((UIHandler::Instance()->CreateUI<Screen<2>, View>()), nullptr);
  // The first line comes from UIMono::Check, which stops at the first empty reference, and the
  // second from CreateUI.
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"text_title is null", "UIMono检查不合格!"}));
  // The error names the instance rather than the template as its context, hence the suffix.
  EXPECT_EQ(log.records()[1].contextName, "NoTitle(Clone)");
  EXPECT_EQ(Screen<2>::Instance(), nullptr);
  // CreateUI held the only owner, so returning null destroyed the screen and freed its singleton
  // place.
  EXPECT_EQ(Screen<2>::alive, 0);
  driver->Step();
  EXPECT_EQ(RootNames().count("NoTitle(Clone)"), 0u) << "the refused view is gone";

  log.Clear();
  Screen<2>::asset = "Nope";
  EXPECT_EQ((UIHandler::Instance()->CreateUI<Screen<2>, View>()), nullptr);
  // GetUIPrefab logs the line with the path, then CreateUI adds its own empty one.
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"无法加载UI:Assets/3rd/Vexor/Nope.prefab", ""}));
  Screen<2>::asset = "TestView";
  EXPECT_NE((UIHandler::Instance()->CreateUI<Screen<2>, View>()), nullptr) << "tried again";
  EXPECT_TRUE(UIHandler::Instance()->ui_list.size() == 1);
}

TEST_F(UIHandlerTest, OnlyTheUpperScreenShowsItsMask) {
  Screen<3>* lower = Open<3>(UIBase::State_NeedMask | UIBase::State_NoEndOpenUI);
  GameObject* mask = lower->GetMaskObj();
  ASSERT_NE(mask, nullptr);
  EXPECT_EQ(mask->transform()->parent(), lower->Root()->transform());
  EXPECT_EQ(mask->transform()->GetSiblingIndex(), 0) << "behind the view's widgets";
  EXPECT_EQ(mask->transform()->localPosition(), platform::Vector3(0, 0, -2));
  EXPECT_EQ(platform::gui::RectTransform::Of(mask)->sizeDelta, platform::Vector2(0, 0));
  EXPECT_TRUE(mask->activeSelf()) << "the only screen that wants one";

  Screen<4>* upper = Open<4>(UIBase::State_NeedMask | UIBase::State_NoEndOpenUI);
  // MaskUI walks down from 5, which asks for no mask, gives it to 4 and hides that of 3. A screen
  // without a mask therefore does not stop the search.
  Open<5>();  // on top, without a mask
  EXPECT_FALSE(lower->GetMaskObj()->activeSelf());
  EXPECT_TRUE(upper->GetMaskObj()->activeSelf());
  // No AdjustAllUI call follows: closing by itself has to bring the masks up to date.
  upper->Close();
  EXPECT_TRUE(lower->GetMaskObj()->activeSelf()) << "the lower one's mask comes back";

  // Stacking follows the views' places, not the order of creation.
  lower->Root()->transform()->SetAsLastSibling();
  // Opened last, so it starts on top with the mask, until the next line moves its view to the
  // bottom.
  Screen<6>* other = Open<6>(UIBase::State_NeedMask | UIBase::State_NoEndOpenUI);
  other->Root()->transform()->SetAsFirstSibling();
  // Moving a view among its siblings does not reach the handler, so the list and the masks stay as
  // they were until this call. The order from the bottom is then 6, 5, 3, which puts lower at the
  // back of ui_list.
  UIHandler::Instance()->AdjustAllUI();
  EXPECT_TRUE(lower->GetMaskObj()->activeSelf());
  EXPECT_FALSE(other->GetMaskObj()->activeSelf());
  EXPECT_EQ(UIHandler::Instance()->GetTopUI(), lower);
}

TEST_F(UIHandlerTest, AClickOnTheMaskClosesTheScreenThroughItsOwnClose) {
  Screen<7>* screen = Open<7>(UIBase::State_NeedMask | UIBase::State_NeedMaskClose | UIBase::State_NoEndOpenUI);
  // With State_NeedMaskClose the mask object carries a button, and clicking it has to run the
  // normal close, including DoClose.
  auto* button = screen->GetMaskObj()->GetComponent<platform::gui::Button>();
  ASSERT_NE(button, nullptr);
  button->Click();
  EXPECT_EQ(Trace().back(), "7.close");
  // The click has destroyed the screen, so only the trace and the singleton are read from here,
  // not the screen pointer.
  EXPECT_EQ(Screen<7>::Instance(), nullptr);
}

TEST_F(UIHandlerTest, CloseAllKeepsMainAndKeptScreensAsAsked) {
  // Three kinds of screen, from the bottom: a main one, one marked DontDestroy and a plain one.
  // The first call may close only 10, the second also 8, and 9 outlasts both.
  Open<8>(UIBase::State_Main | UIBase::State_NoEndOpenUI);
  Open<9>(UIBase::State_DontDestroy | UIBase::State_NoEndOpenUI);
  Open<10>();
  auto* h = UIHandler::Instance();
  h->CloseAllUI(false);
  EXPECT_NE(Screen<8>::Instance(), nullptr);
  EXPECT_NE(Screen<9>::Instance(), nullptr);
  EXPECT_EQ(Screen<10>::Instance(), nullptr);
  h->CloseAllUI(true);
  EXPECT_EQ(Screen<8>::Instance(), nullptr);
  EXPECT_NE(Screen<9>::Instance(), nullptr);
  EXPECT_EQ(h->ui_list.size(), 1u);
  // Screen 9 never sets a type and is found under None. State_Main is a state bit apart from
  // EUIType::Main, so the CloseUI call below finds nothing to close.
  EXPECT_TRUE(h->IsHasUI(Vexor::EUIType::None));
  h->CloseUI(Vexor::EUIType::Main);
  EXPECT_EQ(h->ui_list.size(), 1u) << "no screen of that type";
  // CloseTopUI does not look at the DontDestroy mark, so it closes the screen that CloseAllUI
  // left.
  h->CloseTopUI();
  EXPECT_TRUE(h->ui_list.empty());
  EXPECT_EQ(h->GetTopUI(), nullptr);
  // On an empty list the call returns at once; the test only has to get past it.
  h->CloseTopUI();
}

TEST_F(UIHandlerTest, TheSixMostRecentlyUsedTemplatesStayCached) {
  auto* h = UIHandler::Instance();
  // Seven templates for six cache places, so that loading the last one forces exactly one out.
  for (int i = 0; i < 7; ++i) Ship<framework_detail::FrameworkCopy>("V" + std::to_string(i));
  for (int i = 0; i < 6; ++i) {
    // Stepping before each lookup gives the templates different use times, with V0 the oldest and
    // V5 the newest.
    driver->Step();
    ASSERT_NE(h->GetUIPrefab("V" + std::to_string(i)), nullptr);
  }
  ASSERT_EQ(h->ui_cache_list.size(), 6u);
  driver->Step();
  EXPECT_NE(h->GetCacheUI("V0"), nullptr) << "a lookup refreshes V0's use";
  driver->Step();
  // V0 was refreshed above, which leaves V1 with the oldest use when this seventh entry comes in.
  h->GetUIPrefab("V6");
  ASSERT_EQ(h->ui_cache_list.size(), 6u);
  // GetCacheUI only searches; GetUIPrefab would load V1 again and push another template out.
  EXPECT_EQ(h->GetCacheUI("V1"), nullptr) << "the least recently used went";
  EXPECT_NE(h->GetCacheUI("V0"), nullptr);

  // Equal use times: the earliest entry goes.
  for (auto& entry : h->ui_cache_list) entry.use_time = 5;
  h->GetUIPrefab("V1");
  std::vector<std::string> names;
  for (auto& entry : h->ui_cache_list) names.push_back(entry.Prefab()->name());
  // Before the load the list was V0, V2, V3, V4, V5, V6. V1 is appended at the end, and V0 goes as
  // the first of the equal entries, although it was looked up last.
  EXPECT_EQ(names, (std::vector<std::string>{"V2", "V3", "V4", "V5", "V6", "V1"}));

  LogCapture log;
  h->TempCacheUI("V3");
  h->TempCacheUI("missing");
  // V3 comes from the cache and logs nothing; the missing one gives GetUIPrefab's line, then
  // TempCacheUI's empty one.
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"无法加载UI:Assets/3rd/Vexor/missing.prefab", ""}));
  // The copy has been asked to go but stays among the scene's roots until the step.
  EXPECT_EQ(RootNames().count("V3(Clone)"), 1u);
  driver->Step();
  EXPECT_EQ(RootNames().count("V3(Clone)"), 0u) << "the warming copy is gone";
}

TEST_F(UIHandlerTest, OpenCallbacksHooksAndDestroysFollowTheStateBits) {
  // State_NoStartOpenUI leaves out the open callback, while DoStart still runs.
  Open<11>(UIBase::State_NoStartOpenUI | UIBase::State_NoEndOpenUI);
  EXPECT_EQ(Trace(), std::vector<std::string>{"11.start"}) << "no open callback";

  // Appear type None and no NoEndOpenUI: destroyed within Close all the same.
  Screen<12>* plain = Open<12>(0);
  platform::Ref<GameObject> view(plain->Root());
  Trace().clear();
  auto* h = UIHandler::Instance();
  h->DoUpdate(16);
  h->LateUpdate();
  // An inactive screen stays in the list but gets no update hook, so the second DoUpdate adds an
  // entry for 11 alone.
  plain->SetActive(false);
  h->DoUpdate(16);
  plain->SetActive(true);
  // Each pass runs from the bottom screen to the top one, and all updates come before the late
  // updates.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"11.update16", "12.update16", "11.late", "12.late", "11.update16"}));
  plain->Close();
  // The view can still be read here, because the destroy has been requested but no step has
  // carried it out.
  EXPECT_FALSE(view->activeSelf()) << "destroyed in the call";
  EXPECT_TRUE(view->IsDestroyRequested());
  EXPECT_EQ(Trace().back(), "12.close");

  // A screen with no view: an empty error line, and only State_Done goes.
  Screen<13>* lonely = Open<13>();
  // Removed at once rather than at the next step, so that Close finds the screen without its view.
  platform::Object::DestroyImmediate(lonely->Root());
  LogCapture log;
  lonely->Close();
  EXPECT_EQ(log.texts(), std::vector<std::string>{""});
  // Reading lonely after Close works only because this path leaves the screen in the handler's
  // list, which still owns it.
  EXPECT_FALSE(lonely->IsDone());
}

TEST_F(UIHandlerTest, ListenersLoseTheirClickDelegatesWhenTheScreenCloses) {
  Screen<14>* screen = Open<14>();
  auto* button = screen->GetUIMono<View>()->btn_close.get();
  std::vector<std::string> heard;
  // A callback that takes the object is stored in the listener's single onClick, so the second one
  // replaces the first. The overload without a parameter adds to the button's own listeners and
  // leaves onClick alone.
  screen->Register(button, [&](GameObject* go) { heard.push_back("delegate " + go->name()); });
  screen->Register(button, [&](GameObject* go) { heard.push_back("replaced " + go->name()); });
  screen->Register(button, [&] { heard.push_back("listener"); });
  // The cast selects the button overload; a null button has to be ignored without an error.
  screen->Register(static_cast<platform::gui::Button*>(nullptr), [&] {});
  auto* listener = Vexor::UIEventListener::Get(button->gameObject());
  listener->onUp = [&](GameObject*) { heard.push_back("up"); };
  // A listener on an inactive object, to show that the cleanup at close does not stop at active
  // children.
  GameObject* hidden = screen->Root()->CreateChild("hidden");
  hidden->SetActive(false);
  Vexor::UIEventListener::Get(hidden)->onClick = [](GameObject*) {};

  platform::gui::ExecutePointerEvent(button->gameObject(), platform::gui::PointerEvent::Click);
  // One click reaches both the button and the event listener, in that order; the first delegate is
  // absent because it was replaced.
  EXPECT_EQ(heard, (std::vector<std::string>{"listener", "replaced btn_close"}));
  screen->Close();
  // No step has run since Close, so the view's components still exist and can be read through the
  // raw pointers.
  EXPECT_FALSE(listener->onClick);
  EXPECT_TRUE(listener->onUp) << "the other delegates stay";
  EXPECT_FALSE(hidden->GetComponent<Vexor::UIEventListener>()->onClick) << "inactive ones too";
}

// Both copies keep a handler of their own, so two roots live side by side here, built from
// templates registered in turn under the same resource name.
TEST_F(UIHandlerTest, OnlyTheMapEditorsRootSurvivesASceneLoad) {
  using EditorHandler = Vexor::MapEditor::UIHandler;
  auto* editor = EditorHandler::Instance();
  // Takes the place of the framework copy's template, whose root SetUp has already instantiated.
  platform::Resources::Add("UI/[UIRoot]", framework_testing::UIRootTemplate<framework_detail::MapEditorCopy>());
  editor->CreateUIRoot();
  ASSERT_NE(editor->ui_config.get(), nullptr);
  {
    LogCapture log;
    platform::Resources::Add("UI/[UIRoot]", GameObject::CreateDetached("[UIRoot]"));
    // Drops the handler made in SetUp, so that the next Instance call starts with no root or
    // config.
    UIHandler::ResetForTests();
    UIHandler::Instance()->CreateUIRoot();
    EXPECT_EQ(log.texts(), std::vector<std::string>{""}) << "a root without its config";
    UIHandler::ResetForTests();
    // Puts a complete template back, so that the framework copy has a real root to lose in the
    // scene load below.
    platform::Resources::Add("UI/[UIRoot]", framework_testing::UIRootTemplate<framework_detail::FrameworkCopy>());
    UIHandler::Instance()->Init();
  }
  Ship<framework_detail::MapEditorCopy>("Main");
  struct Window : Vexor::MapEditor::SingletonUI<Window> {
    Window() {
      assetName = "Main";
      type = Vexor::MapEditor::EUIType::Main;
      // Changes single bits and leaves the rest of the base class's state as it was, unlike
      // Screen, which assigns the whole state.
      Vexor::MapEditor::Utility::SetBit(state, State_Main, true);
      Vexor::MapEditor::Utility::SetBit(state, State_NeedMask, false);
    }
    void DoStart() override { started = true; }
    void DoUpdate(int) override {}
    void DoLateUpdate() override {}
    void DoClose() override {}
    bool started = false;
  };
  Window* window = editor->CreateUI<Window, framework_testing::TestMono<framework_detail::MapEditorCopy>>(
      Vexor::MapEditor::EUIDepth::MainFront);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->started);
  EXPECT_TRUE(window->IsDone());

  platform::SceneManager::RegisterScene("Next", [](const platform::Scene&) {});
  ASSERT_TRUE(platform::SceneManager::LoadScene("Next"));
  // The old scene's objects are looked at only after this step, when the load has been carried
  // out.
  driver->Step();
  EXPECT_NE(editor->ui_root.get(), nullptr) << "kept across the load";
  // The window's view hangs under a canvas of the kept root, so it survives together with it.
  EXPECT_NE(window->Root(), nullptr);
  EXPECT_EQ(UIHandler::Instance()->ui_root.get(), nullptr) << "the studio's root went with its scene";

  LogCapture log;
  Vexor::MapEditor::UIHandler::Instance()->GetUIPrefab("Nope");
  // This copy's settings leave the path out of the line. GetUIPrefab is called directly, so
  // CreateUI's empty line does not follow.
  EXPECT_EQ(log.texts(), std::vector<std::string>{"无法加载UI"});
}

}  // namespace
