#include "engine_utils/ActionMgr.h"

#include <stdexcept>
#include <unordered_set>

#include "engine_utils/ActionDataParser.h"
#include "engine_utils/AnimationEventReceiver.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Messages.h"
#include "platform/core/Parse.h"
#include "settings/Debug.h"

using com::engine::action::ActionDataParser;
using com::engine::action::AEventStateCheckVo;
using com::engine::action::EqualsType;
using com::engine::action::Matches;
using platform::anim::Animation;

com::engine::action::RoleTable ActionMgr::roleList;
ActionMgr::ClipStates ActionMgr::ClipState;

namespace {
[[maybe_unused]] const bool kResetRegistered = platform::GlobalState::Register("ActionMgr", &ActionMgr::ResetForTests);
}  // namespace

namespace {

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

}  // namespace

void ActionMgr::ParseACTData(std::string_view bytes) {
  auto parsed = ActionDataParser::parseActData(bytes);
  if (!parsed) throw std::runtime_error(parsed.error().message());
  roleList = std::move(*parsed);
}

void ActionMgr::AddClipState(const std::string& key, int32_t val) {
  if (ClipState.byName.emplace(key, val).second) ClipState.order.emplace_back(key, val);
}

void ActionMgr::Clear() { ClipState = {}; }

void ActionMgr::ResetForTests() {
  roleList.clear();
  ClipState = {};
}

std::optional<int32_t> ActionMgr::CurClip() const {
  auto it = ClipState.byName.find(_curClipName);
  if (it == ClipState.byName.end()) return std::nullopt;
  return it->second;
}

void ActionMgr::PlayDirect(const std::string& clipName) {
  Animation* ani = _animation.get();
  if (ani == nullptr || clipName.empty()) return;
  if (ani->GetState(clipName) != nullptr) ani->Play(clipName);
}

const AEventStateCheckVo* ActionMgr::FirstMatch(const std::string& stateName) const {
  if (!aRole) return nullptr;
  auto state = aRole->Astates.find(stateName);
  if (state == aRole->Astates.end()) return nullptr;
  for (const auto& rule : state->second.AEventChanges)
    if (Matches(rule.eqType, rule.value, _tempState)) return &rule;
  return nullptr;
}

void ActionMgr::Awake() {
  cachedObject = gameObject();
  _animation = GetComponent<Animation>();
  if (!_animation) return;  // never starts
  _animation->playAutomatically = false;
  _animation->cullingType = platform::anim::AnimationCullingType::AlwaysAnimate;
  isStart = true;
  _curClipName = "idle";
  if (_notStartState != 0) {
    (void)SetState(_notStartState);
    _notStartState = 0;
  }
  if (!_curClipName.empty()) PlayAnimation(_curClipName);
}

void ActionMgr::OnEnable() {
  if (!_curClipName.empty()) PlayDirect(_curClipName);
}

void ActionMgr::PlayAnimation(const std::string& clipName) {
  std::string target = clipName;
  if (isStart && aRole) {
    // Follow the redirects to a clip without a matching rule (or whose rule
    // names itself). A clip met twice is a cycle in the data: the chain
    // stops at the clip before it.
    std::unordered_set<std::string> visited{target};
    while (const AEventStateCheckVo* rule = FirstMatch(target)) {
      if (rule->actionId == target) break;
      if (!visited.insert(rule->actionId).second) {
        Debug::LogWarning("ActionMgr: the change rules of " + aRole->id + " loop back to " + rule->actionId + " from " +
                          target + "; playing " + target);
        break;
      }
      target = rule->actionId;
    }
    if (Animation* ani = _animation.get()) ani->Stop();
    PlayDirect(target);
  }
  _curClipName = target;
}

bool ActionMgr::SetState(int32_t state_) {
  if (!isStart) {
    _notStartState = state_;
    return true;
  }
  if (CurClip() == state_) return false;
  platform::GameObject* go = cachedObject.get();
  if (!aRole || go == nullptr || !go->activeSelf()) return false;
  _tempState = state_;
  if (aRole->Astates.find(_curClipName) == aRole->Astates.end()) return true;
  if (const AEventStateCheckVo* rule = FirstMatch(_curClipName)) PlayAnimation(std::string(rule->actionId));
  return true;
}

void ActionMgr::SetImmediately(const std::string& actionName) {
  auto it = ClipState.byName.find(actionName);
  if (it == ClipState.byName.end()) return;
  (void)SetState(it->second);
  PlayAnimation(actionName);
}

