/*
 * Implements a set of static helpers for the Lua host: number conversion, text parsing, clocks,
 * MD5 tags, build flags and device queries. Most are independent calls that forward to settings or
 * platform services. The shared state is the Statics record, loaded on first use and reloaded
 * after a reset, and one random engine. The tag functions depend on that record: the key goes from
 * the settings through Util::key() and TagKeyUnits into AppendMd5Code and IsValidProto. Bad input
 * is mostly refused with std::invalid_argument, while failing system calls throw
 * std::runtime_error.
 */
#include "lua_host/Util.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <random>
#include <stdexcept>

#include "assets/ResourcePool.h"
#include "lua_host/HostLinks.h"
#include "lua_host/SDK.h"
#include "platform/core/Application.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Parse.h"
#include "platform/core/Utf8.h"
#include "platform/crypto/Md5.h"
#include "platform/gui/Clipboard.h"
#include "platform/storage/PlayerPrefs.h"
#include "settings/Debug.h"
#include "settings/DebugConsts.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"
#include "settings/LogUtils.h"
#include "settings/Settings.h"

namespace Corvane {

namespace {

// The key of the keyed tag: shared with whatever makes or checks the tags
// on the other side, so a setting of the installation, never built in and
// never logged.
constexpr TextSetting kTagKey{"protoTagKey", ""};
constexpr size_t kTagKeyLength = 32;

// Backs the references that key(), md5CodeLen() and localVersionFile() hand out, so callers can
// assign to these fields. Such a value lasts until a reset, after which the next access loads the
// settings again.
struct Statics {
  std::string key;
  int32_t md5CodeLen = 16;
  std::string localVersionFile;
  bool loaded = false;
};

// A function-local static exists from its first use on, whatever the order in which other globals
// are initialised.
Statics& Stored() {
  static Statics s;
  return s;
}

// The fields, read from the settings on first use after the start or a reset.
Statics& S() {
  Statics& s = Stored();
  if (!s.loaded) {
    s.loaded = true;
    s.key = kTagKey.Get();
    s.md5CodeLen = 16;
    s.localVersionFile = GameConsts::StreamingAssetsPath() + "local_svn_version.txt";
  }
  return s;
}

[[noreturn]] void Refuse(const std::string& what) { throw std::invalid_argument(what); }

// A number as the runtime converts one to an integer type: rounded to the
// nearest, midpoints to the even one, out of range refused.
template <class I>
I RoundToInteger(double d, const char* what) {
  const double r = std::nearbyint(d);
  // The bounds as doubles: min is exact, and max + 1 is 2^(bits-1) exactly.
  const double lo = static_cast<double>(std::numeric_limits<I>::min());
  // For int32_t this is 2147483648. A strict comparison with it works for 64 bits too, where the
  // largest int64_t has no exact double.
  const double hiExclusive = -lo;
  // Written as a negated "in range" test so that NaN, which fails both comparisons, is refused as
  // well. Only after this check is the cast defined.
  if (!(r >= lo && r < hiExclusive)) Refuse(std::string(what) + ": the value is out of range");
  return static_cast<I>(r);
}

// any_cast matches the stored type exactly, so only double, std::string, int64_t and uint64_t are
// accepted; an int or a bool ends in the refusal at the bottom. Doubles are rounded, so 2.5 gives
// 2 and 3.5 gives 4, while texts must already hold a whole number.
template <class I>
I ToInteger(const std::any& o, const char* what) {
  if (const auto* d = std::any_cast<double>(&o)) return RoundToInteger<I>(*d, what);
  if (const auto* s = std::any_cast<std::string>(&o)) {
    const std::optional<int64_t> v = platform::ParseInt64(*s);
    if (!v || *v < std::numeric_limits<I>::min() || *v > std::numeric_limits<I>::max())
      Refuse(std::string(what) + ": \"" + *s + "\" is no decimal integer in range");
    return static_cast<I>(*v);
  }
  if (const auto* i = std::any_cast<int64_t>(&o)) {
    if (*i < std::numeric_limits<I>::min() || *i > std::numeric_limits<I>::max())
      Refuse(std::string(what) + ": the value is out of range");
    return static_cast<I>(*i);
  }
  if (const auto* u = std::any_cast<uint64_t>(&o)) {
    // Compared as unsigned, since casting a large value to a signed type first could turn it
    // negative and let it pass.
    if (*u > static_cast<uint64_t>(std::numeric_limits<I>::max()))
      Refuse(std::string(what) + ": the value is out of range");
    return static_cast<I>(*u);
  }
  Refuse(std::string(what) + ": a number or a text holding one is needed");
}

std::mt19937& Rng() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}

// The days since 1970-01-01 as a civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
  // Shifts the origin to 0000-03-01, so that the leap day falls at the end of each counted year.
  // Day 0 becomes 719468: era 4, day 135080 of the era, year 369 of the era, day 306 of that year.
  // That gives mp 10, hence January 1, and the last line moves the year from 1969 to 1970.
  z += 719468;
  // Division truncates toward zero, so negative days are moved down first to land in the era
  // below.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  y = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y += m <= 2;
}

