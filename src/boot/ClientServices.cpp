#include "boot/ClientServices.h"

#include "boot/BootLua.h"
#include "boot/CameraMgr.h"
#include "boot/Engine.h"
#include "boot/LanguageCom.h"
#include "boot/LanguageContrl.h"
#include "boot/ServerCfg.h"
#include "boot/StartGameView.h"
#include "boot/ToolkitServices.h"
#include "boot/UpdateSteps.h"
#include "effects/Effects.h"
#include "effects/PostEffects.h"
#include "engine_utils/ActionMgr.h"
#include "lua_host/GameManager.h"
#include "lua_host/GameTool.h"
#include "lua_host/HostLinks.h"
#include "lua_host/InputEventHandler.h"
#include "lua_host/LuaManager.h"
#include "lua_host/SDK.h"
#include "platform/core/Screen.h"
#include "platform/lua/EngineTypes.h"
#include "scenes/Scenes.h"
#include "ui/UiComponents.h"

namespace {

// The game's own layers, beside the engine's built-in ones: the battle
// grid's cells are on "Grid".
constexpr int kGridLayer = 8;

platform::render::Camera* Registered(platform::Ref<platform::render::Camera> CameraMgr::*camera) {
  CameraMgr* register_ = CameraMgr::Instance();
  return register_ ? (register_->*camera).get() : nullptr;
}

platform::GameObject* EngineObject(platform::Ref<platform::GameObject> Engine::*object) {
  Engine* e = Engine::instance();
  return e ? (e->*object).get() : nullptr;
}

Corvane::HostLinks Links() {
  Corvane::HostLinks l;
  l.mainCamera = [] { return Registered(&CameraMgr::MainCamera); };
  l.uiCamera = [] { return Registered(&CameraMgr::UICamera); };
  l.gridCamera = [] { return Registered(&CameraMgr::GridCamera); };
  l.uiRoot = [] { return EngineObject(&Engine::UIRootGo); };
  l.effectPool = [] { return EngineObject(&Engine::effectPool); };
  l.uiEffectRoot = [] { return EngineObject(&Engine::uiEffectRoot); };
  l.setUiEffectRoot = [](platform::GameObject* root) {
    if (Engine* e = Engine::instance()) e->uiEffectRoot = root;
  };
  l.routineHost = []() -> platform::MonoBehaviour* { return Engine::instance(); };
  l.appVersion = [] {
    Engine* e = Engine::instance();
    return e ? e->appVersion : std::string();
  };
  l.resourceUrl = [] { return ServerCfg::resourceUrl; };
  l.languageFix = [] { return ServerCfg::languageFix; };
  l.isReview = [] { return ServerCfg::isReview; };
  l.isGooglePlayReview = [] { return ServerCfg::isGooglePlayReview; };
  l.saveUserLanguage = [](int type) {
    LanguageContrl::Instance()->SaveUserLanguage(static_cast<LanguageContrl::LanguageType>(type));
  };
  return l;
}

}  // namespace

void InstallClientServices() {
  platform::lua::RegisterEngineTypes();
  RegisterBootComponents();
  InstallToolkitServices();
  RegisterBootLua();
  InstallMapServices();
  RegisterScenesLua();
  effects::InstallEffectShaders();
  InstallUiShaders();
  effects::RegisterEffectsLua();
  effects::RegisterEffectComponents();
  effects::RegisterBehavioursLua();
  ActionMgr::RegisterComponents();
  InstallUpdateSteps();
  Corvane::LuaManager::SetLoadDisplay([](float value) { StartGameView::Instance()->SetLoadGameResource(value); });
  Corvane::GameManager::SetReportMark([](const std::string& mark) { Engine::ReportMark(mark); });
  SDK::InstallHooks({[](const std::string& mark) { Engine::ReportMark(mark); },
                     [](std::string_view locale) { LanguageContrl::Instance()->SetGamelanguage(locale); }});
  Corvane::HostLinks::Install(Links());
  RegisterDebugComponents();
  platform::LayerMask::SetLayerName(kGridLayer, "Grid");
  Engine::SetInputHandlerStep(
      [](platform::GameObject& engine) { engine.AddComponent<com::game::InputEventHandler>(); });
}
