/*
 * Measures text by a fixed rule, fits a label's box or font to the result, and finds the link
 * under a point. LayOut does the one walk over the text that the rest builds on:
 * CalculatePrintedSize keeps only its size, GetUrlAtPosition its glyphs. ProcessText,
 * MakePixelPerfect and GetTextSize set the final font size, load the label into the shared
 * TextSettings and then measure, so those settings hold whatever label loaded them last. The link
 * lookup and Measure work on a local copy and leave the shared set alone.
 */
#include "platform/toolkit/Label.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Transform.h"
#include "platform/core/Utf8.h"
#include "platform/physics/BoxCollider.h"
#include "platform/toolkit/Services.h"

namespace platform::toolkit {

namespace {

std::string Filtered(std::string_view value) {
  const auto& filter = Services::Installed().textFilter;
  return filter ? filter(value) : std::string(value);
}

// True for an empty string as well, so the caller checks the length first.
bool IsHex(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// The length of the inline code at s[i] ("[ff0000]", "[-]", "[u]", ...), 0
// when none starts there; `url` gets the target of a "[url=...]".
size_t CodeAt(std::string_view s, size_t i, std::string* url, bool* urlEnd) {
  if (s[i] != '[') return 0;
  const size_t close = s.find(']', i);
  if (close == std::string_view::npos) return 0;
  const std::string_view body = s.substr(i + 1, close - i - 1);
  const size_t len = close - i + 1;
  if (body == "-" || body == "u" || body == "/u") return len;
  if ((body.size() == 6 || body.size() == 8) && IsHex(body)) return len;
  if (body == "/url") {
    if (urlEnd) *urlEnd = true;
    return len;
  }
  if (body.starts_with("url=")) {
    if (url) *url = std::string(body.substr(4));
    return len;
  }
  // Any other bracketed text, such as "[b]", is no code and prints with its brackets.
  return 0;
}

// One printed character: its line, where it starts and how wide it is, and
// the link it belongs to.
struct Glyph {
  int line = 0;
  float x = 0;
  float width = 0;
  std::string url;
};

struct Layout {
  std::vector<Glyph> glyphs;
  float widest = 0;
  int lines = 0;
};

// Measuring needs only the sizes; the link lookup keeps every glyph.
Layout LayOut(std::string_view text, const TextSettings& s, bool wrap, bool keepGlyphs = false) {
  Layout out;
  if (text.empty()) return out;
  const float full = static_cast<float>(s.fontSize);
  const float spacing = static_cast<float>(s.spacingX);
  const bool wraps = wrap && s.regionWidth >= 1;
  std::string url;
  float line = 0;  // width of the current line so far
  int count = 0;   // characters on it
  out.lines = 1;
  // Closes the current line. A '\n' at the end of the text still opens a line, so "a\n" is two
  // lines high.
  auto breakLine = [&] {
    out.widest = std::max(out.widest, line);
    line = 0;
    count = 0;
    ++out.lines;
  };
  // The loop header does not move `i`: each branch steps past what it read, and utf8::Next
  // advances it for a printed character.
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      breakLine();
      ++i;
      continue;
    }
    bool urlEnd = false;
    // A link target stays in force across line breaks until "[/url]" clears it or another
    // "[url=...]" replaces it. Codes leave `count` alone, so they add no spacing either.
    if (size_t code = CodeAt(text, i, &url, &urlEnd)) {
      if (urlEnd) url.clear();
      i += code;
      continue;
    }
    // A byte that starts no valid sequence reads as U+FFFD: one full character.
    const char32_t cp = utf8::Next(text, i);
    const float w = cp < 0x80 ? full / 2 : full;
    const float advance = (count > 0 ? spacing : 0) + w;
    // At font size 20 and region width 60, six ASCII letters fill a line and the seventh would
    // reach 70, so it moves down. The `count > 0` test keeps a character wider than the region
    // from leaving an empty line above it.
    if (wraps && count > 0 && line + advance > s.regionWidth) breakLine();
    // Worked out again after a possible break, because the first character of a line has no
    // spacing before it.
    const float x = line + (count > 0 ? spacing : 0);
    if (keepGlyphs) out.glyphs.push_back({out.lines - 1, x, w, url});
    line = x + w;
    ++count;
  }
  // The last line is not closed by breakLine, so its width is counted here.
  out.widest = std::max(out.widest, line);
  return out;
}

Vector2 SizeOf(const Layout& l, const TextSettings& s) {
  // Without this return, zero lines would give a height of minus spacingY.
  if (l.lines == 0) return {};
  const float full = static_cast<float>(s.fontSize);
  return {l.widest, full * static_cast<float>(l.lines) + static_cast<float>(s.spacingY) * (l.lines - 1)};
}

void ResetTextSettings() { TextSettings::Reset(); }
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("toolkit::TextSettings", &ResetTextSettings);

}  // namespace

TextSettings& TextSettings::Current() {
  static TextSettings settings;
  return settings;
}

void TextSettings::Reset() { Current() = TextSettings{}; }

Vector2 TextSettings::CalculatePrintedSize(std::string_view text, bool fullWidth) const {
  return SizeOf(LayOut(text, *this, !fullWidth), *this);
}

