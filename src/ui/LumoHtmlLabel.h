#pragma once
// Lays the runs of an HTML-subset text (ParaseHtml) out as copies of a
// template label: one copy per run and line, wrapped at the template's
// width, the copies of a line sharing their bottom edge. The template gives
// the block's box, pivot, colour and font size and is kept hidden; its child
// "underline" stays only on the copies of underlined runs.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/toolkit/Label.h"

namespace com::engine {
struct HtmlData;
}

class LumoHtmlLabel : public platform::MonoBehaviour {
 public:
  // One laid-out line.
  struct PerLineHtmlLabel {
    float heigh = 0;
    std::vector<platform::toolkit::Label*> list;
  };

  std::string text;
  platform::Ref<platform::toolkit::Label> label;

  // Parses `text` and lays it out again; the copies of the previous layout
  // are destroyed first.
  void Refresh();
  static void SetMonoObjectActive(platform::Component* mono, bool active);

  // The copies of the current layout, in the order they were made.
  std::vector<platform::toolkit::Label*> copies() const;
  // How many texts the last Refresh measured.
  int64_t lastMeasureCount() const { return measurements_; }

  void Start() override;

 private:
  void ClearCopies();
  std::vector<platform::Ref<platform::GameObject>> copies_;
  int64_t measurements_ = 0;
};
