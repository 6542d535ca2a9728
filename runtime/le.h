// Little-endian field codecs of the binary records.
//
// Binary records are written field by field: two- and four-byte two's
// complement integers, four- and eight-byte IEEE reals, all little-endian,
// and fixed-width texts of code page 850 bytes, blank-padded. Three forms:
//  - Encode*/Decode* on raw pointers, for code that has checked the room;
//  - Put*/Get* at an offset of a buffer, checked: false (and nothing read or
//    written) when the field does not lie wholly inside the buffer;
//  - ByteWriter/ByteReader, sequential over a byte string; the reader stops
//    at the first field that the data cannot hold and stays failed, so short
//    data is reported instead of being read as garbage.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "runtime/text.h"

namespace vx {

// ---- raw codecs ------------------------------------------------------------

inline void EncodeU16(char* p, std::uint16_t v) {
  p[0] = static_cast<char>(v & 0xFF);
  p[1] = static_cast<char>(v >> 8);
}
inline void EncodeU32(char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void EncodeU64(char* p, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline std::uint16_t DecodeU16(const char* p) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) |
                                    (static_cast<unsigned char>(p[1]) << 8));
}
inline std::uint32_t DecodeU32(const char* p) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}
inline std::uint64_t DecodeU64(const char* p) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

inline void EncodeI16(char* p, std::int16_t v) { EncodeU16(p, static_cast<std::uint16_t>(v)); }
inline void EncodeI32(char* p, std::int32_t v) { EncodeU32(p, static_cast<std::uint32_t>(v)); }
inline void EncodeF32(char* p, float v) { EncodeU32(p, std::bit_cast<std::uint32_t>(v)); }
inline void EncodeF64(char* p, double v) { EncodeU64(p, std::bit_cast<std::uint64_t>(v)); }
inline std::int16_t DecodeI16(const char* p) { return static_cast<std::int16_t>(DecodeU16(p)); }
inline std::int32_t DecodeI32(const char* p) { return static_cast<std::int32_t>(DecodeU32(p)); }
inline float DecodeF32(const char* p) { return std::bit_cast<float>(DecodeU32(p)); }
inline double DecodeF64(const char* p) { return std::bit_cast<double>(DecodeU64(p)); }

// A text cut or blank-padded to exactly width bytes at p.
inline void EncodeText(char* p, std::string_view s, std::size_t width) {
  const std::size_t n = s.size() < width ? s.size() : width;
  if (n > 0) std::memcpy(p, s.data(), n);
  if (width > n) std::memset(p + n, ' ', width - n);
}

// ---- checked fields at an offset --------------------------------------------

namespace le_detail {
inline bool Fits(std::size_t size, std::size_t off, std::size_t width) {
  return off <= size && width <= size - off;
}
}  // namespace le_detail

inline bool PutI16(std::span<char> buf, std::size_t off, std::int16_t v) {
  if (!le_detail::Fits(buf.size(), off, 2)) return false;
  EncodeI16(buf.data() + off, v);
  return true;
}
inline bool PutI32(std::span<char> buf, std::size_t off, std::int32_t v) {
  if (!le_detail::Fits(buf.size(), off, 4)) return false;
  EncodeI32(buf.data() + off, v);
  return true;
}
inline bool PutF32(std::span<char> buf, std::size_t off, float v) {
  if (!le_detail::Fits(buf.size(), off, 4)) return false;
  EncodeF32(buf.data() + off, v);
  return true;
}
inline bool PutF64(std::span<char> buf, std::size_t off, double v) {
  if (!le_detail::Fits(buf.size(), off, 8)) return false;
  EncodeF64(buf.data() + off, v);
  return true;
}
inline bool PutText(std::span<char> buf, std::size_t off, std::string_view s, std::size_t width) {
  if (!le_detail::Fits(buf.size(), off, width)) return false;
  EncodeText(buf.data() + off, s, width);
  return true;
}