// Rounds toward minus infinity, so a moment before 1970 belongs to the day it lies in:
// FloorDiv(-1, 86400000) is -1, where plain division gives 0.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::string Two(int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Milliseconds between 0001-01-01 and 1970-01-01.
constexpr int64_t kEpochMillisSinceYearOne = 62135596800000LL;

// The device's local time as milliseconds since 1970 (its UTC offset added).
int64_t LocalMillisSinceEpoch() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // tm_gmtoff is in seconds east of UTC and includes daylight saving time, hence the factor 1000.
  return duration_cast<milliseconds>(now.time_since_epoch()).count() + static_cast<int64_t>(local.tm_gmtoff) * 1000;
}

std::array<uint8_t, 16> Digest(std::string_view bytes) {
  platform::Md5 md5;
  md5.Update(bytes);
  return md5.Digest();
}

// The key's 16-bit code units, as the tag mixes them in.
std::u16string TagKeyUnits() {
  const std::string& key = Util::key();
  const std::u16string units = platform::utf8::ToUtf16(key);
  // An empty key must stop here, because the callers use the number of units as a modulus.
  if (key.empty())
    Refuse("Util.key is not set: the setting \"" + std::string(kTagKey.key) + "\" must give " +
           std::to_string(kTagKeyLength) + " characters");
  return units;
}

// md5CodeLen() can be assigned from outside, while the digest array is fixed at 16 bytes. Both tag
// functions call this first, so the loop in IsValidProto cannot index past that array.
void CheckTagLength() {
  if (Util::md5CodeLen() != 16) Refuse("Util.md5CodeLen must be 16, the length of an MD5 digest");
}

// The returned pointer lies inside the list owned by the holder and is valid only as long as the
// holder lives. Only the first entry is used, so the resolver's order decides which address the
// device reports.
const addrinfo* FirstOwnAddress(std::unique_ptr<addrinfo, void (*)(addrinfo*)>& holder) {
  std::array<char, 256> host{};
  // One byte less than the array is offered, so the zero at its end still terminates a name that
  // was cut off.
  if (gethostname(host.data(), host.size() - 1) != 0) throw std::runtime_error("the device has no host name");
  addrinfo hints{};
  // Lets the resolver return IPv4 and IPv6 addresses alike; the callers tell them apart by
  // ai_family.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  const int rc = getaddrinfo(host.data(), nullptr, &hints, &found);
  if (rc != 0 || found == nullptr)
    throw std::runtime_error(std::string("the device's host name has no address: ") + gai_strerror(rc));
  holder.reset(found);
  return found;
}

}  // namespace

// ---- Static fields.

std::string& Util::key() { return S().key; }
int32_t& Util::md5CodeLen() { return S().md5CodeLen; }
std::string& Util::localVersionFile() { return S().localVersionFile; }
// Only lowers the flag. The record stays in place, so references handed out earlier remain valid,
// and S() refills it on the next access.
void Util::ResetStatics() { Stored().loaded = false; }
namespace {
// Exists for its initialiser, which registers the reset during static initialisation.
[[maybe_unused]] const bool kResetRegistered = platform::GlobalState::Register("Util", &Util::ResetStatics);
}  // namespace

