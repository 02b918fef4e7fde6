// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <unistd.h>

#include "ChildProcess.h"
#include "foundation/SafeFile.h"
#include "foundation/Stream.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Written(const std::function<void(TWriter&)>& write, std::size_t bufSize = 2000) {
  TMemoryStream m;
  {
    TWriter w(m, bufSize);
    write(w);
  }
  return m.Bytes();
}

std::uint64_t ReadErrorOffset(const Bytes& bytes, const std::function<void(TReader&)>& read,
                              std::size_t bufSize = 2000) {
  TMemoryStream m(bytes);
  TReader r(m, bufSize);
  try {
    read(r);
  } catch (const ReadError& e) {
    return e.Offset();
  }
  ADD_FAILURE() << "no ReadError";
  return ~0ull;
}

TEST(Stream, IntegersUseTheSmallestTag) {
  struct Case { std::int32_t v; Bytes bytes; };
  const Case cases[] = {
      {0, {2, 0x00}},
      {127, {2, 0x7F}},
      {-128, {2, 0x80}},
      {128, {3, 0x80, 0x00}},
      {-129, {3, 0x7F, 0xFF}},
      {32767, {3, 0xFF, 0x7F}},
      {-32768, {3, 0x00, 0x80}},
      {32768, {4, 0x00, 0x80, 0x00, 0x00}},
      {40000, {4, 0x40, 0x9C, 0x00, 0x00}},
      {-32769, {4, 0xFF, 0x7F, 0xFF, 0xFF}},
      {std::numeric_limits<std::int32_t>::min(), {4, 0x00, 0x00, 0x00, 0x80}},
  };
  for (const Case& c : cases) {
    const Bytes b = Written([&](TWriter& w) { w.WriteInteger(c.v); });
    EXPECT_EQ(b, c.bytes) << c.v;
    TMemoryStream m(b);
    TReader r(m);
    EXPECT_EQ(r.ReadInteger(), c.v);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(Stream, ExtendedBytes) {
  struct Case { Extended v; Bytes bytes; };
  const Case cases[] = {
      {1.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F}},
      {30000.0L, {0, 0, 0, 0, 0, 0, 0x60, 0xEA, 0x0D, 0x40}},
      {-2.0L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}},
      {0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {-0.0L, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {std::numeric_limits<Extended>::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x7F}},
      {-std::numeric_limits<Extended>::infinity(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0xFF}},
      {std::numeric_limits<Extended>::denorm_min(), {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {std::numeric_limits<Extended>::min(), {0, 0, 0, 0, 0, 0, 0, 0x80, 0x01, 0x00}},
      {0.5L, {0, 0, 0, 0, 0, 0, 0, 0x80, 0xFE, 0x3F}},
  };
  for (const Case& c : cases) {
    const Bytes b = Written([&](TWriter& w) { w.WriteFloat(c.v); });
    Bytes expected{5};
    expected.insert(expected.end(), c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(b, expected) << static_cast<double>(c.v);
    const Extended back = DecodeExtended(c.bytes.data());
    EXPECT_EQ(back, c.v);
    EXPECT_EQ(std::signbit(back), std::signbit(c.v));
  }
}

TEST(Stream, ExtendedNaNAndOddEncodings) {
  std::uint8_t b[10];
  EncodeExtended(std::numeric_limits<Extended>::quiet_NaN(), b);
  EXPECT_EQ(b[9] & 0x7F, 0x7F);
  EXPECT_EQ(b[8], 0xFF);
  EXPECT_TRUE(std::isnan(DecodeExtended(b)));
  // An unnormal (integer bit clear, exponent set) decodes to its plain value.
  const std::uint8_t unnormal[10] = {0, 0, 0, 0, 0, 0, 0, 0x40, 0xFF, 0x3F};
  EXPECT_EQ(DecodeExtended(unnormal), 0.5L);
}

TEST(Stream, RandomExtendedValuesRoundTripExactly) {
  std::mt19937_64 rng(20261220);
  TMemoryStream m;
  std::vector<Extended> values;
  {
    TWriter w(m);
    for (int i = 0; i < 20000; ++i) {
      // Random significand and a wide spread of exponents, including denormals.
      std::uint8_t raw[10];
      std::uint64_t sig = i % 7 ? rng() | 0x8000000000000000ull : rng() >> 1;
      int exp = i % 7 ? int(rng() % 0x7FFE) + 1 : 0;
      if (i % 3 == 0 && exp) {  // a value a double holds exactly
        sig &= ~0x7FFull;
        exp = 16383 + int(rng() % 2000) - 1000;
      }
      for (int k = 0; k < 8; ++k) raw[k] = std::uint8_t(sig >> (8 * k));
      raw[8] = std::uint8_t(exp);
      raw[9] = std::uint8_t((exp >> 8) | (rng() & 1 ? 0x80 : 0));
      const Extended v = DecodeExtended(raw);
      std::uint8_t again[10];
      EncodeExtended(v, again);
      ASSERT_EQ(0, std::memcmp(raw, again, 10)) << i;
      values.push_back(v);
      w.WriteFloat(v);
    }
  }
  TMemoryStream in(m.Bytes());
  TReader r(in, 37);  // odd buffer size: values straddle refills
  for (Extended v : values) ASSERT_EQ(r.ReadFloat(), v);
  EXPECT_TRUE(r.AtEnd());
}

TEST(Stream, StringTags) {
  EXPECT_EQ(Written([](TWriter& w) { w.WriteString("TLinie"); }),
            (Bytes{6, 6, 0x54, 0x4C, 0x69, 0x6E, 0x69, 0x65}));
  EXPECT_EQ(Written([](TWriter& w) { w.WriteString("\xC3\xA4"); }),  // "ä"
            (Bytes{20, 2, 0, 0, 0, 0xC3, 0xA4}));
  const std::string long256(256, 'x');
  const Bytes b = Written([&](TWriter& w) { w.WriteString(long256); });
  ASSERT_EQ(b.size(), 5u + 256);
  EXPECT_EQ((Bytes{b.begin(), b.begin() + 5}), (Bytes{12, 0, 1, 0, 0}));
  EXPECT_EQ(Written([&](TWriter& w) { w.WriteString(std::string(255, 'y')); })[0], 6);
  EXPECT_EQ(Written([](TWriter& w) { w.WriteString(""); }), (Bytes{6, 0}));
}

TEST(Stream, StringsRoundTrip) {
  const std::string texts[] = {"", "TLinie", "\xC3\xA4", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC 5",
                               std::string(300, 'a'), std::string(300, 'a') + "\xC3\xA9",
                               "\xE6\x97\xA5\xF0\x9F\x98\x80"};
  TMemoryStream m;
  {
    TWriter w(m, 16);
    for (const auto& t : texts) w.WriteString(t);
  }
  TMemoryStream in(m.Bytes());
  TReader r(in, 16);
  for (const auto& t : texts) EXPECT_EQ(r.ReadString(), t);
  EXPECT_TRUE(r.AtEnd());
}

TEST(Stream, ReadsForeignStringTags) {
  struct Case { Bytes bytes; std::string text; };
  const Case cases[] = {
      {{6, 3, 'G', 0xE4, 0x80}, "G\xC3\xA4\xE2\x82\xAC"},              // 1252 bytes in tag 6
      {{12, 2, 0, 0, 0, 0xFC, 'x'}, "\xC3\xBCx"},                      // 1252 in tag 12
      {{18, 2, 0, 0, 0, 0xE4, 0, 0xAC, 0x20}, "\xC3\xA4\xE2\x82\xAC"},  // UTF-16LE
      {{18, 2, 0, 0, 0, 0x3D, 0xD8, 0x00, 0xDE}, "\xF0\x9F\x98\x80"},   // surrogate pair
      {{18, 1, 0, 0, 0, 0x00, 0xD8}, "\xEF\xBF\xBD"},                   // lone surrogate
      {{20, 2, 0, 0, 0, 0xFF, 'a'}, "\xEF\xBF\xBD" "a"},               // invalid UTF-8
      {{20, 2, 0, 0, 0, 0xC0, 0x80}, "\xEF\xBF\xBD\xEF\xBF\xBD"},      // overlong NUL
  };
  for (const Case& c : cases) {
    TMemoryStream m(c.bytes);
    TReader r(m);
    EXPECT_EQ(r.ReadString(), c.text);
    EXPECT_TRUE(r.AtEnd());
  }
}

TEST(Stream, FloatAcceptsOtherNumberTags) {
  struct Case { Bytes bytes; Extended v; };
  const Case cases[] = {
      {{2, 0xFE}, -2},
      {{3, 0x80, 0x00}, 128},
      {{4, 0x40, 0x9C, 0, 0}, 40000},
      {{21, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}, 1.5},
      {{19, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, -1},
      {{19, 0, 0, 0, 0, 1, 0, 0, 0}, 4294967296.0L},
  };
  for (const Case& c : cases) {
    TMemoryStream m(c.bytes);
    TReader r(m);
    EXPECT_EQ(r.ReadFloat(), c.v);
  }
}

TEST(Stream, WrongTagsFailAtTheValueStart) {
  const Bytes data = Written([](TWriter& w) {
    w.WriteInteger(1);
    w.WriteFloat(2.5L);
    w.WriteString("x");
  });
  // Integer then an Extended read as integer: the error names offset 2, the tag.
  EXPECT_EQ(ReadErrorOffset(data, [](TReader& r) { r.ReadInteger(); r.ReadInteger(); }), 2u);
  EXPECT_EQ(ReadErrorOffset(data, [](TReader& r) { r.ReadString(); }), 0u);
  EXPECT_EQ(ReadErrorOffset(data, [](TReader& r) { r.ReadInteger(); r.ReadFloat(); r.ReadFloat(); }), 13u);
  EXPECT_EQ(ReadErrorOffset(Bytes{9}, [](TReader& r) { r.ReadInteger(); }), 0u);
  EXPECT_EQ(ReadErrorOffset(Bytes{}, [](TReader& r) { r.ReadBoolean(); }), 0u);
}

// Values read straight from a full buffer and values read across refills
// (a one-byte buffer) give the same results, and a record reader's own
// error names where the last value read began.
TEST(Stream, InlineAndRefillReadsAgree) {
  const Bytes data = Written([](TWriter& w) {
    w.WriteInteger(-5);
    w.WriteInteger(-1234);
    w.WriteInteger(-70000);
    w.WriteFloat(-0.0L);
    w.WriteFloat(0.0L);
    w.WriteFloat(std::numeric_limits<Extended>::denorm_min());
    w.WriteFloat(-1234.5678L);
    w.WriteFloat(std::numeric_limits<Extended>::infinity());
    w.WriteBoolean(true);
    w.WriteBoolean(false);
    w.WriteColor(0x00A1B2C3);
    const std::uint8_t b = 0xE7;
    w.WriteBlock(&b, 1);
    w.WriteString("TLinie");
    w.WriteString("K\xC3\xA4stchen");
    w.WriteShortString("\xC3\xBC");
    w.WriteInteger(1);
  });
  for (std::size_t bufSize : {std::size_t(1), std::size_t(5), std::size_t(4096)}) {
    SCOPED_TRACE(bufSize);
    TMemoryStream m(data);
    TReader r(m, bufSize);
    std::vector<std::uint64_t> starts;
    auto at = [&] { starts.push_back(r.Position()); };
    at(); EXPECT_EQ(r.ReadInteger(), -5);
    at(); EXPECT_EQ(r.ReadInteger(), -1234);
    at(); EXPECT_EQ(r.ReadInteger(), -70000);
    at(); const Extended negZero = r.ReadFloat();
    EXPECT_EQ(negZero, 0.0L);
    EXPECT_TRUE(std::signbit(negZero));
    at(); const Extended zero = r.ReadFloat();
    EXPECT_EQ(zero, 0.0L);
    EXPECT_FALSE(std::signbit(zero));
    at(); EXPECT_EQ(r.ReadFloat(), std::numeric_limits<Extended>::denorm_min());
    at(); EXPECT_EQ(r.ReadFloat(), -1234.5678L);
    at(); EXPECT_EQ(r.ReadFloat(), std::numeric_limits<Extended>::infinity());
    at(); EXPECT_TRUE(r.ReadBoolean());
    at(); EXPECT_FALSE(r.ReadBoolean());
    at(); EXPECT_EQ(r.ReadColor(), TColor(0x00A1B2C3));
    at(); EXPECT_EQ(r.ReadByte(), 0xE7);
    at(); EXPECT_EQ(r.ReadString(), "TLinie");
    at(); EXPECT_EQ(r.ReadString(), "K\xC3\xA4stchen");
    at(); EXPECT_EQ(r.ReadShortString(), "\xC3\xBC");
    at(); EXPECT_EQ(r.ReadInteger(), 1);
    EXPECT_TRUE(r.AtEnd());
    // Each value again, then the caller's complaint about it.
    auto readers = std::vector<std::function<void(TReader&)>>{
        [](TReader& q) { q.ReadInteger(); }, [](TReader& q) { q.ReadInteger(); },
        [](TReader& q) { q.ReadInteger(); }, [](TReader& q) { q.ReadFloat(); },
        [](TReader& q) { q.ReadFloat(); },   [](TReader& q) { q.ReadFloat(); },
        [](TReader& q) { q.ReadFloat(); },   [](TReader& q) { q.ReadFloat(); },
        [](TReader& q) { q.ReadBoolean(); }, [](TReader& q) { q.ReadBoolean(); },
        [](TReader& q) { q.ReadColor(); },   [](TReader& q) { q.ReadByte(); }};
    for (std::size_t k = 0; k < readers.size(); ++k) {
      const std::uint64_t offset = ReadErrorOffset(data, [&](TReader& q) {
        for (std::size_t i = 0; i <= k; ++i) readers[i](q);
        q.Fail("out of range");
      }, bufSize);
      EXPECT_EQ(offset, starts[k]) << k;
    }
  }
}

TEST(Stream, BooleanIsTrueOnlyForTag9) {
  for (int tag = 0; tag < 256; ++tag) {
    TMemoryStream m(Bytes{std::uint8_t(tag)});
    TReader r(m);
    EXPECT_EQ(r.ReadBoolean(), tag == 9) << tag;
  }
  EXPECT_EQ(Written([](TWriter& w) { w.WriteBoolean(true); w.WriteBoolean(false); }), (Bytes{9, 8}));
}

TEST(Stream, HugeLengthsFailWithoutAllocating) {
  const Bytes cases[] = {
      {12, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},
      {20, 0xFF, 0xFF, 0xFF, 0x7F},
      {18, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0},
      {12, 0xFF, 0xFF, 0xFF, 0xFF},  // negative
      {6, 200, 'a', 'b'},
  };
  for (const Bytes& b : cases)
    EXPECT_EQ(ReadErrorOffset(b, [](TReader& r) { r.ReadString(); }), 0u);
}

TEST(Stream, EveryTruncationThrowsReadError) {
  const Bytes full = Written([](TWriter& w) {
    w.WriteInteger(7);
    w.WriteInteger(-300);
    w.WriteInteger(100000);
    w.WriteFloat(3.25L);
    w.WriteString("TRechteck");
    w.WriteString(std::string(260, 'q'));
    w.WriteString("\xC3\xB6l");
    w.WriteBoolean(true);
    w.WriteShortString("Frontplatte");
    w.WritePoint({1, 2});
    w.WriteColor(clRed);
  });
  auto readAll = [](TReader& r) {
    EXPECT_EQ(r.ReadInteger(), 7);
    EXPECT_EQ(r.ReadInteger(), -300);
    EXPECT_EQ(r.ReadInteger(), 100000);
    EXPECT_EQ(r.ReadFloat(), 3.25L);
    EXPECT_EQ(r.ReadString(), "TRechteck");
    EXPECT_EQ(r.ReadString(), std::string(260, 'q'));
    EXPECT_EQ(r.ReadString(), "\xC3\xB6l");
    EXPECT_TRUE(r.ReadBoolean());
    EXPECT_EQ(r.ReadShortString(), "Frontplatte");
    EXPECT_EQ(r.ReadPoint(), (TWorldPoint{1, 2}));
    EXPECT_EQ(r.ReadColor(), clRed);
  };
  {
    TMemoryStream m(full);
    TReader r(m, 7);
    readAll(r);
    EXPECT_TRUE(r.AtEnd());
  }
  for (std::size_t cut = 0; cut < full.size(); ++cut) {
    TMemoryStream m(Bytes(full.begin(), full.begin() + cut));
    TReader r(m, 7);
    EXPECT_THROW(readAll(r), ReadError) << cut;
    EXPECT_LE(r.Position(), cut);
  }
}

TEST(Stream, ShortStringBlock) {
  const Bytes b = Written([](TWriter& w) { w.WriteShortString("K\xC3\xA4stchen"); });
  ASSERT_EQ(b.size(), 41u);
  EXPECT_EQ(b[0], 8);
  EXPECT_EQ(b[2], 0xE4);
  for (std::size_t i = 9; i < 41; ++i) EXPECT_EQ(b[i], 0) << i;
  // Longer names are cut at 40 characters; the reader ignores bytes after the length.
  const Bytes longName = Written([](TWriter& w) { w.WriteShortString(std::string(50, 'n')); });
  EXPECT_EQ(longName[0], 40);
  Bytes header(41, 'v');
  header[0] = 3;
  header[1] = 'a'; header[2] = 'b'; header[3] = 'c';
  TMemoryStream m(header);
  TReader r(m);
  EXPECT_EQ(r.ReadShortString(), "abc");
  header[0] = 200;  // impossible length is held to the block
  TMemoryStream m2(header);
  TReader r2(m2);
  EXPECT_EQ(r2.ReadShortString().size(), 40u);
}

TEST(Stream, CodePageConversion) {
  // All 1252 bytes that have a character survive the round trip through UTF-8.
  std::string all;
  for (int c = 1; c < 256; ++c) all.push_back(char(c));
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  EXPECT_EQ(Cp1252ToUtf8("\x80\x9F"), "\xE2\x82\xAC\xC5\xB8");
  EXPECT_EQ(Utf8ToCp1252("\xE6\x97\xA5" "a\xFF"), "?a?");
}

TEST(Stream, BufferingNeverChangesBytes) {
  auto write = [](TWriter& w) {
    for (int i = 0; i < 500; ++i) {
      w.WriteInteger(i * 977);
      w.WriteFloat(i / 3.0L);
      w.WriteString(std::string(i % 300, 'z'));
      Bytes raw(i % 50, std::uint8_t(i));
      w.WriteBlock(raw.data(), raw.size());
    }
  };
  const Bytes reference = Written(write, 1 << 20);
  for (std::size_t size : {1, 3, 64, 2000, 20000}) EXPECT_EQ(Written(write, size), reference) << size;
}

TEST(Stream, ReaderHandsBackTheStreamPosition) {
  TMemoryStream m(Written([](TWriter& w) {
    w.WriteInteger(1);
    w.WriteInteger(2);
  }));
  {
    TReader r(m);
    EXPECT_EQ(r.ReadInteger(), 1);
  }
  EXPECT_EQ(m.Position(), 2u);
  TReader again(m);
  EXPECT_EQ(again.ReadInteger(), 2);
}

class FileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/tafel_stream_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  std::string dir_;
};

TEST_F(FileStreamTest, WriteCloseReadBack) {
  const std::string path = dir_ + "/a.fpl";
  {
    TFileStream f(path, TFileStream::Mode::Create);
    TWriter w(f);
    w.WriteString("TKreis");
    w.WriteFloat(-12.5L);
    w.Flush();
    EXPECT_EQ(f.Size(), 19u);
    f.Close();
  }
  TFileStream f(path, TFileStream::Mode::Read);
  TReader r(f);
  EXPECT_EQ(r.ReadString(), "TKreis");
  EXPECT_EQ(r.ReadFloat(), -12.5L);
  EXPECT_TRUE(r.AtEnd());
  EXPECT_THROW(r.ReadInteger(), ReadError);
}

TEST_F(FileStreamTest, OpenFailures) {
  EXPECT_THROW(TFileStream(dir_ + "/missing.fpl", TFileStream::Mode::Read), ReadError);
  EXPECT_THROW(TFileStream(dir_ + "/no/such/dir.fpl", TFileStream::Mode::Create), WriteError);
  try {
    TFileStream folder(dir_, TFileStream::Mode::Read);
    FAIL() << "a folder opened as a file";
  } catch (const ReadError& e) {
    EXPECT_NE(std::string(e.what()).find(FileErrorText(EISDIR)), std::string::npos) << e.what();
  }
  // Creating truncates an existing file.
  const std::string path = dir_ + "/t.fpl";
  { TFileStream f(path, TFileStream::Mode::Create); std::uint8_t b[100] = {}; f.Write(b, 100); f.Close(); }
  { TFileStream f(path, TFileStream::Mode::Create); f.Close(); }
  TFileStream f(path, TFileStream::Mode::Read);
  EXPECT_EQ(f.Size(), 0u);
}

TEST_F(FileStreamTest, CreatedFileReplacesTheOldOneOnlyAtClose) {
  const std::string path = dir_ + "/a.fpl";
  { std::FILE* f = std::fopen(path.c_str(), "wb"); std::fputs("old", f); std::fclose(f); }
  auto contents = [&] {
    TFileStream f(path, TFileStream::Mode::Read);
    std::string s(f.Size(), '\0');
    f.Read(s.data(), s.size());
    return s;
  };
  {
    TFileStream f(path, TFileStream::Mode::Create);
    f.Write("new", 3);
    EXPECT_EQ(contents(), "old");
  }  // dropped without Close: nothing changes
  EXPECT_EQ(contents(), "old");
  // The disk fills up after 4096 of 100000 bytes: the write or the close says
  // so, and the old file stays.
  const int code = RunInChild(
      [&] {
        try {
          TFileStream f(path, TFileStream::Mode::Create);
          const std::string big(100000, 'x');
          f.Write(big.data(), big.size());
          f.Close();
        } catch (const WriteError&) {
          return 1;
        }
        return 0;
      },
      {.FileSize = 4096});
  EXPECT_EQ(code, 1);
  EXPECT_EQ(contents(), "old");
  EXPECT_EQ(std::system(("test \"$(ls -A '" + dir_ + "')\" = a.fpl").c_str()), 0) << "temporary file left behind";
}

}  // namespace
