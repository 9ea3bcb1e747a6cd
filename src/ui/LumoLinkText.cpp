#include "ui/LumoLinkText.h"

#include <algorithm>
#include <stdexcept>

#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Text.h"
#include "platform/core/Transform.h"
#include "platform/core/Utf8.h"
#include "platform/physics/BoxCollider.h"
#include "platform/toolkit/ButtonScale.h"
#include "settings/Debug.h"

using platform::GameObject;
using platform::Vector3;
using platform::toolkit::Label;

namespace {

constexpr std::string_view kOpen = "[d]", kClose = "[/d]";

// Substrings clamped to the text, so indexes from any source are safe.
std::string Sub(const std::string& s, size_t from, size_t to) {
  from = std::min(from, s.size());
  to = std::clamp(to, from, s.size());
  return s.substr(from, to - from);
}

// Link and line indexes count UTF-16 units, as scripts count them; the
// text itself stays UTF-8, so every index is turned into a byte offset here.
int32_t Units(std::string_view s) { return static_cast<int32_t>(platform::utf8::Utf16Length(s)); }

// The byte offset of the character at UTF-16 index `unit` (a unit inside a
// surrogate pair gives the pair's start; past the end, the end).
size_t ByteOf(std::string_view s, int32_t unit) {
  size_t i = 0;
  int32_t count = 0;
  while (i < s.size() && count < unit) {
    const size_t at = i;
    const int32_t width = platform::utf8::Next(s, i) >= 0x10000 ? 2 : 1;
    if (count + width > unit) return at;
    count += width;
  }
  return i;
}

std::string SubUnits(const std::string& s, int32_t from, int32_t to) { return Sub(s, ByteOf(s, from), ByteOf(s, to)); }

// The layout's trace of the characters it measured, one line a number.
void Trace(int which, int32_t count) {
  Debug::LogWarning("length" + std::to_string(which) + " = " + std::to_string(count));
}

}  // namespace

std::string LumoLinkText::GetReplaceInfo(const std::string& str, const std::string& reInfo, const std::string& reStr,
                                         int32_t endIndex) {
  const size_t cut = ByteOf(str, std::max(0, endIndex + 1));
  return platform::ReplaceAll(str.substr(0, cut), reInfo, reStr) + str.substr(cut);
}

void LumoLinkText::GetLinkInfoList(int32_t startIndex, int32_t endIndex) {
  const size_t s = ByteOf(replaceInfo, std::max(0, startIndex));
  const size_t e = ByteOf(replaceInfo, std::max(0, endIndex));
  if (e >= replaceInfo.size() || e < s + kOpen.size() + kClose.size() - 1) return;
  const std::string span = Sub(replaceInfo, s, e + 1);
  const std::string inner = Sub(span, kOpen.size(), span.size() - kClose.size());
  LinkInfo info;
  const size_t colon = inner.find(':');
  if (colon == std::string::npos) {
    info.replaceStr = inner;
  } else {
    info.arg = inner.substr(0, colon);
    const size_t next = inner.find(':', colon + 1);
    info.replaceStr = Sub(inner, colon + 1, next == std::string::npos ? inner.size() : next);
  }
  info.startIndex = Units(std::string_view(replaceInfo).substr(0, s));
  info.endIndex = info.startIndex + Units(info.replaceStr) - 1;
  linkInfos.push_back(info);
  replaceInfo = GetReplaceInfo(replaceInfo, span, info.replaceStr, Units(std::string_view(replaceInfo).substr(0, e)));
  const std::string shown =
      isUnderLine ? "[u]" + linkColor + info.replaceStr + "[-][/u]" : linkColor + info.replaceStr + "[-]";
  text = platform::ReplaceAll(text, span, shown);
}

void LumoLinkText::GetLinkInfosList() {
  if (text.empty()) return;
  for (int i = 0; i < kMaxLinks; ++i) {
    const size_t s = replaceInfo.find(kOpen), e = replaceInfo.find(kClose);
    if (s == std::string::npos || e == std::string::npos) break;
    if (static_cast<int64_t>(e) + 3 - static_cast<int64_t>(s) < 6) break;
    const std::string_view all(replaceInfo);
    GetLinkInfoList(Units(all.substr(0, s)), Units(all.substr(0, e)) + 3);
  }
}

