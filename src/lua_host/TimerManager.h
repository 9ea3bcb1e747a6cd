#pragma once
// The timer manager registered as "TimeManager": every `interval` seconds it
// runs the timer behaviours of its events.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "lua_host/Managers.h"
#include "platform/core/Routine.h"

namespace Corvane {

class ITimerBehaviour {
 public:
  virtual ~ITimerBehaviour() = default;
  virtual void TimerUpdate() = 0;
};

class TimerInfo {
 public:
  TimerInfo(std::string className_, platform::Object* target_) : target(target_), className(std::move(className_)) {}
  int64_t tick = 0;
  bool stop = false;
  bool delete_ = false;  // "delete" to Lua
  platform::Ref<platform::Object> target;
  std::string className;
};
using TimerInfoPtr = std::shared_ptr<TimerInfo>;

class TimerManager : public Manager {
 public:
  float interval = 0;
  std::vector<TimerInfoPtr> objects;

  float Interval() const { return interval; }
  void set_Interval(float value) { interval = value; }

  void Start() override { StartTimer(1); }
  // Runs at once, then every `value` seconds.
  void StartTimer(float value);
  void StopTimer();
  void AddTimerEvent(const TimerInfoPtr& info);
  void RemoveTimerEvent(const TimerInfoPtr& info);
  void StopTimerEvent(const TimerInfoPtr& info);
  void ResumeTimerEvent(const TimerInfoPtr& info);
  void Run();

 private:
  platform::Routine Repeat();
  bool Holds(const TimerInfoPtr& info) const;
  platform::Coroutine runs_;
};

}  // namespace Corvane
