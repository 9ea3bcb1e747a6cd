#include "engine_utils/UnZip.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include "engine_utils/Tools.h"
#include "platform/core/Files.h"
#include "settings/Debug.h"

namespace fs = std::filesystem;

namespace com::engine {

namespace {

constexpr size_t kCopyBuffer = 10240;

std::string ArchiveError(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

// Entry names are outside text: shown quoted, with bytes that could break a
// log line escaped.
std::string Quoted(std::string_view name) {
  std::string out = "'";
  for (char ch : name) {
    const auto b = static_cast<unsigned char>(ch);
    if (b < 0x20 || b == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    } else {
      out += ch;
    }
  }
  return out + "'";
}

enum class Kind { Missing, Folder, Link, Other };

Kind KindOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return Kind::Missing;
  if (S_ISLNK(st.st_mode)) return Kind::Link;
  if (S_ISDIR(st.st_mode)) return Kind::Folder;
  return Kind::Other;
}

}  // namespace

std::optional<std::string> ZipEntryPath(std::string_view name, std::string& why) {
  if (name.find('\0') != std::string_view::npos) {
    why = "holds a NUL byte";
    return std::nullopt;
  }
  if (name.find('\\') != std::string_view::npos) {
    why = "holds a back-slash";
    return std::nullopt;
  }
  if (!name.empty() && name.front() == '/') {
    why = "is an absolute path";
    return std::nullopt;
  }
  if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
    why = "starts with a drive letter";
    return std::nullopt;
  }
  std::string out;
  size_t start = 0;
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    if (slash == std::string_view::npos) slash = name.size();
    const std::string_view segment = name.substr(start, slash - start);
    if (segment == "..") {
      why = "has a \"..\" segment";
      return std::nullopt;
    }
    if (!segment.empty() && segment != ".") {
      if (!out.empty()) out += '/';
      out.append(segment);
    }
    start = slash + 1;
  }
  if (!out.empty() && name.back() == '/') out += '/';
  return out;
}

ZipExtractor::ZipExtractor(std::string zipFilePath, std::string unZipDir, std::string password)
    : zipPath_(std::move(zipFilePath)), dir_(std::move(unZipDir)), password_(std::move(password)) {}

ZipExtractor::~ZipExtractor() { Close(); }

void ZipExtractor::Close() {
  if (archive_ != nullptr) {
    zip_discard(archive_);  // read-only: nothing to write back
    archive_ = nullptr;
  }
}

void ZipExtractor::Fail(const std::string& message) {
  Debug::LogError("decompress error :" + message);
  failed_ = true;
  if (state_ == State::Start || state_ == State::Entries) state_ = State::Closing;
}

ZipExtractor::Event ZipExtractor::Step() {
  switch (state_) {
    case State::Start: {
      const Event e = Open();
      if (state_ != State::Entries) return e;
      return NextEntry();
    }
    case State::Entries: return NextEntry();
    case State::Closing:
      Close();
      state_ = State::Ending;
      return failed_ ? Event::Error : Event::None;
    case State::Ending: state_ = State::Finished; return Event::Finished;
    case State::Finished: return Event::Finished;
  }
  return Event::Finished;
}

ZipExtractor::Event ZipExtractor::Open() {
  std::error_code ec;
  if (zipPath_.empty()) {
    Debug::LogError("压缩文件不能为空！");
    failed_ = true;
    state_ = State::Finished;
    return Event::FailedAtStart;
  }
  if (!fs::is_regular_file(zipPath_, ec)) {
    Debug::LogError("压缩文件不存在！");
    failed_ = true;
    state_ = State::Finished;
    return Event::FailedAtStart;
  }
  if (dir_.empty()) dir_ = fs::path(zipPath_).replace_extension().string();
  if (!dir_.ends_with('/')) dir_ += '/';
  if (fs::create_directories(dir_, ec); ec) {
    Fail("cannot create " + dir_ + ": " + ec.message());
    return Event::None;
  }
  const auto length = fs::file_size(zipPath_, ec);
  if (ec) {
    Fail("cannot read the size of " + zipPath_ + ": " + ec.message());
    return Event::None;
  }
  total_ = static_cast<int64_t>(length);
  int code = 0;
  archive_ = zip_open(zipPath_.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
  if (archive_ == nullptr) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const std::string why = zip_error_strerror(&error);
    zip_error_fini(&error);
    Fail(zipPath_ + ": " + why);
    return Event::None;
  }
  if (!password_.empty() && zip_set_default_password(archive_, password_.c_str()) != 0) {
    Fail(ArchiveError(archive_));
    return Event::None;
  }
  const zip_int64_t count = zip_get_num_entries(archive_, 0);
  entries_ = count < 0 ? 0 : count;
  buffer_.resize(kCopyBuffer);
  state_ = State::Entries;
  return Event::None;
}

