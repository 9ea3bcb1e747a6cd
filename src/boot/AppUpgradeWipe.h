#pragma once
// The app-upgrade wipe: the downloads an older app version left in the
// persistent OS folder are removed, ten files a frame so that the boot
// screen keeps drawing its progress, then the folder's first-level
// subdirectories with their contents; the folder itself stays.
//
// Nothing whose real path lies outside `root` (the persistent folder,
// resolved once when the wipe starts) is removed: the OS folder, a folder or
// a file below it may be a link, and what it leads to is not the client's to
// delete. A link itself is removed like a file; its target stays.

#include <cstddef>
#include <functional>
#include <string>

#include "platform/core/Routine.h"

inline constexpr size_t kWipeFilesPerFrame = 10;

// After each frame's files, `progress` gets the share of files done in
// percent (truncated to two decimals). A file that cannot be removed is
// logged and counted as done, so that a locked file cannot hold the start;
// a file outside `root` is logged and not counted at all.
platform::Routine WipeAppUpgrade(std::string folder, std::string root, std::function<void(float percent)> progress);
