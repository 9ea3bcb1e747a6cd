#pragma once
// One decoded incoming message of a data package.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/Json.h"

namespace Quellnet {

enum class MessageType : uint8_t {
  MSG_REQUEST = 0,
  MSG_NOTIFY = 1,
  MSG_RESPONSE = 2,
  MSG_PUSH = 3,
};

struct Message {
  MessageType type{};
  std::string route;
  uint32_t id = 0;  // 0 for a push
  // The decoded object when the body was protobuf; nothing for a JSON body.
  std::optional<platform::JsonData> jOData;
  // The body as JSON text (for protobuf, the decoded object's compact JSON).
  std::string strData;
};

}  // namespace Quellnet
