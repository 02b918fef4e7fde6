// SPDX-License-Identifier: GPL-3.0-or-later
// The tagged little-endian value stream that every record is stored in:
// project and library files, undo snapshots, the internal clipboard, glyph caches.
// Text is UTF-8 inside the program and Windows-1252 in single-byte tags.
//
// Files reach the disk only through TFileStream or SafeFile.h: a reader opens
// with Mode::Read (or ReadRegularFile), which refuses pipes, devices and
// folders at once; a writer creates with Mode::Create (or TSafeFile) and calls
// Close, so a failed save leaves the old file whole. Error details for the user
// come from FileErrorText and Text3 tables, never from strerror.
// A reader carries the format version of what it reads, so readers of files of
// different versions can be open side by side.
// Object readers refuse values outside the limits of objects/Limits.h, and
// whatever makes or changes objects keeps inside them (Storable there checks a
// change through the readers): a new reader takes its ranges from that header.
//
// A new reader of bytes from outside (a file format, a cache, a paste) checks
// every count and length against the bytes left before it allocates, keeps its
// loops bounded by what it read, fails only with ReadError, and gets a fuzz
// target in tests/fuzz/ whose seeds make_fuzz_corpus writes with our own writer.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/Geometry.h"

// Where a stream came from decides how a panel record is read.
enum class TStreamKind { File, Snapshot, Other };

class ReadError : public std::runtime_error {
 public:
  ReadError(const std::string& what, std::uint64_t offset);
  std::uint64_t Offset() const { return offset_; }
  // What failed, without the offset that what() appends.
  const std::string& Reason() const { return reason_; }
 private:
  std::string reason_;
  std::uint64_t offset_;
};

class WriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TStream {
 public:
  virtual ~TStream() = default;
  virtual TStreamKind Kind() const = 0;
  virtual std::uint64_t Size() const = 0;
  virtual std::uint64_t Position() const = 0;
  virtual void Seek(std::uint64_t pos) = 0;
  // Reads up to n bytes, returns how many were read.
  virtual std::size_t Read(void* buf, std::size_t n) = 0;
  // Writes n bytes or throws WriteError.
  virtual void Write(const void* buf, std::size_t n) = 0;
};

class TMemoryStream : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::vector<std::uint8_t> bytes) : data_(std::move(bytes)) {}
  TStreamKind Kind() const override { return TStreamKind::Other; }
  std::uint64_t Size() const override { return data_.size(); }
  std::uint64_t Position() const override { return pos_; }
  void Seek(std::uint64_t pos) override { pos_ = pos; }
  std::size_t Read(void* buf, std::size_t n) override;
  void Write(const void* buf, std::size_t n) override;
  const std::vector<std::uint8_t>& Bytes() const { return data_; }
  std::vector<std::uint8_t>& Bytes() { return data_; }
  void Clear() { data_.clear(); pos_ = 0; }
 private:
  std::vector<std::uint8_t> data_;
  std::uint64_t pos_ = 0;
};

// A file opened for reading (whole) or for writing (created or truncated).
class TSafeFile;

// A file on disk. Reading takes regular files only (a pipe or a device is
// refused when opened). Creating writes a replacement beside the file that
// only Close() puts in place: a stream destroyed without Close(), or a failed
// write, leaves the old file as it was.
class TFileStream : public TStream {
 public:
  enum class Mode { Read, Create };
  TFileStream(const std::string& path, Mode mode);  // throws ReadError / WriteError
  ~TFileStream() override;
  TFileStream(const TFileStream&) = delete;
  TFileStream& operator=(const TFileStream&) = delete;
  TStreamKind Kind() const override { return TStreamKind::File; }
  std::uint64_t Size() const override;
  std::uint64_t Position() const override;
  void Seek(std::uint64_t pos) override;
  std::size_t Read(void* buf, std::size_t n) override;
  void Write(const void* buf, std::size_t n) override;
  // Reading: closes. Creating: puts the new file in place; throws WriteError
  // when it did not reach the disk, and the old file then stays.
  void Close();
  const std::string& Path() const { return path_; }
 private:
  [[noreturn]] void WriteFailed();
  std::string path_;
  std::FILE* f_ = nullptr;  // reading
  std::unique_ptr<TSafeFile> out_;  // creating
  std::string outBuf_;
  std::uint64_t written_ = 0;
  Mode mode_;
  std::uint64_t readSize_ = 0;  // a file read is taken as it was when opened
};