float ActionMgr::CurrAnimationTime() const {
  if (_curClipName.empty() || !_animation) return 0;
  const platform::anim::AnimationState* s = _animation->GetState(_curClipName);
  return s ? s->time : 0;
}

float ActionMgr::CurrAnimationLength() const { return getAnimationLength(_curClipName); }

float ActionMgr::getAnimationLength(const std::string& clipName) const {
  if (clipName.empty() || !_animation) return 0;
  const platform::anim::AnimationState* s = _animation->GetState(clipName);
  return s ? s->length() : 0;
}

float ActionMgr::getAnimationLength(int32_t state) const {
  for (const auto& [name, value] : ClipState.order)
    if (value == state) return getAnimationLength(name);
  return 1;
}

bool ActionMgr::HasAnimation(const std::string& clipName) const {
  return _animation && _animation->GetState(clipName) != nullptr;
}

bool ActionMgr::HasAnimation(int32_t state) const {
  if (!_animation) return false;
  for (const platform::anim::AnimationState* s : _animation->states()) {
    auto it = ClipState.byName.find(s->name());
    if (it != ClipState.byName.end() && it->second == state) return true;
  }
  return false;
}

void ActionMgr::SetCullingType(int32_t cullingType) {
  if (_animation) _animation->cullingType = static_cast<platform::anim::AnimationCullingType>(cullingType);
}

void ActionMgr::SetActionSpeed(const std::string& name, float value) {
  if (!_animation) return;
  if (platform::anim::AnimationState* s = _animation->GetState(name)) s->speed = value;
}

void ActionMgr::set_speedAll(float value) {
  if (value == _speed) return;
  _speed = value;
  if (!_animation) return;
  for (platform::anim::AnimationState* s : _animation->states()) s->speed = value;
}

bool ActionMgr::InitAnimation(const std::string& id) {
  auto role = roleList.find(id);
  if (role == roleList.end()) return false;
  aRole = role->second;
  PlayDirect(_curClipName);
  if (!_animation) return true;
  for (platform::anim::AnimationState* s : _animation->states()) {
    auto state = aRole->Astates.find(s->name());
    if (state == aRole->Astates.end()) continue;
    platform::anim::AnimationClip* clip = s->clip();
    // A clip carries events once: from the first model that uses it, or
    // from the asset itself.
    if (clip == nullptr || !clip->events().empty()) continue;
    for (const auto& e : state->second.AEvents) {
      platform::anim::AnimationEvent event;
      event.time = clip->length() * e.time;
      event.functionName = e.functionName;
      event.intParameter = e.intParameter;
      event.stringParameter = e.stringParameter.value_or("");
      clip->AddEvent(std::move(event));
    }
  }
  return true;
}

void ActionMgr::CheckStateString(const std::string& st) {
  const std::vector<std::string> parts = Split(st);
  if (parts.size() < 3)
    throw std::invalid_argument("CheckStateString: \"" + st + "\" is not <comparison>,<number>,<clip>");
  EqualsType type;
  if (parts[0] == "Equals") {
    type = EqualsType::Equals;
  } else if (parts[0] == "NotEqual") {
    type = EqualsType::NotEqual;
  } else if (parts[0] == "Greater") {
    type = EqualsType::Greater;
  } else if (parts[0] == "Less") {
    type = EqualsType::Less;
  } else if (auto n = platform::ParseInt32(parts[0])) {
    type = static_cast<EqualsType>(*n);
  } else {
    throw std::invalid_argument("CheckStateString: \"" + parts[0] + "\" is no comparison");
  }
  const std::optional<int32_t> value = platform::ParseInt32(parts[1]);
  if (!value) throw std::invalid_argument("CheckStateString: \"" + parts[1] + "\" is no number");
  const std::optional<int32_t> current = CurClip();
  if (Matches(type, *value, _tempState) || (current && Matches(type, *value, *current))) {
    if (Animation* ani = _animation.get()) ani->Stop();
    PlayDirect(parts[2]);
    _curClipName = parts[2];
  }
}

void ActionMgr::RegisterComponents() {
  platform::ComponentRegistry::Register<ActionMgr>("ActionMgr").Field("actorType", &ActionMgr::actorType);
  platform::ComponentRegistry::Register<AnimationEventReceiver>("AnimationEventReceiver");
  platform::Messages::Register<ActionMgr>("CheckStateString", &ActionMgr::CheckStateString);
  platform::Messages::Register<AnimationEventReceiver>("EventCall", &AnimationEventReceiver::EventCall);
}
