#pragma once
// A screen: a plain logic object bound to a view object that the screen
// manager (UIHandler) instantiates from a template and that carries the
// view component (UIMono). SingletonUI<T> is the base of screens of which
// only one may exist.
//
// Screens are owned by the manager's list of open screens while open, and
// by their close animation while it plays; the view object lives in the
// scene under its canvas until the screen destroys it. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "framework/UIDefine.h"
#include "framework/UIMono.h"
#include "framework/Utility.h"
#include "platform/core/GameObject.h"
#include "platform/gui/Button.h"
#include "platform/gui/Toggle.h"

namespace framework_detail {

template <class Copy>
class UIBase : public std::enable_shared_from_this<UIBase<Copy>> {
 public:
  using EUIType = typename UIDefine<Copy>::EUIType;
  using EUISubType = typename UIDefine<Copy>::EUISubType;
  using EUIAppearType = typename UIDefine<Copy>::EUIAppearType;
  using VoidDelegate = std::function<void(platform::GameObject*)>;

  static constexpr int32_t State_Done = 1;            // initialised and not closed
  static constexpr int32_t State_Main = 2;            // kept by CloseAllUI(false)
  static constexpr int32_t State_DontDestroy = 4;     // never closed by CloseAllUI
  static constexpr int32_t State_ClearAsset = 8;      // unused assets unloaded with the view
  static constexpr int32_t State_NeedMask = 16;       // a mask behind it
  static constexpr int32_t State_NeedMaskClose = 32;  // a click on the mask closes it
  static constexpr int32_t State_NoStartOpenUI = 64;  // no open animation, no open callback
  static constexpr int32_t State_NoEndOpenUI = 128;   // no close animation: destroyed at once

  UIBase() = default;
  virtual ~UIBase() = default;
  UIBase(const UIBase&) = delete;
  UIBase& operator=(const UIBase&) = delete;

  int32_t state = 0;
  EUIType type = EUIType::None;
  EUISubType subType = EUISubType::None;
  std::string assetName;
  platform::Ref<platform::GameObject> root;
  platform::Ref<UIMono<Copy>> ui_mono;
  platform::Ref<platform::GameObject> lib_mask;
  EUIAppearType appear_type = EUIAppearType::None;
  std::function<void()> CallBack_OpenEffect;

  bool IsDone() const { return Utility<Copy>::IsBit(state, State_Done); }
  void set_IsDone(bool v) { Utility<Copy>::SetBit(state, State_Done, v); }
  bool IsMain() const { return Utility<Copy>::IsBit(state, State_Main); }
  void set_IsMain(bool v) { Utility<Copy>::SetBit(state, State_Main, v); }
  bool IsDontDestroy() const { return Utility<Copy>::IsBit(state, State_DontDestroy); }
  void set_IsDontDestroy(bool v) { Utility<Copy>::SetBit(state, State_DontDestroy, v); }
  bool IsClearAsset() const { return Utility<Copy>::IsBit(state, State_ClearAsset); }
  void set_IsClearAsset(bool v) { Utility<Copy>::SetBit(state, State_ClearAsset, v); }
  bool IsNeedMask() const { return Utility<Copy>::IsBit(state, State_NeedMask); }
  void set_IsNeedMask(bool v) { Utility<Copy>::SetBit(state, State_NeedMask, v); }
  bool IsNeedMaskClose() const { return Utility<Copy>::IsBit(state, State_NeedMaskClose); }
  void set_IsNeedMaskClose(bool v) { Utility<Copy>::SetBit(state, State_NeedMaskClose, v); }
  bool IsNoStartOpenUI() const { return Utility<Copy>::IsBit(state, State_NoStartOpenUI); }
  void set_IsNoStartOpenUI(bool v) { Utility<Copy>::SetBit(state, State_NoStartOpenUI, v); }
  bool IsNoEndOpenUI() const { return Utility<Copy>::IsBit(state, State_NoEndOpenUI); }
  void set_IsNoEndOpenUI(bool v) { Utility<Copy>::SetBit(state, State_NoEndOpenUI, v); }