inline bool GetI16(std::span<const char> buf, std::size_t off, std::int16_t& v) {
  if (!le_detail::Fits(buf.size(), off, 2)) return false;
  v = DecodeI16(buf.data() + off);
  return true;
}
inline bool GetI32(std::span<const char> buf, std::size_t off, std::int32_t& v) {
  if (!le_detail::Fits(buf.size(), off, 4)) return false;
  v = DecodeI32(buf.data() + off);
  return true;
}
inline bool GetF32(std::span<const char> buf, std::size_t off, float& v) {
  if (!le_detail::Fits(buf.size(), off, 4)) return false;
  v = DecodeF32(buf.data() + off);
  return true;
}
inline bool GetF64(std::span<const char> buf, std::size_t off, double& v) {
  if (!le_detail::Fits(buf.size(), off, 8)) return false;
  v = DecodeF64(buf.data() + off);
  return true;
}
inline bool GetText(std::span<const char> buf, std::size_t off, std::size_t width, std::string& s) {
  if (!le_detail::Fits(buf.size(), off, width)) return false;
  s.assign(buf.data() + off, width);
  return true;
}
template <std::size_t N>
bool GetText(std::span<const char> buf, std::size_t off, Text<N>& t) {
  if (!le_detail::Fits(buf.size(), off, N)) return false;
  std::memcpy(t.data(), buf.data() + off, N);
  return true;
}

// ---- sequential writer and reader -------------------------------------------

// Appends fields to a byte string.
class ByteWriter {
 public:
  explicit ByteWriter(std::string& out) : out_(out) {}

  ByteWriter& i16(std::int16_t v) { return put(2, [&](char* p) { EncodeI16(p, v); }); }
  ByteWriter& i32(std::int32_t v) { return put(4, [&](char* p) { EncodeI32(p, v); }); }
  ByteWriter& f32(float v) { return put(4, [&](char* p) { EncodeF32(p, v); }); }
  ByteWriter& f64(double v) { return put(8, [&](char* p) { EncodeF64(p, v); }); }
  // The text cut or blank-padded to width bytes.
  ByteWriter& text(std::string_view s, std::size_t width) {
    return put(width, [&](char* p) { EncodeText(p, s, width); });
  }
  template <std::size_t N>
  ByteWriter& text(const Text<N>& t) { return bytes(t.view()); }
  ByteWriter& bytes(std::string_view s) {
    out_.append(s);
    return *this;
  }
  std::size_t size() const { return out_.size(); }

 private:
  template <class F>
  ByteWriter& put(std::size_t n, F&& encode) {
    const std::size_t at = out_.size();
    out_.resize(at + n);
    encode(out_.data() + at);
    return *this;
  }
  std::string& out_;
};

// Reads fields in order from a byte string (which must outlive the reader).
// A field that the remaining data cannot hold fails: the target is left as it
// was, the reader stays failed (every further read fails too) and ok() tells.
class ByteReader {
 public:
  explicit ByteReader(std::string_view data) : data_(data) {}

  bool i16(std::int16_t& v) { return get(2, [&](const char* p) { v = DecodeI16(p); }); }
  bool i32(std::int32_t& v) { return get(4, [&](const char* p) { v = DecodeI32(p); }); }
  bool f32(float& v) { return get(4, [&](const char* p) { v = DecodeF32(p); }); }
  bool f64(double& v) { return get(8, [&](const char* p) { v = DecodeF64(p); }); }
  bool text(std::size_t width, std::string& s) {
    return get(width, [&](const char* p) { s.assign(p, width); });
  }
  template <std::size_t N>
  bool text(Text<N>& t) {
    return get(N, [&](const char* p) { std::memcpy(t.data(), p, N); });
  }
  bool skip(std::size_t n) { return get(n, [](const char*) {}); }

  bool ok() const { return ok_; }
  std::size_t position() const { return pos_; }
  std::size_t remaining() const { return data_.size() - pos_; }
  bool atEnd() const { return pos_ == data_.size(); }

 private:
  template <class F>
  bool get(std::size_t n, F&& decode) {
    if (!ok_ || n > data_.size() - pos_) {
      ok_ = false;
      return false;
    }
    decode(data_.data() + pos_);
    pos_ += n;
    return true;
  }
  std::string_view data_;
  std::size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace vx
