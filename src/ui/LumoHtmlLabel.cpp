/*
 * Shows marked-up text as a set of plain labels cloned from one template. Refresh parses the text
 * into styled runs, then places them from left to right, cutting a run wherever the template's
 * width or a line break ends a line. Heights are known only after a whole line is filled, so a
 * second pass sets the vertical positions. The template is active just while it is being cloned;
 * the clones are kept so that the next Refresh can destroy them.
 */
#include "ui/LumoHtmlLabel.h"

#include "framework/Tools.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Utf8.h"
#include "ui/ParaseHtml.h"

using platform::GameObject;
using platform::Vector3;
using platform::toolkit::Label;
using platform::toolkit::Widget;

namespace {

// Byte length of the first `n` characters of `s`.
size_t PrefixBytes(std::string_view s, size_t n) {
  // Steps over whole UTF-8 characters, so a cut never falls inside one; an n beyond the end gives
  // the full length.
  size_t i = 0;
  while (n-- > 0 && i < s.size()) platform::utf8::Next(s, i);
  return i;
}

size_t CharCount(std::string_view s) {
  size_t i = 0, n = 0;
  while (i < s.size()) {
    platform::utf8::Next(s, i);
    ++n;
  }
  return n;
}

// The block's top-left corner from the template's pivot point.
platform::Vector2 CornerOffset(Widget::Pivot pivot, float w, float h) {
  // Pivots are numbered in rows of three from the top left, so the remainder is the column and the
  // quotient the row. Pivot 4 on a 100 by 40 block gives (-50, 20): half the width to the left and
  // half the height up.
  const int p = static_cast<int>(pivot);
  return {-static_cast<float>(p % 3) * w / 2, static_cast<float>(p / 3) * h / 2};
}

Label::FontStyle StyleOf(const com::engine::HtmlData& run) {
  if (run.isBold && run.isItalic) return Label::FontStyle::BoldAndItalic;
  if (run.isBold) return Label::FontStyle::Bold;
  if (run.isItalic) return Label::FontStyle::Italic;
  return Label::FontStyle::Normal;
}

}  // namespace

void LumoHtmlLabel::Start() {
  if (label) SetMonoObjectActive(label.get(), false);
}

void LumoHtmlLabel::SetMonoObjectActive(platform::Component* mono, bool active) {
  if (mono == nullptr || mono->IsDestroyed()) return;
  GameObject* go = mono->gameObject();
  if (go == nullptr || go->activeSelf() == active) return;
  go->SetActive(active);
}

std::vector<Label*> LumoHtmlLabel::copies() const {
  std::vector<Label*> out;
  for (const auto& go : copies_)
    if (go)
      if (auto* l = go->GetComponent<Label>()) out.push_back(l);
  return out;
}

void LumoHtmlLabel::ClearCopies() {
  // Destroyed at once, so old and new copies never stand side by side in a frame. A copy already
  // destroyed elsewhere reads as empty and is skipped.
  for (auto& go : copies_)
    if (go) platform::Object::DestroyImmediate(go.get());
  copies_.clear();
}

