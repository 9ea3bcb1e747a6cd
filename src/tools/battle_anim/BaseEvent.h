#pragma once
// The base of every battle-animation event: a type code, the preview's mark
// and a start time, with the five operations every kind answers (label,
// name, copy, value comparison, reading its own fields). Events are shared
// objects (`EventPtr`): a weapon, the export records built from it and the
// weapon merged back hold the same events.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/json/Json.h"
#include "tools/battle_anim/BattleAniEnums.h"
#include "tools/battle_anim/FieldList.h"

namespace Vexor::BattleAniEditor {

class BaseEvent;
using EventPtr = std::shared_ptr<BaseEvent>;
using EventList = std::vector<EventPtr>;

class BaseEvent {
 public:
  int32_t type = 1;       // BattleAniEventType, or a code without a class of its own
  int32_t extraType = 1;  // BattleAniEventExtraType: 1 for every event read or copied
  float startTime = 0;    // seconds from the start of the cut-scene

  virtual ~BaseEvent() = default;

  // The short label shown in lists; the base gives the start time.
  virtual std::string GetMark() const;
  virtual std::string Name() const;
  // A new event of the same class with the same type, start time and fields
  // (curves copied deeply); its extraType is 1. The base copy is what the
  // factory makes for the type and start time.
  virtual EventPtr Clone() const;
  // False for none or another type, extraType or startTime (floats
  // compared exactly); kinds with fields also need the same class and equal
  // fields.
  virtual bool IsSame(const BaseEvent* data) const;
  // Fills the kind's own fields from a JSON object, each missing key taking
  // the field's reader default; the base reads nothing.
  virtual void ParseByJsonData(const platform::JsonData* jData);

  // The event as one JSON object: "type", "extraType", "startTime", then the
  // kind's own fields in their list order (a missing curve as null).
  platform::JsonData ToJsonData() const;

  // The class the code names, with its constructor values, then type and
  // start time set; codes without a class of their own (0, 10, 104...)
  // make a CameraAniEvent that keeps the code. With a JSON object the kind
  // reads its fields from it.
  static EventPtr NewEvent(int32_t _type, float _startTime, const platform::JsonData* jData = nullptr);
  // One event object: "type" (default 0) and "startTime" (default 0), then
  // NewEvent with the object. "extraType" is never read. A JSON null or a
  // value that is no object reads as a CameraAniEvent of type 0.
  static EventPtr Deserialize(const platform::JsonData* jData);

 protected:
  BaseEvent() = default;
  BaseEvent(const BaseEvent&) = default;
  BaseEvent& operator=(const BaseEvent&) = default;

  // Step 1 of every comparison: data present, same type, extraType, startTime.
  bool IsSameBase(const BaseEvent* data) const;
  virtual void WriteOwnFields(platform::JsonData& out) const;
};

// An event kind whose own fields are the record `Fields` with its list:
// reading, writing, copying and comparing all walk that list. `Self` is the
// final class.
template <class Self, class Fields>
class DescribedEvent : public BaseEvent, public Fields {
 public:
  EventPtr Clone() const override {
    auto copy = std::make_shared<Self>();
    copy->type = type;
    copy->startTime = startTime;
    fields::Copy<Fields>(*copy, *this, Fields::List());
    return copy;
  }

  bool IsSame(const BaseEvent* data) const override {
    if (!IsSameBase(data)) return false;
    if (Fields::List().empty()) return true;
    const auto* other = dynamic_cast<const Self*>(data);
    return other != nullptr && fields::Equal<Fields>(*this, *other, Fields::List());
  }

  void ParseByJsonData(const platform::JsonData* jData) override { fields::Read<Fields>(*this, jData, Fields::List()); }

 protected:
  DescribedEvent() { fields::SetConstructed<Fields>(*this, Fields::List()); }

  void WriteOwnFields(platform::JsonData& out) const override { fields::Write<Fields>(*this, out, Fields::List()); }
};

}  // namespace Vexor::BattleAniEditor
