#pragma once
// What bundle_pack packs: a folder, or a manifest naming each entry.
//
// Folder: every regular file below the folder, in byte order of its relative
// path, is one entry named by that path in lower case with "/" separators.
// "*.template.json" files are templates and "*.scene.json" files scenes,
// named without that ending; every other file is a text asset with its whole
// name. Files and folders whose names start with "." are left out.
//
// Manifest: {"entries": [{"name": ..., "kind": "text" | "texture" |
// "template" | "scene", ...source}, ...]} where the source is "file" (a path
// relative to the manifest's folder, without ".."), or inline: "text" for
// text, "json" for templates and scenes, "pixels" (hex RGBA) for textures,
// which also give "width" and "height". Names are kept as written.
//
// `output` is where the bundle will go: an output that could replace an
// input (inside the folder, the manifest or one of its files) is an error.

#include <filesystem>
#include <string>

#include "platform/core/Result.h"

namespace bundle_pack {

// The bundle bytes, or an Error saying which input is wrong.
platform::Result<std::string> PackFolder(const std::filesystem::path& folder, const std::filesystem::path& output);
platform::Result<std::string> PackManifest(const std::filesystem::path& manifest, const std::filesystem::path& output);

}  // namespace bundle_pack
