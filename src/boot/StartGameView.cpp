#include "boot/StartGameView.h"

#include <memory>

#include "boot/Engine.h"

namespace {
std::unique_ptr<StartGameView>& Slot() {
  static std::unique_ptr<StartGameView> slot;
  return slot;
}
}  // namespace

StartGameView* StartGameView::Instance() {
  if (!Slot()) Slot() = std::make_unique<StartGameView>();
  return Slot().get();
}
void StartGameView::ResetForTests() { Slot().reset(); }

void StartGameView::InitGUI() { step = StartStep::CheckUpdate; }
void StartGameView::SetTip(const std::string& text) { tipText = text; }
void StartGameView::SetVersion(const std::string&) {}
void StartGameView::SetLoadingText(const std::string&) {}
void StartGameView::SetLoadingProgess(float) {}
void StartGameView::SetLoading(const std::string&, float) {}
void StartGameView::SetLoadGameResource(float) {}
void StartGameView::SetUpdateAssets(double, double, float) {}
void StartGameView::SetDownloadPkgAssets(double, double, float) {}
void StartGameView::SetLoadProgressActive(bool) {}
void StartGameView::SetUpdateSize(const std::string&) {}
void StartGameView::SetHotfix(bool, bool, std::function<void(const std::string&)>,
                              std::function<void(const std::string&)>) {}
void StartGameView::SetHotfixActive(bool) {}
void StartGameView::SetWindowTip(bool, const std::string&, std::function<void(const std::string&)>,
                                 std::function<void(const std::string&)>) {}
void StartGameView::InitLoadGui() { step = StartStep::Loading; }
void StartGameView::RefreshProgress() {}
void StartGameView::Unload() {}
std::string StartGameView::GetRealText(int index) { return Engine::GetRealText(index); }
void StartGameView::CloseView() {}
void StartGameView::InitCheckUpdateGui() {}
void StartGameView::OnShilingTipOpen(const std::string&) {}
void StartGameView::OnShilingTipClose(const std::string&) {}
void StartGameView::RefreshShilingTip() {}
