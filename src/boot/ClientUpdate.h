#pragma once
// The hot update by file list: brings the downloadable resources to the
// resource version the server configuration names, file by file. The start
// adds it to "Engine", sets Callback and waits for it.
//
// On start it compares the local resource version (Engine::version) with the
// server's: a different first or second part shows the forced-update dialog;
// otherwise it reads the local "files.txt", the server's "files.txt" and
// "config.txt", asks the player to download the changed files (their size in
// MB), downloads them one after another with progress on the boot screen,
// deletes the local files the server no longer lists, stores the server's two
// texts as the local ones and calls Callback. Main thread only.
//
// What an interruption leaves: every file is written under a temporary name
// and renamed into place once it is whole, and entered in the local list
// (written whole and renamed over it) right after, so a killed client never
// has a half-written file under a listed name and the next start fetches only
// the files not yet entered.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Object.h"
#include "platform/core/Result.h"
#include "platform/core/Routine.h"

namespace platform {
class WebRequest;
}
class StartGameView;

class ClientUpdate : public platform::MonoBehaviour {
 public:
  enum class UpdateMode : int32_t { None = 0, HotFix = 1, ForceUpdate = 2 };
  enum class ForceUpdateReason : int32_t { Normal = 0, UnknowVersion = 1 };

  // One list line: the name before the first "|", and everything after it
  // (of the line trimmed at both ends) as the content. Entries are equal when
  // their contents are.
  struct FixFileItem {
    FixFileItem() = default;
    explicit FixFileItem(std::string_view line);
    std::string name;
    std::string content;
    bool operator==(const FixFileItem& o) const { return content == o.content; }
  };

  // Name to entry, enumerated in the order the names were first added.
  class FixFileDictionary {
   public:
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    bool ContainsKey(const std::string& name) const { return index_.count(name) > 0; }
    const FixFileItem* Find(const std::string& name) const;
    // Adds a new name at the end; false (and nothing changes) when it is there.
    bool Add(FixFileItem item);
    // Replaces the entry in place, or adds it at the end.
    void Set(FixFileItem item);
    std::vector<FixFileItem>::const_iterator begin() const { return items_.begin(); }
    std::vector<FixFileItem>::const_iterator end() const { return items_.end(); }
    // "name|content" and a line feed per entry, in order.
    std::string ToListText() const;

   private:
    std::vector<FixFileItem> items_;
    std::unordered_map<std::string, size_t> index_;
  };

  static constexpr float UpdateOutTime = 3.0f;

  // The first instance created, while it lives.
  static ClientUpdate* Instance() { return instance_.get(); }

  StartGameView* view = nullptr;
  std::function<void()> Callback;
  FixFileDictionary needUpdateFileDic;
  std::vector<std::string> needRemoveFileList;
  double needUpdateSize = 0;  // MB, never below 0
  UpdateMode updateMode = UpdateMode::None;
  ForceUpdateReason forceUpdateReason = ForceUpdateReason::Normal;
  std::string serverConfigText;
  std::string serverFileText;
  std::string localFileText;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void CheckVersion();
  platform::Routine HotFix();
  void ComparetData();
  // The entries of the lines, in order: a line with fewer than two fields,
  // a name read before, and a name that is not a plain path inside the
  // resource folder are skipped with a log line.
  static FixFileDictionary ToFixUpdateDictionary(const std::vector<std::string>& lines);
  platform::Routine DownAllAssets(FixFileDictionary files);
  void Downloaded();
  void RemoveNoUseAssets();
  bool SaveConfig();
  bool SaveFile();
  platform::Routine ReadLocalFiles(std::string fileName);
  platform::Routine ReadServerFiles(std::string infile);
  platform::Routine ReadServerConfigFiles(std::string infile);
  static platform::Routine CopyAppFileToPeristent(std::string infile, std::string outfile,
                                                  std::function<void()> callback);

  static std::string GetServerFileUrl(const std::string& name);
  static std::string GetSaveLocalFilePath(const std::string& name);
  static std::string GetReadTxtFileName(const std::string& fileName);
  static std::string GetRealText(int index);
  // True for a finished request answered 404 or ended by a network error,
  // each with its warning; false otherwise and for nullptr.
  static bool OrbisNetError(const platform::WebRequest* request);

  void OnForceUpdateOK(const std::string& arg);
  void OnForceUpdateCancel(const std::string& arg);
  void OnUpdateOk(const std::string& arg);
  void OnUpdateCancel(const std::string& arg);
  void ContinueRunGame();

  // ---- The list format's rules, shared with the benchmark and the fuzzer.
  // The text split at CR and LF, empty lines dropped.
  static std::vector<std::string> SplitLines(std::string_view text);
  // A name the client may write and delete: relative, inside the resource
  // folder ("..", "." and empty segments refused, no NUL, no back-slash), and
  // none of the client's own list and temporary files.
  static bool IsResourceName(std::string_view name);
  // The size field (field 3) of a line or an entry's content, or -1.
  static int64_t SizeField(std::string_view content);
  // A server list is taken only when it has at least one entry and every
  // line of two or more fields carries a size field; otherwise the error says
  // what is wrong and the list is asked for again instead.
  static platform::Status IsServerList(std::string_view text);
  // s bytes in MB: s * 0.0009765625 * 0.0009765625 in single precision, to two
  // decimals (ties to even), at least 0.01.
  static double SizeInMB(int64_t bytes);

  // Forgets the instance. platform::GlobalState::Reset() runs it; a test may
  // also run it alone mid-test.
  static void ResetStatics() { instance_ = nullptr; }

 private:
  // The server's list or configuration, read until one arrives whole.
  platform::Routine ReadServerText(std::string infile, bool isList);
  platform::Routine ContinueLater();
  // Deciphers while assets are encrypted; false when the bytes do not decipher.
  static platform::Result<std::string> DecodeText(const std::string& bytes);
  static std::string EncodeText(const std::string& text);

  static inline platform::Ref<ClientUpdate> instance_;
  static inline const bool resetRegistered_ = platform::GlobalState::Register("ClientUpdate", &ResetStatics);
  bool downloading_ = false;
};
