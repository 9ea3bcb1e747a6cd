/*
 * Runs the hot update as one chain of coroutines: Start compares versions, HotFix reads the three
 * texts into localFileText, serverFileText and serverConfigText, and ComparetData turns the two
 * lists into the entries to fetch and the names to delete. With something to fetch, the chain
 * pauses at a dialog until OnUpdateOk starts DownAllAssets; with nothing, it goes straight to
 * Downloaded. Both ways meet in Downloaded, which deletes, stores the server's texts and hands
 * over to Callback. Network steps retry without a limit, so a later step can rely on what an
 * earlier one left in the members. Dialog handlers reach the object through Instance(), so a press
 * after its destruction does nothing.
 */
#include "boot/ClientUpdate.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "assets/Loaders.h"
#include "boot/Engine.h"
#include "boot/LanguageContrl.h"
#include "boot/ServerCfg.h"
#include "boot/StallTimer.h"
#include "boot/StartGameView.h"
#include "boot/UpdateFiles.h"
#include "framework/Tools.h"
#include "platform/core/Application.h"
#include "platform/core/Parse.h"
#include "platform/core/Text.h"
#include "platform/json/Json.h"
#include "platform/web/WebRequest.h"
#include "settings/Debug.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"
#include "settings/LogUtils.h"

namespace fs = std::filesystem;
using com::engine::massload::AssetBundleLoader;

namespace {

// Applies to the read of the local list; requests to the server use UpdateOutTime instead.
constexpr double kLocalListStallSeconds = 5.0;
constexpr double kRetrySeconds = 1.0;

// Returns a view into the caller's characters, so the result must not outlive them.
std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}

// One more than the number of bars, so it is never 0: "a" and an empty line give 1, "a|" gives 2.
size_t FieldCount(std::string_view line) { return static_cast<size_t>(std::count(line.begin(), line.end(), '|')) + 1; }

// ComparetData skips such names on both sides: they are neither fetched when the server lists them
// nor deleted when it does not.
bool IsLimited(const std::string& name) {
  LanguageContrl* lc = LanguageContrl::Instance();
  return lc->IsLimitContent(name, "atlas_word_", true) || lc->IsLimitContent(name, "Word_", false);
}

bool Is2xx(const platform::WebRequest& r) { return r.responseCode() >= 200 && r.responseCode() < 300; }

}  // namespace

// ---- The list

ClientUpdate::FixFileItem::FixFileItem(std::string_view line) {
  // Leaves name and content empty for a line without a bar; ToFixUpdateDictionary and IsServerList
  // filter such lines out before they get here.
  if (FieldCount(line) < 2) return;
  // The name comes from the untrimmed line, the content from the trimmed one. "a.ab|9f|120"
  // followed by a tab gives the name "a.ab" and the content "9f|120", so trailing blanks never
  // make two entries unequal.
  name = std::string(line.substr(0, line.find('|')));
  const std::string_view trimmed = Trim(line);
  const size_t bar = trimmed.find('|');
  if (bar != std::string_view::npos) content = std::string(trimmed.substr(bar + 1));
}

// The pointer goes into items_, so it holds only until the next Add or Set, which may move the
// entries. Nothing erases an entry, so the positions kept in index_ stay right.
const ClientUpdate::FixFileItem* ClientUpdate::FixFileDictionary::Find(const std::string& name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &items_[it->second];
}

bool ClientUpdate::FixFileDictionary::Add(FixFileItem item) {
  if (index_.count(item.name)) return false;
  // The current size is the position push_back is about to fill. The name has to be copied into
  // the index before the item is moved away on the next line.
  index_.emplace(item.name, items_.size());
  items_.push_back(std::move(item));
  return true;
}

void ClientUpdate::FixFileDictionary::Set(FixFileItem item) {
  auto it = index_.find(item.name);
  if (it != index_.end()) {
    // The replaced entry has the same name, so index_ needs no change and the entry keeps its
    // place in the written list.
    items_[it->second] = std::move(item);
    return;
  }
  Add(std::move(item));
}