// ---- The bridge and memory.

platform::lua::LuaFunction Util::GetMethod(std::string_view module, std::string_view func) {
  // Without a Lua manager the result is an empty function, not an error.
  LuaManager* lua = Lua();
  return lua ? lua->GetFunction(Name(module, func)) : platform::lua::LuaFunction{};
}

void Util::ClearMemory() {
  com::engine::massload::ResourcePool::ClearMemory();
  platform::DestroyReleasedAssets();
  if (LuaManager* lua = Lua()) lua->LuaGC();
}

// ---- Numbers and texts.

int32_t Util::Int(const std::any& o) { return ToInteger<int32_t>(o, "Util.Int"); }
int64_t Util::Long(const std::any& o) { return ToInteger<int64_t>(o, "Util.Long"); }

float Util::Float(const std::any& o) {
  double d = 0;
  if (const auto* n = std::any_cast<double>(&o)) {
    d = *n;
  } else if (const auto* s = std::any_cast<std::string>(&o)) {
    const std::optional<double> v = platform::ParseDouble(*s);
    if (!v) Refuse("Util.Float: \"" + *s + "\" is no number");
    d = *v;
  } else if (const auto* i = std::any_cast<int64_t>(&o)) {
    d = static_cast<double>(*i);
  } else {
    Refuse("Util.Float: a number or a text holding one is needed");
  }
  // Infinity and NaN skip the rounding and pass through.
  if (!std::isfinite(d)) return static_cast<float>(d);
  // Keeps two decimals, with midpoints going to the even digit: 0.125 becomes 12.5, then 12, then
  // 0.12.
  return static_cast<float>(std::nearbyint(d * 100.0) / 100.0);
}

int32_t Util::Random(int32_t min, int32_t max) {
  // An empty or reversed range gives min. This also keeps max - 1 from overflowing when max is the
  // smallest int32_t.
  if (min >= max) return min;
  // The distribution includes both ends, so max - 1 makes max exclusive: Random(0, 3) yields 0, 1
  // or 2.
  return std::uniform_int_distribution<int32_t>(min, max - 1)(Rng());
}

// Unlike the integer overload, this one swaps reversed bounds and can return max itself. The
// distribution excludes its upper end, so that end is moved to the next float above max, and the
// final min cuts off anything beyond max.
float Util::Random(float min, float max) {
  if (min > max) std::swap(min, max);
  if (!(min < max)) return min;
  const float r =
      std::uniform_real_distribution<float>(min, std::nextafter(max, std::numeric_limits<float>::max()))(Rng());
  return std::min(r, max);
}

// Keeps what follows the last underscore: "a_b_12" gives "12", "x_" gives an empty text, and a
// text without an underscore comes back whole.
std::string Util::Uid(const std::string& uid) {
  const size_t cut = uid.rfind('_');
  return cut == std::string::npos ? uid : uid.substr(cut + 1);
}

std::string Util::ToUTF8(const std::string& source) { return platform::utf8::Sanitize(source); }

// Reads lines of the form key|value and ignores anything after a second bar. Only the value is
// trimmed, so " a | 1 |x" maps " a " to "1". The first of two equal keys wins; later ones and
// lines without a bar are logged and skipped. A missing list gives an empty map.
std::map<std::string, std::string> Util::ToDictionary(const std::optional<std::vector<std::string>>& files) {
  std::map<std::string, std::string> dic;
  if (!files) return dic;
  auto trim = [](std::string_view s) {
    const char* space = " \t\n\v\f\r";
    const size_t b = s.find_first_not_of(space);
    if (b == std::string_view::npos) return std::string();
    const size_t e = s.find_last_not_of(space);
    return std::string(s.substr(b, e - b + 1));
  };
  for (const std::string& line : *files) {
    const size_t bar = line.find('|');
    if (bar == std::string::npos) {
      LogUtils::Log("count < 2-" + line, "");
      continue;
    }
    std::string k = line.substr(0, bar);
    const size_t next = line.find('|', bar + 1);
    std::string_view v =
        std::string_view(line).substr(bar + 1, next == std::string::npos ? std::string::npos : next - bar - 1);
    if (dic.count(k) != 0) {
      LogUtils::Log("ContainsKey " + k, "");
      continue;
    }
    dic.emplace(std::move(k), trim(v));
  }
  return dic;
}

