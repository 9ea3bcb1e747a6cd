/*
 * Starts a clip and a move together whenever the component is enabled. The clip's state is looked
 * up by name and given a speed, either fitted to a set time or normal, before it is played. The
 * clip player's object is then placed at its end point or tweened there, each axis following its
 * own curve. The move does not depend on the clip, so it runs even when the clip is missing.
 */
#include "effects/TrackAniMono.h"

#include "framework/TweenManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Text.h"
#include "platform/core/Transform.h"
#include "settings/Debug.h"

using platform::Transform;
using platform::Vector3;
using platform::anim::Animation;

void TrackAniMono::OnEnable() {
  if (isPlayByTime && playTime > 0)
    PlayAniByTime();
  else
    PlayAni();
  if (isMove) Move();
}

void TrackAniMono::PlayAniByTime() {
  Animation* player = ani.get();
  if (player == nullptr) return;
  Debug::LogWarning("PlayAniByTime:" + player->gameObject()->name() + "," + clipName + "," +
                    platform::ToText(playTime));
  if (platform::anim::AnimationState* s = player->GetState(clipName)) {
    // Fits the clip into playTime: 2 s of clip over 4 s gives a speed of 0.5. OnEnable comes here
    // only with a playTime above 0, which the division needs.
    s->speed = s->length() / playTime;
    PlayClip(*player);
  }
}

void TrackAniMono::PlayAni() {
  Animation* player = ani.get();
  if (player == nullptr) return;
  Debug::LogWarning("PlayAni:" + player->gameObject()->name() + "," + clipName);
  if (platform::anim::AnimationState* s = player->GetState(clipName)) {
    // Clears the speed that an earlier timed play may have left on the same state.
    s->speed = 1;
    PlayClip(*player);
  }
}

// Needs an existing state for clipName, which both callers check first. A wrap mode set on the
// state wins over the clip's own.
void TrackAniMono::PlayClip(Animation& player) {
  platform::anim::AnimationState* s = player.GetState(clipName);
  platform::anim::WrapMode mode = s->wrapMode != platform::anim::WrapMode::Default ? s->wrapMode : s->clip()->wrapMode;
  if (mode == platform::anim::WrapMode::Loop)
    (void)player.PlayQueued(clipName, platform::anim::QueueMode::PlayNow);
  else
    (void)player.Play(clipName);
}

void TrackAniMono::Move() {
  // The moved object is the clip player's; without a player, the component's own.
  Transform* tr = ani ? ani->transform() : transform();
  // Offsets are added to a world position, so their result has to be placed in world space too.
  const bool local = isMoveLocal && !isOpposeMove;
  Vector3 from = posFrom, to = posTo;
  if (isOpposeMove) {
    from = tr->position() + posFrom;
    to = tr->position() + posTo;
  }
  auto place = [local](Transform* t, Vector3 p) {
    if (local)
      t->set_localPosition(p);
    else
      t->set_position(p);
  };
  // A move under way is stopped also for a placement at once, which it
  // would otherwise overwrite on its next step.
  auto* tweens = Vexor::TweenManager::Instance();
  tweens->KillValueTweener(tr);
  if (moveTime <= 0) {
    place(tr, to);
    return;
  }
  const Vector3 delta = to - from;
  // A curve gives the share of the distance covered: going from 2 to 12, a value of 0.5 places the
  // axis at 7.
  auto axis = [](const std::optional<platform::AnimationCurve>& c, float x) { return c ? c->Evaluate(x) : x; };
  // The object may be destroyed while the tween runs, so each step asks this reference again.
  platform::Ref<Transform> target = tr;
  auto* tween = tweens->CreateValueTweener(tr, 0, 1, moveTime, [=, this](float x) {
    Transform* t = target.get();
    if (t == nullptr) return;
    place(t, {from.x + delta.x * axis(curePosX, x), from.y + delta.y * axis(curePosY, x),
              from.z + delta.z * axis(curePosZ, x)});
  });
  if (tween != nullptr) tween->Open();
}