// Writes what SplitLines and ToFixUpdateDictionary read back, so a list stored halfway through a
// download gives the same entries at the next start.
std::string ClientUpdate::FixFileDictionary::ToListText() const {
  std::string out;
  for (const FixFileItem& item : items_) {
    out += item.name;
    out += '|';
    out += item.content;
    out += '\n';
  }
  return out;
}

std::vector<std::string> ClientUpdate::SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    const size_t stop = end == std::string_view::npos ? text.size() : end;
    // A CR LF pair yields an empty piece between its two characters, which this test drops:
    // "a|1\r\nb|2" gives two lines. The lines are copies and may outlive the text.
    if (stop > start) lines.emplace_back(text.substr(start, stop - start));
    start = stop + 1;
  }
  return lines;
}

// Accepted names are appended to the persistent data path and then written or deleted, so this
// check is what keeps both inside that folder.
bool ClientUpdate::IsResourceName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
      name.find('\0') != std::string_view::npos) {
    return false;
  }
  if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
  size_t start = 0;
  // The bound includes the end of the name on purpose: for "a/" the second round starts at 2,
  // finds an empty last segment and refuses the name. For "a" the start is already past the end
  // after one round.
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    if (slash == std::string_view::npos) slash = name.size();
    const std::string_view segment = name.substr(start, slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = slash + 1;
  }
  // The client's own files in the resource folder's root.
  for (std::string_view own : {"config.txt", "files.txt", "config_temp.txt", "files_temp.txt"}) {
    // Compares the whole name, so "ui/config.txt" is still a resource. The form with DEC_TXT_END
    // appended is refused as well as the plain one.
    if (name == own || name == std::string(own) + std::string(GameConsts::DEC_TXT_END)) return false;
  }
  return name != update_files::kDownloadTemp;
}

// With the content "9f|120|z" the first bar is at 2, the rest is "120|z" and the result is 120. A
// missing field, one that is no number and a negative one all give -1, which callers must test
// before using the size.
int64_t ClientUpdate::SizeField(std::string_view content) {
  // content is everything after the name: field 3 of the line is its second field.
  const size_t first = content.find('|');
  if (first == std::string_view::npos) return -1;
  std::string_view rest = content.substr(first + 1);
  rest = rest.substr(0, rest.find('|'));
  const auto size = platform::ParseInt32(rest);
  return size && *size >= 0 ? *size : -1;
}

// Judges only the form of the list. Repeated names and names outside the resource folder pass here
// and are dropped later by ToFixUpdateDictionary.
platform::Status ClientUpdate::IsServerList(std::string_view text) {
  size_t entries = 0;
  size_t number = 0;
  for (const std::string& line : SplitLines(text)) {
    // Counts the lines SplitLines kept, so with empty lines in the text the number in the error is
    // lower than the one an editor shows.
    ++number;
    if (FieldCount(line) < 2) continue;  // skipped like the format says
    const FixFileItem item(line);
    if (SizeField(item.content) < 0) return platform::Error("line " + std::to_string(number) + " has no size in bytes");
    ++entries;
  }
  // Taken as a list, such a text would make ComparetData mark the local entries for deletion.
  if (entries == 0) return platform::Error("it lists no file");
  return {};
}

double ClientUpdate::SizeInMB(int64_t bytes) {
  // In single precision, as the list's sizes have always been shown.
  const float mb = static_cast<float>(bytes) * 0.0009765625f * 0.0009765625f;
  const double rounded = std::nearbyint(static_cast<double>(mb) * 100.0) / 100.0;
  // The floor makes even an empty file count: 1024 bytes round to 0.00 and become 0.01, while
  // 1600000 bytes give 1.53. ComparetData relies on this when it reads a total of 0 as nothing to
  // fetch.
  return std::max(rounded, 0.01);
}

