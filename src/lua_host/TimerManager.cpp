/*
 * Drives timer events from one coroutine: StartTimer launches Repeat, which calls Run and then
 * waits for the interval. The Add, Remove, Stop and Resume methods only edit the list or set flags
 * on events it holds, and Run acts on those flags later.
 */
#include "lua_host/TimerManager.h"

#include <algorithm>

#include "settings/Debug.h"

namespace Corvane {

void TimerManager::StartTimer(float value) {
  interval = value;
  // Without this, a second start would leave two loops running the same events.
  StopTimer();
  runs_ = StartCoroutine(Repeat());
}

void TimerManager::StopTimer() {
  if (runs_) StopCoroutine(runs_);
  runs_ = {};
}

platform::Routine TimerManager::Repeat() {
  for (;;) {
    Run();
    co_await platform::WaitForSeconds{interval};
  }
}

bool TimerManager::Holds(const TimerInfoPtr& info) const {
  return info && std::find(objects.begin(), objects.end(), info) != objects.end();
}

void TimerManager::AddTimerEvent(const TimerInfoPtr& info) {
  if (info && !Holds(info)) objects.push_back(info);
}
void TimerManager::RemoveTimerEvent(const TimerInfoPtr& info) {
  if (Holds(info)) info->delete_ = true;
}
void TimerManager::StopTimerEvent(const TimerInfoPtr& info) {
  if (Holds(info)) info->stop = true;
}
void TimerManager::ResumeTimerEvent(const TimerInfoPtr& info) {
  if (Holds(info)) info->delete_ = false;
}

void TimerManager::Run() {
  if (objects.empty()) return;
  // Walks a copy, since TimerUpdate may add events and so reallocate the list. Added events wait
  // for the next run, while flags set midway still count, because both lists share the same
  // TimerInfo objects.
  for (const auto& o : std::vector<TimerInfoPtr>(objects)) {
    if (o->delete_ || o->stop) continue;
    auto* timer = dynamic_cast<ITimerBehaviour*>(o->target.get());
    if (timer == nullptr) {
      // The run stops here; later runs meet the event again.
      Debug::LogError("TimerManager: the target of timer event '" + o->className + "' is not a timer behaviour");
      return;
    }
    timer->TimerUpdate();
    ++o->tick;
  }
  // Goes backwards so that an erase shifts only entries already checked.
  for (size_t i = objects.size(); i-- > 0;)
    if (objects[i]->delete_) objects.erase(objects.begin() + static_cast<std::ptrdiff_t>(i));
}

}  // namespace Corvane
