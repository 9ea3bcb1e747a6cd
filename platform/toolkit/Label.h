#pragma once
// A text widget. Texts pass through the installed text filter when they are
// set (the system translates there), and the label measures its text with a
// fixed rule so that sizes can be read back headless:
//
//   each line (split at '\n') is as wide as its characters: fontSize / 2 for
//   a character below U+0080, fontSize for any other (a byte that starts no
//   valid UTF-8 sequence counts as one such character); the printed size is
//   the widest line by fontSize times the number of lines; an empty text
//   prints as 0 x 0. Markup such as "[u]" is measured as the characters it
//   is made of.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/toolkit/Widget.h"

namespace platform::toolkit {

void RegisterComponents();

class Label : public Widget {
 public:
  enum class Effect : int32_t { None = 0, Shadow = 1, Outline = 2 };

  // The stored text, already filtered.
  const std::string& text() const { return text_; }
  // Filters `value`; a result equal to the current text changes nothing,
  // anything else (the empty text included) replaces it, marks the label
  // changed and processes the text again.
  void set_text(std::string_view value);

  int32_t fontSize = 20;
  Effect effectStyle = Effect::None;
  Color effectColor = Color::black();
  // While set, the shadow or outline is drawn in grayColor. Writers set it
  // directly; the label shows it when it is next rebuilt.
  bool isGray = false;
  Color grayColor = {0.5f, 0.5f, 0.5f, 1.0f};
  // Resize the BoxCollider on this object to the printed text.
  bool autoResizeBoxCollider = false;

  // The colour the effect is drawn in at the next rebuild.
  Color DrawnEffectColor() const { return isGray ? grayColor : effectColor; }

  // The size the text took when it was last processed.
  Vector2 printedSize() const { return printedSize_; }
  // How many times the label was marked changed.
  int32_t changeCount() const { return changes_; }

  void MarkAsChanged() { ++changes_; }
  // Measures the text again and, with autoResizeBoxCollider, gives the
  // collider the printed width and height, centred (its depth stays).
  void ProcessText();

  static Vector2 Measure(std::string_view text, int32_t fontSize);

  // A label built from a template filters its saved text once, then
  // processes it.
  void Awake() override;

 private:
  friend void RegisterComponents();
  std::string text_;
  Vector2 printedSize_;
  int32_t changes_ = 0;
};

}  // namespace platform::toolkit
