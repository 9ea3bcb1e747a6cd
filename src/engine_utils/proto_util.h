#pragma once
// The big-endian (network order) codec over a growable in-memory byte
// stream. Every reader reads at the stream's position and advances it by
// what it consumed; every writer writes at the position (growing the stream)
// and advances it. Texts and byte blocks carry an int16 byte length in front,
// lists an int16 count.
//
// Readers answer with platform::Result: a read that would pass the end of the
// data fails with the reader's name and the byte offset, and leaves the
// position where it was. Nothing is ever read from beyond the written bytes,
// and no count or length sizes any storage before its elements have been
// read. Main thread or any single thread; the codec holds no state.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

namespace com::engine {

class MemoryStream {
 public:
  MemoryStream() = default;
  // A stream holding a copy of `bytes`, positioned at 0.
  explicit MemoryStream(std::string_view bytes) : data_(bytes) {}

  const std::string& bytes() const { return data_; }
  size_t Length() const { return data_.size(); }
  size_t Position() const { return position_; }
  // May lie beyond the end: reads there fail, a write pads with zero bytes.
  void SetPosition(size_t position) { position_ = position; }
  size_t Remaining() const { return position_ < data_.size() ? data_.size() - position_ : 0; }

  // The next n bytes, advancing past them; nullptr (and no move) when fewer remain.
  const unsigned char* Take(size_t n) {
    if (Remaining() < n) return nullptr;
    const auto* p = reinterpret_cast<const unsigned char*>(data_.data()) + position_;
    position_ += n;
    return p;
  }
  void Write(const void* bytes, size_t n);

 private:
  std::string data_;
  size_t position_ = 0;
};

// UTF-8 as the runtime decodes it: well-formed sequences are kept, each
// maximal malformed subsequence becomes one U+FFFD.
std::string DecodeUtf8Lossy(std::string_view bytes);

class proto_util {
 public:
  // The largest text, byte block or written list an int16 can count.
  static constexpr size_t kMaxCount = 32767;

  static void readStream(MemoryStream& stream, uint32_t offset);

  static platform::Result<int8_t> readByte(MemoryStream& stream);
  static platform::Result<uint8_t> readUByte(MemoryStream& stream);
  static platform::Result<int16_t> readShort(MemoryStream& stream);
  static platform::Result<uint16_t> readUShort(MemoryStream& stream);
  static platform::Result<int32_t> readInt(MemoryStream& stream);
  static platform::Result<uint32_t> readUInt(MemoryStream& stream);
  static platform::Result<uint64_t> readULong(MemoryStream& stream);
  // Any non-zero byte is true.
  static platform::Result<bool> readBool(MemoryStream& stream);
  // An int16 byte length (negative fails), then that many bytes of UTF-8.
  static platform::Result<std::string> readString(MemoryStream& stream);
  // An int16 byte length, then the bytes; a length of 0 gives no block and a
  // negative one fails.
  static platform::Result<std::optional<std::string>> readBinary(MemoryStream& stream);

  // An int16 count; when above 0, that many values appended to `list` in
  // order (a count of 0 or less reads nothing more). On a failure the values
  // read before it stay appended.
  static platform::Status readLoopBool(MemoryStream& stream, std::vector<bool>& list);
  static platform::Status readLoopUByte(MemoryStream& stream, std::vector<uint8_t>& list);
  static platform::Status readLoopByte(MemoryStream& stream, std::vector<int8_t>& list);
  static platform::Status readLoopUShort(MemoryStream& stream, std::vector<uint16_t>& list);
  static platform::Status readLoopShort(MemoryStream& stream, std::vector<int16_t>& list);
  static platform::Status readLoopUInt(MemoryStream& stream, std::vector<uint32_t>& list);
  static platform::Status readLoopInt(MemoryStream& stream, std::vector<int32_t>& list);
  static platform::Status readLoopULong(MemoryStream& stream, std::vector<uint64_t>& list);
  static platform::Status readLoopString(MemoryStream& stream, std::vector<std::string>& list);

  static void writeByte(MemoryStream& stream, int8_t value);
  static void writeUByte(MemoryStream& stream, uint8_t value);
  static void writeShort(MemoryStream& stream, int16_t value);
  static void writeUShort(MemoryStream& stream, uint16_t value);
  static void writeInt(MemoryStream& stream, int32_t value);
  static void writeUInt(MemoryStream& stream, uint32_t value);
  static void writeULong(MemoryStream& stream, uint64_t value);
  static void writeBool(MemoryStream& stream, bool value);
  // Longer than kMaxCount bytes: refused, nothing written (the int16 length
  // would lie about it).
  static platform::Status writeString(MemoryStream& stream, std::string_view value);
  static void writeStringWithOutLength(MemoryStream& stream, std::string_view value);
  // A missing or empty block writes the length 0 alone.
  static platform::Status writeBinary(MemoryStream& stream, const std::optional<std::string>& value);

  // The count as an int16, then each element; more than kMaxCount elements
  // (or a text beyond kMaxCount bytes) is refused with nothing written.
  static platform::Status writeLoopBool(MemoryStream& stream, const std::vector<bool>& list);
  static platform::Status writeLoopUByte(MemoryStream& stream, const std::vector<uint8_t>& list);
  static platform::Status writeLoopByte(MemoryStream& stream, const std::vector<int8_t>& list);
  static platform::Status writeLoopUShort(MemoryStream& stream, const std::vector<uint16_t>& list);
  static platform::Status writeLoopShort(MemoryStream& stream, const std::vector<int16_t>& list);
  static platform::Status writeLoopUInt(MemoryStream& stream, const std::vector<uint32_t>& list);
  static platform::Status writeLoopInt(MemoryStream& stream, const std::vector<int32_t>& list);
  static platform::Status writeLoopULong(MemoryStream& stream, const std::vector<uint64_t>& list);
  static platform::Status writeLoopString(MemoryStream& stream, const std::vector<std::string>& list);
};

}  // namespace com::engine
