// SPDX-License-Identifier: GPL-3.0-or-later
// Single-stroke shape fonts: every character is a list of straight lines and
// circular arcs in shape units (origin at the character's start on the
// baseline, x to the right, y DOWNWARDS), built by running the shape's items
// once and then kept in a cache file (.FHX, typed-value stream) beside the font.
//
// The scale factor lives in each font (set by SetHeight) rather than in one
// variable shared by all fonts: callers set the height of the font they use
// right before measuring or drawing with it either way, and a per-font factor
// cannot be changed behind their back by another font.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "fonts/ShapeSource.h"
#include "foundation/Canvas.h"
#include "foundation/Stream.h"

struct TShxPoint {
  double X = 0, Y = 0;
  friend bool operator==(const TShxPoint&, const TShxPoint&) = default;
};

enum class TShxPrimKind : std::int32_t { Line = 0, Arc = 1, PenDown = 2 };

class TSHXPrimitive {
 public:
  virtual ~TSHXPrimitive() = default;
  virtual TShxPrimKind Kind() const = 0;
  virtual void ReadFrom(TStream& stream, TReader& reader) {}
  virtual void WriteTo(TStream& stream, TWriter& writer) const {}
};

class TSHXPrim_Line : public TSHXPrimitive {
 public:
  TShxPrimKind Kind() const override { return TShxPrimKind::Line; }
  void ReadFrom(TStream& stream, TReader& reader) override;
  void WriteTo(TStream& stream, TWriter& writer) const override;
  TShxPoint StartPoint, EndPoint;
};

class TSHXPrim_Arc : public TSHXPrimitive {
 public:
  TShxPrimKind Kind() const override { return TShxPrimKind::Arc; }
  void ReadFrom(TStream& stream, TReader& reader) override;
  void WriteTo(TStream& stream, TWriter& writer) const override;
  TShxPoint StartPoint, EndPoint, Centre;
  double Radius = 0;  // always positive
  bool CounterClockwise = false;  // as seen on the page, from StartPoint to EndPoint
};

// The pen was lifted (or the position jumped) here: the strokes before and
// after are not connected.
class TSHXPrim_PenDown : public TSHXPrimitive {
 public:
  TShxPrimKind Kind() const override { return TShxPrimKind::PenDown; }
};

// One connected stroke, in shape units (y down).
using TShxPolyline = std::vector<TShxPoint>;

class TSHXGlyph {
 public:
  std::vector<std::unique_ptr<TSHXPrimitive>> Primitives;
  std::int32_t Advance = 0;

  void AddLine(TShxPoint start, TShxPoint end);
  void AddArc(TShxPoint start, TShxPoint end, TShxPoint centre, double radius, bool counterClockwise);
  void AddBreak();
  std::int32_t ScaledAdvance(Extended factor) const { return Round(Advance * factor); }
  // The strokes as polylines for engraving: arcs become chords that stay within
  // `tolerance` (shape units) of the circle, at most 256 per arc; an arc whose
  // end meets its start is a full circle.
  std::vector<TShxPolyline> Strokes(double tolerance) const;
};

// Points of an arc primitive from its start to its end, chords within tolerance.
void FlattenArc(const TSHXPrim_Arc& a, double tolerance, TShxPolyline& out);

// Runs the items of the character's shape (see TShapeSource::ShapeForCode).
// Subshapes nest at most 16 deep and a glyph's item list holds at most 65,536
// items: a subshape beyond either limit (one that refers to itself, say) is
// left out. A move that leaves the finite numbers ends the shape.
TSHXGlyph BuildGlyph(const TShapeSource& source, int code);

using TShxGlyphTable = std::array<TSHXGlyph, 256>;  // [0] unused

// The 40 slot exchanges that move the glyphs of an OEM-ordered font to the
// Windows-1252 codes that text is looked up by.
void RemapGlyphs(TShxGlyphTable& glyphs);
// Cache layout: for each code 1..255 the advance, the primitive count, then
// per primitive its kind (0 line, 1 arc, 2 break) and its values.
void WriteGlyphCache(TStream& s, const TShxGlyphTable& glyphs);
void ReadGlyphCache(TStream& s, TShxGlyphTable& glyphs);  // throws ReadError

