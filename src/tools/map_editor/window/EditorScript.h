#pragma once
// A scripted editor session: what a level designer does in the window,
// one action a line, worked through the widgets as a user would (a widget
// the user could not reach at that moment, hidden or switched off, makes
// the line fail). Used by the session test and the headless editor command.
//
//   click <widget>             a button of the window
//   type <widget> [text...]    an input field's text (the rest of the line)
//   choose <widget> <index>    a dropdown's option
//   toggle <widget>            a click on a toggle
//   slide <widget> <value>     a slider
//   open|rename|duplicate|delete <map name>   a file list entry's button
//   cell <line> <row>          the grid view's cell of those display coordinates
//   ground <id> | part <id>    a piece list item's icon
//   scroll <widget> <dx> <dy>  a drag of a scroll rect's content
//   frames <n>                 n frames pass
//   expect-tip <text...>       the tip line shows this text ("\n" for a break)
// Blank lines and lines starting with "#" are skipped.

#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace Vexor::MapEditor {

class UIMain;

// Runs the script on the open window; `frame` lets one frame pass. The
// first line that fails stops it with an error naming the line.
platform::Status RunEditorScript(UIMain& window, std::string_view script, const std::function<void()>& frame);

}  // namespace Vexor::MapEditor
