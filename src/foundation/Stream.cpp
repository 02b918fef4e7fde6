// SPDX-License-Identifier: GPL-3.0-or-later
#include "foundation/Stream.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/SafeFile.h"
#include "foundation/Texts.h"

namespace {

// A short-string block is 1 + 40 = 41 bytes, the size ReadShortStringBlock also takes. Writer and
// reader both size their buffers from this, so changing it changes the stored layout.
constexpr std::size_t ShortStringChars = 40;

// The detail of a read error, shown inside the reader's message.
constexpr Text3 txEndsInValue{"Datenstrom endet mitten in einem Wert", "stream ends inside a value",
                              "le flux se termine au milieu d'une valeur"};
constexpr Text3 txLengthBeyondEnd{"Textlänge reicht über das Ende des Datenstroms",
                                  "string length beyond the end of the stream",
                                  "longueur de texte au-delà de la fin du flux"};
constexpr Text3 txIntegerExpected{"Ganzzahl erwartet", "integer expected", "entier attendu"};
constexpr Text3 txNumberExpected{"Zahl erwartet", "number expected", "nombre attendu"};
constexpr Text3 txNegativeLength{"negative Textlänge", "negative string length", "longueur de texte négative"};
constexpr Text3 txStringExpected{"Text erwartet", "string expected", "texte attendu"};

// Code points of 0x80..0x9F in Windows-1252; the five unassigned bytes map to
// the C1 control of the same number so that they survive a round trip.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Encodes without checking: surrogates and values above U+10FFFF must be replaced by the caller
// first. U+20AC, for instance, takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

constexpr std::uint32_t Replacement = 0xFFFD;

// Decodes one code point at s[i], advancing i; malformed, overlong and
// surrogate sequences give U+FFFD and consume one byte.
std::uint32_t NextCodePoint(const std::string& s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) { ++i; return b0; }
  int len = b0 >= 0xF0 && b0 <= 0xF4 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC2 && b0 < 0xE0 ? 2 : 0;
  // A sequence cut off by the end of the text costs one byte only, so the bytes after it are
  // looked at on their own and nothing is read past the end.
  if (len == 0 || i + len > s.size()) { ++i; return Replacement; }
  // Strips the length marker from the lead byte: the mask is 0x1F for two bytes, 0x0F for three
  // and 0x07 for four.
  std::uint32_t cp = b0 & (0x7F >> len);
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) { ++i; return Replacement; }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Smallest code point that needs each length, indexed by length. E0 80 AF would decode to 0x2F,
  // below 0x800, so it is refused as overlong; its three bytes then give three U+FFFD.
  static constexpr std::uint32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return Replacement; }
  i += len;
  return cp;
}

bool IsAscii(const std::string& s) {
  for (char c : s)
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  return true;
}

// Keeps valid UTF-8 as it is and replaces what is not.
std::string SanitizeUtf8(std::string s) {
  // Text that passes is returned without being rebuilt; only text with malformed bytes pays for
  // the second decoding below.
  if (IsAscii(s) || IsValidUtf8(s)) return s;
  std::string out;
  for (std::size_t k = 0; k < s.size();) AppendUtf8(out, NextCodePoint(s, k));
  return out;
}

// p must hold 2 * units bytes; units counts 16-bit code units, so a character outside the basic
// plane counts as two.
std::string Utf16LeToUtf8(const std::uint8_t* p, std::size_t units) {
  std::string out;
  out.reserve(units);
  for (std::size_t i = 0; i < units; ++i) {
    std::uint32_t u = p[2 * i] | (p[2 * i + 1] << 8);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      std::uint32_t lo = p[2 * i + 2] | (p[2 * i + 3] << 8);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The
        // extra step of i then skips the low half.
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
        ++i;
        continue;
      }
    }
    // A surrogate without its partner is replaced, because AppendUtf8 would encode it as invalid
    // UTF-8. After a lone high half, the next unit is still examined by itself.
    AppendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? Replacement : u);
  }
  return out;
}

