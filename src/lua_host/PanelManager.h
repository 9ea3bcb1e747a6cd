#pragma once
// Panels for Lua: UI views built from the view bundles ("ui/view/<path>")
// into eight layer containers below "UIRoot", an index of every panel's
// "ui_" objects, components handed out by kind name, and closing.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lua_host/Managers.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/lua/LuaState.h"
#include "platform/toolkit/UIRoot.h"

namespace Corvane {

enum class Layout : int32_t { FLOAT = 1, MAIN = 2, UI = 3, ALERT = 4, GUIDER = 5, NOTICE = 6, LOADING = 7, AQUIRE = 8 };

class PanelManager : public Manager {
 public:
  // A panel's index: its objects whose names contain "ui_", by name.
  using PanelIndex = std::map<std::string, platform::Ref<platform::Transform>>;

  static PanelManager* instance() { return instance_.get(); }
  // Lua may replace it.
  static void set_instance(PanelManager* m) { instance_ = m; }
  // Panel key -> index. Lives for the run.
  static std::map<std::string, PanelIndex>& uiDic();

  platform::Ref<platform::toolkit::UIRoot> mUIRoot;
  platform::Ref<platform::Transform> mFloat;    // "Container_Float"
  platform::Ref<platform::Transform> mMain;     // "Container_Main"
  platform::Ref<platform::Transform> mUI;       // "Container_UI", also for layouts not listed
  platform::Ref<platform::Transform> mAlert;    // "Container_Alert"
  platform::Ref<platform::Transform> mGuider;   // "Container_Guider"
  platform::Ref<platform::Transform> mNotice;   // "Container_Notice"
  platform::Ref<platform::Transform> mLoading;  // "Container_Load"
  platform::Ref<platform::Transform> mAquire;   // "Container_Aquire"

  // Takes "UIRoot" from the start-up driver, its root component and the
  // eight containers, and publishes the float container as the UI effect root.
  void Awake() override;
  void OnDestroy() override;

  // Requests the view bundle (release policy No, pooled, level 200) and, when
  // it arrives, puts the panel into the layout's container: a deactivated
  // panel already there (or any one there, when the bundle has no template)
  // is activated again; otherwise a new instance of the template is made,
  // named after the last segment of assetPath and indexed under the panel key
  // (viewName, or assetPath when it is absent). init, then func, get the
  // panel's object. A bundle that fails to load creates nothing.
  void CreatePanel(const std::string& assetPath, Layout layout, platform::lua::LuaFunction func = {},
                   platform::lua::LuaFunction init = {}, std::optional<std::string> viewName = std::nullopt);
  // Destroys GO. When the key is indexed and GO is the last open instance
  // of its view, the index entry goes and the view bundle is released; while
  // other instances stay open, the bundle stays, and the index moves to the
  // oldest open instance of the key when it pointed into GO.
  static void ClosePanel(const std::string& key, platform::GameObject* GO);
  // Destroys every panel of the eight containers and empties the index;
  // the pooled view bundles stay.
  static void Clear();

  platform::Transform* GetParent(Layout layout) const;
  // Indexes a panel's tree under a key unless the key is indexed already.
  void AddTrans(const std::string& assetName, platform::Transform* transform);
  static platform::Transform* GetTran(const std::string& PanelName, const std::string& uiName);
  static platform::GameObject* GetGO(const std::string& PanelName, const std::string& uiName);
  static platform::GameObject* GetGO(platform::GameObject* GO, const std::string& uiName);
  static platform::GameObject* GetGO(platform::Transform* trans, const std::string& uiName);
  // The component of the kind named comName (Kinds) on the indexed object,
  // on GO itself when url is empty, or on the object at the path url below it.
  static platform::Component* GetComponent(const std::string& PanelName, const std::string& uiName,
                                           const std::string& comName);
  static platform::Component* GetComponent(platform::Transform* GO, const std::string& url, const std::string& comName);
  static platform::Component* GetComponent(platform::GameObject* GO, const std::string& url,
                                           const std::string& comName);

  // The 31 class names GetComponent accepts, in a fixed order.
  static const std::vector<std::string_view>& Kinds();
  static std::string LayoutName(Layout layout);

  // Forgets the index and the open instances (GlobalState::Reset runs it).
  static void ResetStatics();

 private:
  void OnViewLoaded(platform::Object* asset, const std::string& bundleKey, const std::string& assetPath, Layout layout,
                    const platform::lua::LuaFunction& func, const platform::lua::LuaFunction& init,
                    const std::optional<std::string>& viewName);

  static inline platform::Ref<PanelManager> instance_;
};

}  // namespace Corvane
