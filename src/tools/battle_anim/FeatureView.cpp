#include "tools/battle_anim/FeatureView.h"

#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/toolkit/UIFold.h"
#include "settings/Debug.h"
#include "tools/battle_anim/ViewMonos.h"

namespace Vexor::BattleAniEditor {

namespace {

// White space at either end: ASCII's, the no-break space and the
// ideographic space a Chinese keyboard types.
std::string_view TrimWhiteSpace(std::string_view s) {
  auto frontSpace = [&]() -> size_t {
    if (s.empty()) return 0;
    const char c = s.front();
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (s.starts_with("\xC2\xA0")) return 2;
    if (s.starts_with("\xE3\x80\x80")) return 3;
    return 0;
  };
  auto backSpace = [&]() -> size_t {
    if (s.empty()) return 0;
    const char c = s.back();
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    if (s.ends_with("\xC2\xA0")) return 2;
    if (s.ends_with("\xE3\x80\x80")) return 3;
    return 0;
  };
  while (size_t n = frontSpace()) s.remove_prefix(n);
  while (size_t n = backSpace()) s.remove_suffix(n);
  return s;
}

}  // namespace

FeatureViewMono* FeatureView::Mono() {
  if (!mono) mono = gameObject()->GetComponent<FeatureViewMono>();
  if (!mono) Debug::LogError("FeatureView: no Vexor.FeatureViewMono on \"" + gameObject()->name() + "\"", this);
  return mono.get();
}

void FeatureView::Play(const OtherEvent& featureEvent) {
  if (FeatureViewMono* m = Mono()) {
    if (m->leftNodeGo) m->leftNodeGo->SetActive(false);
    if (m->rightNodeGo) m->rightNodeGo->SetActive(false);
  }
  PlayByDir(TrimWhiteSpace(featureEvent.arg) == "1");
}

void FeatureView::PlayByDir(bool isLeft) {
  time = 0;
  isPlay = true;
  FeatureViewMono* m = Mono();
  if (m == nullptr) return;
  platform::GameObject* banner = isLeft ? m->leftNodeGo.get() : m->rightNodeGo.get();
  if (banner == nullptr) return;
  banner->SetActive(true);
  if (auto* fold = banner->GetComponent<platform::toolkit::UIFold>()) fold->FoldOpenReversed();
}

void FeatureView::Update() { CountDownLife(*this, kLifeTime, time, isPlay); }

}  // namespace Vexor::BattleAniEditor
