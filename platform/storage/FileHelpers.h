#pragma once
// The file operations the stores share: atomic replace, removing the temp
// files of writes that never finished, reading a JSON store file and setting
// an unreadable file aside. (The whole-file read itself is platform/core's
// ReadWholeFile.)

#include <string>
#include <string_view>
#include <vector>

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

// The same for a file that must not exist yet: the complete temp file is
// linked to `path`, which fails with std::errc::file_exists when something is
// there already (nothing is replaced, not even by a writer racing this one).
// The folder is not created: a missing one is an error.
Status CreateFileAtomically(const std::string& path, std::string_view bytes);

struct FileWrite {
  std::string path;
  std::string_view bytes;
};

// Replaces several files as one change, for files that must agree with each
// other: each new content goes to a complete temp file first; only when all
// are written are they renamed into place. When a rename fails, the files
// already replaced get their old content back (a file that did not exist
// before goes again), so a failure leaves every file as it was. A crash in
// the middle of the renames can still leave the first ones new. Folders are
// not created.
Status ReplaceFilesTogether(const std::vector<FileWrite>& files);

// What RemoveStaleTempFiles did: the paths it removed, and, when something
// could not be looked at or removed, an error that says what (the sweep goes
// on past a file it cannot remove, so both may be there).
struct [[nodiscard]] TempFileSweep {
  std::vector<std::string> removed;
  Status status;
};

// Removes the temp files "<path>.tmp-<pid>-<n>" that a writer killed mid-write
// left behind: those of processes that no longer run, and this process's own
// (a temp file of this process outlives no write of it; a restarted process
// may get the old one's pid). Another running process's temp files are left
// alone: that write may still finish. A folder that does not exist yet holds
// none, which is no error.
TempFileSweep RemoveStaleTempFiles(const std::string& path);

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
