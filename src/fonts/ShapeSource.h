// SPDX-License-Identifier: GPL-3.0-or-later
// The two forms a shape font comes in, read into one shape table: the text
// source (.SHP) with its historic item rules, and the compiled file (.SHX,
// "shapes 1.0/1.1" and "unifont 1.0"), decoded by our own reader so that no
// outside converter is needed. Both give, per shape number, the list of items
// the glyph interpreter runs.
//
// Untrusted input: every length and count of a compiled file is checked
// against the bytes left before anything is allocated; errors are ReadError.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/Stream.h"

// One item of a shape definition in source form: "(", ")", "*" and "," are
// dropped; empty reads 0, one character decimal, two or more characters
// starting with "0" hexadecimal from the second (and third) character only,
// anything else a signed decimal number. `numeric` tells whether a decimal
// item held any digits at all (hexadecimal ones always count as numeric).
std::int32_t ShpItemValue(const std::string& item, bool* numeric = nullptr);

// OEM code page 850 (the shape sources' code page) to UTF-8.
std::string Cp850ToUtf8(const std::string& bytes);

class TShapeSource {
 public:
  enum class TKind { Source, Shapes, Unifont };

  // Reads either form, told apart by the compiled file's signature. Throws
  // ReadError for a file that cannot be a shape font, including a header
  // with fewer than three values or an empty cell height.
  static TShapeSource Read(const std::string& bytes);
  static TShapeSource ReadSource(const std::string& text);
  static TShapeSource ReadCompiled(const std::string& bytes);

  TKind Kind() const { return kind_; }
  const std::string& Description() const { return description_; }  // UTF-8
  std::int32_t Above() const { return above_; }
  std::int32_t Below() const { return below_; }
  std::int32_t Modes() const { return modes_; }

  // The items of shape n (including its final 0 where it has one); empty for
  // a shape that does not exist.
  const std::vector<std::int32_t>& Items(std::int32_t n) const;
  // The shape number that draws character code 1..255: the code itself, and
  // for a unifont the code's Unicode value.
  std::int32_t ShapeForCode(int code) const;
  std::size_t ShapeCount() const { return shapes_.size(); }

 private:
  TKind kind_ = TKind::Source;
  std::string description_;
  std::int32_t above_ = 0, below_ = 0, modes_ = 0;
  std::map<std::int32_t, std::vector<std::int32_t>> shapes_;
};