void Label::set_text(std::string_view value) {
  // The filtered copy is made before text_ changes, and it is the copy that is compared, so a
  // different input that translates to the same text changes nothing.
  std::string result = Filtered(value);
  if (result == text_) return;
  text_ = std::move(result);
  MarkAsChanged();
  ProcessText();
}

void Label::Awake() {
  // Does not go through set_text, which would skip ProcessText when the filter leaves the saved
  // text as it is.
  text_ = Filtered(text_);
  ProcessText();
}

void Label::Start() {
  std::string now = Filtered(text_);
  if (now != text_) set_text(now);
}

void Label::LoadTextSettings() const {
  TextSettings& s = TextSettings::Current();
  s.fontSize = finalFontSize_;
  s.spacingX = spacingX;
  s.spacingY = spacingY;
  s.regionWidth = static_cast<float>(width);
  s.regionHeight = static_cast<float>(height);
}

void Label::ProcessText() {
  // Starts from fontSize each time, so an earlier shrink does not carry over to a shorter text or
  // a larger box.
  finalFontSize_ = std::max(1, fontSize);
  LoadTextSettings();
  TextSettings& s = TextSettings::Current();
  switch (overflowMethod) {
    case Overflow::ShrinkContent:
      printedSize_ = s.CalculatePrintedSize(text_, false);
      // Each smaller size is wrapped anew. Twelve ASCII letters in a 60 x 20 box take two lines,
      // 40 high, at size 20; at 11 they are still 66 wide and wrap, and at 10 they fit one line of
      // exactly 60. Size 1 is kept even when the text still does not fit.
      while (finalFontSize_ > 1 &&
             (printedSize_.x > static_cast<float>(width) || printedSize_.y > static_cast<float>(height))) {
        s.fontSize = --finalFontSize_;
        printedSize_ = s.CalculatePrintedSize(text_, false);
      }
      break;
    // A clamped text keeps its lines whole: the box cuts it, it does not wrap.
    case Overflow::ClampContent: printedSize_ = s.CalculatePrintedSize(text_, true); break;
    case Overflow::ResizeFreely:
      printedSize_ = s.CalculatePrintedSize(text_, true);
      // Rounded up so that the box is not smaller than the text; an empty text makes it 0 x 0.
      width = static_cast<int32_t>(std::ceil(printedSize_.x));
      height = static_cast<int32_t>(std::ceil(printedSize_.y));
      break;
    case Overflow::ResizeHeight:
      printedSize_ = s.CalculatePrintedSize(text_, false);
      height = static_cast<int32_t>(std::ceil(printedSize_.y));
      break;
  }
  if (!autoResizeBoxCollider) return;
  auto* box = GetComponent<physics::BoxCollider>();
  if (box == nullptr) return;
  box->size = {printedSize_.x, printedSize_.y, box->size.z};
  box->center = {0, 0, box->center.z};
}

void Label::MakePixelPerfect() {
  finalFontSize_ = std::max(1, fontSize);
  LoadTextSettings();
  printedSize_ = TextSettings::Current().CalculatePrintedSize(text_, true);
  width = std::max(1, static_cast<int32_t>(std::ceil(printedSize_.x)));
  height = std::max(1, static_cast<int32_t>(std::ceil(printedSize_.y)));
}

Vector2 Label::GetTextSize(std::string_view content, bool resizeH) {
  const TextSettings& shared = TextSettings::Current();
  // Tests the settings as the last load left them, perhaps by another label, so it has to come
  // before LoadTextSettings overwrites them.
  if (shared.regionWidth < 1 || shared.regionHeight < 0) return {};
  finalFontSize_ = std::max(1, fontSize);
  LoadTextSettings();
  const Vector2 size = TextSettings::Current().CalculatePrintedSize(content, resizeH);
  return {std::round(size.x), std::round(size.y)};
}

std::string Label::GetUrlAtPosition(Vector3 worldPoint) const {
  if (text_.empty()) return {};
  TextSettings s;
  s.fontSize = finalFontSize_;
  s.spacingX = spacingX;
  s.spacingY = spacingY;
  s.regionWidth = static_cast<float>(width);
  s.regionHeight = static_cast<float>(height);
  // Wraps under the same overflow methods as ProcessText, so the glyphs fall on the lines that
  // were measured.
  const Layout layout =
      LayOut(text_, s, overflowMethod == Overflow::ShrinkContent || overflowMethod == Overflow::ResizeHeight, true);
  // Lines are printed from the top left of the box down.
  const Vector3 local = transform()->InverseTransformPoint(worldPoint);
  const Edges box = drawingDimensions();
  const float lineHeight = static_cast<float>(finalFontSize_ + spacingY);
  const float fromTop = box.y1 - local.y;
  if (fromTop < 0) return {};
  const int line = static_cast<int>(fromTop / lineHeight);
  const float x = local.x - box.x0;
  for (const Glyph& g : layout.glyphs)
    if (g.line == line && x >= g.x && x < g.x + g.width) return g.url;
  return {};
}

Vector2 Label::Measure(std::string_view text, int32_t fontSize) {
  TextSettings s;
  s.fontSize = fontSize;
  return s.CalculatePrintedSize(text, true);
}

}  // namespace platform::toolkit