// Used for the local list as well as the server's, because the names to delete come from the local
// one and need the same check. Of two lines with one name the first wins.
ClientUpdate::FixFileDictionary ClientUpdate::ToFixUpdateDictionary(const std::vector<std::string>& lines) {
  FixFileDictionary map;
  for (const std::string& line : lines) {
    if (FieldCount(line) < 2) {
      LogUtils::Log("count < 2-" + line);
      continue;
    }
    FixFileItem item(line);
    if (map.ContainsKey(item.name)) {
      LogUtils::Log("ContainsKey " + item.name);
      continue;
    }
    if (!IsResourceName(item.name)) {
      Debug::LogWarning("ClientUpdate: the list entry '" + platform::LogSafe(item.name) +
                        "' is not a plain path inside the resource folder; ignored");
      continue;
    }
    map.Add(std::move(item));
  }
  return map;
}

// ---- Names and addresses

std::string ClientUpdate::GetServerFileUrl(const std::string& name) {
  // No separator is put between resourceUrl and "2018", so resourceUrl has to bring its own. The
  // version in the path is the server's, not the local one.
  return Vexor::Tools::GetHttpQuestUrl(
      platform::Format("{0}2018/{1}/{2}/{3}", ServerCfg::resourceUrl, GameConsts::GetOS(), ServerCfg::version, name));
}

std::string ClientUpdate::GetSaveLocalFilePath(const std::string& name) {
  // Plain concatenation: it relies on PersistentDataPath ending in a separator.
  return GameConsts::PersistentDataPath() + name;
}

std::string ClientUpdate::GetReadTxtFileName(const std::string& fileName) {
  return Engine::GetReadTxtFileName(fileName);
}

std::string ClientUpdate::GetRealText(int index) { return Engine::GetRealText(index); }

// An unfinished request without a network error gives false, and so does a finished one answered
// 500. Callers therefore also test isDone and the status code.
bool ClientUpdate::OrbisNetError(const platform::WebRequest* request) {
  if (request == nullptr) return false;
  if (request->isDone() && !request->isNetworkError() && request->responseCode() == 404) {
    Debug::LogWarning("地址不存在");
    return true;
  }
  if (request->isNetworkError()) {
    Debug::LogWarning("网络错误，请检查网络连接");
    return true;
  }
  return false;
}

platform::Result<std::string> ClientUpdate::DecodeText(const std::string& bytes) {
  if (!GameDefine::IsAssetsEncryption) return bytes;
  // A text that does not decipher becomes an error value here, so the reading coroutines can retry
  // or fall back instead of being ended by the exception.
  try {
    return AssetBundleLoader::GetAbDc(bytes, false);
  } catch (const std::exception& e) {
    return platform::Error(std::string("it does not decipher: ") + e.what());
  }
}

std::string ClientUpdate::EncodeText(const std::string& text) {
  return GameDefine::IsAssetsEncryption ? AssetBundleLoader::GetAbDc(text, true) : text;
}

// ---- Lifecycle

void ClientUpdate::Awake() {
  // Only the first instance gets a view. A later one keeps a null view, which is why the uses of
  // view are guarded.
  if (!instance_) {
    instance_ = this;
    view = StartGameView::Instance();
  }
}

void ClientUpdate::Start() { CheckVersion(); }

void ClientUpdate::OnDestroy() {
  // A later instance being destroyed must not clear the entry of the first one.
  if (instance_.get() == this) instance_ = nullptr;
}