bool Util::IsUrl(const std::optional<std::string>& url) {
  if (!url || url->empty()) return false;
  // The pattern ^(http|https|ftp)://[A-Za-z0-9.-]+\.[A-Za-z]{2,3}(:[A-Za-z0-9]*)?/?[path characters]*$,
  // matched by hand so that no text, however long, can exhaust a regex
  // engine. "$" also matches before one final line feed.
  std::string_view s = *url;
  if (s.back() == '\n') s.remove_suffix(1);
  size_t p = 0;
  for (std::string_view scheme : {"https://", "http://", "ftp://"}) {
    if (s.starts_with(scheme)) {
      p = scheme.size();
      break;
    }
  }
  if (p == 0) return false;
  auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto alnum = [&](char c) { return alpha(c) || (c >= '0' && c <= '9'); };
  auto host = [&](char c) { return alnum(c) || c == '-' || c == '.'; };
  // The slash is among the path characters, so the pattern's optional "/" needs no step of its
  // own. A colon is not, so it is accepted only directly after the host.
  auto path = [&](char c) { return host(c) || std::string_view("_?,'/\\+&$%#=~").find(c) != std::string_view::npos; };
  size_t q = p;
  while (q < s.size() && host(s[q])) ++q;
  // Checks everything after a candidate host end: an optional colon with a possibly empty port,
  // then path characters to the end of the text.
  auto tailMatches = [&](size_t i) {
    if (i < s.size() && s[i] == ':') {
      ++i;
      while (i < s.size() && alnum(s[i])) ++i;
    }
    for (; i < s.size(); ++i)
      if (!path(s[i])) return false;
    return true;
  };
  // The host ends in "." and 2 or 3 letters at some point of its run.
  for (size_t e = q; e >= p + 4; --e) {
    for (size_t letters : {2u, 3u}) {
      // Leaves room for at least one host character before the dot.
      if (e < p + letters + 2) continue;
      const size_t dot = e - letters - 1;
      if (s[dot] != '.') continue;
      bool ok = true;
      for (size_t k = dot + 1; k < e; ++k) ok = ok && alpha(s[k]);
      if (ok && tailMatches(e)) return true;
    }
  }
  return false;
}

// ---- Clocks and dates.

int64_t Util::GetTime() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Takes milliseconds since 1970 and names the UTC day: 0 gives "1970-01-01" and -1 gives
// "1969-12-31".
std::string Util::GetTime(int64_t miniSeconds, bool isChinese) {
  const int64_t days = FloorDiv(miniSeconds, 86400000);
  int64_t y = 0;
  unsigned m = 0;
  unsigned d = 0;
  CivilFromDays(days, y, m, d);
  // Besides bounding the date, this keeps the year at four digits or fewer; otherwise the padding
  // count below would wrap around.
  if (y < 1 || y > 9999) throw std::out_of_range("Util.GetTime: the date lies outside the years 1 to 9999");
  std::string year = std::to_string(y);
  year.insert(0, 4 - year.size(), '0');
  return isChinese ? year + "年" + Two(m) + "月" + Two(d) + "日" : year + "-" + Two(m) + "-" + Two(d);
}

