#pragma once
// A text builder with reference semantics: `sp + x` appends to sp's buffer
// and yields sp itself, so SDK payloads and map exports can be assembled with
// chains of + without copies.

#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Text.h"

class StringPlus {
 public:
  StringPlus() = default;
  StringPlus(std::string_view text) : Builder(text) {}
  StringPlus(const char* text) : Builder(text ? text : "") {}
  StringPlus(const StringPlus&) = delete;  // one object, one text
  StringPlus& operator=(const StringPlus&) = delete;

  StringPlus& operator+(std::string_view text) {
    Builder.append(text);
    return *this;
  }
  StringPlus& operator+(const char* text) {
    if (text) Builder.append(text);  // an absent text appends nothing
    return *this;
  }
  StringPlus& operator+(const std::string& text) {
    Builder.append(text);
    return *this;
  }
  template <class T>
  StringPlus& operator+(const T& value) {
    if constexpr (std::is_pointer_v<T> || std::is_same_v<T, std::nullptr_t>) {
      if (value == nullptr) return *this;  // an absent object appends nothing
    }
    using platform::ToText;
    Builder.append(ToText(value));
    return *this;
  }

  operator std::string() const { return Builder; }
  std::string ToString() const { return Builder; }

  std::string Builder;
};
