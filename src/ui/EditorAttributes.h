#pragma once
// How two kinds of float settings are shown while templates are edited: a
// range slider with its own label, and a read-only range. Nothing reads
// them at run time; they are kept as the records the editor describes.

#include <string>
#include <utility>

struct CustomLabelRangeAttribute {
  float min = 0;
  float max = 0;
  std::string labeltext;
  CustomLabelRangeAttribute(float min_, float max_, std::string labeltext_)
      : min(min_), max(max_), labeltext(std::move(labeltext_)) {}
};

struct ReadOnlyRangeAttribute {
  float min = 0;
  float max = 0;
  ReadOnlyRangeAttribute(float min_, float max_) : min(min_), max(max_) {}
};
