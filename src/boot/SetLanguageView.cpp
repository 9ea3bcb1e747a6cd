#include "boot/SetLanguageView.h"

#include <memory>

namespace {
std::unique_ptr<SetLanguageView>& Slot() {
  static std::unique_ptr<SetLanguageView> slot;
  return slot;
}
}  // namespace

SetLanguageView* SetLanguageView::Instance() {
  if (!Slot()) Slot() = std::make_unique<SetLanguageView>();
  return Slot().get();
}
void SetLanguageView::ResetForTests() { Slot().reset(); }

void SetLanguageView::InitGUI() { step = SetStep::Saved; }
void SetLanguageView::OnChangeLanguage(const std::string&) {}
void SetLanguageView::OnSave(const std::string&) {}
void SetLanguageView::RefreshLanguageList() {}
void SetLanguageView::CloseView() {}
void SetLanguageView::Unload() {}
void SetLanguageView::HideChild(platform::Transform*) {}
platform::GameObject* SetLanguageView::GetOrSpawnChild(platform::Transform*, int, platform::GameObject*) {
  return nullptr;
}