// Assembles the value byte by byte in the unsigned type, so neither the host's byte order nor
// alignment matters. The final cast restores the sign: FE FF read as int16 is 0xFFFE, that is -2.
template <typename T>
T LoadLE(const std::uint8_t* p) {
  std::make_unsigned_t<T> v = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::make_unsigned_t<T>>(p[i]) << (8 * i);
  return static_cast<T>(v);
}

template <typename T>
void StoreLE(std::uint8_t* p, T value) {
  auto v = static_cast<std::make_unsigned_t<T>>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

ReadError::ReadError(const std::string& what, std::uint64_t offset)
    : std::runtime_error(what + " (offset " + std::to_string(offset) + ")"), reason_(what), offset_(offset) {}

// ---- streams ----------------------------------------------------------------

std::size_t TMemoryStream::Read(void* buf, std::size_t n) {
  // Seek may have placed pos_ beyond the data; without this test the subtraction below would wrap
  // to a huge count.
  if (pos_ >= data_.size()) return 0;
  std::size_t k = std::min<std::uint64_t>(n, data_.size() - pos_);
  std::memcpy(buf, data_.data() + pos_, k);
  pos_ += k;
  return k;
}

void TMemoryStream::Write(const void* buf, std::size_t n) {
  if (n == 0) return;
  // Overwrites from pos_ on and grows only as far as needed. Writing 2 bytes at position 6 of a
  // 4-byte stream gives 8 bytes, with bytes 4 and 5 zero.
  if (pos_ + n > data_.size()) data_.resize(pos_ + n);
  std::memcpy(data_.data() + pos_, buf, n);
  pos_ += n;
}

namespace {
// Writes reach the disk in blocks of this size.
constexpr std::size_t kFileBuffer = 1 << 16;
}  // namespace

TFileStream::TFileStream(const std::string& path, Mode mode) : path_(path), mode_(mode) {
  if (mode == Mode::Create) {
    out_ = std::make_unique<TSafeFile>();
    if (!out_->Open(path)) throw WriteError(path + ": " + out_->ErrorText());
    // Write keeps outBuf_ at or below this size, so its appends do not reallocate.
    outBuf_.reserve(kFileBuffer);
    return;
  }
  int err = 0;
  const int fd = OpenRegularFile(path, err);
  // On success the FILE owns the descriptor and fclose releases it. If fdopen fails, the
  // descriptor has to be closed here, since the destructor does not run for a constructor that
  // throws.
  if (fd < 0 || !(f_ = fdopen(fd, "rb"))) {
    if (fd >= 0) {
      // Saved before close, which may change errno.
      err = errno;
      close(fd);
    }
    throw ReadError(path + ": " + FileErrorText(err), 0);
  }
  // Readers ask for the bytes left before every length; one stat at open
  // instead of one per value.
  struct stat st{};
  // If fstat fails the size counts as 0, so a TReader on this stream sees no bytes left and
  // refuses any text whose length goes through GetText.
  readSize_ = fstat(fileno(f_), &st) == 0 ? std::uint64_t(st.st_size) : 0;
}

TFileStream::~TFileStream() {
  // Only the reading side is closed. Bytes still in outBuf_ are dropped on purpose: writing and
  // committing them here would replace the old file without an explicit Close.
  if (f_) std::fclose(f_);
}

std::uint64_t TFileStream::Size() const {
  if (mode_ == Mode::Read) return f_ ? readSize_ : 0;
  // Counts the bytes accepted so far, including those still waiting in outBuf_.
  return written_;
}

std::uint64_t TFileStream::Position() const {
  if (mode_ == Mode::Create) return written_;
  if (!f_) return 0;
  const off_t p = ftello(f_);
  return p < 0 ? 0 : static_cast<std::uint64_t>(p);
}

void TFileStream::Seek(std::uint64_t pos) {
  if (mode_ == Mode::Create) {
    // A replacement is written front to back.
    if (pos != written_) throw WriteError(path_ + ": seek failed");
    return;
  }
  if (f_) fseeko(f_, static_cast<off_t>(pos), SEEK_SET);
}

std::size_t TFileStream::Read(void* buf, std::size_t n) {
  if (!f_ || mode_ != Mode::Read) return 0;
  // The end of the file and a read error both show as a short count, which TReader reports as a
  // ReadError.
  return std::fread(buf, 1, n, f_);
}

void TFileStream::WriteFailed() { throw WriteError(path_ + ": " + out_->ErrorText()); }

void TFileStream::Write(const void* buf, std::size_t n) {
  if (!out_ || !out_->IsOpen()) throw WriteError(path_ + ": not open for writing");
  if (n == 0) return;
  // With 65000 bytes waiting and 1000 arriving, the sum exceeds 65536, so the 65000 are written
  // first and the 1000 start a new block.
  if (outBuf_.size() + n > kFileBuffer) {
    if (!out_->Write(outBuf_.data(), outBuf_.size())) WriteFailed();
    outBuf_.clear();
  }
  // A block this large goes straight through. Anything that was waiting has been written just
  // above, since the sum was then over the limit, so the order is kept.
  if (n >= kFileBuffer) {
    if (!out_->Write(buf, n)) WriteFailed();
  } else {
    outBuf_.append(static_cast<const char*>(buf), n);
  }
  written_ += n;
}

void TFileStream::Close() {
  if (f_) {
    std::fclose(f_);
    f_ = nullptr;
  }
  if (!out_ || !out_->IsOpen()) return;
  // The last partial block must be written before the commit, and a failed write skips the commit,
  // so an incomplete replacement is not put in place.
  const bool ok = out_->Write(outBuf_.data(), outBuf_.size()) && out_->Commit();
  outBuf_.clear();
  if (!ok) WriteFailed();
}

// ---- 80-bit extended --------------------------------------------------------

void EncodeExtended(Extended v, std::uint8_t out[10]) {
  if constexpr (std::numeric_limits<Extended>::digits == 64 && std::endian::native == std::endian::little) {
    // Where Extended is this very format, a normal number's bytes are its encoding.
    if (std::isnormal(v)) [[likely]] {
      std::memcpy(out, &v, 10);
      return;
    }
  }
  // The layout is a 64-bit significand with an explicit integer bit, then sign and 15-bit
  // exponent. 1.0 has significand 0x8000000000000000 and exponent 0x3FFF, stored as seven 00
  // bytes, 80, FF, 3F. Zero matches no branch below and keeps both fields at 0.
  std::uint64_t significand = 0;
  std::uint16_t exponent = 0;  // biased by 16383
  // signbit rather than v < 0, so that -0.0 keeps its sign.
  const std::uint16_t sign = std::signbit(v) ? 0x8000 : 0;
  if (std::isnan(v)) {
    exponent = 0x7FFF;
    significand = 0xC000000000000000ull;  // quiet NaN
  } else if (std::isinf(v)) {
    exponent = 0x7FFF;
    significand = 0x8000000000000000ull;
  } else if (std::numeric_limits<Extended>::digits == 64 && std::endian::native == std::endian::little &&
             std::isnormal(v)) {
    // Where Extended is this very format, a normal number is its own bytes.
    std::memcpy(out, &v, 10);
    return;
  } else if (const double d = static_cast<double>(v); static_cast<Extended>(d) == v && std::isnormal(d)) {
    // Fast path for the usual case of a value a double holds exactly.
    const auto bits = std::bit_cast<std::uint64_t>(d);
    // Rebiases the exponent and moves the 52 fraction bits up under the explicit integer bit. For
    // 2.5 the double's field 1024 becomes 16384, and the significand becomes 0xA000000000000000.
    exponent = static_cast<std::uint16_t>(((bits >> 52) & 0x7FF) - 1023 + 16383);
    significand = 0x8000000000000000ull | ((bits & 0xFFFFFFFFFFFFFull) << 11);
  } else if (v != 0) {
    int e = 0;
    const Extended m = std::frexp(std::fabs(v), &e);  // m in [0.5, 1)
    // m * 2^64 lies in [2^63, 2^64), so the integer bit is set. Because m starts at 0.5 instead of
    // 1, the exponent is one less than e: 1.0 gives m = 0.5, e = 1 and a biased exponent of 16383.
    significand = static_cast<std::uint64_t>(std::ldexp(m, 64));
    long biased = static_cast<long>(e) - 1 + 16383;
    // Too large for the format: stored as infinity.
    if (biased >= 0x7FFF) {
      exponent = 0x7FFF;
      significand = 0x8000000000000000ull;
    } else if (biased <= 0) {
      // Denormal: no integer bit, exponent field 0 stands for 2^-16382.
      const long shift = 1 - biased;
      // Shifting a 64-bit value by 64 or more is undefined in C++, hence the test; such a value is
      // stored as zero. A biased exponent of 0 shifts by one, giving 0x4000000000000000 for
      // 2^-16383.
      significand = shift >= 64 ? 0 : significand >> shift;
    } else {
      exponent = static_cast<std::uint16_t>(biased);
    }
  }
  StoreLE(out, significand);
  StoreLE(out + 8, static_cast<std::uint16_t>(sign | exponent));
}

Extended DecodeExtended(const std::uint8_t in[10]) {
  const auto significand = LoadLE<std::uint64_t>(in);
  const auto se = LoadLE<std::uint16_t>(in + 8);
  const bool negative = (se & 0x8000) != 0;
  const int exponent = se & 0x7FFF;
  Extended v;
  if (DecodeCommonExtended(in, v)) [[likely]] return v;
  const int e2 = exponent - 16383;
  // A double holds the value exactly only if the integer bit is set, the low 11 of the 64 bits are
  // clear and the exponent is in its normal range, -1022 to 1023.
  if ((significand >> 63) && (significand & 0x7FF) == 0 && e2 > -1023 && e2 < 1024) {
    // Fast path: the value is a normal double.
    const std::uint64_t bits = (std::uint64_t(e2 + 1023) << 52) | ((significand << 1) >> 12);
    v = std::bit_cast<double>(bits);
  } else if (exponent == 0x7FFF) {
    // The shift discards the integer bit, so an infinity is recognised by its zero fraction alone;
    // any other fraction is a NaN. The sign is applied at the end.
    v = (significand << 1) == 0 ? std::numeric_limits<Extended>::infinity()
                                : std::numeric_limits<Extended>::quiet_NaN();
  } else {
    // value = significand * 2^(e - 16383 - 63); exponent 0 means e = 1 (denormal)
    const int e = exponent == 0 ? 1 : exponent;
    v = std::ldexp(static_cast<Extended>(significand), e - 16383 - 63);
  }
  return negative ? -v : v;
}

// ---- code page --------------------------------------------------------------

std::string Cp1252ToUtf8(const std::string& bytes) {
  if (IsAscii(bytes)) return bytes;
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // Only 0x80 to 0x9F differ from Unicode; from 0xA0 up, byte and code point are equal. Byte
    // 0x80 becomes U+20AC, three bytes in UTF-8.
    AppendUtf8(out, b >= 0x80 && b < 0xA0 ? Cp1252High[b - 0x80] : b);
  }
  return out;
}

