// Lua sees the start-up driver's objects as the scripts name them: `Engine`
// (its boot values as fields, its operations), `CameraMgr` and the boot
// screen `StartGameView` (with `StartGameView.StartStep`). The cameras and
// bundles those hand out bind beside their classes in platform/.

#include <memory>
#include <string>

#include "boot/BootLua.h"
#include "boot/CameraMgr.h"
#include "boot/Engine.h"
#include "boot/StartGameView.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/Assets.h"
#include "platform/lua/Bind.h"
#include "platform/lua/EngineTypes.h"
#include "platform/render/Camera.h"

namespace {

namespace lua = platform::lua;
using Action = std::function<void(const std::string&)>;

// The registry runs this against a Lua state to fill it with the start-up classes. It binds member
// pointers and small lambdas, so a script's read or write goes straight to the C++ object and
// nothing is copied into Lua tables to fall out of step. A renamed or retyped member therefore has
// to be followed here, while the string names must stay as they are because scripts use them.
void BindStartUp(lua::LuaState& s) {
  // `Instance` is a lambda run on each read, so scripts see nil until `Init` has registered the
  // component and the live object afterwards.
  lua::Class<CameraMgr>(s, "CameraMgr")
      .Base<platform::Behaviour>()
      .Field("MainCamera", &CameraMgr::MainCamera)
      .Field("GridCamera", &CameraMgr::GridCamera)
      .Field("UICamera", &CameraMgr::UICamera)
      .Method("Init", &CameraMgr::Init)
      .StaticReadOnly("Instance", [] { return CameraMgr::Instance(); });

  // The lambdas under `Method` take the engine first and ignore it: `e:GetRealText(2)` passes `e`
  // ahead of the 2, which the static function alone would have no parameter for. `CreateUIView`,
  // `StartCreatePanel` and `isLiuHaiScreen` are registered as statics only. The `CreateUIView`
  // lambda leaves `failed` at its empty default, so a script whose view fails to load hears
  // nothing back.
  lua::Class<Engine>(s, "Engine")
      .Base<platform::Behaviour>()
      .Field("LogTagFilter", &Engine::LogTagFilter)
      .Field("version", &Engine::version)
      .Field("appVersion", &Engine::appVersion)
      .Field("UIRootGo", &Engine::UIRootGo)
      .Field("effectPool", &Engine::effectPool)
      .Field("uiEffectRoot", &Engine::uiEffectRoot)
      .Method("MsgFromSDK", &Engine::MsgFromSDK)
      .Method("Exit", &Engine::Exit)
      .Method("QuitApplication", &Engine::QuitApplication)
      // Members of the instance for scripts (engine:GetRealText(2)); C++
      // keeps them static, so they are on the class table as well.
      .Method("GetRealText", [](const Engine&, int index) { return Engine::GetRealText(index); })
      .Method("GetReadTxtFileName",
              [](const Engine&, const std::string& name) { return Engine::GetReadTxtFileName(name); })
      .Method("IsInnerHighVersion",
              [](const Engine&, const std::string& persistent, const std::string& inner) {
                // The stored version goes first and the app's second. Swapping them would turn
                // ("1.2.1", "1.10.0") from true to false.
                return Engine::IsInnerHighVersion(persistent, inner);
              })
      .Method("ReportMark", [](const Engine&, const std::string& mark) { Engine::ReportMark(mark); })
      .Method("ReportMarkAndMsg", [](const Engine&, const std::string& mark,
                                     const std::string& msg) { Engine::ReportMarkAndMsg(mark, msg); })
      .StaticReadOnly("instance", [] { return Engine::instance(); })
      .StaticProperty("IS_DEBUG", &Engine::IS_DEBUG, &Engine::set_IS_DEBUG)
      .Static("GetRealText", &Engine::GetRealText)
      .Static("CreateUIView",
              [](const std::string& name, Engine::ViewAction action) { Engine::CreateUIView(name, std::move(action)); })
      .Static("StartCreatePanel", &Engine::StartCreatePanel)
      .Static("GetReadTxtFileName", &Engine::GetReadTxtFileName)
      .Static("IsInnerHighVersion", &Engine::IsInnerHighVersion)
      .Static("ReportMark", &Engine::ReportMark)
      .Static("ReportMarkAndMsg", &Engine::ReportMarkAndMsg)
      .Static("isLiuHaiScreen", &Engine::isLiuHaiScreen);

  using V = StartGameView;
  // `Instance` goes through `InstanceHandle`, not a plain pointer, so a handle that a script kept
  // past the view's end raises a "has been destroyed" error on use where a plain pointer would
  // dangle.
  lua::Class<V>(s, "StartGameView")
      .Field("curViewGo", &V::curViewGo)
      .Field("step", &V::step)
      .Method("InitGUI", &V::InitGUI)
      .Method("SetTip", &V::SetTip)
      .Method("SetVersion", &V::SetVersion)
      .Method("SetLoadingText", &V::SetLoadingText)
      .Method("SetLoadingProgess", &V::SetLoadingProgess)
      .Method("SetLoading", &V::SetLoading)
      .Method("SetLoadGameResource", &V::SetLoadGameResource)
      .Method("SetUpdateAssets", &V::SetUpdateAssets)
      .Method("SetDownloadPkgAssets", &V::SetDownloadPkgAssets)
      .Method("SetLoadProgressActive", &V::SetLoadProgressActive)
      .Method("SetUpdateSize", &V::SetUpdateSize)
      .Method("SetHotfix", &V::SetHotfix)
      .Method("SetHotfixActive", &V::SetHotfixActive)
      .Method("SetWindowTip", &V::SetWindowTip)
      .Method("InitLoadGui", &V::InitLoadGui)
      .Method("IsLoadOpen", &V::IsLoadOpen)
      .Method("RefreshProgress", &V::RefreshProgress)
      .Method("Unload", &V::Unload)
      .Method("GetRealText", &V::GetRealText)
      .Method("CloseView", &V::CloseView)
      .Method("InitLogoGui", &V::InitLogoGui)
      .Method("InitCheckUpdateGui", &V::InitCheckUpdateGui)
      .Method("OnShilingTipOpen", &V::OnShilingTipOpen)
      .Method("OnShilingTipClose", &V::OnShilingTipClose)
      .Method("RefreshShilingTip", &V::RefreshShilingTip)
      // The boot screen belongs to its own slot: Lua borrows it.
      .StaticReadOnly("Instance", &V::InstanceHandle);
  // The dotted name makes the values readable as `StartGameView.StartStep.Logo`, the same type the
  // `step` field takes. A step added to the C++ enum needs its own entry here before scripts can
  // name it.
  lua::Enum<V::StartStep>(s, "StartGameView.StartStep",
                          {{"None", V::StartStep::None},
                           {"Logo", V::StartStep::Logo},
                           {"CheckUpdate", V::StartStep::CheckUpdate},
                           {"Loading", V::StartStep::Loading}});
}

}  // namespace

// Call this before the Lua state is made, as a state picks up the bindings that are registered by
// then.
void RegisterStartUpLua() {
  lua::RegisterEngineTypes();
  platform::RegisterAssetBundleLua();
  platform::RegisterTextAssetLua();
  platform::render::RegisterCameraLua();
  // `AddOnce` makes a repeated call harmless: the start may run twice without binding the same
  // classes a second time.
  lua::Registry::AddOnce({BindStartUp});
}