void ClientUpdate::CheckVersion() {
  // Without an Engine the version is empty, splits into a single part and ends as UnknowVersion
  // below.
  const std::string local = Engine::instance() ? Engine::instance()->version : std::string();
  const std::string server = ServerCfg::version;
  auto split = [](const std::string& v) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dot; (dot = v.find('.', start)) != std::string::npos; start = dot + 1)
      parts.push_back(v.substr(start, dot - start));
    parts.push_back(v.substr(start));
    return parts;
  };
  const auto l = split(local);
  const auto s = split(server);
  // Parts are compared as text. Local "1.4.7" against server "1.4.9" is a HotFix, against "1.5.0"
  // a ForceUpdate, and against "1.4" an UnknowVersion. Parts after the third are ignored.
  if (l.size() < 3 || s.size() < 3) {
    updateMode = UpdateMode::ForceUpdate;
    forceUpdateReason = ForceUpdateReason::UnknowVersion;
  } else if (l[0] != s[0] || l[1] != s[1]) {
    updateMode = UpdateMode::ForceUpdate;
    forceUpdateReason = ForceUpdateReason::Normal;
  } else {
    updateMode = l[2] != s[2] ? UpdateMode::HotFix : UpdateMode::None;
  }
  // Indexed by the enum values, so the order must follow UpdateMode and ForceUpdateReason.
  static constexpr const char* kModes[] = {"None", "HotFix", "ForceUpdate"};
  static constexpr const char* kReasons[] = {"Normal", "UnknowVersion"};
  Debug::LogWarning(std::string(kModes[static_cast<int>(updateMode)]) + "," +
                    kReasons[static_cast<int>(forceUpdateReason)]);
  if (updateMode == UpdateMode::ForceUpdate) {
    if (view) {
      view->SetHotfix(
          true, true,
          [](const std::string& a) {
            if (auto* c = Instance()) c->OnForceUpdateOK(a);
          },
          [](const std::string& a) {
            if (auto* c = Instance()) c->OnForceUpdateCancel(a);
          });
    }
    // The forced path stops here: no list is read and Callback is not called, so the start does
    // not go on.
    return;
  }
  // Runs for UpdateMode::None too. With equal versions the lists are still compared, so entries
  // missing from the local list are fetched.
  StartCoroutine(HotFix());
}

// ---- Reading the three texts

platform::Routine ClientUpdate::HotFix() {
  co_await ReadLocalFiles(GetReadTxtFileName("files.txt"));
  co_await platform::NextFrame{};

  if (view) view->SetTip(GetRealText(2) + ".");
  // The loop below takes a non-empty text as the sign of success, so an old one must go first.
  // ReadServerText stores only a list with at least one entry or a JSON object, neither of which
  // can be empty, so the wait cannot miss it.
  serverFileText.clear();
  StartCoroutine(ReadServerFiles(GetServerFileUrl(GetReadTxtFileName("files.txt"))));
  while (serverFileText.empty()) co_await platform::NextFrame{};

  if (view) view->SetTip(GetRealText(2) + "..");
  co_await platform::NextFrame{};
  serverConfigText.clear();
  StartCoroutine(ReadServerConfigFiles(GetServerFileUrl(GetReadTxtFileName("config.txt"))));
  while (serverConfigText.empty()) co_await platform::NextFrame{};

  if (view) view->SetTip(GetRealText(3) + "..");
  co_await platform::NextFrame{};
  ComparetData();
}

platform::Routine ClientUpdate::ReadLocalFiles(std::string fileName) {
  for (;;) {
    const std::string path = GameConsts::PersistentDataPath() + fileName;
    const std::string url = GameConsts::PersistentDataUrl() + fileName;
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) {
      // On the first run there is no list in the persistent folder yet; the one shipped with the
      // application is copied there and then read like any other.
      co_await CopyAppFileToPeristent(GameConsts::StreamingAssetsUrl() + fileName, path, nullptr);
      if (!fs::is_regular_file(path, ec)) {
        // Without a shipped list another try would not help, so the local list counts as empty and
        // the server's entries all become downloads.
        localFileText.clear();
        co_return;
      }
    }
    Debug::LogWarning("ReadLocalFiles:" + url);
    auto req = platform::WebRequest::Get(url);
    req->Send();
    co_await WaitWithStallTimer(req, kLocalListStallSeconds);
    // The wait can end on a stall with the request unfinished, hence the tests beyond the network
    // error. The request is then aborted and a new one is made after kRetrySeconds.
    if (Vexor::Tools::OrbisNetError(req.get()) || !req->isDone() || req->downloadProgress() < 1.0f) {
      if (!req->error().empty()) {
        Debug::LogError("download error..." + url);
        Debug::LogError("download error..." + req->error());
      } else {
        Debug::LogError("download timeout..." + url);
      }
      req->Abort();
      req->Dispose();
      co_await platform::WaitForSeconds{kRetrySeconds};
      continue;
    }
    if (platform::Result<std::string> text = DecodeText(req->data())) {
      localFileText = std::move(*text);
    } else {
      // The client's own list, unreadable: every server entry counts as new,
      // which costs a download and loses nothing.
      Debug::LogError("ReadLocalFiles: " + path + " " + text.error().message() + "; it counts as empty");
      localFileText.clear();
    }
    req->Abort();
    req->Dispose();
    co_return;
  }
}

