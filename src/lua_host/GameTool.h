#pragma once
// A debug panel for testers, where a scene places it: a text area for an
// argument, a button that asks Lua to print the mechas' data with it
// ("BattleActorMgr.LogMechas"), and one that plays a logout back to Lua
// ("PlatformAgent.ChangeStatus" with 6 and the empty text).

#include <string>

#include "platform/gui/ImmediateGui.h"

class GameTool : public platform::gui::GuiBehaviour {
 public:
  std::string arg;
  void OnGUI() override;
};

// Registers the debug panels with the component registry ("GameTool":
// "arg"; "NetSendTool": "str_input", "routId"), so scenes and templates can
// hold them. Once at start-up.
void RegisterDebugComponents();