// 80-bit x87 extended format, encoded explicitly so files match on every CPU.
void EncodeExtended(Extended v, std::uint8_t out[10]);
Extended DecodeExtended(const std::uint8_t in[10]);

// The values stored most: where Extended is the stored 80-bit format, a
// normal number is its own bytes; and zero. False for everything else
// (denormals, infinities, NaN, or another Extended): DecodeExtended has them.
inline bool DecodeCommonExtended(const std::uint8_t* p, Extended& v) {
  const int exponent = (p[8] | p[9] << 8) & 0x7FFF;
  if constexpr (std::numeric_limits<Extended>::digits == 64 && std::endian::native == std::endian::little) {
    if ((p[7] & 0x80) && exponent != 0 && exponent != 0x7FFF) {
      v = 0;  // the padding bytes
      std::memcpy(&v, p, 10);
      return true;
    }
  }
  std::uint64_t significand;
  std::memcpy(&significand, p, 8);
  if (exponent == 0 && significand == 0) {
    v = (p[9] & 0x80) ? -0.0L : 0.0L;
    return true;
  }
  return false;
}

// The type tags in front of the stream's values.
namespace stream_tag {
enum : std::uint8_t {
  Int8 = 2,
  Int16 = 3,
  Int32 = 4,
  Extended = 5,
  String = 6,
  False = 8,
  True = 9,
  LongString = 12,
  WideString = 18,
  Int64 = 19,
  Utf8String = 20,
  Double = 21,
};
}  // namespace stream_tag

// Windows-1252 <-> UTF-8. Characters without a 1252 form become '?'.
std::string Cp1252ToUtf8(const std::string& bytes);
std::string Utf8ToCp1252(const std::string& utf8);
bool IsValidUtf8(const std::string& bytes);
// Code points of UTF-8 text; malformed bytes give U+FFFD.
std::u32string Utf8ToCodePoints(const std::string& utf8);

class TWriter {
 public:
  TWriter(TStream& s, std::size_t bufSize = 2000);
  ~TWriter();  // flushes; errors of a final flush are lost, call Flush() to see them
  TWriter(const TWriter&) = delete;
  TWriter& operator=(const TWriter&) = delete;

  void WriteInteger(std::int32_t v);
  void WriteFloat(Extended v);
  void WriteBoolean(bool v);
  void WriteString(const std::string& utf8);
  void WriteBlock(const void* data, std::size_t n);
  // 41 bytes: length (<= 40) then the Windows-1252 characters, spare bytes zeroed.
  void WriteShortString(const std::string& utf8);
  void WritePoint(const TWorldPoint& p);  // raw 20 bytes: two 10-byte extended
  void WriteColor(TColor c) { WriteBlock(&c, 4); }  // raw 4 bytes, little-endian
  void Flush();

 private:
  void Put(const void* data, std::size_t n);
  TStream& s_;
  std::size_t cap_;
  std::unique_ptr<std::uint8_t[]> buf_;  // cap_ bytes, not cleared: only what is put is written
  std::size_t len_ = 0;                  // bytes waiting in buf_
};

class TReader {
 public:
  TReader(TStream& s, std::size_t bufSize = 2000);
  ~TReader();  // hands the stream back positioned after the last value read
  TReader(const TReader&) = delete;
  TReader& operator=(const TReader&) = delete;

