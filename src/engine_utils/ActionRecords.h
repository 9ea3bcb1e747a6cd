#pragma once
// The act data's records (namespace com::engine::action): the raw ones the
// parser reads the bytes into, and the role table it hands back.
//
// One AEventStateCheckVo type serves as a state's change rule and as a clip
// event's check; the rules of a result state are the very objects read from
// the data (their storage moves from the raw state to the result whole), in
// data order, since the first matching rule wins.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace com::engine::action {

// The comparison of a rule. The data holds it as one byte, so a rule may
// carry a value outside the four names; such a rule matches nothing.
enum class EqualsType : int32_t { Equals = 0, NotEqual = 1, Greater = 2, Less = 3 };

// "Equals", ..., or the decimal number of a value outside the enumeration.
std::string EqualsTypeName(EqualsType type);
// Whether a rule of this comparison against `value` holds for `state`.
bool Matches(EqualsType type, int32_t value, int32_t state);

template <class T>
using ByName = std::map<std::string, T, std::less<>>;

struct AEventStateCheckVo {
  EqualsType eqType = EqualsType::Equals;
  int32_t value = 0;
  std::string actionId;  // the clip to play
};

struct AEventVo {
  uint8_t time = 0;  // whole percent of the clip, modulo 256
  int32_t functionIndex = 0;
  int32_t intParameter = 0;
  std::optional<std::string> stringParameter;      // none for an empty text
  std::optional<AEventStateCheckVo> aEventChange;  // the check, when the event has one
};

struct AStateVo {
  std::string name;  // a clip name
  std::vector<AEventVo> AEvents;
  std::vector<AEventStateCheckVo> AEventChanges;
};

struct ARoleVo {
  std::string assetName;  // the role id
  ByName<AStateVo> Astates;
};

struct ActionDataVo {
  std::vector<std::string> functionList;
  ByName<ARoleVo> roleList;
};

class AEvent {
 public:
  float time = 0;  // fraction of the clip's length, 0 to 1
  std::string functionName;
  int32_t intParameter = 0;
  std::optional<std::string> stringParameter;
};

class AState {
 public:
  std::string name;
  std::vector<AEvent> AEvents;
  std::vector<AEventStateCheckVo> AEventChanges;
};

class ARole {
 public:
  std::string id;
  ByName<AState> Astates;
};
using ARolePtr = std::shared_ptr<ARole>;

// The result of a parse: role id -> role.
using RoleTable = ByName<ARolePtr>;

}  // namespace com::engine::action
