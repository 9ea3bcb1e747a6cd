// The start-up driver's classes as scripts use them: every bound member of
// Engine, CameraMgr and StartGameView read once and every operation called
// once from Lua, each checked on the C++ side.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "boot/BootLua.h"
#include "boot/CameraMgr.h"
#include "boot/ClientServices.h"
#include "boot/Engine.h"
#include "boot/LanguageCom.h"
#include "boot/LanguageContrl.h"
#include "boot/ServerCfg.h"
#include "boot/StartGameView.h"
#include "boot/testing/BootViewFixture.h"
#include "lua_host/Facade.h"
#include "lua_host/LuaHelper.h"
#include "lua_host/LuaManager.h"
#include "lua_host/SDK.h"
#include "platform/android/Interop.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/lua/LuaState.h"
#include "platform/lua/testing/LuaProbe.h"
#include "platform/render/Camera.h"
#include "platform/render/Shader.h"
#include "platform/toolkit/Label.h"

namespace {

using platform::GameObject;
using platform::render::Camera;
using ::testing::HasSubstr;

// The boot views and the Lua manager's state with the boot bindings, as the
// client has them once the Lua framework runs.
class StartUpLuaTest : public boot_test::BootViewTest {
 protected:
  // The order matters: the bindings are registered before the manager is added, so the Lua state
  // it owns is made with them. Chinese is chosen because the expected boot texts below are written
  // in that language.
  void SetUp() override {
    BootViewTest::SetUp();
    Choose(L::CN);
    RegisterBootLua();
    AppFacade::Instance()->AddManager<Corvane::LuaManager>(ManagerName::Lua);
  }

