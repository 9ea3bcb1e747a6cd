#include "lua_host/ByteBuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace Corvane {

namespace {
// The byte order of this machine decides which forms need reversing.
constexpr bool kLittleEndian = std::endian::native == std::endian::little;
}  // namespace

ByteBuffer::ByteBuffer(std::optional<std::string> data) {
  if (data) {
    data_ = std::move(*data);
    reader_ = true;
  }
}

void ByteBuffer::Close() { closed_ = true; }

void ByteBuffer::CheckOpen() const {
  if (closed_) throw std::logic_error("ByteBuffer is closed");
}

void ByteBuffer::Put(const void* bytes, size_t n, bool reversed) {
  CheckOpen();
  const char* p = static_cast<const char*>(bytes);
  if (reversed)
    for (size_t i = n; i-- > 0;) data_ += p[i];
  else
    data_.append(p, n);
}

void ByteBuffer::Take(void* bytes, size_t n, bool reversed) {
  CheckOpen();
  if (read_ + n > data_.size()) throw std::out_of_range("ByteBuffer: read past the end");
  char* p = static_cast<char*>(bytes);
  std::memcpy(p, data_.data() + read_, n);
  if (reversed) std::reverse(p, p + n);
  read_ += n;
}

// Whole numbers little-endian, floating point big-endian.
void ByteBuffer::WriteByte(uint8_t v) { Put(&v, 1, false); }
void ByteBuffer::WriteShort(uint16_t v) { Put(&v, 2, !kLittleEndian); }
void ByteBuffer::WriteInt(int32_t v) { Put(&v, 4, !kLittleEndian); }
void ByteBuffer::WriteLong(int64_t v) { Put(&v, 8, !kLittleEndian); }
void ByteBuffer::WriteFloat(float v) { Put(&v, 4, kLittleEndian); }
void ByteBuffer::WriteDouble(double v) { Put(&v, 8, kLittleEndian); }

void ByteBuffer::WriteString(std::string_view v) {
  if (v.size() > 0xFFFF)
    throw std::length_error("ByteBuffer.WriteString: text of " + std::to_string(v.size()) +
                            " bytes does not fit its 2-byte length");
  WriteShort(static_cast<uint16_t>(v.size()));
  Put(v.data(), v.size(), false);
}

void ByteBuffer::WriteBytes(std::string_view v) {
  if (v.size() > 0x7FFFFFFF) throw std::length_error("ByteBuffer.WriteBytes: block too long");
  WriteInt(static_cast<int32_t>(v.size()));
  Put(v.data(), v.size(), false);
}

uint8_t ByteBuffer::ReadByte() {
  uint8_t v;
  Take(&v, 1, false);
  return v;
}
uint16_t ByteBuffer::ReadShort() {
  uint16_t v;
  Take(&v, 2, !kLittleEndian);
  return v;
}
int32_t ByteBuffer::ReadInt() {
  int32_t v;
  Take(&v, 4, !kLittleEndian);
  return v;
}
int64_t ByteBuffer::ReadLong() {
  int64_t v;
  Take(&v, 8, !kLittleEndian);
  return v;
}
float ByteBuffer::ReadFloat() {
  float v;
  Take(&v, 4, kLittleEndian);
  return v;
}
double ByteBuffer::ReadDouble() {
  double v;
  Take(&v, 8, kLittleEndian);
  return v;
}
std::string ByteBuffer::ReadString() {
  size_t n = ReadShort();
  std::string s(n, '\0');
  if (n) Take(s.data(), n, false);
  return s;
}
std::string ByteBuffer::ReadBytes() {
  int32_t n = ReadInt();
  if (n < 0) throw std::out_of_range("ByteBuffer.ReadBytes: negative length");
  std::string s(static_cast<size_t>(n), '\0');
  if (n) Take(s.data(), static_cast<size_t>(n), false);
  return s;
}

}  // namespace Corvane