// Heights are measured wrapped at the label's width: that is where a line
// ends on screen. Widths are of whole lines.
int32_t LumoLinkText::GetLine() {
  int32_t lines = 1;
  float prev = 0;
  size_t i = 0;
  while (i < replaceInfo.size()) {
    platform::utf8::Next(replaceInfo, i);
    const float h = label->GetTextSize(std::string_view(replaceInfo).substr(0, i), false).y;
    if (prev != 0 && h != 0 && h != prev) ++lines;
    prev = h;
  }
  return lines;
}

LumoLinkText::OtherInfo LumoLinkText::GetOtherInfo(int32_t startIndex) {
  OtherInfo o;
  o.lastLineIndex = Units(replaceInfo);
  float prev = 0;
  size_t i = 0;
  int32_t n = 0;  // UTF-16 index of the character just added
  while (i < replaceInfo.size()) {
    const int32_t width = platform::utf8::Next(replaceInfo, i) >= 0x10000 ? 2 : 1;
    const float h = label->GetTextSize(std::string_view(replaceInfo).substr(0, i), false).y;
    if (prev != 0 && h != prev) {
      if (n > startIndex) {
        o.lastLineIndex = n;
        return o;
      }
      ++o.line;
      o.lineIndex = n;
    }
    prev = h;
    n += width;
  }
  return o;
}

float LumoLinkText::Width(int32_t from, int32_t to) {
  return label->GetTextSize(SubUnits(replaceInfo, from, to), true).x;
}

void LumoLinkText::SetClickRect(const std::string& clickRectStr, GameObject* parentGo, Vector3 pos,
                                const std::string& evtKey, const std::string& arg) {
  if (clickRectStr.empty() || !label || parentGo == nullptr) return;
  GameObject* go = platform::Instantiate(label->gameObject(), parentGo->transform());
  if (auto* own = go->GetComponent<LumoLinkText>()) platform::Object::DestroyImmediate(own);
  Label* rect = go->GetComponent<Label>();
  if (rect != nullptr) {
    rect->pivot = Label::Pivot::Center;
    rect->set_text("");
  }
  go->transform()->set_localScale(Vector3::one());
  go->transform()->set_localPosition(pos);
  const platform::Vector2 size = label->GetTextSize(clickRectStr, true);
  auto* box = go->AddComponent<platform::physics::BoxCollider>();
  box->size = {size.x, size.y + addHeight, 0};
  box->center = {0, 0, 0};
  auto* button = go->AddComponent<platform::toolkit::ButtonScale>();
  button->evtKey = evtKey;
  button->arg = arg;
}

void LumoLinkText::SetLinkText() {
  try {
    SetLinkTextUnguarded();
  } catch (const std::exception& e) {
    if (label) label->set_text(text);
    Debug::LogWarningFormat("SetLinkText error text:{0}[message]{1}[StackTrace]{2}", text, e.what(), "");
  }
}