// The address is taken by value and moved on, so the running coroutine owns it and does not depend
// on the caller's string.
platform::Routine ClientUpdate::ReadServerFiles(std::string infile) { return ReadServerText(std::move(infile), true); }

platform::Routine ClientUpdate::ReadServerConfigFiles(std::string infile) {
  return ReadServerText(std::move(infile), false);
}

platform::Routine ClientUpdate::ReadServerText(std::string infile, bool isList) {
  const char* what = isList ? "ReadServerFiles" : "ReadServerConfigFiles";
  for (;;) {
    const std::string url = Vexor::Tools::GetHttpQuestUrl(infile);
    Debug::LogWarning(std::string(what) + ":" + platform::LogSafe(url));
    auto req = platform::WebRequest::Get(url, platform::WebRequest::Origin::Outside);
    req->Send();
    co_await WaitWithStallTimer(req, UpdateOutTime);
    // Two kinds of failure lead to the same retry: failed is set here when the transfer did not
    // finish, and why is filled below when it finished but the content cannot be used.
    bool failed = Vexor::Tools::OrbisNetError(req.get()) || !req->isDone() || req->downloadProgress() < 1.0f;
    std::string text;
    std::string why;
    if (!failed) {
      if (!Is2xx(*req)) {
        why = "the answer is " + std::to_string(req->responseCode());
      } else if (platform::Result<std::string> decoded = DecodeText(req->data()); !decoded) {
        why = decoded.error().message();
      } else {
        text = std::move(*decoded);
        if (isList) {
          if (platform::Status list = IsServerList(text); !list) why = list.error().message();
        } else if (auto doc = platform::ParseJson(text); !doc || !doc->is_object()) {
          why = "it is not a JSON object";
        }
      }
    }
    if (!why.empty()) {
      // Never taken as the list: a list that is not one would delete every
      // local file, and a configuration that is not one would be stored.
      Debug::LogError(std::string("ClientUpdate ") + what + ": " + platform::LogSafe(url) +
                      " was refused: " + platform::LogSafe(why));
      failed = true;
    }
    // The decoded text is already in a local variable, so the request can be released before the
    // result is stored or the retry pause begins.
    req->Abort();
    req->Dispose();
    if (!failed) {
      (isList ? serverFileText : serverConfigText) = std::move(text);
      co_return;
    }
    co_await platform::WaitForSeconds{kRetrySeconds};
    Debug::LogWarning(std::string("ClientUpdate ") + what + " 重试");
  }
}

platform::Routine ClientUpdate::CopyAppFileToPeristent(std::string infile, std::string outfile,
                                                       std::function<void()> callback) {
  Debug::Log("CopyAppFileToPeristent");
  Debug::LogWarning("infile:" + infile);
  Debug::LogWarning("outfile:" + outfile);
  auto req = platform::WebRequest::Get(infile);
  req->Send();
  // The raw pointer stays valid during the wait because req lives in this coroutine's frame until
  // after it.
  platform::WebRequest* pending = req.get();
  platform::WaitUntil loaded{[pending] { return pending->isDone(); }};
  co_await loaded;
  if (req->isNetworkError() || !Is2xx(*req)) {
    Debug::LogWarning("CopyAppFileToPeristent: " + infile + " did not load: " + req->error());
    req->Dispose();
    co_return;
  }
  // Shares its temporary file with the downloads. HotFix waits for this copy before it compares
  // the lists, so the two are not written at the same time. The callback runs only after a
  // successful save.
  if (platform::Status saved = update_files::WriteAndSwap(update_files::DownloadTemp(), outfile, req->data()); !saved) {
    Debug::LogError("CopyAppFileToPeristent: " + saved.error().message());
  } else if (callback) {
    callback();
  }
  req->Dispose();
}