bool IsValidUtf8(const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const std::size_t at = i;
    // U+FFFD may also stand in the text legitimately, but then it takes three bytes (EF BF BD).
    // Only a replacement that consumed a single byte marks malformed input.
    if (NextCodePoint(bytes, i) == Replacement && i == at + 1) return false;
  }
  return true;
}

std::u32string Utf8ToCodePoints(const std::string& utf8) {
  std::u32string out;
  // Each code point consumes at least one byte, so this is an upper bound.
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) out.push_back(NextCodePoint(utf8, i));
  return out;
}

std::string Utf8ToCp1252(const std::string& utf8) {
  if (IsAscii(utf8)) return utf8;
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const std::uint32_t cp = NextCodePoint(utf8, i);
    char b = '?';
    // Code points 0x80 to 0x9F are left to the table search, as most bytes of that range mean
    // something else in Windows-1252. U+20AC is found at index 0 and gives byte 0x80; U+0178 at
    // index 31 gives 0x9F.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
      b = static_cast<char>(cp);
    } else {
      for (int k = 0; k < 32; ++k)
        if (Cp1252High[k] == cp) { b = static_cast<char>(0x80 + k); break; }
    }
    out.push_back(b);
  }
  return out;
}

// ---- writer -----------------------------------------------------------------

