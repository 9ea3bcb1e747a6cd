#pragma once
// A byte buffer for scripts: little-endian whole numbers, big-endian floats,
// texts with a 2-byte and byte blocks with a 4-byte length.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/lua/LuaByteBuffer.h"

namespace Corvane {

// The binding layer's byte string as Lua hands it over.
using LuaByteBuffer = platform::lua::LuaByteBuffer;

class ByteBuffer {
 public:
  // A writer over a new stream.
  ByteBuffer() = default;
  // A reader over the bytes, or a writer when there are none.
  explicit ByteBuffer(std::optional<std::string> data);

  void Close();

  void WriteByte(uint8_t v);
  void WriteShort(uint16_t v);
  void WriteInt(int32_t v);
  void WriteLong(int64_t v);
  void WriteFloat(float v);
  void WriteDouble(double v);
  // Throws std::length_error for a text whose UTF-8 bytes do not fit the
  // 2-byte count, instead of writing a count that lies about them.
  void WriteString(std::string_view v);
  void WriteBytes(std::string_view v);
  void WriteBuffer(const LuaByteBuffer& v) { WriteBytes(v.buffer); }

  // Reads past the end throw std::out_of_range.
  uint8_t ReadByte();
  uint16_t ReadShort();
  int32_t ReadInt();
  int64_t ReadLong();
  float ReadFloat();
  double ReadDouble();
  std::string ReadString();
  std::string ReadBytes();
  LuaByteBuffer ReadBuffer() { return LuaByteBuffer{ReadBytes()}; }

  std::string ToBytes() const { return data_; }
  void Flush() {}

 private:
  void Put(const void* bytes, size_t n, bool reversed);
  void Take(void* bytes, size_t n, bool reversed);
  void CheckOpen() const;

  std::string data_;
  size_t read_ = 0;
  bool reader_ = false;
  bool closed_ = false;
};

}  // namespace Corvane