void LumoLinkText::SetLinkTextUnguarded() {
  // Indexes count UTF-16 units of the text; a stray byte joining the shown
  // text of a link into one character would move every later index, so bad
  // bytes become U+FFFD first, as the label would show them.
  if (!platform::utf8::IsUtf8(text)) text = platform::utf8::Sanitize(text);
  replaceInfo = text;
  if (!label) return;
  linkInfos.clear();
  // Earlier rectangles go with every call, so a text without links sends no
  // events of the text before it.
  if (parent) {
    platform::Transform* holder = parent->transform();
    for (int i = holder->childCount() - 1; i >= 0; --i)
      platform::Object::DestroyImmediate(holder->GetChild(i)->gameObject());
  }
  GetLinkInfosList();
  label->set_text(text);
  if (linkInfos.empty()) return;
  textLine = std::max(1, GetLine());
  const float H = static_cast<float>(label->height);
  const float h = H / static_cast<float>(textLine);
  const float n = static_cast<float>(textLine);

  if (!parent) {
    GameObject* copy = platform::Instantiate(label->gameObject(), label->transform()->parent());
    if (auto* own = copy->GetComponent<LumoLinkText>()) platform::Object::DestroyImmediate(own);
    copy->set_name("linkList");
    copy->transform()->set_localPosition(label->transform()->localPosition());
    copy->transform()->set_localScale(Vector3::one());
    Label* holder = copy->GetComponent<Label>();
    holder->set_text("");
    parent = holder;
  }

  const int px = static_cast<int>(label->pivot) % 3, py = static_cast<int>(label->pivot) / 3;
  auto centre = [&](float before, float w, float L, float after, float k) {
    float x = px == 0 ? before + w / 2 : px == 1 ? before + (w - L) / 2 : -(after + w / 2);
    float y = py == 0 ? -(h / 2 + h * k) : py == 1 ? -h * k + h * (n - 1) / 2 : h / 2 + h * (n - 1 - k);
    return Vector3{x, y, 0};
  };

  // Each pivot traces, per piece, the character counts its placement rests
  // on (the numbers after "length"): what stands before the link on its
  // first line, the piece's line, or what follows the piece.
  const int pivot = static_cast<int>(label->pivot);
  constexpr int kBefore[9] = {3, 0, 0, 8, 9, 0, 12, 0, 0};
  constexpr int kAfter[9] = {0, 0, 7, 0, 0, 11, 0, 0, 16};
  auto trace = [&](const LinkInfo& link, const OtherInfo& line, const OtherInfo& first, bool isFirst) {
    if (kBefore[pivot] != 0) Trace(kBefore[pivot], link.startIndex - first.lineIndex);
    if (pivot == 4) Trace(10, line.lastLineIndex - line.lineIndex);
    if (kAfter[pivot] != 0) Trace(kAfter[pivot], line.lastLineIndex - (link.endIndex + 1));
    if (px == 1 && py != 1 && isFirst) {
      Trace(py == 0 ? 4 : 13, first.lastLineIndex - first.lineIndex);
      Trace(py == 0 ? 5 : 14, link.startIndex - first.lineIndex);
    }
    if (px == 1 && py != 1 && !isFirst) Trace(py == 0 ? 6 : 15, line.lastLineIndex - line.lineIndex);
  };

  for (size_t q = 0; q < linkInfos.size(); ++q) {
    const LinkInfo& link = linkInfos[q];
    std::string evtKey = clickEvent;
    if (evtKey.empty() && q < clickEvents.size()) evtKey = clickEvents[q];
    if (evtKey.empty()) continue;
    const OtherInfo o = GetOtherInfo(link.startIndex);
    const int32_t start = link.startIndex;
    const int32_t end = link.endIndex + 1;  // past the last shown unit
    const float L1 = Width(o.lineIndex, o.lastLineIndex);
    const float before1 = Width(o.lineIndex, start);
    GameObject* holderGo = parent->gameObject();
    if (link.endIndex < o.lastLineIndex) {
      const float w = Width(start, end);
      const float after = Width(end, o.lastLineIndex);
      trace(link, o, o, true);
      SetClickRect(link.replaceStr, holderGo, centre(before1, w, L1, after, static_cast<float>(o.line)), evtKey,
                   link.arg);
      continue;
    }
    const int32_t firstLen = std::max(0, o.lastLineIndex - link.startIndex);
    const size_t cut = ByteOf(link.replaceStr, firstLen);
    const std::string first = Sub(link.replaceStr, 0, cut);
    const std::string second = Sub(link.replaceStr, cut, link.replaceStr.size());
    Trace(1, Units(first));
    Trace(2, Units(second));
    trace(link, o, o, true);
    SetClickRect(first, holderGo, centre(before1, label->GetTextSize(first, true).x, L1, 0, static_cast<float>(o.line)),
                 evtKey, link.arg);
    const OtherInfo last = GetOtherInfo(std::max(link.startIndex, link.endIndex));
    const float k2 = px == 1 && py != 1 ? static_cast<float>(last.line) : static_cast<float>(o.line + 1);
    const float L2 = px == 1 ? Width(last.lineIndex, last.lastLineIndex) : L1;
    const float after2 = Width(end, last.lastLineIndex);
    trace(link, last, o, false);
    SetClickRect(second, holderGo, centre(0, label->GetTextSize(second, true).x, L2, after2, k2), evtKey, link.arg);
  }
}
