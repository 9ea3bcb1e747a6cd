#pragma once
// The widget holders of the preview's three views: the references the view
// templates set, in the order the templates save them. The views
// (DialogView, BattleResultView, FeatureView) find their holder on their own
// object and drive these widgets; nothing here has behaviour, and no code
// sets the fields but the templates (and the template builders).

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Sprite.h"

namespace Vexor {

class DialogViewMono : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::toolkit::Label> content_lb;    // the line
  platform::Ref<platform::toolkit::Label> name_lb;       // the speaker's name
  platform::Ref<platform::toolkit::Sprite> speaker_ico;  // the speaker icon
  platform::Ref<platform::toolkit::Sprite> kuang;        // the frame around the icon
};

class BattleResultViewMono : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::GameObject> damageGo;  // placed at the defender
  platform::Ref<platform::toolkit::Label> damage_lb;
  platform::Ref<platform::toolkit::Label> boom_lb;  // critical
  platform::Ref<platform::toolkit::Label> miss_lb;
  platform::Ref<platform::toolkit::Label> ghostShadow_lb;  // ghost-shadow dodge
  platform::Ref<platform::toolkit::Label> particles_lb;    // particle dodge
};

class FeatureViewMono : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::GameObject> leftNodeGo;
  platform::Ref<platform::GameObject> rightNodeGo;
};

}  // namespace Vexor

namespace Vexor::BattleAniEditor {

// Registers the three holders and the three views under their class names
// ("Vexor.DialogViewMono", "Vexor.BattleAniEditor.DialogView", ...) with
// their saved references, so templates can hold them and instantiation
// copies them. Registering again is harmless.
void RegisterViewComponents();

// The result caption and the banner share one life: while playing, `time`
// counts game time and the view removes its object in the first frame the
// count is above `lifeTime`.
void CountDownLife(platform::MonoBehaviour& view, float lifeTime, float& time, bool& isPlay);

}  // namespace Vexor::BattleAniEditor
