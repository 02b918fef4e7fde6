// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts/ShapeSource.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Turns the bytes of a shape font, text or compiled, into one map from shape number to item list.
// Read looks at the opening bytes and passes the data to ReadSource or ReadCompiled, which fill
// the same table and description. Both end by taking the font's measures from shape 0, so a font
// without that shape is refused. Shape numbers are unique: the first definition read is kept.
// Afterwards ShapeForCode turns a character code into the number that Items looks up.
const char32_t kCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00F0, 0x00D0, 0x00CA, 0x00CB,
    0x00C8, 0x0131, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE, 0x00DE, 0x00DA, 0x00DB, 0x00D9,
    0x00FD, 0x00DD, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Writes one to three bytes, which covers ASCII and the table above; a value over 0xFFFF would
// need a fourth. 0x2591 becomes E2 96 91.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// A character that is no hexadecimal digit counts as 0; there is no error result.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The <= lets a text that ends in a line feed yield one last empty line, and an empty text a
  // single empty line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Empty fields count: "1,,2" gives 1, 0, 2, and a trailing comma adds a final 0. Only an entirely
// empty definition gives no items.
std::vector<std::int32_t> ParseItems(const std::string& definition) {
  std::vector<std::int32_t> items;
  if (definition.empty()) return items;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = definition.find(',', start);
    const std::size_t end = comma == std::string::npos ? definition.size() : comma;
    items.push_back(ShpItemValue(definition.substr(start, end - start)));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return items;
}