// ---- Comparing and downloading

void ClientUpdate::ComparetData() {
  const auto localLines = SplitLines(localFileText);
  const auto serverLines = SplitLines(serverFileText);
  const FixFileDictionary local = ToFixUpdateDictionary(localLines);
  const FixFileDictionary server = ToFixUpdateDictionary(serverLines);
  Debug::LogWarning("ComparetData:" + std::to_string(localLines.size()) + "," + std::to_string(serverLines.size()));
  Debug::LogWarning("ComparetDataKey:" + std::to_string(local.size()) + "," + std::to_string(server.size()));

  needUpdateFileDic = FixFileDictionary{};
  needRemoveFileList.clear();
  for (const FixFileItem& item : server) {
    if (IsLimited(item.name)) continue;
    const FixFileItem* mine = local.Find(item.name);
    // Equality looks at everything after the name, so a change in any field, not just the size,
    // makes the file due again.
    if (mine && *mine == item) continue;
    if (needUpdateFileDic.Add(item)) Debug::LogWarning("+++" + platform::LogSafe(item.name));
  }
  std::unordered_set<std::string> removing;
  for (const FixFileItem& item : local) {
    if (IsLimited(item.name) || server.ContainsKey(item.name)) continue;
    if (removing.insert(item.name).second) {
      needRemoveFileList.push_back(item.name);
      Debug::LogWarning("---" + platform::LogSafe(item.name));
    }
  }

  // Each entry counts once, from the line that made it: a name listed twice
  // is fetched once.
  double total = 0;
  for (const FixFileItem& item : needUpdateFileDic) {
    const int64_t size = SizeField(item.content);
    if (size >= 0) total += SizeInMB(size);
  }
  needUpdateSize = std::max(total, 0.0);
  // Each entry to fetch adds at least 0.01, so this means nothing is due. Downloaded still runs,
  // because there may be files to delete and the server's texts have to be stored.
  if (!(total > 0)) {
    Downloaded();
    return;
  }
  const std::string text = platform::ToText(Vexor::Tools::GetTwoDoubleValue(total)) + "M";
  if (view) {
    view->SetHotfix(
        true, false,
        [](const std::string& a) {
          if (auto* c = Instance()) c->OnUpdateOk(a);
        },
        [](const std::string& a) {
          if (auto* c = Instance()) c->OnUpdateCancel(a);
        });
    view->SetUpdateSize(text);
  }
  Engine::ReportMarkAndMsg("NeedUpSize", "NeedUpSize:" + text);
}

