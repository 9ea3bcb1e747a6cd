#pragma once
// Reading a whole file, the one way every layer does it.

#include <filesystem>
#include <string>

#include "platform/core/Result.h"

namespace platform {

// The file's bytes, read whole, or an Error "cannot open '<path>': <reason>"
// or "cannot read '<path>': <reason>" whose code() is the errno.
Result<std::string> ReadWholeFile(const std::filesystem::path& path);

// An error that says the file (or a folder on its way) does not exist: a
// first run for a store, a wrong name for most other callers.
[[nodiscard]] bool IsMissingFile(const Error& error);

}  // namespace platform