std::string Trim(const std::string& s) {
  const std::size_t b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  const std::size_t e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

// Gets the items of shape 0, which are empty when the font has none, so the size test catches that
// case too. The sum is formed in 64 bits because two large values from a text source could
// overflow 32.
void TakeHeader(const std::vector<std::int32_t>& items, std::int32_t& above, std::int32_t& below,
                std::int32_t& modes) {
  if (items.size() < 3) throw ReadError("shape font header with fewer than three values", 0);
  above = items[0];
  below = items[1];
  modes = items[2];
  // Every measure divides by the cell height.
  if (std::int64_t(above) + below <= 0) throw ReadError("shape font with no cell height", 0);
}

// ---- compiled files -----------------------------------------------------------

class ByteReader {
 public:
  // Keeps a reference, so the string must outlive the reader. `pos` must not lie beyond the end,
  // or the unsigned subtraction in Left() wraps.
  ByteReader(const std::string& b, std::size_t pos) : b_(b), pos_(pos) {}
  std::size_t Left() const { return b_.size() - pos_; }
  std::size_t Pos() const { return pos_; }
  std::uint8_t U8() {
    Need(1);
    return std::uint8_t(b_[pos_++]);
  }
  // Low byte first: the bytes 34 12 read as 0x1234.
  std::uint16_t U16() {
    Need(2);
    const std::uint16_t v = std::uint16_t(std::uint8_t(b_[pos_]) | std::uint8_t(b_[pos_ + 1]) << 8);
    pos_ += 2;
    return v;
  }
  // The low half is read in its own statement because the operands of | have no fixed order of
  // evaluation.
  std::uint32_t U32() {
    const std::uint32_t lo = U16();
    return lo | std::uint32_t(U16()) << 16;
  }
  std::string Bytes(std::size_t n) {
    Need(n);
    std::string s = b_.substr(pos_, n);
    pos_ += n;
    return s;
  }
  // Compares with the bytes left instead of adding n to the position, so a huge n cannot wrap past
  // the test. It runs before each read moves the position.
  void Need(std::size_t n) const {
    if (n > Left()) throw ReadError("shape file ends inside a value", pos_);
  }

 private:
  const std::string& b_;
  std::size_t pos_;
};

// Bytes of a compiled shape as items: which bytes are signed depends on the
// command they belong to. Octant operands keep their sign in the top bit;
// offsets are two's complement. A definition that stops early just ends.
std::vector<std::int32_t> DecodeShape(const std::string& d, bool unifont) {
  std::vector<std::int32_t> items;
  std::size_t i = 0;
  // The lambdas share `i`, and the readers advance it without a check, so more() must come before
  // them.
  auto more = [&](std::size_t n) { return i + n <= d.size(); };
  auto u8 = [&] { return std::int32_t(std::uint8_t(d[i++])); };
  auto s8 = [&] { return std::int32_t(std::int8_t(d[i++])); };
  // Sign and magnitude, not two's complement: 0x94 gives -20.
  auto octant = [&] {
    const std::int32_t v = std::uint8_t(d[i++]);
    return v & 0x80 ? -(v & 0x7F) : v;
  };
  while (more(1)) {
    const std::int32_t code = u8();
    items.push_back(code);
    switch (code) {
      // The closing 0 stays in the list; bytes after it are ignored.
      case 0: return items;
      case 3: case 4:
        if (!more(1)) return items;
        items.push_back(u8());
        break;
      case 7:
        // A unifont names the subshape in two bytes, high byte first, unlike the low-first numbers
        // of the file's records: 03 A9 gives 0x03A9.
        if (unifont) {
          if (!more(2)) return items;
          items.push_back(std::int32_t(std::uint8_t(d[i]) << 8 | std::uint8_t(d[i + 1])));
          i += 2;
        } else {
          if (!more(1)) return items;
          items.push_back(u8());
        }
        break;
      case 8:
        if (!more(2)) return items;
        items.push_back(s8());
        items.push_back(s8());
        break;
      // Pairs run until 0,0, which is stored as well so that the reader of the items can see the
      // end. The inner break leaves only this loop, and decoding goes on with the next command.
      case 9:
        while (more(2)) {
          const std::int32_t dx = s8(), dy = s8();
          items.push_back(dx);
          items.push_back(dy);
          if (dx == 0 && dy == 0) break;
        }
        break;
      case 10:
        if (!more(2)) return items;
        items.push_back(u8());
        items.push_back(octant());
        break;
      case 11:
        if (!more(5)) return items;
        for (int k = 0; k < 4; ++k) items.push_back(u8());
        items.push_back(octant());
        break;
      case 12:
        if (!more(3)) return items;
        for (int k = 0; k < 3; ++k) items.push_back(s8());
        break;
      // Each pair is followed by a third value, except the closing 0,0. The end test therefore
      // comes before that value is read: 13, 5, 5, 127, 0, 0 is complete as it stands.
      case 13:
        while (more(2)) {
          const std::int32_t dx = s8(), dy = s8();
          items.push_back(dx);
          items.push_back(dy);
          if (dx == 0 && dy == 0) break;
          if (!more(1)) return items;
          items.push_back(s8());
        }
        break;
      default: break;  // 1, 2, 5, 6, 14 and vectors stand alone
    }
  }
  return items;
}

// A record is the shape's name, a zero byte, then its bytes.
void SplitRecord(const std::string& rec, std::string& name, std::string& bytes) {
  // Only the first zero byte separates; later ones belong to the definition. Without one the whole
  // record is the name and the shape has no bytes.
  const std::size_t nul = rec.find('\0');
  if (nul == std::string::npos) {
    name = rec;
    bytes.clear();
  } else {
    name = rec.substr(0, nul);
    bytes = rec.substr(nul + 1);
  }
}

}  // namespace

// The leading 0 decides the base: "010" is 16, "10" is ten. At most two hexadecimal digits count,
// so "0123" gives 0x12, which is 18.
std::int32_t ShpItemValue(const std::string& raw, bool* numeric) {
  std::string item;
  item.reserve(raw.size());
  for (char c : raw)
    if (c != '(' && c != ')' && c != '*' && c != ',') item += c;
  if (numeric) *numeric = true;
  // Empty text is numeric with value 0, which lets ParseItems keep the place of an empty field.
  if (item.empty()) return 0;
  if (item.size() >= 2 && item[0] == '0') {
    if (item.size() == 2) return HexDigit(item[1]);
    return HexDigit(item[1]) * 16 + HexDigit(item[2]);
  }
  if (item.size() == 1) {
    if (item[0] >= '0' && item[0] <= '9') return item[0] - '0';
    if (numeric) *numeric = false;
    return 0;
  }
  // Signed decimal: leading blanks, a sign, then the digits up to the first
  // other character; held to the 32-bit range.
  std::size_t i = 0;
  while (i < item.size() && (item[i] == ' ' || item[i] == '\t')) ++i;
  bool negative = false;
  if (i < item.size() && (item[i] == '-' || item[i] == '+')) negative = item[i++] == '-';
  std::int64_t v = 0;
  bool digits = false;
  for (; i < item.size() && item[i] >= '0' && item[i] <= '9'; ++i) {
    digits = true;
    // Once v reaches the limit it stops growing while the remaining digits are still consumed, so
    // the 64-bit value cannot overflow. "3000000000" ends as 2147483647, and with a minus sign as
    // -2147483647.
    if (v < INT_MAX) v = v * 10 + (item[i] - '0');
  }
  if (!digits) {
    if (numeric) *numeric = false;
    return 0;
  }
  v = std::min<std::int64_t>(v, INT_MAX);
  return std::int32_t(negative ? -v : v);
}