// Works on its own copy of the entries, so the loop does not depend on needUpdateFileDic while it
// is suspended.
platform::Routine ClientUpdate::DownAllAssets(FixFileDictionary files) {
  co_await platform::WaitForSeconds{0.3};
  double downloaded = 0;
  // Starts from the old local list and replaces one entry per finished file. Files not yet fetched
  // keep their old content or stay absent, so after an interruption they still differ from the
  // server's list.
  FixFileDictionary local = ToFixUpdateDictionary(SplitLines(localFileText));
  const std::string listPath = GetSaveLocalFilePath(GetReadTxtFileName("files.txt"));
  const std::string listTemp = GetSaveLocalFilePath("files_temp.txt");
  for (const FixFileItem& item : files) {
    const std::string& name = item.name;
    const std::string path = GetSaveLocalFilePath(name);
    const int64_t expected = SizeField(item.content);
    int64_t received = 0;
    // Repeats one file until it is saved; the next file does not begin before that.
    for (;;) {
      const std::string url = GetServerFileUrl(name);
      Debug::Log("正在下载：" + platform::LogSafe(url) + "\n" + platform::LogSafe(path) + "\n" +
                 platform::LogSafe(fs::path(path).parent_path().string()));
      auto req = platform::WebRequest::Get(url, platform::WebRequest::Origin::Outside);
      req->Send();
      co_await WaitWithStallTimer(req, UpdateOutTime);
      bool failed = OrbisNetError(req.get()) || !req->isDone() || req->downloadProgress() < 1.0f;
      std::string why;
      if (!failed && !Is2xx(*req)) {
        why = "the answer is " + std::to_string(req->responseCode());
      } else if (!failed && static_cast<int64_t>(req->data().size()) != expected) {
        why = std::to_string(req->data().size()) + " bytes arrived, the list says " + std::to_string(expected);
      } else if (!failed) {
        platform::Status saved = update_files::WriteAndSwap(update_files::DownloadTemp(), path, req->data());
        if (!saved) why = "it cannot be saved: " + saved.error().message();
      }
      if (!why.empty()) {
        Debug::LogWarning("ClientUpdate: " + platform::LogSafe(name) + " is not taken: " + platform::LogSafe(why));
        failed = true;
      }
      // Has to be read before Dispose; the progress below needs it.
      received = static_cast<int64_t>(req->data().size());
      req->Abort();
      req->Dispose();
      if (!failed) break;
      co_await platform::WaitForSeconds{kRetrySeconds};
      Debug::LogWarning("ClientUpdate重新下载");
    }

    // The file is in place; now the local list says so.
    local.Set(item);
    if (platform::Status written = update_files::WriteWhole(listTemp, EncodeText(local.ToListText())); !written) {
      Debug::LogError("ClientUpdate: the local list cannot be written: " + written.error().message());
    }
    co_await platform::NextFrame{};
    if (platform::Status swapped = update_files::Swap(listTemp, listPath); !swapped) {
      Debug::LogError("ClientUpdate: " + swapped.error().message());
    }
    co_await platform::NextFrame{};
    std::error_code ec;
    // After a successful swap the temporary list has been renamed away and there is nothing to
    // remove. The error code overload keeps a failure from throwing.
    fs::remove(listTemp, ec);

    // The received size equals the listed one, so the sum grows to the total ComparetData
    // computed. With files of 0.5 and 1.5 MB the first step shows 0.25. The divisor is above 0,
    // since the dialog that leads here appears only for a positive total.
    downloaded += SizeInMB(received);
    if (view) view->SetUpdateAssets(downloaded, needUpdateSize, static_cast<float>(downloaded / needUpdateSize));
    co_await platform::WaitForSeconds{0.1};
  }
  co_await platform::EndOfFrame{};
  Downloaded();
}

// ---- The end

void ClientUpdate::Downloaded() {
  Debug::Log("===Downloaded===");
  RemoveNoUseAssets();
  // The downloads reach the disk before the version that names them is stored.
  if (platform::Status flushed = update_files::FlushToDisk(GameConsts::PersistentDataPath()); !flushed) {
    Debug::LogError("ClientUpdate: " + flushed.error().message());
  }
  SaveConfig();
  SaveFile();
  Debug::Log("Downloaded SaveFile");
  std::error_code ec;
  fs::remove(update_files::DownloadTemp(), ec);  // what a killed run may have left
  if (view) view->SetLoadProgressActive(false);
  // The running Engine takes the new version at once, so code reading it after Callback sees the
  // updated value.
  if (Engine* engine = Engine::instance()) engine->version = ServerCfg::version;
  // After a real download the closing tip stays up for a second; with nothing fetched the game
  // goes on within the same call.
  if (needUpdateSize > 0) {
    if (view) view->SetTip(GetRealText(11));
    StartCoroutine(ContinueLater());
  } else {
    ContinueRunGame();
  }
}

platform::Routine ClientUpdate::ContinueLater() {
  co_await platform::WaitForSeconds{1.0};
  ContinueRunGame();
}

