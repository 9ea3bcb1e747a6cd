#include "platform/toolkit/Label.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/toolkit/Services.h"

namespace platform::toolkit {

namespace {

std::string Filtered(std::string_view value) {
  const auto& filter = Services::Installed().textFilter;
  return filter ? filter(value) : std::string(value);
}

// Bytes of the UTF-8 sequence at s[i]; 0 when none starts there.
size_t SequenceAt(std::string_view s, size_t i) {
  auto b = static_cast<unsigned char>(s[i]);
  size_t len = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
  if (len == 0 || i + len > s.size()) return 0;
  for (size_t k = 1; k < len; ++k)
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
  return len;
}

}  // namespace

void Label::set_text(std::string_view value) {
  std::string result = Filtered(value);
  if (result == text_) return;
  text_ = std::move(result);
  MarkAsChanged();
  ProcessText();
}

void Label::Awake() {
  text_ = Filtered(text_);
  ProcessText();
}

void Label::ProcessText() {
  printedSize_ = Measure(text_, fontSize);
  if (!autoResizeBoxCollider) return;
  auto* box = GetComponent<physics::BoxCollider>();
  if (box == nullptr) return;
  box->size = {printedSize_.x, printedSize_.y, box->size.z};
  box->center = {0, 0, box->center.z};
}

Vector2 Label::Measure(std::string_view text, int32_t fontSize) {
  if (text.empty()) return {};
  const float full = static_cast<float>(fontSize);
  float widest = 0, line = 0;
  int lines = 1;
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      widest = std::max(widest, line);
      line = 0;
      ++lines;
      ++i;
      continue;
    }
    size_t len = SequenceAt(text, i);
    line += len == 1 ? full / 2 : full;
    i += len == 0 ? 1 : len;
  }
  widest = std::max(widest, line);
  return {widest, full * static_cast<float>(lines)};
}

}  // namespace platform::toolkit
