#include "engine_utils/proto_util.h"

#include <algorithm>
#include <cstring>

namespace com::engine {

using platform::Error;
using platform::Result;
using platform::Status;

void MemoryStream::Write(const void* bytes, size_t n) {
  if (position_ > data_.size()) data_.resize(position_, '\0');
  const size_t overlap = std::min(n, data_.size() - position_);
  std::memcpy(data_.data() + position_, bytes, overlap);
  data_.append(static_cast<const char*>(bytes) + overlap, n - overlap);
  position_ += n;
}

std::string DecodeUtf8Lossy(std::string_view bytes) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  size_t i = 0;
  while (i < n && s[i] < 0x80) ++i;
  if (i == n) return std::string(bytes);  // plain ASCII, the usual case

  static constexpr char kReplacement[] = "\xEF\xBF\xBD";
  std::string out(bytes.substr(0, i));
  while (i < n) {
    const unsigned char b = s[i];
    if (b < 0x80) {
      out.push_back(static_cast<char>(b));
      ++i;
      continue;
    }
    // Continuation bytes a lead byte needs, and the range its first one may take.
    int need = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      if (b == 0xE0) lo = 0xA0;
      if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      if (b == 0xF0) lo = 0x90;
      if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    }
    size_t j = i + 1;
    bool whole = need > 0;
    for (int k = 0; k < need; ++k, ++j) {
      if (j >= n || s[j] < (k == 0 ? lo : 0x80) || s[j] > (k == 0 ? hi : 0xBF)) {
        whole = false;
        break;
      }
    }
    if (whole) {
      out.append(bytes.substr(i, j - i));
    } else {
      out.append(kReplacement, 3);
      if (j == i) j = i + 1;
    }
    i = j;
  }
  return out;
}

namespace {

Error Short(const char* reader, const MemoryStream& s, size_t needed) {
  return Error(std::string(reader) + ": " + std::to_string(needed) + " bytes needed at byte " +
               std::to_string(s.Position()) + ", " + std::to_string(s.Remaining()) + " left");
}

template <class T>
Result<T> ReadBig(MemoryStream& s, const char* reader) {
  const unsigned char* p = s.Take(sizeof(T));
  if (p == nullptr) return Short(reader, s, sizeof(T));
  using U = std::make_unsigned_t<T>;
  U v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v = static_cast<U>((v << 8) | p[i]);
  return static_cast<T>(v);
}

template <class T>
void WriteBig(MemoryStream& s, T value) {
  using U = std::make_unsigned_t<T>;
  const U v = static_cast<U>(value);
  unsigned char b[sizeof(T)];
  for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<unsigned char>(v >> (8 * (sizeof(T) - 1 - i)));
  s.Write(b, sizeof(T));
}

// The int16 length of a text or block and its bytes, checked against what is left.
Result<std::string_view> ReadCounted(MemoryStream& s, const char* reader) {
  const size_t at = s.Position();
  Result<int16_t> length = ReadBig<int16_t>(s, reader);
  if (!length) return length.error();
  if (*length < 0) {
    s.SetPosition(at);
    return Error(std::string(reader) + ": negative length " + std::to_string(*length) + " at byte " +
                 std::to_string(at));
  }
  const auto n = static_cast<size_t>(*length);
  const unsigned char* p = s.Take(n);
  if (p == nullptr) {
    Error e = Short(reader, s, n);
    s.SetPosition(at);
    return e;
  }
  return std::string_view(reinterpret_cast<const char*>(p), n);
}

Status TooLong(const char* writer, size_t size) {
  return Error(std::string(writer) + ": " + std::to_string(size) + " is more than an int16 can count");
}

template <class T, class Read>
Status ReadLoop(MemoryStream& s, std::vector<T>& list, const char* reader, Read read) {
  Result<int16_t> count = ReadBig<int16_t>(s, reader);
  if (!count) return count.error();
  for (int i = 0; i < *count; ++i) {
    auto value = read(s);
    if (!value) return Error(std::string(reader) + ": element " + std::to_string(i) + ": " + value.error().message());
    list.push_back(std::move(*value));
  }
  return {};
}

template <class T, class Write>
Status WriteLoop(MemoryStream& s, const std::vector<T>& list, const char* writer, Write write) {
  if (list.size() > proto_util::kMaxCount) return TooLong(writer, list.size());
  WriteBig<int16_t>(s, static_cast<int16_t>(list.size()));
  for (const T& v : list) write(s, v);
  return {};
}

}  // namespace

void proto_util::readStream(MemoryStream& stream, uint32_t offset) { stream.SetPosition(stream.Position() + offset); }

Result<int8_t> proto_util::readByte(MemoryStream& s) { return ReadBig<int8_t>(s, "readByte"); }
Result<uint8_t> proto_util::readUByte(MemoryStream& s) { return ReadBig<uint8_t>(s, "readUByte"); }
Result<int16_t> proto_util::readShort(MemoryStream& s) { return ReadBig<int16_t>(s, "readShort"); }
Result<uint16_t> proto_util::readUShort(MemoryStream& s) { return ReadBig<uint16_t>(s, "readUShort"); }
Result<int32_t> proto_util::readInt(MemoryStream& s) { return ReadBig<int32_t>(s, "readInt"); }
Result<uint32_t> proto_util::readUInt(MemoryStream& s) { return ReadBig<uint32_t>(s, "readUInt"); }
Result<uint64_t> proto_util::readULong(MemoryStream& s) { return ReadBig<uint64_t>(s, "readULong"); }

Result<bool> proto_util::readBool(MemoryStream& s) {
  Result<uint8_t> b = ReadBig<uint8_t>(s, "readBool");
  if (!b) return b.error();
  return *b != 0;
}