void ClientUpdate::RemoveNoUseAssets() {
  for (const std::string& name : needRemoveFileList) {
    const std::string path = GetSaveLocalFilePath(name);
    std::error_code ec;
    // symlink_status looks at the link itself, not its target, so a link whose target is gone
    // still counts as existing and is deleted.
    if (!fs::exists(fs::symlink_status(path, ec))) continue;
    // fs::remove would also delete an empty folder, so folders are sorted out first.
    if (fs::is_directory(fs::symlink_status(path, ec))) {
      Debug::LogWarning("ClientUpdate: " + path + " is a folder; not deleted");
      continue;
    }
    // A false result without an error means the file was already gone, which is not worth a log
    // line.
    if (!fs::remove(path, ec) && ec) Debug::LogError("ClientUpdate: cannot delete " + path + ": " + ec.message());
  }
}

bool ClientUpdate::SaveConfig() {
  Debug::Log("save version");
  Debug::LogWarning("SaveConfig:" + platform::LogSafe(serverConfigText));
  const std::string temp = GetSaveLocalFilePath("config_temp.txt");
  // serverConfigText holds the deciphered text, so it is enciphered again to match what DecodeText
  // expects. The stored file is replaced only when the temporary one was written whole.
  platform::Status stored = update_files::WriteWhole(temp, EncodeText(serverConfigText));
  if (stored) stored = update_files::Swap(temp, GetSaveLocalFilePath(GetReadTxtFileName("config.txt")));
  if (!stored) Debug::LogError("ClientUpdate SaveConfig: " + stored.error().message());
  return true;
}

bool ClientUpdate::SaveFile() {
  Debug::Log("save files");
  const std::string temp = GetSaveLocalFilePath("files_temp.txt");
  // Stores the server's text as it came, not a list rebuilt from the dictionary. It takes the
  // place of the list DownAllAssets kept up to date file by file.
  platform::Status stored = update_files::WriteWhole(temp, EncodeText(serverFileText));
  if (stored) stored = update_files::Swap(temp, GetSaveLocalFilePath(GetReadTxtFileName("files.txt")));
  if (!stored) Debug::LogError("ClientUpdate SaveFile: " + stored.error().message());
  return true;
}

void ClientUpdate::ContinueRunGame() {
  Debug::Log("ContinueRunGame");
  if (Callback) Callback();
}

// ---- The dialogs

void ClientUpdate::OnForceUpdateOK(const std::string&) {
  const std::string& url = ServerCfg::andForceUpdateUrl;
  if (!url.empty()) {
    // The address comes from the server configuration, so only web addresses are passed on to the
    // system.
    if (update_files::IsWebAddress(url)) {
      Debug::LogWarning("OnForceUpdateOk:" + platform::LogSafe(url));
      platform::Application::OpenURL(url);
    } else {
      Debug::LogError("OnForceUpdateOk: the store address is not an http or https address; not opened");
    }
  }
  // The dialog closes but the client neither quits nor continues: it stays on the boot screen with
  // this tip.
  if (view) {
    view->SetHotfixActive(false);
    view->SetTip(GetRealText(8));
  }
}

void ClientUpdate::OnForceUpdateCancel(const std::string&) {
  if (view) {
    view->SetHotfixActive(false);
    view->SetTip(GetRealText(8));
  }
  platform::Application::Quit();
}

void ClientUpdate::OnUpdateOk(const std::string&) {
  if (downloading_) return;  // a second press must not start a second download
  // Never set back, so one instance starts at most one download; the retries happen inside
  // DownAllAssets.
  downloading_ = true;
  if (view) {
    view->SetHotfixActive(false);
    view->SetLoading(GetRealText(9), 0);
  }
  StartCoroutine(DownAllAssets(needUpdateFileDic));
}

void ClientUpdate::OnUpdateCancel(const std::string&) {
  if (view) {
    view->SetHotfixActive(false);
    view->SetTip(GetRealText(10));
  }
  // No resource has been fetched or deleted at this point, so the next start compares the lists
  // and asks again.
  platform::Application::Quit();
}
