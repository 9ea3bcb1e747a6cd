#pragma once
// Zip extraction spread over frames: one archive entry per step, copied
// through one 10240-byte buffer, so the frame loop keeps running while a
// package unpacks. Tools::UnZip (a routine) and Lua's com.engine.Tools.UnZip
// both drive a ZipExtractor one Step per frame.
//
// Steps: the first checks the zip path ("压缩文件不能为空！", "压缩文件不存在！":
// logged, the error reported, the extraction over), fixes the target folder
// (empty: the folder beside the zip named like it without its extension),
// creates it and opens the archive, then goes on with the first entry. Each
// entry step extracts one entry: a file entry reports progress (bytes done,
// grown by the entry's compressed size, against the zip file's length); a
// folder entry reports nothing. After the last entry the progress is
// reported as (total, total). The closing step closes the archive and
// reports the error when one happened; one step later the extraction is over.
//
// Any failure (a damaged archive, a wrong password, a full disk, a refused
// entry) is logged as "decompress error :" + its message and ends the
// entries: the closing step follows, so the error is reported and no further
// progress is. Files already extracted stay.
//
// Entry names are checked whole before anything is created for them: an
// absolute name, a drive letter, a back-slash, a ".." segment, a NUL or a
// link entry is refused, and so is a name whose folders pass through a link
// already on disk, so nothing is ever written outside the target folder. A
// file of the entry's name already there is replaced, never written through.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct zip;

namespace com::engine {

// The relative path an archive entry may be written to ("a/b/c.txt", folder
// entries keep their trailing "/"), or nullopt with the reason in `why`.
// "." segments and repeated "/" are dropped; an empty name stays empty.
std::optional<std::string> ZipEntryPath(std::string_view name, std::string& why);

class ZipExtractor {
 public:
  enum class Event {
    None = 0,           // nothing to report; the next step follows a frame later
    Progress = 1,       // report (done(), total())
    Error = 2,          // report the failure; the next step follows a frame later
    Finished = 3,       // over, nothing to report
    FailedAtStart = 4,  // report the failure; over
  };

  ZipExtractor(std::string zipFilePath, std::string unZipDir, std::string password);
  ~ZipExtractor();
  ZipExtractor(const ZipExtractor&) = delete;
  ZipExtractor& operator=(const ZipExtractor&) = delete;

  Event Step();
  // Ends the entries as a failure (logged like any other); what a caller
  // does when its progress callback throws.
  void Fail(const std::string& message);

  int64_t done() const { return done_; }
  int64_t total() const { return total_; }
  bool failed() const { return failed_; }
  bool finished() const { return state_ == State::Finished; }
  // The folder entries go to, with its trailing "/", once the first step ran.
  const std::string& targetFolder() const { return dir_; }

 private:
  enum class State { Start, Entries, Closing, Ending, Finished };

  Event Open();
  Event NextEntry();
  bool Extract(int64_t index, const std::string& relative, std::string& why);
  void Close();

  std::string zipPath_;
  std::string dir_;
  std::string password_;
  State state_ = State::Start;
  zip* archive_ = nullptr;
  int64_t entries_ = 0;
  int64_t next_ = 0;
  int64_t done_ = 0;
  int64_t total_ = 0;
  bool failed_ = false;
  std::vector<char> buffer_;
};

}  // namespace com::engine
