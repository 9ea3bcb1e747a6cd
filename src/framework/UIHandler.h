#pragma once
// The screen manager: the UI root with its four canvas layers (from the
// template "UI/[UIRoot]"), screens created into a layer, the list of open
// screens in stacking order, the click-blocking mask under the topmost
// screen that asks for one, the six most recently used screen templates,
// and the screens' per-frame hooks, which its owner calls.
//
// The two copies differ in their settings (CopySettings.h): the template
// folder and path format, the missing-template line, and whether the UI
// root outlives a scene load (the map editor's does).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/CacheInfo.h"
#include "framework/Singleton.h"
#include "framework/UIBase.h"
#include "framework/UIConfig.h"
#include "framework/UIDefine.h"
#include "framework/UIMono.h"
#include "framework/UIUtility.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Camera.h"
#include "settings/Debug.h"

namespace framework_detail {

template <class Copy>
class UIHandler : public SingletonBase<UIHandler<Copy>, Copy> {
 public:
  using Screen = UIBase<Copy>;
  using EUIType = typename UIDefine<Copy>::EUIType;
  using EUISubType = typename UIDefine<Copy>::EUISubType;
  using EUIDepth = typename UIDefine<Copy>::EUIDepth;

  static constexpr std::string_view uiDir = CopySettings<Copy>::uiDir;
  static constexpr int CACHE_UI_COUNT = 6;

  void Init() { CreateUIRoot(); }
  // Instantiates "UI/[UIRoot]" from the built-in resources at (0, 100000,
  // 0) and takes its UIConfig; a missing template or config logs an empty
  // error line.
  void CreateUIRoot();

  // The open screen T1, or a new one with its view from the template named
  // by its asset name, its view component T2 got or added and checked, placed
  // last under the layer's canvas. Null, with an error line, when any step
  // fails; the failed screen and its view are gone, so that a later call
  // tries again.
  template <class T1, class T2>
  T1* CreateUI(EUIDepth depth = EUIDepth::MainBack, EUISubType subType = EUISubType::None);
  template <class T1, class T2>
  T1* AsyncCreateUI(EUISubType /*subType*/) {
    return nullptr;
  }

  void Insert(std::shared_ptr<Screen> ui);
  void Remove(Screen* ui);
  void AdjustAllUI() { MaskUI(); }

  // From the top down; screens marked DontDestroy stay, and main screens
  // unless isCloseMain.
  void CloseAllUI(bool isCloseMain);
  void CloseTopUI();
  void CloseUI(EUIType type);
  Screen* GetTopUI() const { return ui_list.empty() ? nullptr : ui_list.back().get(); }
  Screen* GetUIByType(EUIType type) const;
  bool IsHasUI(EUIType type) const { return GetUIByType(type) != nullptr; }

  void DoUpdate(int delta_time);
  void LateUpdate();
  // Orders the list by the views' sibling indexes and shows the mask of the
  // topmost visible screen that wants one, hiding every other.
  void MaskUI();

  // A cached template of that name (now used), or the one loaded from the
  // template folder and cached, or null with the copy's error line.
  platform::GameObject* GetUIPrefab(std::string_view name);
  platform::GameObject* GetCacheUI(std::string_view name);
  void AddCacheUI(platform::GameObject* prefab);
  // Over CACHE_UI_COUNT entries, the least recently used goes.
  void CheckCacheUI();
  // Loads, instantiates once and destroys the copy (warming the template).
  void TempCacheUI(std::string_view ui_name);

  UIConfig<Copy>* GetUIConfigCom() const { return ui_config.get(); }
  platform::render::Camera* UICamera_Background() const { return Camera(&UIConfig<Copy>::camera_canvas_bg); }
  platform::render::Camera* UICamera_MainBack() const { return Camera(&UIConfig<Copy>::camera_canvas_main_back); }
  platform::render::Camera* UICamera_MainFront() const { return Camera(&UIConfig<Copy>::camera_canvas_main_front); }
  platform::render::Camera* UICamera_Transitions() const { return Camera(&UIConfig<Copy>::camera_canvas_transitions); }

  platform::Ref<platform::GameObject> ui_root;
  platform::Ref<UIConfig<Copy>> ui_config;
  std::vector<std::shared_ptr<Screen>> ui_list;
  std::vector<CacheInfo<Copy>> ui_cache_list;

 private:
  platform::render::Camera* Camera(platform::Ref<platform::render::Camera> UIConfig<Copy>::*which) const {
    const UIConfig<Copy>* c = ui_config.get();
    return c ? (c->*which).get() : nullptr;
  }
};

template <class Copy>
template <class T1, class T2>
T1* UIHandler<Copy>::CreateUI(EUIDepth depth, EUISubType subType) {
  if (T1* open = T1::Instance()) return open;
  // Owned here until it joins the list: a screen that fails goes with this
  // pointer, and with it the instance it registered.
  std::shared_ptr<T1> ui = std::make_shared<T1>();
  platform::GameObject* prefab = GetUIPrefab(ui->assetName);
  if (prefab == nullptr) {
    Debug::LogError("");
    return nullptr;
  }
  platform::GameObject* go = platform::Instantiate(prefab);
  if (go == nullptr) {
    Debug::LogError("");
    return nullptr;
  }
  auto fail = [go] {
    go->SetActive(false);
    platform::Object::Destroy(go);
    return nullptr;
  };
  T2* mono = go->GetComponent<T2>();
  if (mono == nullptr) mono = go->AddComponent<T2>();
  UIUtility<Copy>::ReferenceUIAndMono(ui.get(), mono);
  if (!mono->Check()) {
    Debug::LogError("UIMono检查不合格!", go);
    return fail();
  }
  UIConfig<Copy>* config = ui_config.get();
  platform::GameObject* canvas = config ? config->GetCanvas(depth) : nullptr;
  if (canvas == nullptr) {
    if (config == nullptr) Debug::LogError("");
    return fail();
  }
  canvas->SetActive(true);
  platform::Transform* t = go->transform();
  t->SetParent(canvas->transform(), false);
  t->SetAsLastSibling();
  t->set_localPosition({0, 0, 100});
  t->set_localScale(platform::Vector3::one());
  if (auto* rect = platform::gui::RectTransform::Of(go)) rect->sizeDelta = {1, 1};
  ui->SetInitParam(go, subType);
  Insert(ui);
  return ui.get();
}

}  // namespace framework_detail

namespace Vexor {
using UIHandler = framework_detail::UIHandler<framework_detail::FrameworkCopy>;
}
namespace Vexor::MapEditor {
using UIHandler = framework_detail::UIHandler<framework_detail::MapEditorCopy>;
}
