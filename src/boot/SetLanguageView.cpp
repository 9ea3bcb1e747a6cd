#include "boot/SetLanguageView.h"

#include <memory>

#include "boot/Engine.h"
#include "boot/StartGameView.h"
#include "boot/ViewParts.h"
#include "framework/Tools.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/GlobalState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/toolkit/ButtonScale.h"

using L = LanguageContrl::LanguageType;
using platform::toolkit::ButtonScale;
using platform::toolkit::Label;

namespace {
std::unique_ptr<SetLanguageView>& Slot() {
  static std::unique_ptr<SetLanguageView> slot;
  return slot;
}
}  // namespace

// Asks for the picker's view until it arrives, as the start waits for it.
void SetLanguageView::RequestView() {
  Engine::CreateUIView(
      "CheckLanguage",
      [](platform::GameObject* view) {
        if (view && Slot()) Slot()->Build(view);
      },
      [] { Engine::RetryLater("The language picker ui/view/CheckLanguage", RequestView); });
}

SetLanguageView* SetLanguageView::Instance() {
  if (!Slot()) Slot() = std::make_unique<SetLanguageView>();
  return Slot().get();
}
void SetLanguageView::ForgetInstance() { Slot().reset(); }
const bool SetLanguageView::resetRegistered_ =
    platform::GlobalState::Register("SetLanguageView", &SetLanguageView::ForgetInstance);

void SetLanguageView::InitGUI() {
  if (LanguageContrl::GetUserLanguage() != L::Default) {
    step = SetStep::Saved;
    return;
  }
  step = SetStep::None;
  languageList = {{L::EN, "English"}, {L::FT, "繁體中文"}, {L::KOR, "한국어"}};
  RequestView();
}

void SetLanguageView::Build(platform::GameObject* view) {
  step = SetStep::WaitSet;
  CloseView();
  curViewGo = view;
  view_parts::Show(StartGameView::Instance()->curViewGo.get(), false);

  platform::Transform* root = view->transform();
  version_lb = view_parts::Part<Label>(root, "ui_normal/version");
  tip_lb = view_parts::Part<Label>(root, "ui_normal/tip");
  if (auto* l = version_lb.get()) l->set_text("");
  if (auto* l = tip_lb.get()) l->set_text("");
  windowTipTr = root->Find("ui_windowTip");
  itemTemp = view_parts::Child(root, "ui_windowTip/languages/scrollview/list/temp");
  scr = view_parts::Part<platform::toolkit::ScrollView>(root, "ui_windowTip/languages/scrollview");
  if (auto* ok = view_parts::Part<ButtonScale>(root, "ui_windowTip/languages/ok_btn")) {
    ok->clickCallBack = [](const std::string& arg) {
      if (Slot()) Slot()->OnSave(arg);
    };
  }
  RefreshLanguageList();
}

void SetLanguageView::RefreshLanguageList() {
  platform::Transform* window = windowTipTr.get();
  if (!window) return;
  view_parts::Show(window, true);
  platform::GameObject* temp = itemTemp.get();
  platform::Transform* list = temp ? temp->transform()->parent() : nullptr;
  if (!list) return;
  HideChild(list);
  if (languageList.empty()) return;
  float h = 0;
  if (auto* box = temp->GetComponent<platform::physics::BoxCollider>()) h = box->size.y;
  for (size_t i = 0; i < languageList.size(); ++i) {
    const LanguageInfo& info = languageList[i];
    platform::GameObject* item = GetOrSpawnChild(list, static_cast<int>(i), temp);
    if (!item) continue;
    view_parts::Show(item, true);
    item->transform()->set_localPosition({0, -(h + 20) * static_cast<float>(i), 0});
    if (auto* label = view_parts::Part<Label>(item->transform(), "label")) label->set_text(info.content);
    view_parts::Show(view_parts::Child(item->transform(), "choice"), info.languageType == curLanguageType);
    if (auto* button = item->GetComponent<ButtonScale>()) {
      button->arg = std::to_string(static_cast<int32_t>(info.languageType));
      button->clickCallBack = [](const std::string& arg) {
        if (Slot()) Slot()->OnChangeLanguage(arg);
      };
    }
  }
}

void SetLanguageView::OnChangeLanguage(const std::string& arg) {
  if (arg.empty()) return;
  const int32_t type = Vexor::Tools::StrToInt(arg, 0);
  if (type > 0 && type != static_cast<int32_t>(curLanguageType)) {
    curLanguageType = static_cast<L>(type);
    RefreshLanguageList();
  }
}

void SetLanguageView::OnSave(const std::string&) {
  if (curLanguageType == L::Default) return;
  LanguageContrl::Instance()->SaveUserLanguage(curLanguageType);
  CloseView();
  Unload();
  view_parts::Show(StartGameView::Instance()->curViewGo.get(), true);
  step = SetStep::Saved;
}

void SetLanguageView::CloseView() { view_parts::CloseView(curViewGo); }

void SetLanguageView::Unload() { view_parts::UnloadAssets(assets); }

void SetLanguageView::HideChild(platform::Transform* tr) {
  if (!tr) return;
  for (int i = 0; i < tr->childCount(); ++i) view_parts::Show(tr->GetChild(i), false);
}

platform::GameObject* SetLanguageView::GetOrSpawnChild(platform::Transform* itemParent, int index,
                                                       platform::GameObject* tmepObj) {
  if (!itemParent) return nullptr;
  if (index < itemParent->childCount()) return itemParent->GetChild(index)->gameObject();
  if (!tmepObj) return nullptr;
  return platform::Instantiate(tmepObj, itemParent);
}
