/*
 * Sends a component's key and argument to Lua on a click, on a timer while held, or from the JSON
 * text of a clicked link.
 */
#include "platform/toolkit/Click.h"

#include "platform/core/Time.h"
#include "platform/json/Json.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Services.h"
#include "platform/toolkit/UICamera.h"

namespace platform::toolkit {

void Click::OnClick() {
  // The report may lead to this component being destroyed, so its lists are read only if the
  // reference still holds.
  Ref<Click> self(this);
  SendEvent(evtKey, arg, gameObject());
  if (!self) return;
  // Copies: showing an object may run code that edits the lists.
  const auto on = activate;
  const auto off = deactivate;
  for (const auto& go : on)
    if (go) go->SetActive(true);
  for (const auto& go : off)
    if (go) go->SetActive(false);
}

void Press::Update() {
  if (!pressed) return;
  const auto now = static_cast<float>(Time::realtimeSinceStartup());
  // With time 0.2 and a last report at 3.0, a frame at 3.1 waits and one at 3.25 reports and
  // becomes the new base.
  if (now - durTime <= time) return;
  durTime = now;
  SendEvent(pressKey, pressArg, gameObject());
}

void OpenEventOnClickURL::OnClick() {
  const auto* label = GetComponent<Label>();
  if (label == nullptr) return;
  const std::string url = label->GetUrlAtPosition(UICamera::lastWorldPosition());
  if (url.empty()) return;
  auto doc = ParseJson(url);
  if (!doc.ok() || !doc->is_object()) return;
  const auto key = doc->find("evtKey");
  const auto arg = doc->find("arg");
  if (key == doc->end() || arg == doc->end()) return;
  // Strings go out without quotes, other values as JSON text: 7 becomes "7".
  auto text = [](const JsonData& v) { return v.is_string() ? v.get<std::string>() : ToJson(v); };
  SendEvent(text(*key), text(*arg), gameObject());
}

}  // namespace platform::toolkit
