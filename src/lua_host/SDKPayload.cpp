/*
 * Turns the payment, role and e-mail records into the JSON text handed to the channel SDK. Each
 * ToJsonString feeds its fields to a JsonObject, which writes braces and commas and passes names
 * and values through sdk_json::Quote. Quote decodes UTF-8 and escapes whatever is not printable
 * ASCII, so the finished text is pure ASCII. The order of the Add calls is the order of the
 * members in the output.
 */
#include "lua_host/SDKPayload.h"

#include <utility>

#include "platform/core/Text.h"
#include "platform/core/Utf8.h"
#include "settings/Debug.h"
#include "settings/StringPlus.h"

namespace sdk_json {
namespace {

void AppendUnit(std::string& out, unsigned unit) {
  static const char* hex = "0123456789ABCDEF";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += hex[(unit >> shift) & 0xF];
}

}  // namespace

std::string Quote(std::string_view text) {
  std::string out = "\"";
  // The loop header has no increment: Next moves i past the character it decodes.
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = platform::utf8::Next(text, i);
    switch (cp) {
      // Here continue goes on with the for loop, so a character with a short escape skips the
      // range tests below.
      case U'"': out += "\\\""; continue;
      case U'\\': out += "\\\\"; continue;
      case U'\b': out += "\\b"; continue;
      case U'\t': out += "\\t"; continue;
      case U'\n': out += "\\n"; continue;
      case U'\f': out += "\\f"; continue;
      case U'\r': out += "\\r"; continue;
      default: break;
    }
    if (cp >= 0x20 && cp <= 0x7E) {
      out += static_cast<char>(cp);
    } else if (cp < 0x10000) {
      AppendUnit(out, static_cast<unsigned>(cp));
    } else {
      // Splits a character above U+FFFF into two surrogates of ten bits each. For U+1F600, v is
      // 0xF600: the upper bits give 0xD800 + 0x3D = 0xD83D, the lower ones 0xDC00 + 0x200 =
      // 0xDE00.
      const char32_t v = cp - 0x10000;
      AppendUnit(out, static_cast<unsigned>(0xD800 + (v >> 10)));
      AppendUnit(out, static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
    }
  }
  out += "\"";
  return out;
}

size_t Utf16Length(std::string_view text) { return platform::utf8::Utf16Length(text); }

}  // namespace sdk_json

namespace {

// One compact object of string members, in the order they are added.
class JsonObject {
 public:
  // An absent text and an empty one look the same in the output, so the receiver cannot tell them
  // apart.
  JsonObject& Add(std::string_view name, const SdkText& text) { return Member(name, text ? *text : std::string()); }
  // The int32_t fields widen to this overload too, so the 64-bit times are not cut. A price of 5
  // is written as "5", with the quotes.
  JsonObject& Add(std::string_view name, int64_t number) { return Member(name, std::to_string(number)); }
  // Call it once, after at least one Add: the opening brace is written with the first member, not
  // by the constructor.
  std::string Close() {
    sp + "}";
    return sp.ToString();
  }

 private:
  JsonObject& Member(std::string_view name, const std::string& value) {
    // StringPlus appends to itself with +, so the result needs no assignment. The first member
    // brings the brace and later ones a comma: uid "7" and then serverId 3 give
    // {"uid":"7","serverId":"3" until Close adds the end.
    sp + (first_ ? "{" : ",") + sdk_json::Quote(name) + ":" + sdk_json::Quote(value);
    first_ = false;
    return *this;
  }
  StringPlus sp;
  bool first_ = true;
};

}  // namespace

// Texts are taken by value and moved into place. Several neighbouring parameters share a type, so
// swapped arguments compile without complaint; keep to the order of the fields.
PayParam::PayParam(SdkText uid_, int32_t serverId_, SdkText playerId_, SdkText productId_, int32_t price_,
                   int32_t extraProductId_, SdkText serverName_, SdkText description_, SdkText detail_,
                   SdkText roleName_)
    : uid(std::move(uid_)),
      serverId(serverId_),
      playerId(std::move(playerId_)),
      productId(std::move(productId_)),
      price(price_),
      extraProductId(extraProductId_),
      serverName(std::move(serverName_)),
      description(std::move(description_)),
      detail(std::move(detail_)),
      roleName(std::move(roleName_)) {}

