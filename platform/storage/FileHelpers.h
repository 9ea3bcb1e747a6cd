#pragma once
// The file operations the stores share: atomic replace, reading a JSON store
// file and setting an unreadable file aside. (The whole-file read itself is
// platform/core's ReadWholeFile.)

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/core/Files.h"  // IsMissingFile
#include "platform/core/Result.h"

namespace platform {

enum class FileAccess {
  Default,    // 0666 less the process umask, like any file the program writes
  OwnerOnly,  // exactly 0600, whatever the umask: for files holding secrets
};

// Writes a temp file "<path>.tmp-<pid>-<n>" in the same folder (creating the
// folder), flushes and fsyncs it, renames it over `path` and fsyncs the
// folder: a crash leaves the old file or the new one, never half of one. An
// OwnerOnly file is never readable by others, not even while it is written.
// On failure the error gives the reason and no temp file is left.
Status WriteFileAtomically(const std::string& path, std::string_view bytes, FileAccess access = FileAccess::Default);

// A store file read whole and parsed as JSON. A file (or folder) that does not
// exist is an error IsMissingFile tells (a first run: nothing to keep); any
// other error says why the file is unusable ("cannot be read: ..." or "is
// not valid JSON"), for the caller to log before it sets the file aside.
Result<nlohmann::json> ReadJsonDocument(const std::string& path);

// Renames a file that cannot be read or understood to
// "<path>.corrupt-<UTC yyyymmddThhmmssZ>" (with "-2", "-3"... when taken), so
// that the next write does not destroy it; gives the name it now has.
Result<std::string> MoveAside(const std::string& path);

}  // namespace platform
