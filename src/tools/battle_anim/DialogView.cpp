#include "tools/battle_anim/DialogView.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "settings/Debug.h"

namespace Vexor::BattleAniEditor {

using platform::Color;

namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kYellow{1, 0.92156863f, 0.015686275f, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1};

}  // namespace

DialogViewMono* DialogView::Mono() {
  if (!mono) mono = gameObject()->GetComponent<DialogViewMono>();
  if (!mono) Debug::LogError("DialogView: no Vexor.DialogViewMono on \"" + gameObject()->name() + "\"", this);
  return mono.get();
}

std::string DialogView::AttackLine(int32_t arg) {
  const std::string t = std::to_string(arg);
  Debug::LogWarning("arg:" + t + ",length:" + std::to_string(t.size()));
  if (t.size() != 2) return "看招!!";
  switch (t[1]) {
    case '1': return "攻击对话1";
    case '2': return "攻击对话2";
    case '3': return "攻击对话3";
    case '4': return "攻击对话4";
    case '5': return "攻击对话5";
    default: return "超出五句台词了，导演！！！要加钱的！！！";
  }
}

void DialogView::Mirror(bool isReversedPlay) {
  if (!isReversedPlay) return;
  DialogViewMono* m = Mono();
  if (m != nullptr && m->speaker_ico) m->speaker_ico->transform()->set_localScale({-1, 1, 1});
}

void DialogView::Fill(std::string_view content, std::string_view name, std::string_view icon, Color tint) {
  DialogViewMono* m = Mono();
  if (m == nullptr) return;
  if (m->content_lb) m->content_lb->set_text(content);
  if (m->name_lb) m->name_lb->set_text(name);
  if (m->speaker_ico) {
    m->speaker_ico->spriteName = std::string(icon);
    m->speaker_ico->color = tint;
  }
}

void DialogView::Play(const DialogEvent& dialogEvent, bool isReversedPlay) {
  Mirror(isReversedPlay);
  switch (static_cast<BatttleAniDialogSJType>(dialogEvent.sjType)) {
    case BatttleAniDialogSJType::Show: return Fill("展示对话", "攻击者", "morvelt_1", Color::white());
    case BatttleAniDialogSJType::Atk: return Fill(AttackLine(dialogEvent.arg), "攻击者", "morvelt_2", kRed);
    case BatttleAniDialogSJType::Result: return Fill("结算对话", "受击者", "morvelt_3", Color::black());
    case BatttleAniDialogSJType::Supply:
      switch (dialogEvent.arg) {
        case 1: return Fill("你也想..", "【原攻击方】xxx", "morvelt_1", kYellow);
        case 2: return Fill("是的，菜刀已准备好。", "【援功者】主宰者", "morvelt_2", kRed);
        case 11: return Fill("哎哟~肚子疼..", "【原受击方】xxx", "morvelt_1", kBlue);
        case 12: return Fill("没办法，硬上吧。", "【援防者】小兵001", "morvelt_2", kGrey);
        default: return;
      }
    default: return;
  }
}

void DialogView::Play(std::string_view talker, std::string_view dialog, std::string_view talkerIcon,
                      bool isReversedPlay) {
  Mirror(isReversedPlay);
  Fill(dialog.empty() ? "没有数据传入，资料不详..." : dialog, talker.empty() ? "资料不详..." : talker,
       talkerIcon.empty() ? "morvelt_1" : talkerIcon, Color::white());
}

void DialogView::IcoSetActive(bool isActive) {
  DialogViewMono* m = Mono();
  if (m == nullptr) return;
  if (m->speaker_ico) m->speaker_ico->gameObject()->SetActive(isActive);
  if (m->kuang) m->kuang->gameObject()->SetActive(isActive);
}

}  // namespace Vexor::BattleAniEditor
