#pragma once
// The payload records the channel SDK takes as JSON (the pay request, the
// role report, the e-mail request) and the login record it never fills.
//
// ToJsonString writes one compact object: the members in field order, every
// value a JSON string (an absent text as "", integers in decimal), strings
// escaped by the JSON rules with every character outside printable ASCII as
// \u and four upper-case hexadecimal digits of its UTF-16 code units (so a
// character beyond the BMP is a surrogate pair). Bytes that are not UTF-8
// are written as U+FFFD.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sdk_json {
// `text` as a JSON string, quotes included, escaped as above.
std::string Quote(std::string_view text);
// The length in UTF-16 code units of UTF-8 text (an invalid byte counts one).
size_t Utf16Length(std::string_view text);
}  // namespace sdk_json

// Texts are optional: a nil from Lua is an absent text.
using SdkText = std::optional<std::string>;

class PayParam {
 public:
  PayParam() = default;
  PayParam(SdkText uid, int32_t serverId, SdkText playerId, SdkText productId, int32_t price, int32_t extraProductId,
           SdkText serverName, SdkText description, SdkText detail, SdkText roleName);

  SdkText uid;
  int32_t serverId = 0;
  SdkText playerId;
  SdkText productId;
  int32_t price = 0;
  int32_t extraProductId = 0;
  SdkText serverName;
  SdkText description;
  SdkText detail;
  SdkText roleName;

  // Logs the warning "PayParam ToJsonString===:" + the JSON.
  std::string ToJsonString() const;
};

class PlayerInfo {
 public:
  PlayerInfo() = default;
  PlayerInfo(SdkText roleId, SdkText roleName, int32_t roleLevel, int64_t roleCTime, int32_t serverId,
             SdkText serverName, int32_t vipLevel, int64_t roleLevelUpTime, SdkText chapter, SdkText gender,
             SdkText profession, int32_t professionId, int32_t power, int32_t balanceId, SdkText balanceName,
             int32_t balanceNum, int32_t partyId, SdkText partyName, int32_t partyProfessionId,
             SdkText partyProfessionName);

  SdkText roleId;
  SdkText roleName;
  int32_t roleLevel = 0;
  int64_t roleCTime = 0;
  int32_t serverId = 0;
  SdkText serverName;
  int32_t vipLevel = 0;
  int64_t roleLevelUpTime = 0;
  SdkText chapter;
  SdkText gender;
  SdkText profession;
  int32_t professionId = 0;
  int32_t power = 0;
  int32_t balanceId = 0;
  SdkText balanceName;
  int32_t balanceNum = 0;
  int32_t partyId = 0;
  SdkText partyName;
  int32_t partyProfessionId = 0;
  SdkText partyProfessionName;

  // Logs the warning "PlayerInfo ToJsonString===:" + the JSON.
  std::string ToJsonString() const;
};

class EmailInfo {
 public:
  EmailInfo() = default;
  EmailInfo(SdkText address, SdkText subject, SdkText text);

  SdkText address;
  SdkText subject;
  SdkText text;

  std::string ToJsonString() const;
};

// What a login would report; nothing fills it, and Lua never sees its fields.
struct LoginData {
  std::string account;
  std::string token;
  std::string extra;
};