std::string Cp850ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  // The unsigned loop variable keeps high bytes from turning negative before they index the table.
  // Byte 0x80 takes entry 0, U+00C7, and is written as C3 87.
  for (unsigned char c : bytes) AppendUtf8(out, c < 0x80 ? char32_t(c) : kCp850High[c - 0x80]);
  return out;
}

TShapeSource TShapeSource::Read(const std::string& bytes) {
  // rfind with position 0 is a prefix test. Whatever lacks the prefix is tried as text, and fails
  // in TakeHeader if no usable shape 0 is found.
  if (bytes.rfind("AutoCAD-86 ", 0) == 0) return ReadCompiled(bytes);
  return ReadSource(bytes);
}

TShapeSource TShapeSource::ReadSource(const std::string& text) {
  TShapeSource src;
  src.kind_ = TKind::Source;
  const std::vector<std::string> lines = SplitLines(text);
  bool haveDescription = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // The description comes from the first line that spells shape 0 in one of these ways. There is
    // no `continue`, so the same line goes on to start the shape below.
    if (!haveDescription && line.size() >= 5 &&
        (line.rfind("*0,", 0) == 0 || line.rfind("*00,", 0) == 0 || line.rfind("*000,", 0) == 0)) {
      const std::size_t c1 = line.find(',');
      const std::size_t c2 = line.find(',', c1 + 1);
      if (c2 != std::string::npos) {
        std::string d = Trim(line.substr(c2 + 1));
        // Cut before the conversion, while a character is still one byte, so that no UTF-8
        // sequence is split.
        if (d.size() > 250) d.resize(250);
        src.description_ = Cp850ToUtf8(d);
      }
      haveDescription = true;
    }
    // A "*" line of four characters or fewer starts no shape, yet it still ends the definition
    // before it.
    if (line.size() <= 4 || line[0] != '*') continue;
    const std::size_t comma = line.find(',');
    bool numeric = false;
    // The number is the text between "*" and the first comma, or the rest of the line: "*65,4,A"
    // gives 65.
    const std::int32_t n = ShpItemValue(line.substr(1, comma == std::string::npos ? std::string::npos : comma - 1),
                                        &numeric);
    // A name that is no number starts no shape; the first of a number wins.
    if (!numeric || src.shapes_.count(n)) continue;
    std::string definition;
    // Lines are joined with nothing between them, so a break does not separate items; the commas
    // in the text must. The outer loop later passes over these lines because they do not start
    // with "*".
    for (std::size_t j = i + 1; j < lines.size() && (lines[j].empty() || lines[j][0] != '*'); ++j)
      definition += lines[j];
    src.shapes_.emplace(n, ParseItems(definition));
  }
  TakeHeader(src.Items(0), src.above_, src.below_, src.modes_);
  return src;
}