void LumoHtmlLabel::Refresh() {
  if (!label) return;
  ClearCopies();
  measurements_ = 0;
  auto width = [this](Label* l, std::string_view t) {
    ++measurements_;
    return l->GetTextSize(t, true).x;
  };
  const std::vector<com::engine::HtmlData> runs = com::engine::ParaseHtml::Parase(text);
  Label* tpl = label.get();
  GameObject* tplGo = tpl->gameObject();
  // The old copies are already gone, so text without runs leaves nothing on screen.
  if (runs.empty()) {
    SetMonoObjectActive(tpl, false);
    return;
  }
  const platform::Color tplColor = tpl->color;
  const int32_t tplFont = tpl->fontSize;
  const float W = static_cast<float>(tpl->width), H = static_cast<float>(tpl->height);
  const Vector3 P = tpl->transform()->localPosition();
  const platform::Vector2 off = CornerOffset(tpl->pivot, W, H);
  const Vector3 C{P.x + off.x, P.y + off.y, P.z};
  platform::Transform* parent = tpl->transform()->parent();

  // Clones take over the active state, so the template has to be active before the first one is
  // made.
  SetMonoObjectActive(tpl, true);
  std::map<int, PerLineHtmlLabel> lines;
  float x = C.x;
  int line = 1;
  auto endLine = [&] {
    x = C.x;
    ++line;
  };

  for (const com::engine::HtmlData& run : runs) {
    std::string rest = run.content;
    while (!rest.empty()) {
      GameObject* go = platform::Instantiate(tplGo, parent);
      copies_.emplace_back(go);
      // A template that carries this component itself would pass it on, and the clone's Start
      // would then hide its label.
      if (auto* own = go->GetComponent<LumoHtmlLabel>()) platform::Object::DestroyImmediate(own);
      Label* copy = go->GetComponent<Label>();
      copy->pivot = Widget::Pivot::TopLeft;
      // Lets the label take the size of its text; the layout below relies on that width and
      // height.
      copy->overflowMethod = Label::Overflow::ResizeFreely;
      copy->fontSize = run.fontSize > 0 ? run.fontSize : tplFont;
      copy->fontStyle = StyleOf(run);
      try {
        copy->color = Vexor::Tools::StringToColor(run.fontColor, tplColor);
      } catch (const std::exception&) {
        copy->color = tplColor;  // a colour that is not hexadecimal
      }
      go->transform()->set_localScale(Vector3::one());
      // The height is provisional until the second pass.
      go->transform()->set_localPosition({x, C.y, C.z});
      if (!run.isUnderline)
        if (platform::Transform* u = go->transform()->Find("underline"))
          platform::Object::DestroyImmediate(u->gameObject());

      // A line break ends the line after the text before it; the text after
      // it starts the next line.
      const size_t br = rest.find('\n');
      std::string_view seg = std::string_view(rest).substr(0, br);
      if (br != std::string::npos && seg.ends_with('\r')) seg.remove_suffix(1);
      // With a width of 100 and 70 already used, 30 remain.
      const float room = C.x + W - x;
      PerLineHtmlLabel& current = lines[line];
      std::string shown;
      bool lineEnds = false;
      if (width(copy, seg) <= room) {
        shown = std::string(seg);
        rest = br == std::string::npos ? std::string() : rest.substr(br + 1);
        lineEnds = br != std::string::npos;
      } else {
        // Grows the prefix one character at a time and measures it whole each time. With glyphs 10
        // wide and 35 of room it stops at three, as a fourth would need 40.
        const size_t total = CharCount(seg);
        size_t n = 0;
        while (n < total && width(copy, seg.substr(0, PrefixBytes(seg, n + 1))) <= room) ++n;
        // A line too narrow for one glyph still takes one, or the layout
        // would retry forever.
        if (n == 0 && current.list.empty()) n = 1;
        // Nothing fits beside the text already on this line: the unused clone is dropped and the
        // same text is tried again on a new line, where the full width is free.
        if (n == 0) {
          platform::Object::DestroyImmediate(go);
          copies_.pop_back();
          endLine();
          continue;
        }
        const size_t bytes = PrefixBytes(seg, n);
        // Copied before the erase, because seg is a view into rest and is invalid afterwards.
        shown = std::string(seg.substr(0, bytes));
        rest.erase(0, bytes);
        lineEnds = true;
      }
      copy->set_text(shown);
      // The copy may already hold this text (the template's), so the new
      // overflow would not be applied by the setter.
      copy->ProcessText();
      current.list.push_back(copy);
      current.heigh = std::max(current.heigh, static_cast<float>(copy->height));
      x += static_cast<float>(copy->width);
      if (lineEnds) endLine();
    }
  }

  float top = C.y;
  for (auto& [number, entry] : lines) {
    for (Label* l : entry.list) {
      Vector3 p = l->transform()->localPosition();
      p.y = top + static_cast<float>(l->height) - entry.heigh;
      l->transform()->set_localPosition(p);
    }
    top -= entry.heigh;
  }
  SetMonoObjectActive(tpl, false);
}
