#pragma once
// The map editor's window asset, built in code: the view "Main" with the
// widgets its holder names (UIMainMono), the four item templates with their
// holders, and the two thumbnail cameras with their render targets; and the
// map editor's UI root with its four canvases, for a host that has none.
// Headless, this is what a level designer's clicks and typing reach.

#include <memory>

#include "platform/core/GameObject.h"

namespace Vexor::MapEditor {

// Side of the thumbnails the item templates' cameras render, in pixels.
inline constexpr int kThumbnailSize = 64;

std::shared_ptr<platform::GameObject> BuildMainWindowAsset();
// Adds "UI/[UIRoot]" (unless there is one) and the window asset to the
// built-in resources, with the components registered.
void ShipMapEditorWindowAssets();

}  // namespace Vexor::MapEditor
