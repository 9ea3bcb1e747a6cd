#include "engine_utils/Tools.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "platform/anim/Animation.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/core/Utf8.h"
#include "platform/render/Camera.h"

namespace com::engine {

namespace {

// One character of UTF-8 text: its length in bytes and its code point. A
// byte that starts no valid sequence is a character of its own (code 0xFFFD).
struct Char {
  size_t size;
  char32_t code;
};

Char NextChar(std::string_view s, size_t i) {
  size_t next = i;
  const char32_t code = platform::utf8::Next(s, next);
  return {next - i, code};
}

// Byte offsets of the characters, with the text's end as the last element.
std::vector<size_t> CharStarts(std::string_view s) {
  std::vector<size_t> starts;
  for (size_t i = 0; i < s.size(); i += NextChar(s, i).size) starts.push_back(i);
  starts.push_back(s.size());
  return starts;
}

// The runtime's white space (what its text trimming removes).
bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

uint32_t LayerBit(std::string_view name) {
  // The engine shifts by the layer modulo 32 in two's complement, so an
  // unknown layer (-1) gives bit 31.
  const int layer = platform::LayerMask::NameToLayer(name);
  return 1u << (static_cast<uint32_t>(layer) & 31u);
}

void ResetLocalPose(platform::Transform* t) {
  t->set_localPosition(platform::Vector3::zero());
  t->set_localRotation(platform::Quaternion::identity());
  t->set_localScale(platform::Vector3::one());
}

}  // namespace

platform::GameObject* Tools::FindChild(platform::Transform* parent, std::string_view path) {
  if (parent == nullptr) return nullptr;
  platform::Transform* t = parent->Find(path);
  return t ? t->gameObject() : nullptr;
}

platform::GameObject* Tools::addChild(platform::GameObject* parent) {
  platform::GameObject* go = platform::GameObject::Create();
  if (parent != nullptr) {
    go->transform()->SetParent(parent->transform(), false);
    ResetLocalPose(go->transform());
    go->set_layer(parent->layer());
  }
  return go;
}

platform::GameObject* Tools::addChild(platform::GameObject* parent, platform::GameObject* prefab) {
  if (prefab == nullptr) return nullptr;
  platform::GameObject* go = platform::Instantiate(prefab);
  if (go == nullptr) return nullptr;
  if (parent != nullptr) {
    go->transform()->SetParent(parent->transform(), false);
    go->set_layer(parent->layer());
  }
  ResetLocalPose(go->transform());
  return go;
}

void Tools::Relation(platform::Transform* child, platform::Transform* parent) {
  if (parent == nullptr || child == nullptr) return;
  const platform::Vector3 position = child->position();
  const platform::Quaternion rotation = child->rotation();
  const platform::Vector3 scale = child->lossyScale();
  child->SetParent(parent, false);
  child->set_localPosition(position);
  child->set_localRotation(rotation);
  child->set_localScale(scale);
}

void Tools::DestroyAllChilds(platform::Transform* tr) {
  if (tr == nullptr) return;
  for (int i = 0; i < tr->childCount(); ++i) platform::Object::Destroy(tr->GetChild(i)->gameObject());
}

platform::GameObject* Tools::GetMapRootGo() {
  if (platform::GameObject* root = platform::GameObject::Find("/MapRoot")) return root;
  return platform::GameObject::Find("MapRoot");
}

float Tools::GetShortFloat(float value) {
  if (!std::isfinite(value)) return value;
  // The text form first holds the float's 7 significant digits; "#0.00"
  // then rounds those decimal digits half away from zero.
  char sci[32];
  std::snprintf(sci, sizeof sci, "%.6e", static_cast<double>(std::fabs(value)));
  int64_t digits = 0;  // the 7 significant digits as one integer
  for (const char* p = sci; *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') digits = digits * 10 + (*p - '0');
  }
  const int exponent = std::atoi(std::strchr(sci, 'e') + 1);
  // digits * 10^(exponent - 6); keep two decimals: hundredths = digits * 10^(exponent - 4).
  int64_t hundredths = digits;
  const int shift = exponent - 4;
  if (shift >= 0) {
    if (shift > 12) return value;  // far beyond two decimals: nothing to cut
    for (int k = 0; k < shift; ++k) hundredths *= 10;
  } else if (-shift > 8) {
    hundredths = 0;
  } else {
    int64_t unit = 1;
    for (int k = 0; k < -shift; ++k) unit *= 10;
    hundredths = digits / unit + ((digits % unit) * 2 >= unit ? 1 : 0);
  }
  char text[48];
  std::snprintf(text, sizeof text, "%s%lld.%02lld", std::signbit(value) ? "-" : "",
                static_cast<long long>(hundredths / 100), static_cast<long long>(hundredths % 100));
  return std::strtof(text, nullptr);
}

platform::Vector3 Tools::GetShortVector3(platform::Vector3 vct) {
  return {GetShortFloat(vct.x), GetShortFloat(vct.y), GetShortFloat(vct.z)};
}

std::vector<int32_t> Tools::ToGridPos(platform::Vector3 pos, int32_t offsetX, int32_t offsetZ, float gridSize) {
  const platform::Vector3 v = GetShortVector3(pos);
  return {offsetX + static_cast<int32_t>(std::floor(-v.z / gridSize)),
          offsetZ + static_cast<int32_t>(std::floor(v.x / gridSize))};
}

std::vector<platform::anim::AnimationClip*> Tools::GetAnimationClips(const platform::anim::Animation* ani) {
  std::vector<platform::anim::AnimationClip*> clips;
  if (ani == nullptr) return clips;
  for (const auto* s : ani->states()) clips.push_back(s->clip());
  return clips;
}

std::vector<platform::anim::AnimationState*> Tools::GetAnimationStates(const platform::anim::Animation* ani) {
  if (ani == nullptr) return {};
  return ani->states();
}

void Tools::ExtraCopyClips(platform::anim::Animation* ani, platform::anim::Animation* aniSr, bool isDestorySr) {
  if (ani != nullptr && aniSr != nullptr) {
    for (const auto* s : aniSr->states()) {
      platform::anim::AnimationClip* clip = s->clip();
      if (clip == nullptr || ani->GetClip(clip->name()) != nullptr) continue;
      // Shared, not copied: the clip must outlive the source's destruction.
      ani->AddClip(std::static_pointer_cast<platform::anim::AnimationClip>(clip->shared_from_this()), clip->name());
    }
  }
  if (isDestorySr && aniSr != nullptr) platform::Object::Destroy(aniSr->gameObject());
}

int32_t Tools::GetStrLen(std::optional<std::string_view> str) { return str ? static_cast<int32_t>(str->size()) : 0; }

bool Tools::StringContains(std::string_view checkStr, std::string_view matchStr) {
  return checkStr.find(matchStr) != std::string_view::npos;
}

std::string Tools::GetTrimString(std::optional<std::string_view> str) {
  if (!str || str->empty()) return {};
  const std::vector<size_t> starts = CharStarts(*str);
  size_t first = 0;
  size_t last = starts.size() - 1;  // one past the last character
  while (first < last && IsWhiteSpace(NextChar(*str, starts[first]).code)) ++first;
  while (last > first && IsWhiteSpace(NextChar(*str, starts[last - 1]).code)) --last;
  return std::string(str->substr(starts[first], starts[last] - starts[first]));
}

std::string Tools::SubStringCSharp(std::string_view str, int32_t start, int32_t length) {
  const std::vector<size_t> starts = CharStarts(str);
  const auto count = static_cast<int64_t>(starts.size() - 1);
  if (start < 0 || length < 0 || static_cast<int64_t>(start) + length > count) {
    throw std::out_of_range("SubStringCSharp: start " + std::to_string(start) + " and length " +
                            std::to_string(length) + " are outside a text of " + std::to_string(count) + " characters");
  }
  const size_t from = starts[static_cast<size_t>(start)];
  return std::string(str.substr(from, starts[static_cast<size_t>(start + length)] - from));
}

std::optional<std::string> Tools::SubString(std::optional<std::string_view> str, int32_t start, int32_t end) {
  if (!str) return std::nullopt;
  if (end < start) {
    throw std::invalid_argument("SubString: end " + std::to_string(end) + " is below start " + std::to_string(start));
  }
  std::string out;
  int64_t column = 0;
  for (size_t i = 0; i < str->size();) {
    if (column > end) break;
    const Char c = NextChar(*str, i);
    if (column >= start && column < end) out.append(str->substr(i, c.size));
    column += c.code < 128 ? 1 : 2;
    i += c.size;
  }
  return out;
}

std::optional<std::string> Tools::StrReplace(std::optional<std::string_view> str, std::string_view s,
                                             std::string_view r) {
  if (!str) return std::nullopt;
  if (str->empty()) return std::string();
  const size_t at = str->find(s);
  if (at == std::string_view::npos) return std::string(*str);
  std::string out(str->substr(0, at));
  out.append(r);
  out.append(str->substr(at + s.size()));
  return out;
}

std::optional<std::string> Tools::InfoReplace(std::optional<std::string_view> info, std::string_view oldStr,
                                              std::string_view newStr) {
  if (!info) return std::nullopt;
  if (info->empty()) return std::string();
  if (oldStr.empty()) throw std::invalid_argument("InfoReplace: the text to replace is empty");
  std::string out;
  size_t from = 0;
  for (size_t at; (at = info->find(oldStr, from)) != std::string_view::npos; from = at + oldStr.size()) {
    out.append(info->substr(from, at - from));
    out.append(newStr);
  }
  out.append(info->substr(from));
  return out;
}

int32_t Tools::CompareString(std::optional<std::string_view> a, std::optional<std::string_view> b) {
  if (!a || !b) return a ? 1 : (b ? -1 : 0);
  auto fold = [](char32_t c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; };
  // First pass without case, then lower case before upper case.
  int tie = 0;
  size_t i = 0, j = 0;
  while (i < a->size() && j < b->size()) {
    const Char x = NextChar(*a, i);
    const Char y = NextChar(*b, j);
    if (fold(x.code) != fold(y.code)) return fold(x.code) < fold(y.code) ? -1 : 1;
    if (tie == 0 && x.code != y.code) tie = x.code > y.code ? -1 : 1;  // 'a' (0x61) before 'A' (0x41)
    i += x.size;
    j += y.size;
  }
  if (i < a->size()) return 1;
  if (j < b->size()) return -1;
  return tie;
}

int32_t Tools::GetCullingMask(std::string_view name, bool opposite) {
  const uint32_t bit = LayerBit(name);
  return static_cast<int32_t>(opposite ? ~bit : bit);
}

void Tools::SetCullingMask(platform::render::Camera* cam, std::string_view name, bool opposite) {
  if (cam == nullptr) return;
  const uint32_t mask = static_cast<uint32_t>(cam->cullingMask);
  const uint32_t bit = LayerBit(name);
  cam->cullingMask = static_cast<int>(opposite ? (mask | bit) : (mask & ~bit));
}

void Tools::SetCameraClearFlags(platform::render::Camera* cam, int32_t flag) {
  if (cam == nullptr) return;
  cam->clearFlags = static_cast<platform::render::CameraClearFlags>(flag);
}

platform::Vector2 Tools::GetInputPos() {
  if (platform::Input::touchCount() == 0) return {-1, -1};
  return platform::Input::GetTouch(0).position;
}

void Tools::SetFrameRate(int level) {
  int rate = 30;
  if (level == 3)
    rate = 60;
  else if (level == 2)
    rate = 45;
  platform::Application::targetFrameRate = rate;
}

}  // namespace com::engine
