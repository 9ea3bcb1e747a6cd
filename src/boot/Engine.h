#pragma once
// The component on the persistent "Engine" scene object: the process-wide
// boot values, the boot texts, the entry point of the native SDK layer's
// messages and the boot chain `StartGame`, which runs from the boot screen
// to the start of the Lua framework.
//
// Engine.cpp holds the component itself; the chain's routines are in
// StartGame.cpp, ReadConfig.cpp (with the app-upgrade wipe of
// AppUpgradeWipe.h) and the view helpers in CreateUIView.cpp.

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace platform {
class AssetBundle;
}

class Engine : public platform::MonoBehaviour {
 public:
  // The component on "Engine", or nullptr before it exists or once destroyed.
  static Engine* instance() { return instance_.get(); }

  // The logging switch of the log gate; true until ReadConfig decides it.
  static bool IS_DEBUG();
  static void set_IS_DEBUG(bool on);

  // Tag filter of the tagged log; unset (null) unless Lua sets it.
  std::optional<std::string> LogTagFilter;
  std::string version;
  std::string appVersion;
  platform::Ref<platform::GameObject> UIRootGo;
  platform::Ref<platform::GameObject> effectPool;
  platform::Ref<platform::GameObject> uiEffectRoot;

  // The boot texts 1..15, translated into the current language; "" otherwise.
  static std::string GetRealText(int index);

  // Builds the view "ui/view/<viewName>" under "UIRoot/Container_Load" once
  // its bundle arrives and hands it to `action`. A failed load calls nothing
  // but `failed`, which only native callers give.
  using ViewAction = std::function<void(platform::GameObject*)>;
  static void CreateUIView(const std::string& viewName, ViewAction action, std::function<void()> failed = {});
  // The boot screens' own loads: a bundle they cannot do without that fails
  // is logged and asked for again after a second, so the boot never holds
  // silently on a missing view.
  static void RetryLater(const std::string& what, std::function<void()> again);
  static platform::GameObject* StartCreatePanel(const std::string& viewName, platform::AssetBundle* bundle,
                                                platform::GameObject* obj);

  static std::string GetReadTxtFileName(const std::string& fileName);
  static bool IsInnerHighVersion(const std::string& persistentVersionStr, const std::string& innerVersionStr);

  // Messages of the native SDK layer, delivered to "Engine" by name.
  void MsgFromSDK(const std::string& msg);
  void Exit();
  void QuitApplication();

  // Milestone hooks; their bodies are empty by design.
  static void ReportMark(const std::string& mark);
  static void ReportMarkAndMsg(const std::string& mark, const std::string& msg);

  static bool isLiuHaiScreen();

  // Steps of the chain that later components provide. Each adds its
  // component to "Engine" and calls `done` once its work has finished.
  using StepAdder = std::function<void(platform::GameObject& engine, std::function<void()> done)>;
  static void SetPackageDownloadStep(StepAdder adder);  // the whole-package download
  static void SetHotUpdateStep(StepAdder adder);        // the hot update by file list
  // Adds the touch-input handler to "Engine" just before the Lua framework starts.
  static void SetInputHandlerStep(std::function<void(platform::GameObject& engine)> adder);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The routines of the chain, public so that tests can run them one by one.
  void Init();
  void PirntPath();
  void InitSkorr();
  platform::Routine StartGame();
  platform::Routine ReadConfig();
  platform::Routine RequestRunApp();
  platform::Routine CheckDownloadPkg();
  platform::Routine CheckUpdate();
  platform::Routine LoadingGameResource();
  platform::Routine StartCorvane();

  // Tests only: with false, a new Engine does not run Init when it starts, so
  // that tests can run the routines one by one. A global reset puts it back
  // to true.
  static void set_runChainOnStart(bool on) { runChainOnStart_ = on; }

 private:
  static inline platform::Ref<Engine> instance_;
  static inline bool runChainOnStart_ = true;
  // The instance and the chain switch back to their start (the chain's steps
  // register their own reset beside them, StartGame.cpp).
  static void ResetToStart();
  static inline const bool resetRegistered_ = platform::GlobalState::Register("Engine", &ResetToStart);
};