std::string Util::GetHHMMSSTime(int64_t miniSeconds, bool isChinese) {
  // The time of day is given for UTC+8 whatever the device's zone, so 0 yields "08:00:00".
  const int64_t shifted = miniSeconds + 8LL * 3600 * 1000;
  const int64_t ofDay = shifted - FloorDiv(shifted, 86400000) * 86400000;
  const int64_t s = ofDay / 1000;
  const int64_t h = s / 3600;
  const int64_t min = s / 60 % 60;
  const int64_t sec = s % 60;
  return isChinese ? Two(h) + "时" + Two(min) + "分" + Two(sec) + "秒" : Two(h) + ":" + Two(min) + ":" + Two(sec);
}

// Counts local time from the year 1, whereas GetTime() without arguments counts UTC from 1970, so
// the two cannot be compared directly.
int64_t Util::GetMillisecond() { return LocalMillisSinceEpoch() + kEpochMillisSinceYearOne; }

double Util::GetCurrentSeconds() { return static_cast<double>(GetMillisecond()) / 1000.0; }

// ---- Digests and the keyed tag.

std::string Util::md5(std::string_view bytes) { return platform::Md5::Hex(bytes); }

std::string Util::md5file(const std::string& file) {
  platform::Result<std::string> hex = platform::Md5::FileHex(file);
  if (!hex) throw std::runtime_error("md5file() fail, error:" + hex.error().message());
  return std::move(*hex);
}

// Returns the payload followed by 16 tag bytes: its MD5 digest, each byte XORed with the low byte
// of a key unit. A key shorter than 16 units repeats from its start.
platform::lua::LuaByteBuffer Util::AppendMd5Code(const platform::lua::LuaByteBuffer& bytes) {
  CheckTagLength();
  const std::u16string k = TagKeyUnits();
  std::array<uint8_t, 16> d = Digest(bytes.buffer);
  for (size_t i = 0; i < d.size(); ++i) d[i] ^= static_cast<uint8_t>(k[i % k.size()] & 0xFF);
  platform::lua::LuaByteBuffer out;
  out.buffer.reserve(bytes.buffer.size() + d.size());
  out.buffer = bytes.buffer;
  out.buffer.append(reinterpret_cast<const char*>(d.data()), d.size());
  return out;
}

// Undoes the XOR on the last 16 bytes of the first buffer and compares them with the digest of
// what precedes them. A mismatch gives nullopt; a match returns the second buffer without its own
// last 16 bytes.
std::optional<platform::lua::LuaByteBuffer> Util::IsValidProto(const platform::lua::LuaByteBuffer& buffer,
                                                               const platform::lua::LuaByteBuffer& bytes) {
  CheckTagLength();
  const std::u16string k = TagKeyUnits();
  const auto len = static_cast<size_t>(md5CodeLen());
  // Both sizes are checked because both have the tag length subtracted from them, and an unsigned
  // difference would wrap around.
  if (buffer.buffer.size() < len || bytes.buffer.size() < len)
    Refuse("Util.IsValidProto: a buffer shorter than its " + std::to_string(len) + "-byte tag");
  const size_t n = buffer.buffer.size() - len;
  const std::array<uint8_t, 16> d = Digest(std::string_view(buffer.buffer).substr(0, n));
  for (size_t i = 0; i < len; ++i) {
    const auto t = static_cast<uint8_t>(static_cast<uint8_t>(buffer.buffer[n + i]) ^ (k[i % k.size()] & 0xFF));
    if (t != d[i]) return std::nullopt;
  }
  return platform::lua::LuaByteBuffer{bytes.buffer.substr(0, bytes.buffer.size() - len)};
}

// ---- Logging.

void Util::Log(const std::string& text) { Debug::Log(text); }
void Util::LogWarning(const std::string& text) { Debug::LogWarning(text); }
void Util::LogError(const std::string& text) { Debug::LogError(text); }

// ---- Flags.

