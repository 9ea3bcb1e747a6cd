#pragma once
// A text widget. Texts pass through the installed text filter when they are
// set (the system translates there), and the label measures its text with a
// fixed rule so that sizes can be read back headless:
//
//   each character is as wide as fontSize / 2 when it is below U+0080 and
//   fontSize otherwise (a byte that starts no valid UTF-8 sequence counts as
//   one such character), plus spacingX between characters; a line is as
//   high as fontSize, plus spacingY between lines; lines break at '\n' and,
//   where a region width is set and the measurement is not of the full
//   width, before the character that would pass it. The printed size is the
//   widest line by the height of all lines; an empty text prints as 0 x 0.
//   The inline codes "[rrggbb]", "[rrggbbaa]", "[-]", "[u]", "[/u]",
//   "[url=...]" and "[/url]" take no room.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/toolkit/Widget.h"

namespace platform::toolkit {

void RegisterComponents();

// The shared text-measuring settings: one set for the whole toolkit, loaded
// from a label each time the label measures (Label::LoadTextSettings).
struct TextSettings {
  int32_t fontSize = 20;
  int32_t spacingX = 0;
  int32_t spacingY = 0;
  // The region text is laid out in; a width below 1 or a height below 0
  // means there is none. Lines wrap at regionWidth.
  float regionWidth = 1000000;
  float regionHeight = 1000000;

  static TextSettings& Current();
  // Back to the defaults above (GlobalState::Reset runs it).
  static void Reset();
  // The printed size of `text` with these settings; `fullWidth` lays every
  // line out whole instead of wrapping it at the region width.
  Vector2 CalculatePrintedSize(std::string_view text, bool fullWidth) const;
};

class Label : public Widget {
 public:
  enum class Effect : int32_t { None = 0, Shadow = 1, Outline = 2 };
  // What the label does when its text does not fit its box, applied each
  // time the text is processed: make the font smaller until it fits, let it
  // overflow, take the text's size, or keep the width and take the height.
  enum class Overflow : int32_t { ShrinkContent = 0, ClampContent = 1, ResizeFreely = 2, ResizeHeight = 3 };
  // Read by the renderer only; measuring ignores it.
  enum class FontStyle : int32_t { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

  // The stored text, already filtered.
  const std::string& text() const { return text_; }
  // Filters `value`; a result equal to the current text changes nothing,
  // anything else (the empty text included) replaces it, marks the label
  // changed and processes the text again.
  void set_text(std::string_view value);

  // The font size the label is made with, and the one it is drawn with
  // after shrinking.
  int32_t fontSize = 20;
  int32_t finalFontSize() const { return finalFontSize_; }
  int32_t spacingX = 0;
  int32_t spacingY = 0;
  Overflow overflowMethod = Overflow::ClampContent;
  FontStyle fontStyle = FontStyle::Normal;
  Effect effectStyle = Effect::None;
  Color effectColor = Color::black();
  // While set, the shadow or outline is drawn in grayColor. Writers set it
  // directly; the label shows it when it is next rebuilt.
  bool isGray = false;
  Color grayColor = {71.0f / 255, 71.0f / 255, 71.0f / 255, 1.0f};
  // Resize the BoxCollider on this object to the printed text.
  bool autoResizeBoxCollider = false;

  // The colour the effect is drawn in at the next rebuild.
  Color DrawnEffectColor() const { return isGray ? grayColor : effectColor; }

  // The size the text took when it was last processed.
  Vector2 printedSize() const { return printedSize_; }
  // How many times the label was marked changed.
  int32_t changeCount() const { return changes_; }

  void MarkAsChanged() { ++changes_; }
  // Measures the text again, applies the overflow rule and, with
  // autoResizeBoxCollider, gives the collider the printed width and height,
  // centred (its depth stays).
  void ProcessText();
  // Box = the text's whole-line size at the full font size (at least 1 x 1).
  void MakePixelPerfect();

  // The shared settings from this label: its final font size, spacing and
  // box as the region.
  void LoadTextSettings() const;
  // The size `content` would print at in this label, each side rounded to
  // the nearest whole number; (0, 0) while the shared settings hold no
  // region. The font goes back to its default size first.
  Vector2 GetTextSize(std::string_view content, bool resizeH);

  // The target of the "[url=target]...[/url]" span printed under a world
  // point, or "" when no link is there.
  std::string GetUrlAtPosition(Vector3 worldPoint) const;

  // The single-line rule with no spacing (the label's font, no region).
  static Vector2 Measure(std::string_view text, int32_t fontSize);

  // A label built from a template filters its saved text once, then
  // processes it.
  void Awake() override;
  // Sets the text again when translating it now gives another text (the
  // language may have changed since the label woke).
  void Start() override;

 private:
  friend void RegisterComponents();
  std::string text_;
  Vector2 printedSize_;
  int32_t finalFontSize_ = 20;
  int32_t changes_ = 0;
};

}  // namespace platform::toolkit
