/*
 * Keeps an input field's text, caret and selection, filters inserted text, and reports changes and
 * submits. Insert passes each character through Validate and the limit; a changed text then goes
 * through Changed, which refreshes the label before the event and handlers run. caret_ is a byte
 * offset into value_ that stays on a character boundary. Start must read the default text from the
 * label before anything is shown there, and savedAs links it to Submit, which stores the value
 * that Start loads.
 */
#include "platform/toolkit/InputField.h"

#include <cctype>
#include <exception>

#include "platform/core/Utf8.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Services.h"

namespace platform::toolkit {

namespace {

size_t CodePoints(std::string_view s) {
  size_t n = 0;
  // Next moves i past a whole code point, so a two-byte letter counts once.
  for (size_t i = 0; i < s.size(); ++n) utf8::Next(s, i);
  return n;
}

// The byte where the code point ending at `end` starts.
size_t PreviousStart(std::string_view s, size_t end) {
  // last trails one code point behind i: for a one-byte and then a two-byte character with end 3,
  // it stops at 1.
  size_t i = 0, last = 0;
  while (i < end) {
    last = i;
    utf8::Next(s, i);
  }
  return last;
}

template <class F>
void Guarded(const char* what, const Object* context, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log(LogType::Error, std::string("input ") + what + " failed: " + e.what(), context);
  }
}

}  // namespace

void InputField::set_value(std::string_view text) {
  if (text == value_) return;
  value_ = std::string(text);
  caret_ = value_.size();
  Changed();
}

void InputField::set_defaultText(std::string_view text) {
  const auto& filter = Services::Installed().textFilter;
  defaultText_ = filter ? filter(text) : std::string(text);
  Refresh();
}

void InputField::set_caret(size_t pos) {
  caret_ = std::min(pos, value_.size());
  // Never inside a character.
  if (caret_ < value_.size()) {
    // Stops at the first boundary at or after the position, so 1 inside a leading two-byte
    // character becomes 2.
    size_t i = 0;
    while (i < caret_) utf8::Next(value_, i);
    caret_ = i;
  }
}

void InputField::set_isSelected(bool selected) {
  if (selected == selected_) return;
  selected_ = selected;
  if (selected) caret_ = value_.size();
  Refresh();
  if (onLuaSelect.valid()) Guarded("onLuaSelect", this, [&] { onLuaSelect.Call(selected); });
}

// Returns the character to store, which may differ from the one given, or 0 to drop it. A custom
// onValidate replaces all the built-in checks, the one for control characters included.
char32_t InputField::Validate(const std::string& text, size_t pos, char32_t ch) const {
  if (onValidate) return onValidate(text, pos, ch);
  if (ch < 0x20 || ch == 0x7F || ch == utf8::kReplacement) return 0;
  const bool digit = ch >= '0' && ch <= '9';
  const bool letter = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z');
  switch (validation) {
    case Validation::None: return ch;
    // A minus sign passes only in first place: typing 5 and then - leaves 5.
    case Validation::Integer: return digit || (ch == '-' && pos == 0 && text.find('-') == std::string::npos) ? ch : 0;
    case Validation::Float:
      if (digit || (ch == '-' && pos == 0 && text.find('-') == std::string::npos)) return ch;
      return ch == '.' && text.find('.') == std::string::npos ? ch : 0;
    case Validation::Alphanumeric: return digit || letter ? ch : 0;
    case Validation::Username:
      if (ch >= 'A' && ch <= 'Z') return ch - 'A' + 'a';
      return digit || letter ? ch : 0;
    case Validation::Name:
      // A space needs a character other than a space before it, so leading and doubled spaces are
      // dropped.
      if (letter || (ch == ' ' && pos > 0 && text[pos - 1] != ' ')) return ch;
      return 0;
  }
  return 0;
}

void InputField::Insert(std::string_view text) {
  // New characters grow the part before the caret while the part after it stays fixed, so its size
  // is taken once and the new caret is simply the end of the first part.
  std::string before = value_.substr(0, caret_);
  const std::string after = value_.substr(caret_);
  const size_t afterCount = isLimitByte ? after.size() : CodePoints(after);
  for (size_t i = 0; i < text.size();) {
    char32_t ch = utf8::Next(text, i);
    // Backspace takes out the whole code point before the caret, never a single byte of it, and
    // does nothing at the start.
    if (ch == '\b') {
      if (!before.empty()) before.erase(PreviousStart(before, before.size()));
      continue;
    }
    ch = Validate(before, before.size(), ch);
    if (ch == 0) continue;
    std::string bytes;
    utf8::Append(bytes, ch);
    if (characterLimit > 0) {
      // The text never ends above the limit: the character's own size counts.
      const size_t count = (isLimitByte ? before.size() : CodePoints(before)) + afterCount;
      const size_t adds = isLimitByte ? bytes.size() : 1;
      // With a limit of 5 bytes and 4 in use, a two-byte character would make 6, so insertion ends
      // there and the rest of the text is not tried.
      if (count + adds > static_cast<size_t>(characterLimit)) break;
    }
    before += bytes;
  }
  std::string now = before + after;
  caret_ = before.size();
  // If every character was refused the text is the same, and neither the event nor the handlers
  // run.
  if (now == value_) {
    Refresh();
    return;
  }
  value_ = std::move(now);
  Changed();
}

void InputField::Changed() {
  Refresh();
  // The event or a handler may destroy the field or edit onChange, hence the Ref and the copied
  // list.
  Ref<Component> self(this);
  if (!evtKey.empty()) SendEvent(evtKey, arg, gameObject());
  const auto handlers = onChange;
  for (const auto& h : handlers) {
    if (!self) return;
    if (h) Guarded("change handler", this, h);
  }
}

void InputField::Submit() {
  if (!isActiveAndEnabled()) return;
  Ref<Component> self(this);
  // A Submit made from one of this field's own submit handlers finds current_ set and skips the
  // handlers, which stops endless recursion.
  if (current_ == nullptr) {
    current_ = this;
    const auto handlers = onSubmit;
    for (const auto& h : handlers) {
      if (!self) break;
      if (h) Guarded("submit handler", this, h);
    }
    if (self && onLuaSubmit.valid()) Guarded("onLuaSubmit", this, [this] { onLuaSubmit.Call(); });
    current_ = nullptr;
  }
  // Saved after the handlers, so a value they set is the one stored.
  if (self && !savedAs.empty()) PlayerPrefs::SetString(savedAs, value_);
}

std::string InputField::shownText() const {
  if (value_.empty() && !selected_) return defaultText_;
  if (inputType == InputType::Password) return std::string(CodePoints(value_), '*');
  return value_;
}

void InputField::Refresh() {
  // Until Start has run, the label still holds the default text that Start reads, so it must not
  // be overwritten.
  if (!started_ || !label) return;
  label->set_text(shownText());
}

void InputField::Start() {
  if (label) {
    const auto& filter = Services::Installed().textFilter;
    defaultText_ = filter ? filter(label->text()) : label->text();
  }
  if (!savedAs.empty()) {
    // Assigned directly and not through set_value, so loading a saved text sends no change event.
    value_ = PlayerPrefs::GetString(savedAs, value_);
    caret_ = value_.size();
  }
  started_ = true;
  Refresh();
}

}  // namespace platform::toolkit
