#include "boot/StartGameView.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "assets/LoaderHelp.h"
#include "assets/UrlHelp.h"
#include "boot/Engine.h"
#include "boot/ServerCfg.h"
#include "boot/ViewParts.h"
#include "framework/Tools.h"
#include "lua_host/Util.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Text.h"
#include "settings/Debug.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"

using namespace com::engine::massload;
using platform::toolkit::ButtonScale;
using platform::toolkit::Label;
using platform::toolkit::Slider;
using platform::toolkit::Texture;

namespace {

std::shared_ptr<StartGameView>& Slot() {
  static std::shared_ptr<StartGameView> slot;
  return slot;
}

constexpr int32_t kEnglishEdition = 2102;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

StartGameView* StartGameView::Instance() {
  if (!Slot()) Slot() = std::make_shared<StartGameView>();
  return Slot().get();
}
std::weak_ptr<StartGameView> StartGameView::InstanceHandle() {
  Instance();
  return Slot();
}
void StartGameView::ResetForTests() { ForgetInstance(); }
void StartGameView::ForgetInstance() { Slot().reset(); }
const bool StartGameView::resetRegistered_ =
    platform::GlobalState::Register("StartGameView", &StartGameView::ForgetInstance);

void StartGameView::InitGUI() {
  step = StartStep::None;
  isShowWcntip = false;
  isLookWcntipOnce = false;
  assets.clear();
  if (Engine* engine = Engine::instance()) {
    engine->StartCoroutine(StartLoadAssets());
  } else {
    Debug::LogError("StartGameView.InitGUI: there is no Engine to load the boot screen on");
  }
}

platform::Routine StartGameView::StartLoadAssets() {
  const std::string font = UrlHelp::GetFontUrl("NotoSansHans-Black");
  const std::vector<std::string> list = {UrlHelp::GetAtlasUrl("atlas_common(New)"), font};
  struct Progress {
    size_t loaded = 0;
    bool pending = false;
  };
  auto p = std::make_shared<Progress>();
  while (p->loaded < list.size()) {
    if (!p->pending) {
      p->pending = true;
      const std::string name = list[p->loaded];
      LoaderHelp::LoadAB(
          name,
          [p, name, font](const LoaderItemPtr& item) {
            ++p->loaded;
            p->pending = false;
            if (name != font && Slot()) Slot()->assets[name] = item->asset;
          },
          UnLoadType::No, true,
          [p, name](const LoaderItemPtr&) {
            Engine::RetryLater("The boot screen's " + name, [p] { p->pending = false; });
          },
          {}, false, LoadLevel::LEVEL_200);
    }
    if (p->loaded < list.size()) co_await platform::NextFrame{};
  }
  co_await platform::NextFrame{};
  InitCheckUpdateGui();
}

void StartGameView::InitCheckUpdateGui() {
  Engine::CreateUIView(
      "StartGame",
      [](platform::GameObject* view) {
        if (view && Slot()) Slot()->Build(view);
      },
      [] {
        Engine::RetryLater("The boot screen ui/view/StartGame", [] {
          if (Slot()) Slot()->InitCheckUpdateGui();
        });
      });
}

void StartGameView::Build(platform::GameObject* view) {
  CloseView();
  curViewGo = view;
  platform::Transform* root = view->transform();
  using view_parts::Child;
  using view_parts::Part;

  progress_go = Child(root, "ui_progress");
  load_lb = Part<Label>(root, "ui_progress/progress_lb");
  load_slider = Part<Slider>(root, "ui_progress/pbBar");
  progress_bar = Part<Texture>(root, "ui_progress/pbBar");
  progress_barfg = Part<Texture>(root, "ui_progress/pbBar/pbfg");
  progress_barthumb = Part<Texture>(root, "ui_progress/pbBar/thumb");

  shilingTip_go = Child(root, "ui_shilingTip");
  shilingTipMaskBtn = Part<ButtonScale>(root, "ui_shilingTip/mask");
  wcntipBtn = Part<ButtonScale>(root, "ui_normal/bg/wcntip");
  version_lb = Part<Label>(root, "ui_normal/version");
  tip_lb = Part<Label>(root, "ui_normal/tip");
  logo_jp = Child(root, "ui_normal/bg/logo");
  logo_en = Child(root, "ui_normal/bg/logo1");

  hotfixTr = root->Find("ui_layout_hotfix");
  updateTipTr = root->Find("ui_layout_hotfix/updateTip");
  updateOk = Part<ButtonScale>(root, "ui_layout_hotfix/updateTip/ui_two_layout/ok_btn");
  updateCancel = Part<ButtonScale>(root, "ui_layout_hotfix/updateTip/ui_two_layout/cancel_btn");
  updateSize_lb = Part<Label>(root, "ui_layout_hotfix/updateTip/size_lb");
  forceUpdateTipTr = root->Find("ui_layout_hotfix/forceUpdateTip");
  forceUpdateOk = Part<ButtonScale>(root, "ui_layout_hotfix/forceUpdateTip/ok_btn");
  forceUpdateCancel = Part<ButtonScale>(root, "ui_layout_hotfix/forceUpdateTip/cancel_btn");

  windowTipTr = root->Find("ui_windowTip");
  window_tip_lb = Part<Label>(root, "ui_windowTip/tip_lb");
  windowTipOk = Part<ButtonScale>(root, "ui_windowTip/ok_btn");
  windowTipCancel = Part<ButtonScale>(root, "ui_windowTip/cancel_btn");

  RefreshShilingTip();
  if (auto* b = shilingTipMaskBtn.get()) {
    b->clickCallBack = [](const std::string& a) {
      if (Slot()) Slot()->OnShilingTipClose(a);
    };
  }
  if (auto* b = wcntipBtn.get()) {
    b->clickCallBack = [](const std::string& a) {
      if (Slot()) Slot()->OnShilingTipOpen(a);
    };
  }

  if (auto* l = version_lb.get()) l->set_text("");
  SetTip("");
  view_parts::Show(progress_go.get(), false);
  SetHotfixActive(false);
  view_parts::Show(windowTipTr.get(), false);

  const bool english = static_cast<int32_t>(GameDefine::appType) == kEnglishEdition;
  view_parts::Show(logo_en.get(), english);
  view_parts::Show(logo_jp.get(), !english);

  for (auto* t : {progress_bar.get(), progress_barfg.get(), progress_barthumb.get()}) {
    if (t) t->set_enabled(false);
  }
  step = StartStep::CheckUpdate;
}

void StartGameView::SetTip(const std::string& text) {
  if (auto* l = tip_lb.get()) l->set_text(text);
  if (!text.empty()) {
    if (auto* l = load_lb.get()) l->set_text("");
  }
}

void StartGameView::SetVersion(const std::string& version) {
  if (auto* l = version_lb.get()) l->set_text("V" + version);
}

void StartGameView::SetLoadingText(const std::string& text) {
  if (auto* l = load_lb.get()) l->set_text(text);
  if (!text.empty()) {
    if (auto* l = tip_lb.get()) l->set_text("");
  }
}

void StartGameView::SetLoadingProgess(float val) {
  SetLoadProgressActive(true);
  if (auto* s = load_slider.get()) s->set_value(Clamp01(val));
}

void StartGameView::SetLoading(const std::string& text, float val) {
  SetLoadingProgess(val);
  // In float, as the engine computes Clamp01(val) * 100: 0.7 shows 70, where
  // the product in double would be 69.99999... and truncate to 69.99.
  const float percent100 = Clamp01(val) * 100.0f;
  const double percent = Vexor::Tools::GetTwoDoubleValue(percent100);
  if (auto* l = load_lb.get()) l->set_text(platform::Format("{0}{1}%", text, percent));
}

void StartGameView::SetLoadGameResource(float val) {
  if (ServerCfg::hotFix == "1") {
    SetLoading(GetRealText(4), val);
  } else {
    SetLoadingText(GetRealText(5));
  }
}

void StartGameView::SetUpdateAssets(double curSize, double allSize, float val) {
  SetLoading(platform::Format("{0}...[{1}/{2}M]", GetRealText(6), Vexor::Tools::GetTwoDoubleValue(curSize),
                              Vexor::Tools::GetTwoDoubleValue(allSize)),
             Vexor::Tools::GetTwoFloatValue(Clamp01(val)));
}

void StartGameView::SetDownloadPkgAssets(double curSize, double allSize, float val) {
  SetLoading(platform::Format("{0}...[{1}/{2}M]", GetRealText(14), Vexor::Tools::GetThreeDoubleValue(curSize),
                              Vexor::Tools::GetThreeDoubleValue(allSize)),
             Vexor::Tools::GetTwoFloatValue(Clamp01(val)));
}

void StartGameView::SetLoadProgressActive(bool active) { view_parts::Show(progress_go.get(), active); }

void StartGameView::SetUpdateSize(const std::string& text) {
  if (auto* l = updateSize_lb.get()) l->set_text(text);
}

void StartGameView::SetHotfix(bool isNeedUpdate, bool isForceUpdate, std::function<void(const std::string&)> ok,
                              std::function<void(const std::string&)> cancel) {
  if (!isNeedUpdate) {
    SetHotfixActive(false);
    return;
  }
  SetHotfixActive(true);
  view_parts::Show(updateTipTr.get(), !isForceUpdate);
  view_parts::Show(forceUpdateTipTr.get(), isForceUpdate);
  ButtonScale* okBtn = isForceUpdate ? forceUpdateOk.get() : updateOk.get();
  ButtonScale* cancelBtn = isForceUpdate ? forceUpdateCancel.get() : updateCancel.get();
  if (okBtn) okBtn->clickCallBack = std::move(ok);
  if (cancelBtn) cancelBtn->clickCallBack = std::move(cancel);
}

void StartGameView::SetHotfixActive(bool active) { view_parts::Show(hotfixTr.get(), active); }

void StartGameView::SetWindowTip(bool isShow, const std::string& content, std::function<void(const std::string&)> ok,
                                 std::function<void(const std::string&)> cancel) {
  Debug::Log(std::string("SetWindowTip:") + (isShow ? "True" : "False"));
  view_parts::Show(windowTipTr.get(), isShow);
  if (!isShow) return;
  if (auto* l = window_tip_lb.get()) l->set_text(content);
  if (auto* b = windowTipOk.get()) b->clickCallBack = std::move(ok);
  if (auto* b = windowTipCancel.get()) b->clickCallBack = std::move(cancel);
}

void StartGameView::InitLoadGui() {
  step = StartStep::Loading;
  SetTip("");
  SetHotfixActive(false);
}

void StartGameView::RefreshProgress() {
  const bool on = ServerCfg::hotFix == "1" || Corvane::Util::IsGooglePlayPackage();
  for (auto* t : {progress_bar.get(), progress_barfg.get(), progress_barthumb.get()}) {
    if (t) t->set_enabled(on);
  }
}

void StartGameView::Unload() { view_parts::UnloadAssets(assets); }

std::string StartGameView::GetRealText(int index) { return Engine::GetRealText(index); }

void StartGameView::CloseView() { view_parts::CloseView(curViewGo); }

void StartGameView::OnShilingTipOpen(const std::string&) {
  isShowWcntip = false;
  view_parts::Show(shilingTip_go.get(), false);
}

void StartGameView::OnShilingTipClose(const std::string&) {
  isShowWcntip = false;
  view_parts::Show(shilingTip_go.get(), false);
  if (!isLookWcntipOnce) {
    isLookWcntipOnce = true;
    step = StartStep::CheckUpdate;
  }
}

void StartGameView::RefreshShilingTip() { view_parts::Show(shilingTip_go.get(), isShowWcntip); }
