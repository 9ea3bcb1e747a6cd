#pragma once
// A text input: the text it shows on its label, edited by inserted
// characters (a backspace deletes before the caret), with a character limit
// that can count bytes, a replaceable per-character check, a default text
// shown while it is empty, and the value saved under `savedAs` on submit.
// Each change reports to Lua before the change handlers run.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/lua/LuaState.h"

namespace platform::toolkit {

class Label;

class InputField : public MonoBehaviour {
 public:
  enum class InputType : int32_t { Standard = 0, AutoCorrect = 1, Password = 2 };
  enum class Validation : int32_t { None = 0, Integer = 1, Float = 2, Alphanumeric = 3, Username = 4, Name = 5 };

  Ref<Label> label;
  InputType inputType = InputType::Standard;
  Validation validation = Validation::None;
  // Characters (or bytes with isLimitByte) the text may reach; 0 or less: none.
  int32_t characterLimit = 0;
  bool isLimitByte = false;
  // The PlayerPrefs key the value is saved under on submit; empty: not saved.
  std::string savedAs;
  std::string arg;
  std::string evtKey;
  lua::LuaFunction onLuaSubmit;
  lua::LuaFunction onLuaSelect;
  std::vector<std::function<void()>> onChange;
  std::vector<std::function<void()>> onSubmit;
  // Replaces the stock check of each inserted character: given the text so
  // far, the insert position and the character, the character to insert (0
  // refuses it).
  std::function<char32_t(const std::string& text, size_t pos, char32_t ch)> onValidate;

  // The input whose submit handlers are running, or nullptr.
  static InputField* current() { return current_; }

  const std::string& value() const { return value_; }
  void set_value(std::string_view text);
  // Shown while the value is empty; stored translated (textFilter).
  const std::string& defaultText() const { return defaultText_; }
  void set_defaultText(std::string_view text);
  // The caret as a byte offset into the value.
  size_t caret() const { return caret_; }
  void set_caret(size_t pos);
  bool isSelected() const { return selected_; }
  void set_isSelected(bool selected);

  // Typed characters at the caret: each passes the limit and the check, the
  // first refused ends the insertion; "\b" deletes the character before.
  void Insert(std::string_view text);
  void Submit();
  // What the label shows: the value (masked for passwords) or the default.
  std::string shownText() const;
  // Shows shownText() on the label again (after inputType changed); nothing
  // before the input started or without a label.
  void UpdateLabel() { Refresh(); }

  void Start() override;

  // Adds the saved fields of an input to the registration of a class built
  // on it (a ComponentClassBuilder), so that its templates keep them too.
  template <class Builder>
  static void AddSavedFields(Builder& b) {
    b.Field("inputType", &InputField::inputType)
        .Field("validation", &InputField::validation)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("isLimitByte", &InputField::isLimitByte)
        .Field("savedAs", &InputField::savedAs)
        .Field("arg", &InputField::arg)
        .Field("evtKey", &InputField::evtKey)
        .Field("value", &InputField::value_)
        .Reference("label", &InputField::label);
  }

 private:
  char32_t Validate(const std::string& text, size_t pos, char32_t ch) const;
  void Changed();
  void Refresh();

  static inline InputField* current_ = nullptr;
  std::string value_;
  std::string defaultText_;
  size_t caret_ = 0;
  bool selected_ = false;
  bool started_ = false;
};

}  // namespace platform::toolkit