ZipExtractor::Event ZipExtractor::NextEntry() {
  if (next_ >= entries_) {
    done_ = total_;
    state_ = State::Closing;
    return Event::Progress;
  }
  const int64_t index = next_++;
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) != 0 || (st.valid & ZIP_STAT_NAME) == 0) {
    Fail("entry " + std::to_string(index) + ": " + ArchiveError(archive_));
    return Event::None;
  }
  const std::string_view rawName = st.name;
  std::string why;
  const std::optional<std::string> relative = ZipEntryPath(rawName, why);
  if (!relative) {
    Fail("entry " + Quoted(rawName) + " " + why + "; refused");
    return Event::None;
  }
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive_, static_cast<zip_uint64_t>(index), 0, &opsys, &attributes) == 0 &&
      opsys == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK) {
    Fail("entry " + Quoted(rawName) + " is a link; refused");
    return Event::None;
  }
  if (!Extract(index, *relative, why)) {
    Fail("entry " + Quoted(rawName) + ": " + why);
    return Event::None;
  }
  const bool isFile = !relative->empty() && !relative->ends_with('/');
  if (!isFile) return Event::None;
  if ((st.valid & ZIP_STAT_COMP_SIZE) != 0) done_ += static_cast<int64_t>(st.comp_size);
  return Event::Progress;
}

bool ZipExtractor::Extract(int64_t index, const std::string& relative, std::string& why) {
  // The folders first, one by one, never through a link.
  const size_t lastSlash = relative.rfind('/');
  const std::string folders = lastSlash == std::string::npos ? std::string() : relative.substr(0, lastSlash);
  std::string path = dir_;
  size_t start = 0;
  while (start < folders.size()) {
    size_t slash = folders.find('/', start);
    if (slash == std::string::npos) slash = folders.size();
    path += folders.substr(start, slash - start);
    switch (KindOf(path)) {
      case Kind::Missing:
        if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
          why = "cannot create " + path + ": " + std::strerror(errno);
          return false;
        }
        if (KindOf(path) != Kind::Folder) {
          why = path + " is not a folder";
          return false;
        }
        break;
      case Kind::Folder: break;
      case Kind::Link: why = path + " is a link; nothing is written through it"; return false;
      case Kind::Other: why = path + " is a file, not a folder"; return false;
    }
    path += '/';
    start = slash + 1;
  }
  const std::string fileName = lastSlash == std::string::npos ? relative : relative.substr(lastSlash + 1);
  if (fileName.empty()) return true;

  const std::string target = dir_ + relative;
  switch (KindOf(target)) {
    case Kind::Folder: why = target + " is a folder"; return false;
    case Kind::Link:
    case Kind::Other:
      // Replaced, not written through: the old name goes first.
      if (::unlink(target.c_str()) != 0) {
        why = "cannot replace " + target + ": " + std::strerror(errno);
        return false;
      }
      break;
    case Kind::Missing: break;
  }
  // Checked before opening: the library's open leaks when it meets a method
  // it cannot decode.
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &st) == 0) {
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && st.encryption_method != ZIP_EM_NONE &&
        !zip_encryption_method_supported(st.encryption_method, 0)) {
      why = "its encryption method " + std::to_string(st.encryption_method) + " is not supported";
      return false;
    }
    if ((st.valid & ZIP_STAT_COMP_METHOD) != 0 && !zip_compression_method_supported(st.comp_method, 0)) {
      why = "its compression method " + std::to_string(st.comp_method) + " is not supported";
      return false;
    }
  }
  zip_file_t* entry = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
  if (entry == nullptr) {
    why = ArchiveError(archive_);
    return false;
  }
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    why = "cannot create " + target + ": " + std::strerror(errno);
    zip_fclose(entry);
    return false;
  }
  bool ok = true;
  for (;;) {
    const zip_int64_t n = zip_fread(entry, buffer_.data(), buffer_.size());
    if (n < 0) {
      why = zip_error_strerror(zip_file_get_error(entry));
      ok = false;
      break;
    }
    if (n == 0) break;
    if (!platform::WriteAll(fd, std::string_view(buffer_.data(), static_cast<size_t>(n)))) {
      why = "cannot write " + target + ": " + std::strerror(errno);
      ok = false;
      break;
    }
  }
  if (::close(fd) != 0 && ok) {
    why = "cannot write " + target + ": " + std::strerror(errno);
    ok = false;
  }
  // The end of the data is where a wrong checksum shows.
  if (const int code = zip_fclose(entry); code != 0 && ok) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    why = zip_error_strerror(&error);
    zip_error_fini(&error);
    ok = false;
  }
  if (!ok) ::unlink(target.c_str());  // a broken file is not left under the entry's name
  return ok;
}

platform::Routine Tools::UnZip(std::string zipFilePath, std::string unZipDir, std::string password,
                               UnZipProgress callback, UnZipError errorCallback) {
  ZipExtractor extraction(std::move(zipFilePath), std::move(unZipDir), std::move(password));
  for (;;) {
    const ZipExtractor::Event e = extraction.Step();
    if (e == ZipExtractor::Event::Progress && callback) {
      try {
        callback(extraction.done(), extraction.total());
      } catch (const std::exception& ex) {
        extraction.Fail(ex.what());
      }
    }
    if ((e == ZipExtractor::Event::Error || e == ZipExtractor::Event::FailedAtStart) && errorCallback) errorCallback();
    if (e == ZipExtractor::Event::Finished || e == ZipExtractor::Event::FailedAtStart) co_return;
    co_await platform::NextFrame{};
  }
}

}  // namespace com::engine