TWriter::TWriter(TStream& s, std::size_t bufSize)
    : s_(s), cap_(bufSize ? bufSize : 1), buf_(std::make_unique_for_overwrite<std::uint8_t[]>(cap_)) {}

// An exception leaving a destructor would end the program, so a failing stream is ignored here.
TWriter::~TWriter() {
  try {
    Flush();
  } catch (...) {
  }
}

inline void TWriter::Put(const void* data, std::size_t n) {
  // An empty block may come without storage (an empty vector's data()), and
  // memcpy must not be given a null pointer even for no bytes.
  if (n == 0) return;
  // After the flush the buffer is empty, so a block smaller than cap_ fits; a larger one bypasses
  // the buffer, behind the bytes already flushed.
  if (len_ + n > cap_) {
    Flush();
    if (n >= cap_) {
      s_.Write(data, n);
      return;
    }
  }
  std::memcpy(buf_.get() + len_, data, n);
  len_ += n;
}

// Hands the bytes to the stream only. With a TFileStream, flush before calling its Close, which
// knows nothing of what still waits here.
void TWriter::Flush() {
  if (len_ == 0) return;
  // Emptied first so that a failing stream does not get the same bytes twice.
  const std::size_t n = len_;
  len_ = 0;
  s_.Write(buf_.get(), n);
}

