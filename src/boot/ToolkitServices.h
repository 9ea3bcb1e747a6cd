#pragma once
// The system's side of the widget toolkit's hooks.

#include <string>

#include "platform/toolkit/Services.h"

// Installs into the toolkit: the text filter (LanguageContrl::GetContent),
// the atlas loader ("UI/Art/Atlas/" bundles: released in part after the
// load, not pooled, level 200), the texture loader (LoadTextureBundle), the
// UI event bridge ("EventHandle.Call" with one EventArgs) and click sound
// ("AudioMgr.PlayUICommonSound"), the Lua function lookup, the calls by
// name with a text and an object, the word-image checks of the language
// controller, and the log gate for the toolkit's lines.
// Calling it again installs the same hooks again.
void InstallToolkitServices();

// Requests the texture bundle of a texture name ("UI/Art/Texture/", word
// textures mapped to the current language; released in part, pooled, level
// 200) and hands the loaded object to `arrived`. No call on failure.
void LoadTextureBundle(const std::string& name, platform::toolkit::AssetArrived arrived);
