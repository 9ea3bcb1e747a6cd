#pragma once
// The file steps the two updates share: whole files written under a
// temporary name and renamed into place, so that a killed client leaves the
// old file or the new one, never a part; and the check of an address the
// client opens for the player.

#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace update_files {

// The one temporary a download is written to before it is renamed into
// place, in the resource folder's root beside the lists' temporaries. No list
// entry may take this name.
inline constexpr std::string_view kDownloadTemp = "download_temp";
std::string DownloadTemp();

// Creates `path` anew (and its folder) with `bytes`. Not flushed one by one:
// a killed process loses nothing the rename did not publish, and one flush
// of the whole folder (FlushToDisk) comes before the version is stored.
// A failure names the file; its errno is the error's code().
platform::Status WriteWhole(const std::string& path, std::string_view bytes);
// Everything written to the folder's file system so far, on the disk.
platform::Status FlushToDisk(const std::string& folder);
// Renames `temp` over `target` (creating target's folder): atomic.
platform::Status Swap(const std::string& temp, const std::string& target);
// WriteWhole(temp) then Swap(temp, target); the temporary is gone either way.
platform::Status WriteAndSwap(const std::string& temp, const std::string& target, std::string_view bytes);

// An http or https address with a host and no blank or control bytes.
[[nodiscard]] bool IsWebAddress(std::string_view url);

}  // namespace update_files
