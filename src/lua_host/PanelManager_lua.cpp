// What Lua sees of the panels and effects: `Corvane.Layout` (its members,
// `IntToEnum`), `Corvane.PanelManager` (`CreatePanel`, `ClosePanel`,
// `Clear`, `GetParent`, `AddTrans`, the three `GetGO` and `GetComponent`
// forms, `GetTran`; `instance`, `mUIRoot`, the eight containers and `uiDic`,
// read and written) and `Corvane.EffectManager` (`CreateEffect`; `instance`,
// `mainCamera`, `uiCamera`, `mainEffectRoot`, `uiEffectRoot`).

#include <optional>
#include <string>

#include "lua_host/EffectManager.h"
#include "lua_host/LuaBindings.h"
#include "lua_host/PanelManager.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;

namespace {

void BindPanels(lua::LuaState& s) {
  using Corvane::EffectManager;
  using Corvane::Layout;
  using Corvane::PanelManager;
  using platform::GameObject;
  using platform::Transform;
  using std::string;
  lua::Enum<Layout>(s, "Corvane.Layout",
                    {{"FLOAT", Layout::FLOAT},
                     {"MAIN", Layout::MAIN},
                     {"UI", Layout::UI},
                     {"ALERT", Layout::ALERT},
                     {"GUIDER", Layout::GUIDER},
                     {"NOTICE", Layout::NOTICE},
                     {"LOADING", Layout::LOADING},
                     {"AQUIRE", Layout::AQUIRE}});

  using Dic = std::map<string, PanelManager::PanelIndex>;
  lua::Class<PanelManager>(s, "Corvane.PanelManager")
      .StaticProperty(
          "instance", [] { return PanelManager::instance(); }, [](PanelManager* m) { PanelManager::set_instance(m); })
      .StaticProperty(
          "uiDic", []() -> const Dic& { return PanelManager::uiDic(); },
          [](Dic d) { PanelManager::uiDic() = std::move(d); })
      .Property(
          "mUIRoot", [](const PanelManager& m) -> platform::Component* { return m.mUIRoot.get(); },
          [](PanelManager& m, platform::Component* c) { m.mUIRoot = dynamic_cast<platform::toolkit::UIRoot*>(c); })
      .Field("mFloat", &PanelManager::mFloat)
      .Field("mMain", &PanelManager::mMain)
      .Field("mUI", &PanelManager::mUI)
      .Field("mAlert", &PanelManager::mAlert)
      .Field("mGuider", &PanelManager::mGuider)
      .Field("mNotice", &PanelManager::mNotice)
      .Field("mLoading", &PanelManager::mLoading)
      .Field("mAquire", &PanelManager::mAquire)
      .Method("CreatePanel", &PanelManager::CreatePanel,
              lua::Defaults(lua::LuaFunction{}, lua::LuaFunction{}, std::optional<string>{}))
      .Static("ClosePanel", &PanelManager::ClosePanel)
      .Static("Clear", &PanelManager::Clear)
      .Method("GetParent", &PanelManager::GetParent)
      .Method("AddTrans", &PanelManager::AddTrans)
      .Static("GetTran", &PanelManager::GetTran)
      .Static("GetGO", lua::Select<GameObject*(const string&, const string&)>(&PanelManager::GetGO))
      .Static("GetGO", lua::Select<GameObject*(GameObject*, const string&)>(&PanelManager::GetGO))
      .Static("GetGO", lua::Select<GameObject*(Transform*, const string&)>(&PanelManager::GetGO))
      .Static("GetComponent", lua::Select<platform::Component*(const string&, const string&, const string&)>(
                                  &PanelManager::GetComponent))
      .Static("GetComponent",
              lua::Select<platform::Component*(GameObject*, const string&, const string&)>(&PanelManager::GetComponent))
      .Static("GetComponent",
              lua::Select<platform::Component*(Transform*, const string&, const string&)>(&PanelManager::GetComponent));

  lua::Class<EffectManager>(s, "Corvane.EffectManager")
      .StaticProperty(
          "instance", [] { return EffectManager::instance(); },
          [](EffectManager* m) { EffectManager::set_instance(m); })
      .Field("mainCamera", &EffectManager::mainCamera)
      .Field("uiCamera", &EffectManager::uiCamera)
      .Field("mainEffectRoot", &EffectManager::mainEffectRoot)
      .Field("uiEffectRoot", &EffectManager::uiEffectRoot)
      .Method("CreateEffect", &EffectManager::CreateEffect);
}

}  // namespace

void RegisterPanelsLua() { lua::Registry::AddOnce({BindPanels}); }