std::string Util::GetVersion() { return HostLinks::Read(HostLinks::Installed().appVersion); }
bool Util::GetShowLog() { return LogSwitch::IsOn(); }
std::string Util::GetLoginUrl() { return DebugConsts::LoginUrl(); }
// The SDK's mark takes precedence; the constant from DebugConsts serves while no SDK instance
// exists.
std::string Util::GetLoginMark() { return SDK::Instance ? SDK::Instance->GetSDKLoginMark() : DebugConsts::LoginMark; }
int32_t Util::GetCurrAppType() { return static_cast<int32_t>(GameDefine::appType); }
int32_t Util::GetReadConfigType() { return static_cast<int32_t>(GameDefine::curReadConfigType()); }
int32_t Util::GetProductType() { return static_cast<int32_t>(GameDefine::curProductType()); }
std::string Util::UseLimitServerCfg() { return GameDefine::UseLimitServerCfg; }
std::string Util::GetLanguageFix() { return HostLinks::Read(HostLinks::Installed().languageFix); }
bool Util::GetIOSReview() { return HostLinks::Read(HostLinks::Installed().isReview) == "1"; }
bool Util::GetGooglePlayReview() { return HostLinks::Read(HostLinks::Installed().isGooglePlayReview) == "1"; }
bool Util::IsOverSea() { return GameDefine::IsOverSeaPackage(); }
bool Util::IsGooglePlayPackage() {
  return GameDefine::IsOverSeaPackage() && GameConsts::GetOS().starts_with("Android");
}
bool Util::IsPackage_HK_IOS() {
  return GameDefine::curServerType() == GameDefine::ServerType::GT && GameConsts::GetOS().starts_with("IOS");
}
bool Util::IsJpAgent() {
  return GameDefine::appType == GameDefine::AppType::OverSea_JP_Android && GameConsts::GetOS().starts_with("Android");
}
bool Util::IsInitSdkSuccess() { return SDK::Instance && SDK::Instance->IsInitSdkSuccess(); }

// ---- The device and the app.

bool Util::IsIpv6() {
  // Owns the address list, so it is freed on return and also when an exception leaves the
  // function. An empty holder frees nothing.
  std::unique_ptr<addrinfo, void (*)(addrinfo*)> holder(nullptr, &freeaddrinfo);
  return FirstOwnAddress(holder)->ai_family == AF_INET6;
}

std::string Util::GetIpAddress() {
  std::unique_ptr<addrinfo, void (*)(addrinfo*)> holder(nullptr, &freeaddrinfo);
  const addrinfo* a = FirstOwnAddress(holder);
  // INET6_ADDRSTRLEN covers the longest text of either family, with its terminating zero.
  std::array<char, INET6_ADDRSTRLEN> text{};
  const void* where = a->ai_family == AF_INET6
                          ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(a->ai_addr)->sin6_addr)
                          : static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr);
  if (inet_ntop(a->ai_family, where, text.data(), text.size()) == nullptr)
    throw std::runtime_error("the device's address has no text form");
  return text.data();
}

void Util::SystemCopyBuffer(const std::string& bufferStr) {
  platform::gui::GUIUtility::set_systemCopyBuffer(bufferStr);
}

void Util::RestartGame() {
  // The local shared_ptr keeps the SDK alive through the call, even if Instance is replaced
  // meanwhile.
  if (std::shared_ptr<SDK> sdk = SDK::Instance) sdk->OnCommonFuc("Restart");
}

// Toggles between the English and Japanese Android app types and leaves every other type
// untouched. Each switch changes the type in memory, stores the language preference and, if the
// host installed a hook, passes it the language number.
void Util::SwithLanguage() {
  using A = GameDefine::AppType;
  constexpr int kEN = 3;
  constexpr int kJP = 5;
  const auto save = HostLinks::Installed().saveUserLanguage;
  if (GameDefine::appType == A::OverSea_EN_Android) {
    GameDefine::appType = A::OverSea_JP_Android;
    platform::PlayerPrefs::SetString(GameDefine::PrefsLanguageKey, "2201");
    if (save) save(kJP);
    Debug::Log("日文");
  } else if (GameDefine::appType == A::OverSea_JP_Android) {
    GameDefine::appType = A::OverSea_EN_Android;
    platform::PlayerPrefs::SetString(GameDefine::PrefsLanguageKey, "2102");
    if (save) save(kEN);
  }
}

}  // namespace Corvane
