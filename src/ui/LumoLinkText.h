#pragma once
// Turns "[d]shown[/d]" and "[d]arg:shown[/d]" spans of a label's text into
// links: each span shows its text in the link colour (underlined by
// default), and an invisible button-scale rectangle lies over each piece of
// each link, one per text line (at most two). A tap on a rectangle sends the
// link's event key and argument to Lua through the UI event bridge.
//
// Lines are found by measuring ever longer prefixes with the label, so a
// look-up costs one measurement per character.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/toolkit/Label.h"

class LumoLinkText : public platform::MonoBehaviour {
 public:
  struct LinkInfo {
    int32_t startIndex = 0;  // UTF-16 index in replaceInfo of the first shown character
    int32_t endIndex = 0;    // of the last: startIndex + length - 1
    std::string replaceStr;
    std::string arg;
  };
  struct OtherInfo {  // UTF-16 indexes, as in LinkInfo
    int32_t line = 0;
    int32_t lineIndex = 0;
    int32_t lastLineIndex = 0;
  };
  // Links past this many stay in the text as written.
  static constexpr int kMaxLinks = 101;

  std::string text;
  std::string clickEvent;
  std::vector<std::string> clickEvents;
  platform::Ref<platform::toolkit::Label> label;
  bool isUnderLine = true;
  std::string linkColor = "[05da7e]";
  float addHeight = 0;

  std::string replaceInfo;
  int32_t textLine = 0;
  platform::Ref<platform::toolkit::Label> parent;
  std::vector<LinkInfo> linkInfos;

  void SetLinkText();
  void SetClickRect(const std::string& clickRectStr, platform::GameObject* parentGo, platform::Vector3 pos,
                    const std::string& evtKey, const std::string& arg);
  int32_t GetLine();
  OtherInfo GetOtherInfo(int32_t startIndex);
  void GetLinkInfosList();
  void GetLinkInfoList(int32_t startIndex, int32_t endIndex);
  static std::string GetReplaceInfo(const std::string& str, const std::string& reInfo, const std::string& reStr,
                                    int32_t endIndex);

 private:
  void SetLinkTextUnguarded();
  // The printed width of replaceInfo between two UTF-16 indexes.
  float Width(int32_t from, int32_t to);
};