  EUIType Type() const { return type; }
  EUISubType SubType() const { return subType; }
  const std::string& AssetName() const { return assetName; }
  platform::GameObject* Root() const { return root.get(); }
  // Initialised, not closed, and the view itself active.
  bool Visible() const { return IsDone() && root.get() != nullptr && root->activeSelf(); }

  virtual void DoBaseStart() = 0;
  virtual void DoBaseUpdate(int delta_time) = 0;
  virtual void DoBaseLateUpdate() = 0;
  virtual void DoBaseClose() = 0;
  virtual void ForceClose() { Close(); }
  // Clears State_Done, then (with a view) DoBaseClose, drops the click
  // delegates of the view's listeners, leaves the manager's list, hides the
  // mask and plays the close animation, at whose end the view is destroyed
  // (at once with State_NoEndOpenUI).
  virtual void Close();

  // Stores the view and the sub type, then Init.
  void SetInitParam(platform::GameObject* _root, EUISubType _subType);
  // State_Done, DoBaseStart, the mask, the open animation.
  void Init();
  void DoDestroy();

  void BaseStart() { DoBaseStart(); }
  void BaseUpdate(int delta_time) { DoBaseUpdate(delta_time); }
  void BaseLateUpdate() { DoBaseLateUpdate(); }
  // Only while the view exists and the screen is Visible.
  void _DoUpdate(int delta_time);
  void _DoLateUpdate();

  UIMono<Copy>* GetUIMono() const { return ui_mono.get(); }
  template <class T>
  T* GetUIMono() const {
    return dynamic_cast<T*>(ui_mono.get());
  }
  void SetUIMono(UIMono<Copy>* mono) { ui_mono = mono; }
  void SetActive(bool value);

  // A null widget logs an empty error line and registers nothing.
  // The button's listener delegate for clicks, replacing the one it had.
  void Register(platform::gui::Button* button, VoidDelegate function);
  // Added to the button's clicks.
  void Register(platform::gui::Button* button, std::function<void()> function);
  void Register(platform::gui::Toggle* toggle, std::function<void(bool)> function);

  void InitMaskEffect();
  void SetMaskEffect(bool mask);
  platform::GameObject* GetMaskObj() const { return lib_mask.get(); }
  // Plays the appear animation (UIUtility::OpenUI) and runs the action at
  // its end; without an appear type the action runs at once.
  void SetOpenEffect(bool open, std::function<void()> action);
};

// A screen of which only one exists: constructing it makes it the instance,
// closing it ends that.
template <class T, class Copy>
class SingletonUI : public UIBase<Copy> {
 public:
  SingletonUI() { ms_instance = this; }
  ~SingletonUI() override {
    if (ms_instance == this) ms_instance = nullptr;
  }

  static T* Instance() { return static_cast<T*>(ms_instance); }

  void DoBaseStart() override { DoStart(); }
  void DoBaseUpdate(int delta_time) override { DoUpdate(delta_time); }
  void DoBaseLateUpdate() override { DoLateUpdate(); }
  void DoBaseClose() override {}
  void ForceClose() override { this->Close(); }
  void Close() override {
    auto keep = this->weak_from_this().lock();
    DoClose();
    UIBase<Copy>::Close();
    if (ms_instance == this) ms_instance = nullptr;
  }

  virtual void DoStart() = 0;
  virtual void DoUpdate(int delta_time) = 0;
  virtual void DoLateUpdate() = 0;
  virtual void DoClose() = 0;

 private:
  // As the base: T is not yet T while this constructor runs.
  static inline SingletonUI* ms_instance = nullptr;
};

}  // namespace framework_detail

namespace Vexor {
using UIBase = framework_detail::UIBase<framework_detail::FrameworkCopy>;
template <class T>
using SingletonUI = framework_detail::SingletonUI<T, framework_detail::FrameworkCopy>;
}  // namespace Vexor

namespace Vexor::MapEditor {
using UIBase = framework_detail::UIBase<framework_detail::MapEditorCopy>;
template <class T>
using SingletonUI = framework_detail::SingletonUI<T, framework_detail::MapEditorCopy>;
}  // namespace Vexor::MapEditor
