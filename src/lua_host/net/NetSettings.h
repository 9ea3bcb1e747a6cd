#pragma once
// The settings of the game-server connection (settings file keys, listed in
// src/settings/README.md).

#include <cstddef>
#include <optional>
#include <string>

namespace Quellnet {

struct NetSettings {
  // "aeskey": the message key shared with the game servers, exactly 16
  // characters whose UTF-8 form is 16 bytes. No built-in value. Without a
  // usable key the result is nothing and `why` says what is wrong (never the
  // value).
  [[nodiscard]] static std::optional<std::string> AesKey(std::string* why);
  // "netMaxInflatedBytes": the most bytes one incoming message may inflate
  // to; past it the message is dropped. Default 4 MiB.
  static size_t MaxInflatedBytes();
  // "netMaxFrameBytes": the longest frame body the client accepts; a longer
  // length field closes the connection. Default 16 MiB.
  static size_t MaxFrameBytes();
};

}  // namespace Quellnet