  // Looks the state up through the facade on each call, so the scripts here run in the manager's
  // own state and share its globals: what one `Run` stores, a later `Text` or `IsTrue` can read.
  platform::lua::LuaState& Lua() {
    return *AppFacade::Instance()->GetManager<Corvane::LuaManager>(ManagerName::Lua)->lua;
  }
  void Run(std::string_view code) { Lua().DoString(code); }
  std::string Text(std::string_view expr) { return platform::lua::testing::Text(Lua(), expr); }
  bool IsTrue(std::string_view expr) { return platform::lua::testing::IsTrue(Lua(), expr); }
  std::string ErrorOf(std::string_view code) { return platform::lua::testing::ErrorOf(Lua(), code); }
  // Hands a C++ value to the scripts under a global name, which lets them compare a bound member
  // with the very object the test made.
  template <class T>
  void SetGlobal(const char* name, const T& v) {
    Lua().Globals().Set(name, v);
  }
};

// The script asserts what it can see from Lua and leaves the rest in globals or on the engine,
// where the C++ half checks it. That way a binding that reads and writes some copy of a field
// would be caught.
TEST_F(StartUpLuaTest, EngineMembersAndOperations) {
  GameObject* uiRoot = GameObject::Find("UIRoot");
  engine->UIRootGo = uiRoot;
  engine->effectPool = GameObject::Create("container_effect");
  engine->version = "1.2.1";
  engine->appVersion = "1.2.2";
  GameObject* floating = GameObject::Create("Floating");
  GameObject* original = GameObject::Create("Original");
  SetGlobal("Floating", floating);
  SetGlobal("Original", original);
  // Worked out in C++ since the answer depends on the encryption setting: either "config.txt" or
  // "config.txt.bytes". The script then needs to hold for one value, whichever it is.
  SetGlobal("ReadName", Engine::GetReadTxtFileName("config.txt"));
  platform::android::Interop::Reset();
  SDK::Instance = std::make_shared<SDK>();
  SDK::Instance->Init();
  // The second reset drops whatever `SDK::Init` recorded, so the call list compared at the end
  // holds the script's own calls.
  platform::android::Interop::Reset();
  // Kept because the script flips the switch, and the flip is checked against this value.
  const bool debug = Engine::IS_DEBUG();

  // `CreateUIView` answers later, so the script only leaves a callback that fills `Created`; the
  // test waits for it below. `StartCreatePanel` gets the source object directly and returns the
  // copy at once, so no bundle is needed.
  Run(R"lua(
    local e = Engine.instance
    assert(e ~= nil and e == Engine.instance)
    assert(e.LogTagFilter == nil)
    e.LogTagFilter = "net"
    assert(e.version == "1.2.1" and e.appVersion == "1.2.2")
    e.version = "1.3.0"
    assert(e.UIRootGo.name == "UIRoot" and e.effectPool.name == "container_effect")
    assert(e.uiEffectRoot == nil)
    e.uiEffectRoot = Floating

    -- The operations C++ keeps static answer on the class and on the instance.
    assert(Engine.GetRealText(2) == "正在检查内容" and e:GetRealText(2) == "正在检查内容")
    assert(Engine.GetRealText(16) == "" and e:GetRealText(0) == "")
    assert(Engine.GetReadTxtFileName("config.txt") == ReadName and e:GetReadTxtFileName("config.txt") == ReadName)
    assert(Engine.IsInnerHighVersion("1.2.1", "1.10.0") and e:IsInnerHighVersion("1.2.1", "1.10.0"))
    assert(not Engine.IsInnerHighVersion("1.2", "1.2.2") and not e:IsInnerHighVersion("1.2.2", "1.2.2"))
    Engine.ReportMark("StartLua")
    e:ReportMark("StartLua")
    Engine.ReportMarkAndMsg("ServerCfg ParseData Success", "")
    e:ReportMarkAndMsg("ServerCfg ParseData Success", "")
    Narrow = Engine.isLiuHaiScreen()

    Copy = Engine.StartCreatePanel("Copy", nil, Original)
    Engine.CreateUIView("StartGame", function(go) Created = go end)
    e:MsgFromSDK('{"mark":"LoginFail","data":{"code":1}}')
    e:Exit()
    e:QuitApplication()
    Engine.IS_DEBUG = not Engine.IS_DEBUG  -- last: the gate it closes would hide the lines above
  )lua");

  EXPECT_EQ(engine->LogTagFilter, "net");
  EXPECT_EQ(engine->version, "1.3.0");
  EXPECT_EQ(engine->uiEffectRoot.get(), floating);
  EXPECT_EQ(Engine::IS_DEBUG(), !debug);
  // Puts the gate back right after the check, so the remaining steps log as they did before the
  // script ran.
  Engine::set_IS_DEBUG(debug);
  EXPECT_FALSE(IsTrue("Narrow")) << "1920 x 1080 is no notched screen";
  // Widening the screen from 1920 to 2340 takes the ratio to a height of 1080 from about 1.78 to
  // about 2.17, which counts as notched. The old width is restored at once because it is
  // process-wide state.
  platform::Screen::width = 2340;
  EXPECT_TRUE(IsTrue("Engine.isLiuHaiScreen()"));
  platform::Screen::width = 1920;

  EXPECT_EQ(Text("Copy.name"), "Copy");
  EXPECT_NE(GameObject::Find("UIRoot/Container_Load/Copy"), nullptr);
  // The view's bundle arrives some frames after the request, so the loop has to run until the
  // callback has stored the object.
  ASSERT_TRUE(Settle([&] { return IsTrue("Created ~= nil"); }));
  EXPECT_EQ(Text("Created.name"), "StartGame");
  // The log line gives the size of the data and not its content: {"code":1} is 10 characters long.
  EXPECT_TRUE(log.Contains("MsgFromSDK mark:LoginFail,data:10 bytes")) << "the message reached the dispatcher";
  // The list is compared whole, so a second call recorded during the script fails the test just as
  // a missing `Exit` does.
  EXPECT_EQ(platform::android::Interop::Calls(), (std::vector<platform::android::Call>{{"", "Exit", {}}}));
  EXPECT_TRUE(platform::Application::quitRequested);
  // A fresh, uninitialised SDK replaces the one set up above, so it does not carry over into the
  // next test.
  SDK::Instance = std::make_shared<SDK>();
  platform::android::Interop::Reset();
}

// Builds the cameras the way a scene would and lets `Init` find them, then checks from Lua that
// the fields hold those same objects.
TEST_F(StartUpLuaTest, CameraMgrAndCamerasMembersAndInit) {
  const int ui = CameraMgr::UILayer();
  // The layer is used as a shift count below, so a missing layer reported as a negative number has
  // to stop the test here.
  ASSERT_GE(ui, 0);
  auto* uiCamera = GameObject::Create("UICamera")->AddComponent<Camera>();
  // One bit per layer: for a layer of 5 the UI camera's mask would be 32, and the main camera
  // below takes the complement, which is each layer except that one.
  uiCamera->cullingMask = 1 << ui;
  GameObject* mainGo = GameObject::Create("Main Camera");
  // The script later expects `Camera.main` to be this camera; the tag is what marks it as such.
  mainGo->set_tag("MainCamera");
  auto* mainCamera = mainGo->AddComponent<Camera>();
  mainCamera->cullingMask = ~(1 << ui);
  auto* grid = GameObject::Create("GridCamera")->AddComponent<Camera>();
  auto* cameras = GameObject::Create("Cameras")->AddComponent<CameraMgr>();
  SetGlobal("Cameras", cameras);
  SetGlobal("Main", mainCamera);
  SetGlobal("UI", uiCamera);
  SetGlobal("Grid", grid);
  SetGlobal("UILayerMask", 1 << ui);

  // Checks the state on both sides of `Init`: the static and the fields are nil before it and set
  // after it, while the UI camera keeps the mask it was given. The last two lines write from Lua,
  // and the C++ checks that follow read the results back.
  Run(R"lua(
    assert(CameraMgr.Instance == nil, "no register before Init")
    assert(Cameras.MainCamera == nil and Cameras.UICamera == nil and Cameras.GridCamera == nil)
    Cameras:Init()
    assert(CameraMgr.Instance == Cameras)
    assert(Cameras.MainCamera == Main and Cameras.UICamera == UI)
    assert(Camera.main == Main and UI.cullingMask == UILayerMask)
    Cameras.GridCamera = Grid
    Grid.cullingMask = 3
  )lua");
  EXPECT_EQ(cameras->GridCamera.get(), grid);
  EXPECT_EQ(grid->cullingMask, 3);
}

// Drives the boot screen from Lua one operation at a time and reads the effect from the widgets in
// C++. The screen is built first, since most rows read widgets that exist once the view has
// loaded.
TEST_F(StartUpLuaTest, StartGameViewMembersAndOperations) {
  Run(R"lua(
    View = StartGameView.Instance
    assert(View == StartGameView.Instance)
    assert(View.step == StartGameView.StartStep.None and View.curViewGo == nil)
    View:InitGUI()
  )lua");
  StartGameView& v = *StartGameView::Instance();
  // `InitGUI` returns before the screen is ready; reaching `CheckUpdate` shows that the view has
  // arrived.
  ASSERT_TRUE(Settle([&] { return v.step == StartGameView::StartStep::CheckUpdate; }));
  // `Answer("ok")` returns a callback that appends "ok:" and its argument to `Answers`, so the
  // table records which callback ran, with what, and in which order.
  Run(R"lua(
    assert(View.step == StartGameView.StartStep.CheckUpdate and View.curViewGo.name == "StartGame")
    assert(not View:IsLoadOpen() and View:GetRealText(3) == "进入游戏")
    Answers = {}
    function Answer(which) return function(arg) Answers[#Answers + 1] = which .. ":" .. arg end end
  )lua");

  auto label = [](const platform::Ref<platform::toolkit::Label>& l) { return l ? l->text() : "<none>"; };
  auto shown = [](const platform::Transform* t) { return t && t->gameObject()->activeSelf(); };
  // `seen` is a function because it has to read the widgets after `code` has run, not when the
  // table is built.
  struct Case {
    const char* code;
    std::function<std::string()> seen;
    std::string expected;
  };
  // The rows share one screen and run from top to bottom, so each starts from what the earlier
  // ones left. The first row sets the tip to "tip", and the third expects "loading|", with nothing
  // after the bar, because `SetLoadingText` clears it. Fractions are shown as whole percents: 0.7
  // gives 70% and 0.25 gives 25%. A flag turned into text reads "1" or "0". `Unload` and
  // `CloseView` stand last because they take the screen apart.
  const Case cases[] = {
      {"View:SetTip('tip')", [&] { return label(v.tip_lb); }, "tip"},
      {"View:SetVersion('1.2.1')", [&] { return label(v.version_lb); }, "V1.2.1"},
      {"View:SetLoadingText('loading')", [&] { return label(v.load_lb) + "|" + label(v.tip_lb); }, "loading|"},
      {"View:SetLoadingProgess(0.25)", [&] { return std::to_string(v.load_slider->value()); }, "0.250000"},
      {"View:SetLoading('at ', 0.7)", [&] { return label(v.load_lb); }, "at 70%"},
      {"View:SetLoadGameResource(0.5)", [&] { return label(v.load_lb); }, "进入游戏中，请等待..."},
      {"View:SetUpdateAssets(1, 4, 0.25)", [&] { return label(v.load_lb); }, "正在下载...[1/4M]25%"},
      {"View:SetDownloadPkgAssets(1.5, 3, 0.5)", [&] { return label(v.load_lb); }, "正在下载资源包...[1.5/3M]50%"},
      {"View:SetLoadProgressActive(false)", [&] { return std::to_string(v.progress_go->activeSelf()); }, "0"},
      {"View:SetUpdateSize('12 MB')", [&] { return label(v.updateSize_lb); }, "12 MB"},
      {"View:SetHotfix(true, false, Answer('ok'), Answer('cancel'))",
       [&] {
         // Calls the buttons' callbacks directly, without simulated touches. The values "a" and
         // "b" come back as "ok:a,cancel:b", which shows that each button has its own Lua function
         // and passes its argument on.
         v.updateOk->clickCallBack("a");
         v.updateCancel->clickCallBack("b");
         return std::to_string(shown(v.hotfixTr.get())) + std::to_string(shown(v.updateTipTr.get())) + " " +
                Text("table.concat(Answers, ',')");
       },
       "11 ok:a,cancel:b"},
      {"View:SetHotfixActive(false)", [&] { return std::to_string(shown(v.hotfixTr.get())); }, "0"},
      {"View:SetWindowTip(true, 'retry?', Answer('yes'), Answer('no'))",
       [&] {
         // `Answers` still holds the two entries of the hotfix row, so the last entry is read: the
         // third one, "yes:c".
         v.windowTipOk->clickCallBack("c");
         return std::to_string(shown(v.windowTipTr.get())) + label(v.window_tip_lb) + " " + Text("Answers[#Answers]");
       },
       "1retry? yes:c"},
      {"View:InitLoadGui()", [&] { return Text("View:IsLoadOpen()") + label(v.tip_lb); }, "true"},
      // The edition is an overseas store package: the bar shows.
      {"View:RefreshProgress()", [&] { return std::to_string(v.progress_bar->enabled()); }, "1"},
      {"View:OnShilingTipOpen('')", [&] { return std::to_string(v.shilingTip_go->activeSelf()); }, "0"},
      {"View.step = StartGameView.StartStep.Logo; View:OnShilingTipClose('')",
       [&] { return std::to_string(static_cast<int>(v.step)); }, "2"},
      {"View:RefreshShilingTip()", [&] { return std::to_string(v.shilingTip_go->activeSelf()); }, "0"},
      {"View:Unload()", [&] { return std::to_string(v.assets.size()); }, "0"},
      {"View:CloseView()", [&] { return Text("View.curViewGo"); }, "nil"},
  };
  for (const Case& c : cases) {
    Run(c.code);
    EXPECT_EQ(c.seen(), c.expected) << c.code;
  }

  // The two that build the screen again.
  Run("View:InitCheckUpdateGui()");
  // `CloseView` in the last row left `curViewGo` empty, so a non-null value here can only be the
  // newly built screen.
  ASSERT_TRUE(Settle([&] { return v.curViewGo.get() != nullptr; }));
  // Closing first empties `curViewGo` again; without it the next wait would be met at once by the
  // screen just built.
  Run("View:CloseView(); View:InitLogoGui()");
  ASSERT_TRUE(Settle([&] { return v.curViewGo.get() != nullptr; }));
  EXPECT_EQ(v.curViewGo->name(), "StartGame");
}

// Destroys objects that Lua still holds and checks that reads, writes and calls raise a Lua error
// naming the class, and that a newly made instance does not bring the old handle back to life.
TEST_F(StartUpLuaTest, BorrowedSingletonsReadAsDestroyedOnceTheyAreGone) {
  // `SetTip` is stored apart from its object so that a later call can pass the stale view as a
  // plain argument. Reading the members first proves that the handles worked before the reset.
  Run(R"lua(
    View = StartGameView.Instance
    Controller = Vexor.Singleton_LanguageContrl.Instance
    assert(View.step == StartGameView.StartStep.None and Controller.Mark == "cn")
    SetTip = View.SetTip
  )lua");
  // These two alone: a global reset would take the Lua manager's state too.
  StartGameView::ResetForTests();
  LanguageContrl::ResetForTests();

  // Freed memory is never read: under the address sanitizer any such read fails.
  EXPECT_THAT(ErrorOf("local s = View.step"), HasSubstr("StartGameView.step: the StartGameView has been destroyed"));
  // Looking the method up and calling it on the dead view has to fail with the member's name in
  // the message, as the field read above does.
  EXPECT_THAT(ErrorOf("View:SetTip('x')"), HasSubstr("StartGameView.SetTip: the StartGameView has been destroyed"));
  // The method value was fetched while the view was alive, so this error has to come from the
  // check made on the call itself and not from the member lookup.
  EXPECT_THAT(ErrorOf("SetTip(View, 'x')"), HasSubstr("the StartGameView has been destroyed"));
  // The destroyed check has to come before a type check on the value: 1 is a plain number, yet the
  // message expected is the one about the view.
  EXPECT_THAT(ErrorOf("View.step = 1"), HasSubstr("StartGameView.step: the StartGameView has been destroyed"));
  EXPECT_THAT(ErrorOf("local m = Controller.Mark"),
              HasSubstr("LanguageContrl.Mark: the LanguageContrl has been destroyed"));
  EXPECT_THAT(ErrorOf("Controller:Init()"), HasSubstr("the LanguageContrl has been destroyed"));
  // Turning a dead handle into text raises no error, so scripts can still log it.
  EXPECT_EQ(Text("View"), "StartGameView (destroyed)");

  // The next instance is another object, reached afresh.
  Run(R"lua(
    assert(StartGameView.Instance ~= View and StartGameView.Instance.step == StartGameView.StartStep.None)
    assert(Vexor.Singleton_LanguageContrl.Instance ~= Controller)
    assert(Vexor.Singleton_LanguageContrl.Instance.Mark == "cn")
  )lua");
}

// Looks each class up by its script name twice, once through Lua and once in C++, since `GetType`
// has to agree with the bound name and also lead to the right C++ type.
TEST_F(StartUpLuaTest, GetTypeKnowsTheBootClasses) {
  const std::pair<const char*, std::type_index> boot[] = {
      {"Engine", typeid(Engine)},
      {"CameraMgr", typeid(CameraMgr)},
      {"StartGameView", typeid(StartGameView)},
      {"LanguageContrl", typeid(LanguageContrl)},
      {"LanguageCom", typeid(LanguageCom)},
      {"Camera", typeid(Camera)},
      {"AssetBundle", typeid(platform::AssetBundle)},
      {"TextAsset", typeid(platform::TextAsset)},
      {"GameObject", typeid(GameObject)},
  };
  for (const auto& [name, type] : boot) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(IsTrue(std::string("tostring(Corvane.LuaHelper.GetType('") + name + "')) == '" + name + "'"));
    auto found = Corvane::LuaHelper::GetType(name);
    // An unknown name would give null here; the assertion stops the test before the pointer is
    // followed.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->type(), type);
  }
}

// The effects are wired in with the rest of the start: a Lua state made after
// it reaches the effect classes, and their shaders are declared. A second
// start adds no second binding.
TEST_F(StartUpLuaTest, TheStartBindsTheEffects) {
  // Called twice to stand for a start that runs again in the same process.
  InstallClientServices();
  InstallClientServices();
  EXPECT_NE(platform::render::Shader::Find("Custom/Effect/BlurAndColor"), nullptr);
  // A new state is needed because the manager's own state was made in `SetUp`, before the effects
  // were registered.
  platform::lua::LuaState fresh;
  EXPECT_TRUE(platform::lua::testing::IsTrue(
      fresh, "CameraBlur ~= nil and CameraColor ~= nil and BlurAndColorEffect ~= nil and GhostShadow ~= nil"));
  // A bound class appears in Lua as a table, so this tells a real binding from a nil global.
  EXPECT_EQ(platform::lua::testing::Text(fresh, "type(CatchScreenTexture)"), "table");
}

}  // namespace
