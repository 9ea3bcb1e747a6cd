/*
 * Lets small effect components act once they appear in the scene. The timetable components stamp
 * the game clock and empty `dones` in OnEnable; Update then compares the time elapsed since that
 * stamp with the entries still open and records handled indices, so an entry fires at most once
 * per enable. Timing and a positive Destroy lifetime leave the waiting to the Invoker, while Hide
 * waits in a coroutine. The others act on the spot, on animation players, tweeners or debug
 * output.
 */
#include "effects/Activation.h"

#include <algorithm>
#include <cmath>

#include "framework/Tools.h"
#include "platform/core/Invoke.h"
#include "platform/core/Rect.h"
#include "platform/core/Text.h"
#include "platform/core/Time.h"
#include "platform/toolkit/Tweener.h"
#include "settings/Debug.h"

using platform::Behaviour;
using platform::GameObject;
using platform::Time;

namespace activation {

namespace {

bool Done(const std::vector<size_t>& dones, size_t i) {
  return std::find(dones.begin(), dones.end(), i) != dones.end();
}

// One pass over a component timetable: `apply` switches the due component.
template <class Info, class Apply>
void RunComTimetable(const std::vector<Info>& infos, std::vector<size_t>& dones, double since, Apply apply) {
  // An index enters `dones` only once, so equal sizes mean the whole timetable has run; an empty
  // list stops here too.
  if (dones.size() >= infos.size()) return;
  const double elapsed = Time::time() - since;
  for (size_t i = 0; i < infos.size(); ++i) {
    if (Done(dones, i)) continue;
    Behaviour* com = infos[i].com.get();
    // An entry whose component is gone is recorded without waiting for its time, otherwise the
    // size check above could never end the polling.
    if (com == nullptr) {
      dones.push_back(i);
    } else if (elapsed >= infos[i].time) {
      apply(com);
      dones.push_back(i);
    }
  }
}

}  // namespace

void Timing::Start() {
  platform::Invoker::CancelInvoke(this);
  // The list is read when the call comes due, so components destroyed in the meantime are skipped
  // as null.
  platform::Invoker::Invoke(this, delayTime, [this] {
    for (const auto& m : monos)
      if (Behaviour* b = m.get(); b != nullptr && !b->enabled()) b->set_enabled(true);
  });
}

void ActiveComs::OnEnable() {
  for (const auto& info : infos)
    if (Behaviour* b = info.com.get(); b != nullptr && b->enabled()) b->set_enabled(false);
  time = Time::time();
  // Without this, indices left from the previous enable would keep their entries from firing
  // again.
  dones.clear();
}

void ActiveComs::Update() {
  RunComTimetable(infos, dones, time, [](Behaviour* b) { b->set_enabled(true); });
}

void DisActiveComs::OnEnable() {
  time = Time::time();
  dones.clear();
}

void DisActiveComs::Update() {
  RunComTimetable(infos, dones, time, [](Behaviour* b) { b->set_enabled(false); });
}

void ActiveObjs::OnEnable() {
  for (const auto& info : infos)
    if (GameObject* go = info.obj.get(); go != nullptr && go->activeSelf()) go->SetActive(false);
  time = Time::time();
  dones.clear();
}

void ActiveObjs::Update() {
  if (dones.size() >= infos.size()) return;
  const double elapsed = Time::time() - time;
  for (size_t i = 0; i < infos.size(); ++i) {
    if (Done(dones, i)) continue;
    GameObject* go = infos[i].obj.get();
    // Unlike the component timetable, this one also closes an entry early when its object is
    // already active, so hiding that object later does not bring it back.
    if (go == nullptr || go->activeSelf()) {
      dones.push_back(i);
    } else if (elapsed >= infos[i].time) {
      go->SetActive(true);
      dones.push_back(i);
    }
  }
}

void PlayMultAninationClips::OnEnable() {
  if (!ani) ani = GetComponent<platform::anim::Animation>();
  platform::anim::Animation* player = ani.get();
  if (player == nullptr) return;
  bool first = true;
  for (const auto& clip : clips) {
    // An empty slot leaves `first` untouched, so the first real clip still gets PlayNow.
    if (!clip) continue;
    if (first) {
      (void)player->PlayQueued(clip->name(), platform::anim::QueueMode::PlayNow, platform::anim::PlayMode::StopAll);
      first = false;
    } else {
      (void)player->PlayQueued(clip->name(), platform::anim::QueueMode::CompleteOthers);
    }
  }
}

void ActiveLumoTween::OnEnable() {
  auto* tween = GetComponent<platform::toolkit::Tweener>();
  if (tween == nullptr || tween->duration <= 0) return;
  // At time 2.5 with duration 2 the remainder is 0.5 and the factor 0.25, so tweeners of equal
  // duration run in step whenever they were enabled.
  tween->set_tweenFactor(static_cast<float>(std::fmod(Time::time(), double(tween->duration)) / tween->duration));
}

void AutoPlayUITween::OnEnable() {
  for (auto* tween : gameObject()->GetComponentsInChildren<platform::toolkit::Tweener>()) {
    tween->ResetToBeginning();
    tween->PlayForward();
  }
}

void Hide::OnEnable() { StartCoroutine(Wait()); }

platform::Routine Hide::Wait() {
  platform::WaitForSeconds wait{time};
  co_await wait;
  gameObject()->SetActive(false);
}

void Destroy::Awake() {
  if (lifetime <= 0) {
    platform::Object::Destroy(gameObject());
    return;
  }
  platform::Invoker::Invoke(this, lifetime, [this] { platform::Object::Destroy(gameObject()); });
}

void ViewTime::OnEnable() { time = Time::time(); }

void ViewTime::OnGUI() {
  using platform::gui::GUI;
  GUI::color = platform::Color(0, 0, 1);
  // The subtraction is done in double and only the small difference narrowed, which keeps the
  // digits a large clock value would lose as a float.
  const float shown = Vexor::Tools::GetTwoFloatValue(static_cast<float>(Time::time() - time));
  GUI::Label(platform::Rect(0, 0, 100, 50), platform::ToText(shown));
  // The colour is shared by all GUI drawing, so it is set back for whatever draws next.
  GUI::color = platform::Color::white();
}

}  // namespace activation

namespace Assets::Scripts::com::engine::tools {

void DrawAxis::Update() {
  const platform::Transform* t = transform();
  const bool own = space == platform::Space::Self;
  const platform::Vector3 at = t->position();
  const float len = static_cast<float>(length);
  Debug::DrawLine(at, at + (own ? t->right() : platform::Vector3::right()) * len, platform::Color(1, 0, 0), 0, true);
  Debug::DrawLine(at, at + (own ? t->up() : platform::Vector3::up()) * len, platform::Color(0, 1, 0), 0, true);
  Debug::DrawLine(at, at + (own ? t->forward() : platform::Vector3::forward()) * len, platform::Color(0, 0, 1), 0,
                  true);
}

}  // namespace Assets::Scripts::com::engine::tools
