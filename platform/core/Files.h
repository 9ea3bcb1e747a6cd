#pragma once
// Reading a whole file, the one way every layer does it.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace platform {

// The file's bytes, read whole, or an Error "cannot open '<path>': <reason>"
// or "cannot read '<path>': <reason>" whose code() is the errno.
Result<std::string> ReadWholeFile(const std::filesystem::path& path);

// The same with a cap: a file longer than `maxBytes` is read no further than
// the first slice past it and gives the Error "cannot read '<path>': larger
// than <maxBytes> bytes" with the code std::errc::file_too_large. A cap of 0
// is no cap.
Result<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes);

// An error that says the file (or a folder on its way) does not exist: a
// first run for a store, a wrong name for most other callers.
[[nodiscard]] bool IsMissingFile(const Error& error);

// Writes every byte to the descriptor, going on after an interrupted or
// short write; false with errno set when a write fails.
[[nodiscard]] bool WriteAll(int fd, std::string_view bytes);

}  // namespace platform