TShapeSource TShapeSource::ReadCompiled(const std::string& bytes) {
  TShapeSource src;
  // The signature ends with byte 0x1A, which must be among the first 41 bytes; the binary data
  // starts right after it.
  const std::size_t sig = bytes.find('\x1a');
  if (sig == std::string::npos || sig > 40) throw ReadError("not a compiled shape font", 0);
  const std::string head = bytes.substr(0, sig);
  ByteReader r(bytes, sig + 1);
  if (head.rfind("AutoCAD-86 shapes 1.", 0) == 0) {
    src.kind_ = TKind::Shapes;
    r.U16();  // first number
    r.U16();  // last number
    const std::size_t count = r.U16();
    // Each index entry takes four bytes. Testing this first keeps the allocation below within what
    // the file can hold.
    if (count * 4 > r.Left()) throw ReadError("shape index longer than the file", r.Pos());
    std::vector<std::pair<std::uint16_t, std::uint16_t>> index(count);
    for (auto& e : index) {
      e.first = r.U16();
      e.second = r.U16();
    }
    for (const auto& [number, length] : index) {
      if (length > r.Left()) throw ReadError("shape longer than the file", r.Pos());
      std::string name, def;
      // The records lie one after another in index order, so each must be consumed before a
      // duplicate is skipped, or all later ones would be read from the wrong place.
      SplitRecord(r.Bytes(length), name, def);
      if (src.shapes_.count(number)) continue;
      // Shape 0 holds plain values, not commands. Through DecodeShape a height of 10 would be
      // taken for a command with operands.
      if (number == 0) {
        src.description_ = Cp850ToUtf8(Trim(name.substr(0, 250)));
        src.shapes_.emplace(0, std::vector<std::int32_t>(def.begin(), def.end()));
        // Where char is signed, a byte such as 0xFF was copied as -1; this makes it 255 again.
        for (auto& v : src.shapes_[0]) v = std::uint8_t(v);
      } else {
        src.shapes_.emplace(number, DecodeShape(def, false));
      }
    }
  } else if (head.rfind("AutoCAD-86 unifont 1.", 0) == 0) {
    src.kind_ = TKind::Unifont;
    const std::uint32_t count = r.U32();
    const std::size_t infoLength = r.U16();
    if (infoLength > r.Left()) throw ReadError("font information longer than the file", r.Pos());
    std::string name, info;
    SplitRecord(r.Bytes(infoLength), name, info);
    src.description_ = Cp850ToUtf8(Trim(name.substr(0, 250)));
    std::vector<std::int32_t> header;
    for (unsigned char c : info) header.push_back(c);
    src.shapes_.emplace(0, header);
    // The count includes the information record; each shape takes at least 4 bytes.
    for (std::uint32_t k = 1; k < count && r.Left() >= 4; ++k) {
      // Fewer than four bytes left end the loop quietly, but a length that runs past the end is an
      // error.
      const std::uint16_t number = r.U16();
      const std::size_t length = r.U16();
      if (length > r.Left()) throw ReadError("shape longer than the file", r.Pos());
      std::string shapeName, def;
      SplitRecord(r.Bytes(length), shapeName, def);
      // Number 0 is already taken by the information record. The record has been read by now, so
      // skipping it leaves the reader at the next one.
      if (number != 0 && !src.shapes_.count(number)) src.shapes_.emplace(number, DecodeShape(def, true));
    }
  } else {
    throw ReadError("compiled shape font of an unknown kind", 0);
  }
  TakeHeader(src.Items(0), src.above_, src.below_, src.modes_);
  return src;
}

const std::vector<std::int32_t>& TShapeSource::Items(std::int32_t n) const {
  // Gives missing shapes something to refer to that outlives the call. A reference to a found
  // shape lasts only as long as this object's table.
  static const std::vector<std::int32_t> none;
  const auto it = shapes_.find(n);
  return it == shapes_.end() ? none : it->second;
}

std::int32_t TShapeSource::ShapeForCode(int code) const {
  // Below 0x80 the Unicode value equals the code, so only the upper half of a unifont needs
  // converting.
  if (kind_ != TKind::Unifont || code < 0x80) return code;
  // The character slots hold Windows-1252 letters; slot 136 is where the
  // OEM fonts' Omega lands (see ShxCodesOf).
  if (code == 136) return 0x03A9;
  const std::u32string cp = Utf8ToCodePoints(Cp1252ToUtf8(std::string(1, char(code))));
  // Code 128 becomes U+20AC, 8364. A "?" can only be a failed conversion here, since the real one
  // is below 0x80; such codes keep their own number.
  return cp.size() == 1 && cp[0] != 0xFFFD && cp[0] != '?' ? std::int32_t(cp[0]) : code;
}