  // The usual values (a tag and its bytes already buffered) are read inline;
  // the rest, and every error, take the out-of-line way.
  std::int32_t ReadInteger() {
    if (bufLen_ - bufPos_ >= 5) [[likely]] {
      const std::uint8_t* p = buf_.data() + bufPos_;
      switch (p[0]) {
        case stream_tag::Int8: Took(2); return static_cast<std::int8_t>(p[1]);
        case stream_tag::Int16: Took(3); return static_cast<std::int16_t>(p[1] | p[2] << 8);
        case stream_tag::Int32: Took(5); return static_cast<std::int32_t>(Load32(p + 1));
        default: break;
      }
    }
    return ReadIntegerSlow();
  }
  Extended ReadFloat() {
    if (bufLen_ - bufPos_ >= 11) [[likely]] {
      const std::uint8_t* p = buf_.data() + bufPos_;
      Extended v;
      if (p[0] == stream_tag::Extended && DecodeCommonExtended(p + 1, v)) {
        Took(11);
        return v;
      }
    }
    return ReadFloatSlow();
  }
  bool ReadBoolean() {
    if (bufPos_ < bufLen_) [[likely]] {
      const bool v = buf_[bufPos_] == stream_tag::True;
      Took(1);
      return v;
    }
    return ReadBooleanSlow();
  }
  std::string ReadString();  // UTF-8
  void ReadBlock(void* data, std::size_t n);
  std::string ReadShortString();  // the 41-byte block, as UTF-8
  // The raw 41 bytes of a short-string block, e.g. for the panel header.
  void ReadShortStringBlock(std::uint8_t out[41]) { ReadBlock(out, 41); }
  TWorldPoint ReadPoint();
  TColor ReadColor() {
    if (bufLen_ - bufPos_ >= 4) [[likely]] {
      const std::uint32_t c = Load32(buf_.data() + bufPos_);
      Took(4);
      return c;
    }
    return ReadColorSlow();
  }
  std::uint8_t ReadByte() {
    if (bufPos_ < bufLen_) [[likely]] {
      const std::uint8_t b = buf_[bufPos_];
      Took(1);
      return b;
    }
    return ReadByteSlow();
  }

  std::uint64_t Position() const;   // offset of the next byte in the stream
  std::uint64_t BytesLeft() const;
  bool AtEnd() const { return BytesLeft() == 0; }
  TStreamKind Kind() const { return s_.Kind(); }
  [[noreturn]] void Fail(const std::string& what) const;

  // The format version of the records being read, as their panel header gives
  // it ("3,055", the value 3.055). The header's reader sets it; until then the
  // records are read as this program writes them.
  void SetFileVersion(const std::string& text);
  void SetFileVersion(Extended value);  // the text follows, e.g. "1,005"
  const std::string& FileVersionText() const { return versionText_; }
  Extended FileVersion() const { return version_; }

 private:
  // A value of n bytes at the buffer's position has been taken.
  void Took(std::size_t n) {
    valueStart_ = bufStart_ + bufPos_;
    bufPos_ += n;
  }
  static std::uint32_t Load32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
  }
  std::int32_t ReadIntegerSlow();
  Extended ReadFloatSlow();
  bool ReadBooleanSlow();
  TColor ReadColorSlow();
  std::uint8_t ReadByteSlow();
  void Get(void* data, std::size_t n);
  void GetSlow(void* data, std::size_t n);
  std::uint8_t Tag();
  std::string GetText(std::uint64_t n);
  TStream& s_;
  std::vector<std::uint8_t> buf_;
  std::size_t bufPos_ = 0, bufLen_ = 0;
  std::uint64_t bufStart_ = 0;  // stream offset of buf_[0]
  std::uint64_t valueStart_ = 0;  // where the value being read began, for errors
  std::string versionText_ = "3,055";
  Extended version_ = 3.055L;
};
