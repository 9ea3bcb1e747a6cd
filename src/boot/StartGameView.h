#pragma once
// The boot screen: one tip line, a version line, a progress bar with its
// label, the update dialogs, a two-button window and the loading display,
// built from the view "StartGame" under "UIRoot/Container_Load".

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/toolkit/ButtonScale.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Slider.h"
#include "platform/toolkit/Texture.h"

class StartGameView {
 public:
  enum class StartStep : int32_t { None = 0, Logo = 1, CheckUpdate = 2, Loading = 3 };

  static StartGameView* Instance();
  // The instance as a handle for those who do not own it (Lua): it reads
  // empty once the instance is gone.
  static std::weak_ptr<StartGameView> InstanceHandle();
  // Tests only, for this instance alone in the middle of a test (everything
  // else resets through platform::GlobalState::Reset): destroys it; the next
  // Instance() makes a new one.
  static void ResetForTests();

  platform::Ref<platform::GameObject> curViewGo;
  StartStep step = StartStep::None;

  void InitGUI();
  void SetTip(const std::string& text);
  void SetVersion(const std::string& version);
  void SetLoadingText(const std::string& text);
  void SetLoadingProgess(float val);
  void SetLoading(const std::string& text, float val);
  void SetLoadGameResource(float val);
  void SetUpdateAssets(double curSize, double allSize, float val);
  void SetDownloadPkgAssets(double curSize, double allSize, float val);
  void SetLoadProgressActive(bool active);
  void SetUpdateSize(const std::string& text);
  void SetHotfix(bool isNeedUpdate, bool isForceUpdate, std::function<void(const std::string&)> ok,
                 std::function<void(const std::string&)> cancel);
  void SetHotfixActive(bool active);
  void SetWindowTip(bool isShow, const std::string& content, std::function<void(const std::string&)> ok,
                    std::function<void(const std::string&)> cancel);
  void InitLoadGui();
  bool IsLoadOpen() const { return step == StartStep::Loading; }
  void RefreshProgress();
  void Unload();
  std::string GetRealText(int index);
  void CloseView();
  void InitLogoGui() { InitCheckUpdateGui(); }
  void InitCheckUpdateGui();
  void OnShilingTipOpen(const std::string& arg);
  void OnShilingTipClose(const std::string& arg);
  void RefreshShilingTip();

  // Loaded support assets by bundle name (the atlas only).
  std::map<std::string, platform::Ref<platform::Object>> assets;
  platform::Ref<platform::toolkit::Label> version_lb, tip_lb, window_tip_lb, load_lb, updateSize_lb;
  platform::Ref<platform::toolkit::Slider> load_slider;
  platform::Ref<platform::Transform> hotfixTr, updateTipTr, forceUpdateTipTr, windowTipTr;
  platform::Ref<platform::toolkit::ButtonScale> forceUpdateOk, forceUpdateCancel, updateOk, updateCancel, windowTipOk,
      windowTipCancel, wcntipBtn, shilingTipMaskBtn;
  platform::Ref<platform::toolkit::Texture> progress_bar, progress_barfg, progress_barthumb;
  platform::Ref<platform::GameObject> progress_go, shilingTip_go, logo_jp, logo_en;
  bool isShowWcntip = false;
  bool isLookWcntipOnce = false;

 private:
  // A global reset drops the instance; the next Instance() makes a new one.
  static void ForgetInstance();
  static const bool resetRegistered_;
  platform::Routine StartLoadAssets();
  void Build(platform::GameObject* view);
};
