#pragma once
// A debug panel for testers, where a scene places it: a route and a JSON
// body typed in, and a "Send" button that sends the body as a request on
// that route, without a reply handler, through the registered network
// manager. A body that is not a JSON object sends nothing (logged).

#include <string>

#include "platform/gui/ImmediateGui.h"

class NetSendTool : public platform::gui::GuiBehaviour {
 public:
  std::string str_input;
  std::string routId;
  void OnGUI() override;
  // What the button does.
  void Send();
};