// Character codes of a UTF-8 text: its Windows-1252 bytes, except that the
// Greek Omega and the Ohm sign take code 136, where the swaps put the Omega of
// an OEM font (code 234 there). Characters without a code become '?'.
std::string ShxCodesOf(const std::string& utf8);

// Told when glyphs are built from the source (0..100); the last call has done set.
using TShxProgress = std::function<void(const std::string& label, int percent, bool done)>;

class TSHXFont {
 public:
  // Reads the header and description of a .SHP or .SHX file; throws ReadError
  // when it cannot be read as a shape font. No glyphs are built yet.
  explicit TSHXFont(const std::string& fileName);
  // A font from bytes in memory (no file, no cache).
  TSHXFont(const std::string& name, const std::string& bytes);

  std::string FileName;
  std::string Description;
  std::int32_t Above = 0, Below = 0, Modes = 0;
  std::int32_t Height = 0;

  const TSHXGlyph* GetGlyph(int code);  // 1..255; null outside
  void SetHeight(std::int32_t h);
  Extended ScaleFactor() const { return factor_; }
  // The scale and descent at a height `h`, leaving the font's own height as it
  // is: texts that paint at once on several threads each ask for their own.
  Extended FactorAt(std::int32_t h) const { return Extended(h) / (Extended(Above) + Below); }
  std::int32_t DescentAt(std::int32_t h) const { return Round(Below * FactorAt(h)); }
  std::int32_t Ascent() const { return Round(Above * factor_); }
  std::int32_t Descent() const { return Round(Below * factor_); }
  std::int32_t TextWidth(const std::string& utf8);
  // One line of text with its top at (x, y), in the caller's pen.
  void DrawText(Canvas& canvas, int x, const std::string& utf8, int y);
  std::string BaseName() const;
  std::string CacheFileName() const;

  // Builds or reads all 255 glyphs now (GetGlyph does this on first use, on
  // whichever thread comes first; the others wait for it).
  void LoadGlyphs();
  bool GlyphsLoaded() const { return loaded_.load(std::memory_order_acquire); }
  // Whether glyphs built from the source are written to the cache file.
  bool WriteCache = true;
  TShxProgress Progress;

 private:
  bool CacheIsCurrent() const;
  bool ReadCache();
  void BuildFromSource();
  std::string bytes_;  // only for a font from memory
  TShapeSource::TKind kind_ = TShapeSource::TKind::Source;
  Extended factor_ = 1;
  std::atomic<bool> loaded_{false};
  // Recursive: a progress report while loading may paint a text in this font,
  // which then sees the glyphs built so far, as it always did.
  std::recursive_mutex loadMutex_;
  bool loading_ = false;
  std::unique_ptr<TShxGlyphTable> glyphs_;
};

class TSHXFonts {
 public:
  // The per-user "SHX/" folder and the shipped "Font.def"; runs LoadFonts.
  TSHXFonts();
  // A given font folder (with or without the trailing '/') and default font source.
  TSHXFonts(const std::string& folder, const std::string& defaultFont);

  std::string FontFolder() const { return folder_; }
  // Every *.SHP of the folder and every *.SHX without a *.SHP of its name, in
  // name order; a file that cannot be read as a font is left out. An empty
  // folder gets the default font as "DIN1451.SHP".
  void LoadFonts();
  void ClearFonts() { Fonts.clear(); }
  // Copies a .SHP or .SHX file into the font folder and adds it. False when the
  // file does not exist, cannot be read as a shape font, or cannot be copied.
  bool InstallFont(const std::string& path);
  TSHXFont* FindByDescription(const std::string& name) const;
  TSHXFont* FindByFileName(const std::string& baseName) const;

  std::vector<std::unique_ptr<TSHXFont>> Fonts;
  TShxProgress Progress;  // handed to every font loaded

 private:
  std::string folder_, defaultFont_;
};

inline constexpr const char* kDefaultShxDescription = "DIN1451 , 1-z\xc3\xbcgig";