// Picks the shortest form that holds the value: 127 is 02 7F, 128 is 03 80 00, and 40000 is 04 40
// 9C 00 00.
void TWriter::WriteInteger(std::int32_t v) {
  std::uint8_t b[5];
  if (v >= -128 && v <= 127) {
    b[0] = stream_tag::Int8;
    b[1] = static_cast<std::uint8_t>(v);
    Put(b, 2);
  } else if (v >= -32768 && v <= 32767) {
    b[0] = stream_tag::Int16;
    StoreLE(b + 1, static_cast<std::int16_t>(v));
    Put(b, 3);
  } else {
    b[0] = stream_tag::Int32;
    StoreLE(b + 1, v);
    Put(b, 5);
  }
}

void TWriter::WriteFloat(Extended v) {
  std::uint8_t b[11];
  b[0] = stream_tag::Extended;
  EncodeExtended(v, b + 1);
  Put(b, 11);
}

// The tag itself is the value; no byte follows it.
void TWriter::WriteBoolean(bool v) {
  const std::uint8_t b = v ? stream_tag::True : stream_tag::False;
  Put(&b, 1);
}

void TWriter::WriteString(const std::string& utf8) {
  const std::size_t n = utf8.size();
  // Checked before anything is put, so a refused string leaves no half-written value behind.
  if (n > std::numeric_limits<std::int32_t>::max()) throw WriteError("string too long for the stream");
  std::uint8_t b[5];
  // ASCII is identical in UTF-8 and Windows-1252, so the single-byte tags need no conversion.
  // Lengths count bytes, not characters: a text of the two bytes C3 A4 is stored as 14 02 00 00 00
  // C3 A4, and an empty one as 06 00.
  if (!IsAscii(utf8)) {
    b[0] = stream_tag::Utf8String;
    StoreLE(b + 1, static_cast<std::int32_t>(n));
    Put(b, 5);
  } else if (n <= 255) {
    b[0] = stream_tag::String;
    b[1] = static_cast<std::uint8_t>(n);
    Put(b, 2);
  } else {
    b[0] = stream_tag::LongString;
    StoreLE(b + 1, static_cast<std::int32_t>(n));
    Put(b, 5);
  }
  Put(utf8.data(), n);
}

void TWriter::WriteBlock(const void* data, std::size_t n) { Put(data, n); }

void TWriter::WriteShortString(const std::string& utf8) {
  std::uint8_t b[1 + ShortStringChars] = {};
  // Converted before it is cut, so the limit counts characters and the cut cannot split a
  // multi-byte sequence.
  const std::string text = Utf8ToCp1252(utf8);
  const std::size_t n = std::min(text.size(), ShortStringChars);
  b[0] = static_cast<std::uint8_t>(n);
  std::memcpy(b + 1, text.data(), n);
  Put(b, sizeof b);
}