Result<std::string> proto_util::readString(MemoryStream& s) {
  Result<std::string_view> bytes = ReadCounted(s, "readString");
  if (!bytes) return bytes.error();
  return DecodeUtf8Lossy(*bytes);
}

Result<std::optional<std::string>> proto_util::readBinary(MemoryStream& s) {
  Result<std::string_view> bytes = ReadCounted(s, "readBinary");
  if (!bytes) return bytes.error();
  if (bytes->empty()) return std::optional<std::string>();
  return std::optional<std::string>(std::string(*bytes));
}

Status proto_util::readLoopBool(MemoryStream& s, std::vector<bool>& l) {
  return ReadLoop(s, l, "readLoopBool", readBool);
}
Status proto_util::readLoopUByte(MemoryStream& s, std::vector<uint8_t>& l) {
  return ReadLoop(s, l, "readLoopUByte", readUByte);
}
Status proto_util::readLoopByte(MemoryStream& s, std::vector<int8_t>& l) {
  return ReadLoop(s, l, "readLoopByte", readByte);
}
Status proto_util::readLoopUShort(MemoryStream& s, std::vector<uint16_t>& l) {
  return ReadLoop(s, l, "readLoopUShort", readUShort);
}
Status proto_util::readLoopShort(MemoryStream& s, std::vector<int16_t>& l) {
  return ReadLoop(s, l, "readLoopShort", readShort);
}
Status proto_util::readLoopUInt(MemoryStream& s, std::vector<uint32_t>& l) {
  return ReadLoop(s, l, "readLoopUInt", readUInt);
}
Status proto_util::readLoopInt(MemoryStream& s, std::vector<int32_t>& l) {
  return ReadLoop(s, l, "readLoopInt", readInt);
}
Status proto_util::readLoopULong(MemoryStream& s, std::vector<uint64_t>& l) {
  return ReadLoop(s, l, "readLoopULong", readULong);
}
Status proto_util::readLoopString(MemoryStream& s, std::vector<std::string>& l) {
  return ReadLoop(s, l, "readLoopString", readString);
}

void proto_util::writeByte(MemoryStream& s, int8_t v) { WriteBig(s, v); }
void proto_util::writeUByte(MemoryStream& s, uint8_t v) { WriteBig(s, v); }
void proto_util::writeShort(MemoryStream& s, int16_t v) { WriteBig(s, v); }
void proto_util::writeUShort(MemoryStream& s, uint16_t v) { WriteBig(s, v); }
void proto_util::writeInt(MemoryStream& s, int32_t v) { WriteBig(s, v); }
void proto_util::writeUInt(MemoryStream& s, uint32_t v) { WriteBig(s, v); }
void proto_util::writeULong(MemoryStream& s, uint64_t v) { WriteBig(s, v); }
void proto_util::writeBool(MemoryStream& s, bool v) { WriteBig<uint8_t>(s, v ? 1 : 0); }

Status proto_util::writeString(MemoryStream& s, std::string_view v) {
  if (v.size() > kMaxCount) return TooLong("writeString", v.size());
  WriteBig<int16_t>(s, static_cast<int16_t>(v.size()));
  s.Write(v.data(), v.size());
  return {};
}

void proto_util::writeStringWithOutLength(MemoryStream& s, std::string_view v) { s.Write(v.data(), v.size()); }

Status proto_util::writeBinary(MemoryStream& s, const std::optional<std::string>& v) {
  const size_t n = v ? v->size() : 0;
  if (n > kMaxCount) return TooLong("writeBinary", n);
  WriteBig<int16_t>(s, static_cast<int16_t>(n));
  if (n > 0) s.Write(v->data(), n);
  return {};
}

Status proto_util::writeLoopBool(MemoryStream& s, const std::vector<bool>& l) {
  return WriteLoop(s, l, "writeLoopBool", [](MemoryStream& st, bool v) { writeBool(st, v); });
}
Status proto_util::writeLoopUByte(MemoryStream& s, const std::vector<uint8_t>& l) {
  return WriteLoop(s, l, "writeLoopUByte", writeUByte);
}
Status proto_util::writeLoopByte(MemoryStream& s, const std::vector<int8_t>& l) {
  return WriteLoop(s, l, "writeLoopByte", writeByte);
}
Status proto_util::writeLoopUShort(MemoryStream& s, const std::vector<uint16_t>& l) {
  return WriteLoop(s, l, "writeLoopUShort", writeUShort);
}
Status proto_util::writeLoopShort(MemoryStream& s, const std::vector<int16_t>& l) {
  return WriteLoop(s, l, "writeLoopShort", writeShort);
}
Status proto_util::writeLoopUInt(MemoryStream& s, const std::vector<uint32_t>& l) {
  return WriteLoop(s, l, "writeLoopUInt", writeUInt);
}
Status proto_util::writeLoopInt(MemoryStream& s, const std::vector<int32_t>& l) {
  return WriteLoop(s, l, "writeLoopInt", writeInt);
}
Status proto_util::writeLoopULong(MemoryStream& s, const std::vector<uint64_t>& l) {
  return WriteLoop(s, l, "writeLoopULong", writeULong);
}
Status proto_util::writeLoopString(MemoryStream& s, const std::vector<std::string>& l) {
  for (const std::string& v : l)
    if (v.size() > kMaxCount) return TooLong("writeLoopString", v.size());
  return WriteLoop(s, l, "writeLoopString", [](MemoryStream& st, const std::string& v) { (void)writeString(st, v); });
}

}  // namespace com::engine
