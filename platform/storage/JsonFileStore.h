#pragma once
// The skeleton both stores are built on: records by name in memory, kept in
// one JSON file in the persistent data folder,
//
//   {"entries": {"<name>": <record>, ...}, "version": 1}
//
// read whole on first use (and again when the folder changes), written
// through whole with an atomic replace, a file that cannot be read or
// understood moved aside and logged, temporary files of interrupted writes
// removed when the store is read. What a record is and how it looks in the
// file is the codec's:
//
//   struct Codec {
//     using Record = ...;
//     static constexpr const char* kStore;     // "PlayerPrefs": opens every log line
//     static constexpr const char* kFileName;  // "prefs.json"
//     static constexpr FileAccess kAccess;
//     static constexpr const char* kContents;  // "preferences": what lives in memory only
//     static constexpr const char* kKind;      // "preference store": what a bad file is not
//     static constexpr const char* kAsideOutcome;       // after "kept as <file>, "
//     static constexpr const char* kFailedWriteOutcome;  // after "cannot write <file> (<why>); "
//     // Nothing (with a log line) for a record the file cannot hold.
//     static std::optional<nlohmann::json> Encode(const std::string& name, const Record&, std::vector<LogLine>&);
//     // The record, or an error for an entry that is not one: the file is then not read at all.
//     static Result<Record> Decode(const std::string& name, const nlohmann::json&);
//   };

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Result.h"
#include "platform/storage/FileHelpers.h"

namespace platform {

struct LogLine {
  LogType type;
  std::string text;
};

template <class Codec>
class JsonFileStore {
 public:
  using Record = typename Codec::Record;
  using Records = std::map<std::string, Record, std::less<>>;

  static constexpr int kFormatVersion = 1;

  // The store's lock, with the store loaded for the current folder unless
  // `load` is false. Log lines are written once the lock is released, so a
  // log listener may call the store.
  class Session {
   public:
    explicit Session(JsonFileStore& store, bool load = true) : store_(store), lock_(store.mutex_) {
      if (load) store_.EnsureLoaded(logs);
    }
    ~Session() {
      lock_.unlock();
      for (const auto& l : logs) LogSink::Write(l.type, l.text);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    JsonFileStore* operator->() { return &store_; }
    std::vector<LogLine> logs;

   private:
    JsonFileStore& store_;
    std::unique_lock<std::mutex> lock_;
  };

  enum class Written {
    Yes,
    NoFile,      // no persistent folder: the store lives in memory
    NotAllowed,  // an unreadable file could not be moved aside: writing would destroy it
    Failed,      // logged; memory keeps the records and the store is dirty
  };

  // Under a session.
  Records records;

  // Writes every record through to the file.
  Written Write(Session& s) {
    if (path_.empty()) return Written::NoFile;
    if (!writable_) return Written::NotAllowed;
    nlohmann::json entries = nlohmann::json::object();
    for (const auto& [name, record] : records)
      if (auto e = Codec::Encode(name, record, s.logs)) entries[name] = std::move(*e);
    const std::string text =
        nlohmann::json{{"version", kFormatVersion}, {"entries", std::move(entries)}}.dump(2) + "\n";
    const Status written = WriteFileAtomically(path_, text, Codec::kAccess);
    if (written) {
      dirty_ = false;
      return Written::Yes;
    }
    dirty_ = true;
    s.logs.push_back({LogType::Error, std::string(Codec::kStore) + ": cannot write " + path_ + " (" +
                                          written.error().message() + "); " + Codec::kFailedWriteOutcome});
    return Written::Failed;
  }

  // Whether the last write failed, so memory holds more than the file.
  bool dirty() const { return dirty_; }
  const std::string& path() const { return path_; }

  // Forgets the records; the next session reads the file again (a restart).
  void Forget() {
    loaded_ = false;
    records.clear();
  }

  // <Application::persistentDataPath>/<file name>, or empty without a persistent folder.
  static std::string PathIn(std::string_view folder) {
    if (folder.empty()) return {};
    std::string path(folder);
    if (path.back() != '/') path += '/';
    return path + Codec::kFileName;
  }

 private:
  void EnsureLoaded(std::vector<LogLine>& logs) {
    // The store belongs to the folder, not to the process: it is read again
    // when the folder changes. Its path is built once per folder, not per call.
    if (loaded_ && Application::persistentDataPath == folder_) return;
    folder_ = Application::persistentDataPath;
    Load(logs);
  }

  void Load(std::vector<LogLine>& logs) {
    loaded_ = true;
    path_ = PathIn(folder_);
    records.clear();
    writable_ = true;
    dirty_ = false;
    const std::string store = Codec::kStore;
    if (path_.empty()) {
      logs.push_back(
          {LogType::Warning, store + ": no persistent data folder; " + Codec::kContents + " live in memory only"});
      return;
    }
    const TempFileSweep sweep = RemoveStaleTempFiles(path_);
    for (const std::string& removed : sweep.removed)
      logs.push_back({LogType::Warning, store + ": removed " + removed + ", left by a write that did not finish"});
    if (!sweep.status) logs.push_back({LogType::Warning, store + ": " + sweep.status.error().message()});

    Result<nlohmann::json> doc = ReadJsonDocument(path_);
    if (!doc) {
      if (!IsMissingFile(doc.error())) SetAside(logs, doc.error().message());
      return;
    }
    Result<Records> read = FromDocument(*doc);
    if (!read) {
      SetAside(logs, std::string("is not a ") + Codec::kKind + " (" + read.error().message() + ")");
      return;
    }
    records = std::move(*read);
  }

  // The whole document or nothing: a store that kept only the entries it
  // understands would drop the others on its next write.
  static Result<Records> FromDocument(const nlohmann::json& doc) {
    if (!doc.is_object()) return Error("not a JSON object");
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer()) return Error("no format version");
    if (version->is_number_unsigned() ? version->template get<uint64_t>() != kFormatVersion
                                      : version->template get<int64_t>() != kFormatVersion)
      return Error("format version " + version->dump() + ", this build reads " + std::to_string(kFormatVersion));
    auto entries = doc.find("entries");
    if (entries == doc.end() || !entries->is_object()) return Error("no entries object");
    Records out;
    for (const auto& item : entries->items()) {
      Result<Record> record = Codec::Decode(item.key(), item.value());
      if (!record) return record.error();
      out.emplace(item.key(), std::move(*record));
    }
    return out;
  }

  void SetAside(std::vector<LogLine>& logs, const std::string& problem) {
    const std::string store = Codec::kStore;
    const Result<std::string> aside = MoveAside(path_);
    if (aside) {
      logs.push_back(
          {LogType::Error, store + ": " + path_ + " " + problem + "; kept as " + *aside + ", " + Codec::kAsideOutcome});
    } else {
      // Writing now would replace the only copy: stay in memory for this run.
      writable_ = false;
      logs.push_back({LogType::Error, store + ": " + path_ + " " + problem + " and cannot be moved aside (" +
                                          aside.error().message() + "); " + Codec::kContents +
                                          " live in memory only until restart"});
    }
  }

  std::mutex mutex_;
  bool loaded_ = false;
  std::string folder_;  // the persistent folder the records were read from
  std::string path_;
  bool writable_ = true;
  bool dirty_ = false;
};

}  // namespace platform
