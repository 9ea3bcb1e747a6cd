#pragma once
// Files below one folder of a desktop tool: the application data folder (the
// engine's Application::dataPath) or the process's working directory. What a
// tool's data layer needs and nothing more: does a folder exist, what is
// directly in it (files and folders told apart, in one stable order), does a
// file exist, read it, write it so that nobody ever sees half of it, create
// it only when the name is free, replace several files as one change, and
// delete it.
//
// Relative paths are joined to the root as they are ("../Assets/Data" is a
// path beside the application data folder, as the tools expect); a caller
// that builds one from outside text checks that text first.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace platform {

class DataFolder {
 public:
  enum class Kind { File, Folder, Other };
  struct Entry {
    std::string name;  // the entry's own name
    std::string path;  // the folder's path joined with the name
    Kind kind = Kind::Other;
  };

  // The engine's application data folder, as it is when this is called.
  static DataFolder ApplicationData();
  // The process's working directory (paths stay relative to it).
  static DataFolder WorkingDirectory();

  explicit DataFolder(std::string root) : root_(std::move(root)) {}

  const std::string& root() const { return root_; }
  // root + "/" + relative (relative alone for the working directory).
  std::string PathOf(std::string_view relative) const;

  [[nodiscard]] bool FolderExists(std::string_view relative) const;
  // A regular file (or a link to one).
  [[nodiscard]] bool FileExists(std::string_view relative) const;

  // The entries directly inside the folder, sorted by name in byte order
  // (the file system's own order differs between machines and runs).
  Result<std::vector<Entry>> List(std::string_view relative) const;

  // The whole file; longer than maxBytes (0: no cap) is an error.
  Result<std::string> Read(std::string_view relative, size_t maxBytes = 0) const;

  // Replaces the file through a complete temp file renamed into place: the
  // old content or the new, never a mix. The folder must exist.
  Status Write(std::string_view relative, std::string_view bytes) const;
  // The same for a name that must be free: fails (std::errc::file_exists)
  // when a file or folder is there, and then writes nothing.
  Status Create(std::string_view relative, std::string_view bytes) const;

  struct Change {
    std::string relative;
    std::string_view bytes;
  };
  // Several files replaced together: all new, or (on an error) all as they
  // were. The folders must exist.
  Status WriteTogether(const std::vector<Change>& changes) const;

  // Removes a file; one that is not there is no error.
  Status Delete(std::string_view relative) const;

 private:
  std::string root_;
};

}  // namespace platform