void TWriter::WritePoint(const TWorldPoint& p) {
  std::uint8_t b[20];
  EncodeExtended(p.X, b);
  EncodeExtended(p.Y, b + 10);
  Put(b, 20);
}

// ---- reader -----------------------------------------------------------------

TReader::TReader(TStream& s, std::size_t bufSize)
    : s_(s), buf_(bufSize ? bufSize : 1), bufStart_(s.Position()), valueStart_(bufStart_) {}

void TReader::SetFileVersion(const std::string& text) {
  versionText_ = text;
  version_ = ParseNumber(text);
}

void TReader::SetFileVersion(Extended value) {
  versionText_ = FormatFixed(value, 3);
  std::replace(versionText_.begin(), versionText_.end(), '.', ',');
  version_ = value;
}

TReader::~TReader() {
  try {
    // The buffer reads ahead: after a 2000-byte fill of which 41 were used, the stream stands 1959
    // bytes too far. Seeking back lets the next reader continue at the right place.
    s_.Seek(Position());
  } catch (...) {
  }
}

std::uint64_t TReader::Position() const { return bufStart_ + bufPos_; }

std::uint64_t TReader::BytesLeft() const {
  const std::uint64_t size = s_.Size(), pos = Position();
  return size > pos ? size - pos : 0;
}

// Reports where the current value began, not how far reading got, so every read function must set
// valueStart_ before it takes bytes.
void TReader::Fail(const std::string& what) const { throw ReadError(what, valueStart_); }

inline void TReader::Get(void* data, std::size_t n) {
  if (n == 0) return;  // an empty block's data() may be null, which memcpy must not get
  if (bufLen_ - bufPos_ >= n) {
    std::memcpy(data, buf_.data() + bufPos_, n);
    bufPos_ += n;
    return;
  }
  GetSlow(data, n);
}

void TReader::GetSlow(void* data, std::size_t n) {
  auto* out = static_cast<std::uint8_t*>(data);
  while (n > 0) {
    std::size_t avail = bufLen_ - bufPos_;
    if (avail == 0) {
      // The used-up buffer is added to bufStart_ before it is emptied, which keeps Position
      // correct across refills.
      bufStart_ += bufLen_;
      bufPos_ = bufLen_ = 0;
      if (n >= buf_.size()) {
        // Large blocks go straight to the caller; the buffer stays empty behind them.
        const std::size_t got = s_.Read(out, n);
        bufStart_ += got;
        if (got < n) Fail(txEndsInValue);
        return;
      }
      // A short fill is fine as long as it brings something; the loop asks again. With 3 bytes
      // buffered and 10 wanted, 3 are copied, the buffer is refilled and the other 7 follow.
      bufLen_ = s_.Read(buf_.data(), buf_.size());
      if (bufLen_ == 0) Fail(txEndsInValue);
      avail = bufLen_;
    }
    const std::size_t k = std::min(avail, n);
    std::memcpy(out, buf_.data() + bufPos_, k);
    bufPos_ += k;
    out += k;
    n -= k;
  }
}

inline std::uint8_t TReader::Tag() {
  valueStart_ = Position();
  if (bufPos_ < bufLen_) return buf_[bufPos_++];
  std::uint8_t t;
  GetSlow(&t, 1);
  return t;
}

std::uint8_t TReader::ReadByteSlow() {
  valueStart_ = Position();
  std::uint8_t b;
  Get(&b, 1);
  return b;
}

// Reads n bytes of text, refusing lengths that reach beyond the stream before
// anything is allocated for them.
std::string TReader::GetText(std::uint64_t n) {
  if (n > BytesLeft()) Fail(txLengthBeyondEnd);
  std::string s(static_cast<std::size_t>(n), '\0');
  Get(s.data(), s.size());
  return s;
}

// Reached when fewer than 5 bytes are buffered or the tag is not an integer's. ReadInteger has
// taken nothing by then, so the tag is read here afresh.
std::int32_t TReader::ReadIntegerSlow() {
  std::uint8_t b[4];
  switch (Tag()) {
    case stream_tag::Int8: Get(b, 1); return static_cast<std::int8_t>(b[0]);
    case stream_tag::Int16: Get(b, 2); return LoadLE<std::int16_t>(b);
    case stream_tag::Int32: Get(b, 4); return LoadLE<std::int32_t>(b);
    default: Fail(txIntegerExpected);
  }
}

