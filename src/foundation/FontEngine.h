// SPDX-License-Identifier: GPL-3.0-or-later
// TrueType fonts as the program sees them: a family name and a cell height
// (ascent + descent, as a platform font height) in logical units give metrics,
// advance widths and glyph outlines. The core only knows this interface; the
// FreeType implementation lives in fonts/, tests may install their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/Canvas.h"
#include "foundation/Geometry.h"

struct TFontMetrics {
  std::int32_t Ascent = 0;           // baseline to cell top
  std::int32_t Descent = 0;          // baseline to cell bottom, positive
  std::int32_t Height = 0;           // Ascent + Descent: the cell height
  std::int32_t InternalLeading = 0;  // Height minus the em size
  std::int32_t AveCharWidth = 0;
};

struct TGlyphPoint {
  double X = 0, Y = 0;
  friend bool operator==(const TGlyphPoint&, const TGlyphPoint&) = default;
};

// One record of a contour, in the form the platform's native glyph outline uses:
// Line: every point is the end of a straight segment.
// QSpline: points p1 … pm; the segments run from the current point through p1 to
//   the midpoint of p1 and p2, and so on, the last one ending at pm.
// CSpline: groups of three points: two controls and the end of a cubic segment.
enum class TGlyphCurveKind : std::uint8_t { Line, QSpline, CSpline };
struct TGlyphCurve {
  TGlyphCurveKind Kind = TGlyphCurveKind::Line;
  std::vector<TGlyphPoint> Points;
};
// A closed contour: the segment from the last point back to Start is implied
// when the last record is a line.
struct TGlyphContour {
  TGlyphPoint Start;
  std::vector<TGlyphCurve> Curves;
};
// In logical units at the font's cell height, origin on the baseline at the
// glyph's left, y upward (as the platform's glyph outlines are).
struct TGlyphOutline {
  std::vector<TGlyphContour> Contours;
  double Advance = 0;  // unrounded advance width
};

// Closed polygons of integer points, y downward; the start point is not repeated.
using TPolyPolygon = std::vector<std::vector<TPoint>>;

class FontEngine {
 public:
  virtual ~FontEngine() = default;

  // The font file that a family name (and bold/italic of `style`) resolves to;
  // an unknown family gives the system's default sans font, "" when there is none.
  virtual std::string ResolveFontFile(const std::string& family, TFontStyles style = 0) = 0;
  // Metrics of the font at |font.Height| (a negative height is the em size, as on
  // the platform; 0 gives zeros).
  virtual TFontMetrics Metrics(const TFont& font) = 0;
  // Advance width of one character, rounded to whole logical units per character.
  virtual std::int32_t CharWidth(const TFont& font, char32_t ch) = 0;
  virtual TGlyphOutline GlyphOutline(const TFont& font, char32_t ch) = 0;

  // Sum of CharWidth over the UTF-8 text (no kerning, as the platform's text width).
  std::int32_t TextWidth(const TFont& font, const std::string& utf8);
  // The outlines of the text laid out from `origin` (a point on the baseline)
  // to the right, curves flattened with parameter step `curveStep`, y downward.
  TPolyPolygon TextOutline(const TFont& font, const std::string& utf8, TPoint origin = {},
                           double curveStep = 0.2);
};

// The engine of the running program (FreeType unless a test installed another).
FontEngine& AppFontEngine();
// Installs `engine` (not owned) as AppFontEngine(); nullptr returns to the default.
void SetAppFontEngineForTests(FontEngine* engine);