std::string PayParam::ToJsonString() const {
  // The temporary JsonObject lives until the end of this statement, which is long enough for the
  // chained references; Close returns a string of its own.
  std::string json = JsonObject()
                         .Add("uid", uid)
                         .Add("serverId", serverId)
                         .Add("playerId", playerId)
                         .Add("productId", productId)
                         .Add("price", price)
                         .Add("extraProductId", extraProductId)
                         .Add("serverName", serverName)
                         .Add("description", description)
                         .Add("detail", detail)
                         .Add("roleName", roleName)
                         .Close();
  // LogSafe shapes only the logged copy; the caller gets the JSON unchanged. Each call logs again,
  // so keep the result instead of converting twice.
  Debug::LogWarning("PayParam ToJsonString===:" + platform::LogSafe(json));
  return json;
}

// Twenty values in field order. Only the creation and level-up times are int64_t; the other
// numbers are int32_t, so a mix-up among those compiles silently.
PlayerInfo::PlayerInfo(SdkText roleId_, SdkText roleName_, int32_t roleLevel_, int64_t roleCTime_, int32_t serverId_,
                       SdkText serverName_, int32_t vipLevel_, int64_t roleLevelUpTime_, SdkText chapter_,
                       SdkText gender_, SdkText profession_, int32_t professionId_, int32_t power_, int32_t balanceId_,
                       SdkText balanceName_, int32_t balanceNum_, int32_t partyId_, SdkText partyName_,
                       int32_t partyProfessionId_, SdkText partyProfessionName_)
    : roleId(std::move(roleId_)),
      roleName(std::move(roleName_)),
      roleLevel(roleLevel_),
      roleCTime(roleCTime_),
      serverId(serverId_),
      serverName(std::move(serverName_)),
      vipLevel(vipLevel_),
      roleLevelUpTime(roleLevelUpTime_),
      chapter(std::move(chapter_)),
      gender(std::move(gender_)),
      profession(std::move(profession_)),
      professionId(professionId_),
      power(power_),
      balanceId(balanceId_),
      balanceName(std::move(balanceName_)),
      balanceNum(balanceNum_),
      partyId(partyId_),
      partyName(std::move(partyName_)),
      partyProfessionId(partyProfessionId_),
      partyProfessionName(std::move(partyProfessionName_)) {}

// Writes all twenty members even when unset: a default-constructed record yields "" for its texts
// and "0" for its numbers.
std::string PlayerInfo::ToJsonString() const {
  std::string json = JsonObject()
                         .Add("roleId", roleId)
                         .Add("roleName", roleName)
                         .Add("roleLevel", roleLevel)
                         .Add("roleCTime", roleCTime)
                         .Add("serverId", serverId)
                         .Add("serverName", serverName)
                         .Add("vipLevel", vipLevel)
                         .Add("roleLevelUpTime", roleLevelUpTime)
                         .Add("chapter", chapter)
                         .Add("gender", gender)
                         .Add("profession", profession)
                         .Add("professionId", professionId)
                         .Add("power", power)
                         .Add("balanceId", balanceId)
                         .Add("balanceName", balanceName)
                         .Add("balanceNum", balanceNum)
                         .Add("partyId", partyId)
                         .Add("partyName", partyName)
                         .Add("partyProfessionId", partyProfessionId)
                         .Add("partyProfessionName", partyProfessionName)
                         .Close();
  Debug::LogWarning("PlayerInfo ToJsonString===:" + platform::LogSafe(json));
  return json;
}

EmailInfo::EmailInfo(SdkText address_, SdkText subject_, SdkText text_)
    : address(std::move(address_)), subject(std::move(subject_)), text(std::move(text_)) {}

// Writes no log line, unlike the other two records.
std::string EmailInfo::ToJsonString() const {
  return JsonObject().Add("address", address).Add("subject", subject).Add("text", text).Close();
}
