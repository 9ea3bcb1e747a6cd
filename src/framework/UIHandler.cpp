/*
 * Opens, stacks, updates and closes screens under one UI root instance, and keeps a small cache of
 * their templates. ui_list is the shared state: Insert and Remove change it and then run MaskUI,
 * which sorts it so that its back is the topmost screen, the order CloseTopUI and CloseAllUI rely
 * on. Template requests go through GetUIPrefab, which tries the cache before the resources.
 * CreateUIRoot has to run before a screen is created, since the canvases come from ui_config.
 */
#include "framework/UIHandler.h"

#include <algorithm>

#include "platform/assets/Resources.h"
#include "platform/core/Text.h"

namespace framework_detail {

template <class Copy>
void UIHandler<Copy>::CreateUIRoot() {
  auto* tpl = platform::Resources::Load<platform::GameObject>("UI/[UIRoot]");
  if (tpl == nullptr) {
    Debug::LogError("");
    return;
  }
  platform::GameObject* go = platform::Instantiate(tpl);
  if (go == nullptr) return;
  ui_root = go;
  go->transform()->set_position({0, 100000, 0});
  if constexpr (CopySettings<Copy>::keepUIRootAcrossLoads) platform::Object::DontDestroyOnLoad(go);
  // ui_root stays set even when the component is missing; CreateUI then finds no canvas and gives
  // up its view.
  ui_config = go->GetComponent<UIConfig<Copy>>();
  if (ui_config.get() == nullptr) Debug::LogError("");
}

template <class Copy>
void UIHandler<Copy>::Insert(std::shared_ptr<Screen> ui) {
  ui_list.push_back(std::move(ui));
  MaskUI();
}

template <class Copy>
void UIHandler<Copy>::Remove(Screen* ui) {
  std::erase_if(ui_list, [ui](const std::shared_ptr<Screen>& s) { return s.get() == ui; });
  MaskUI();
}

template <class Copy>
void UIHandler<Copy>::CloseAllUI(bool isCloseMain) {
  // A copy: each close takes its screen out of the list.
  const std::vector<std::shared_ptr<Screen>> open = ui_list;
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    Screen* ui = it->get();
    if (ui->IsDontDestroy() || (ui->IsMain() && !isCloseMain)) continue;
    ui->ForceClose();
  }
}

template <class Copy>
void UIHandler<Copy>::CloseTopUI() {
  if (ui_list.empty()) return;
  // This owning copy keeps the screen alive until Close returns, although closing takes it out of
  // ui_list.
  std::shared_ptr<Screen> top = ui_list.back();
  top->Close();
}

template <class Copy>
void UIHandler<Copy>::CloseUI(EUIType type) {
  for (const auto& ui : ui_list) {
    if (ui->Type() == type) {
      // ui refers to a slot of ui_list that the close erases, so a copy holds the screen;
      // returning at once avoids the loop's stale iterators.
      std::shared_ptr<Screen> keep = ui;
      keep->Close();
      return;
    }
  }
}

template <class Copy>
typename UIHandler<Copy>::Screen* UIHandler<Copy>::GetUIByType(EUIType type) const {
  for (const auto& ui : ui_list)
    if (ui->Type() == type) return ui.get();
  return nullptr;
}

template <class Copy>
void UIHandler<Copy>::DoUpdate(int delta_time) {
  // A hook may open or close screens; the copy keeps the loop valid, and a screen opened here gets
  // its first update on the next call.
  const std::vector<std::shared_ptr<Screen>> open = ui_list;
  for (const auto& ui : open) ui->_DoUpdate(delta_time);
}

template <class Copy>
void UIHandler<Copy>::LateUpdate() {
  const std::vector<std::shared_ptr<Screen>> open = ui_list;
  for (const auto& ui : open) ui->_DoLateUpdate();
}

template <class Copy>
void UIHandler<Copy>::MaskUI() {
  auto order = [](const std::shared_ptr<Screen>& s) {
    const UIMono<Copy>* mono = s->GetUIMono();
    // A screen without a view counts as 0 and sorts to the bottom; ties keep their earlier order.
    return mono ? mono->transform()->GetSiblingIndex() : 0;
  };
  std::stable_sort(ui_list.begin(), ui_list.end(), [&](const auto& a, const auto& b) { return order(a) < order(b); });
  // With A and B asking for a mask and C on top asking for none, C gets false, B gets true, and
  // shown then makes A false.
  bool shown = false;
  for (auto it = ui_list.rbegin(); it != ui_list.rend(); ++it) {
    Screen* ui = it->get();
    const bool mask = !shown && ui->Visible() && ui->IsNeedMask();
    ui->SetMaskEffect(mask);
    shown = shown || mask;
  }
}

template <class Copy>
platform::GameObject* UIHandler<Copy>::GetUIPrefab(std::string_view name) {
  if (platform::GameObject* cached = GetCacheUI(name)) return cached;
  const std::string path = platform::Format(CopySettings<Copy>::uiPathFormat, uiDir, name);
  auto* prefab = platform::Resources::Load<platform::GameObject>(path);
  if (prefab == nullptr) {
    if constexpr (CopySettings<Copy>::uiMissingWithPath)
      Debug::LogError(std::string(CopySettings<Copy>::uiMissing) + path);
    else
      Debug::LogError(CopySettings<Copy>::uiMissing);
    return nullptr;
  }
  AddCacheUI(prefab);
  return prefab;
}

template <class Copy>
platform::GameObject* UIHandler<Copy>::GetCacheUI(std::string_view name) {
  for (CacheInfo<Copy>& entry : ui_cache_list) {
    platform::Object* prefab = entry.Prefab();
    // The key is the template object's own name, which has to equal the requested name for a hit.
    if (prefab != nullptr && prefab->name() == name) {
      entry.Use();
      return dynamic_cast<platform::GameObject*>(prefab);
    }
  }
  return nullptr;
}

template <class Copy>
void UIHandler<Copy>::AddCacheUI(platform::GameObject* prefab) {
  ui_cache_list.emplace_back(prefab, -1);
  CheckCacheUI();
}

template <class Copy>
void UIHandler<Copy>::CheckCacheUI() {
  // With a limit of 6, the seventh entry sets this off right after it is appended.
  if (static_cast<int>(ui_cache_list.size()) > CACHE_UI_COUNT) CacheInfo<Copy>::RemoveFreeCache(ui_cache_list);
}

template <class Copy>
void UIHandler<Copy>::TempCacheUI(std::string_view ui_name) {
  if (platform::GameObject* prefab = GetUIPrefab(ui_name)) {
    if (platform::GameObject* copy = platform::Instantiate(prefab)) {
      copy->SetActive(false);
      platform::Object::Destroy(copy);
      return;
    }
  }
  Debug::LogError("");
}

template class UIHandler<FrameworkCopy>;
template class UIHandler<MapEditorCopy>;

}  // namespace framework_detail