// Accepts integer and double tags as well as the extended form WriteFloat produces, so 02 05 reads
// as 5.
Extended TReader::ReadFloatSlow() {
  std::uint8_t b[10];
  switch (Tag()) {
    case stream_tag::Extended: Get(b, 10); return DecodeExtended(b);
    case stream_tag::Double: Get(b, 8); return std::bit_cast<double>(LoadLE<std::uint64_t>(b));
    case stream_tag::Int64: Get(b, 8); return static_cast<Extended>(LoadLE<std::int64_t>(b));
    case stream_tag::Int8: Get(b, 1); return static_cast<std::int8_t>(b[0]);
    case stream_tag::Int16: Get(b, 2); return LoadLE<std::int16_t>(b);
    case stream_tag::Int32: Get(b, 4); return LoadLE<std::int32_t>(b);
    default: Fail(txNumberExpected);
  }
}

// As in the inline version, one byte is consumed and any tag other than True gives false, without
// an error.
bool TReader::ReadBooleanSlow() { return Tag() == stream_tag::True; }

std::string TReader::ReadString() {
  std::uint8_t b[4];
  switch (Tag()) {
    case stream_tag::String: {
      Get(b, 1);
      // A one-byte length allocates at most 255 bytes, so it is not checked against the bytes
      // left; Get fails if the stream ends early.
      std::string s(b[0], '\0');
      Get(s.data(), s.size());
      if (IsAscii(s)) return s;  // class names and most others: no second copy
      return Cp1252ToUtf8(s);
    }
    case stream_tag::LongString: {
      Get(b, 4);
      const auto n = LoadLE<std::int32_t>(b);
      // Tested while still signed: cast to 64 bits unsigned, -1 would become an enormous length
      // and be reported as reaching beyond the end.
      if (n < 0) Fail(txNegativeLength);
      return Cp1252ToUtf8(GetText(static_cast<std::uint64_t>(n)));
    }
    case stream_tag::Utf8String: {
      Get(b, 4);
      const auto n = LoadLE<std::int32_t>(b);
      if (n < 0) Fail(txNegativeLength);
      // Bytes the decoder rejects become U+FFFD instead of failing the whole read.
      return SanitizeUtf8(GetText(static_cast<std::uint64_t>(n)));
    }
    case stream_tag::WideString: {
      Get(b, 4);
      const auto n = LoadLE<std::int32_t>(b);
      if (n < 0) Fail(txNegativeLength);
      // The stored length counts 16-bit units, so twice as many bytes follow; computed in 64 bits,
      // the doubling cannot overflow.
      const std::string raw = GetText(2 * static_cast<std::uint64_t>(n));
      return Utf16LeToUtf8(reinterpret_cast<const std::uint8_t*>(raw.data()), static_cast<std::size_t>(n));
    }
    default: Fail(txStringExpected);
  }
}

void TReader::ReadBlock(void* data, std::size_t n) {
  // A block has no tag, so its start is recorded here for error offsets.
  valueStart_ = Position();
  Get(data, n);
}

std::string TReader::ReadShortString() {
  std::uint8_t b[1 + ShortStringChars];
  ReadBlock(b, sizeof b);
  // The length byte comes from the stream and may exceed the block: 200 is cut to 40. All 41 bytes
  // are consumed whatever the length, which keeps the following value aligned.
  const std::size_t n = std::min<std::size_t>(b[0], ShortStringChars);
  std::string s(reinterpret_cast<const char*>(b + 1), n);
  if (IsAscii(s)) return s;
  return Cp1252ToUtf8(s);
}

TWorldPoint TReader::ReadPoint() {
  std::uint8_t b[20];
  ReadBlock(b, 20);
  return {DecodeExtended(b), DecodeExtended(b + 10)};
}

TColor TReader::ReadColorSlow() {
  std::uint8_t b[4];
  ReadBlock(b, 4);
  return LoadLE<std::uint32_t>(b);
}
