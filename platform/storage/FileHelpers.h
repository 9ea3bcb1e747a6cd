#pragma once
// The file operations the stores share: atomic replace, whole-file read and
// setting an unreadable file aside.

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

enum class FileAccess {
  Default,    // 0666 less the process umask, like any file the program writes
  OwnerOnly,  // exactly 0600, whatever the umask: for files holding secrets
};

// Writes a temp file "<path>.tmp-<pid>-<n>" in the same folder (creating the
// folder), flushes and fsyncs it, renames it over `path` and fsyncs the
// folder: a crash leaves the old file or the new one, never half of one. An
// OwnerOnly file is never readable by others, not even while it is written.
// On failure returns false with the reason in `why` and leaves no temp file.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& why,
                         FileAccess access = FileAccess::Default);

// Removes the temp files "<path>.tmp-<pid>-<n>" that a writer killed mid-write
// left behind: those of processes that no longer run, and this process's own
// (a temp file of this process outlives no write of it; a restarted process
// may get the old one's pid). Another running process's temp files are left
// alone: that write may still finish. Returns the paths removed; `why` says
// what could not be looked at or removed, if anything.
std::vector<std::string> RemoveStaleTempFiles(const std::string& path, std::string& why);

enum class ReadResult { Read, Missing, Failed };

// The whole file or nothing. Missing is a file (or folder) that does not exist.
ReadResult ReadWholeFile(const std::string& path, std::string& out, std::string& why);

// A store file read whole and parsed as JSON. Unusable: `problem` says why
// ("cannot be read: ..." or "is not valid JSON"), for the caller to log
// before it sets the file aside.
enum class DocumentResult { Read, Missing, Unusable };
DocumentResult ReadJsonDocument(const std::string& path, nlohmann::json& doc, std::string& problem);

// Renames a file that cannot be read or understood to
// "<path>.corrupt-<UTC yyyymmddThhmmssZ>" (with "-2", "-3"... when taken), so
// that the next write does not destroy it.
bool MoveAside(const std::string& path, std::string& aside, std::string& why);

}  // namespace platform
