#pragma once
// The preview's dialog box: a line, the speaker's name and the speaker's
// icon in a frame. The player makes it once per stage and fills it at each
// dialog event, with the caller's texts or with a built-in demo line. It
// has no timer: it lives as long as the stage.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "tools/battle_anim/BattleAniEvents.h"
#include "tools/battle_anim/ViewMonos.h"

namespace Vexor::BattleAniEditor {

class DialogView : public platform::MonoBehaviour {
 public:
  // The holder on this object, looked up again when none is cached or the
  // cached one was destroyed; null when the object has none.
  DialogViewMono* Mono();

  // A built-in demo line chosen by the event's sjType and arg. Mirrored
  // first: isReversedPlay turns the icon to face the other way.
  void Play(const DialogEvent& dialogEvent, bool isReversedPlay);
  // The caller's texts; an empty one shows its stand-in text.
  void Play(std::string_view talker, std::string_view dialog, std::string_view talkerIcon, bool isReversedPlay);
  // Shows or hides the icon and its frame (hidden while a pilot portrait is
  // on screen).
  void IcoSetActive(bool isActive);

  // The demo attack line for `arg`, by the second character of its decimal
  // text when that text has two characters; logs "arg:<t>,length:<n>".
  static std::string AttackLine(int32_t arg);

 private:
  void Mirror(bool isReversedPlay);
  void Fill(std::string_view content, std::string_view name, std::string_view icon, platform::Color tint);

  platform::Ref<DialogViewMono> mono;
};

}  // namespace Vexor::BattleAniEditor
