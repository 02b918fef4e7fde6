// SPDX-License-Identifier: GPL-3.0-or-later
// TTextLabel: one line of text in a TrueType font (outlines from the font
// engine) or a shape font (strokes), fitted into a four-cornered frame that
// carries position, width, height, slant, rotation and mirroring. Every
// character becomes its outline, so the text paints, plots and machines from
// the same points; the platform's text output is never used.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "objects/Bauteil.h"

class TSHXFont;
struct TFont;

// The contours of a text: integer world points, the point count of every
// contour, and where each character's contours begin (CharContours[i] is the
// index of its first contour; one entry more than there are characters).
struct TTextOutline {
  std::vector<TPoint> Points;
  std::vector<int> Counts;
  std::vector<int> CharContours;
  bool Strokes = false;  // open strokes (shape font or machine-tool font), not closed polygons
};

class TTextLabel : public TBauteil {
 public:
  static constexpr std::size_t MaxTextChars = 255;  // what the record holds
  static constexpr std::size_t MaxDialogChars = 200;

  TTextLabel();
  ~TTextLabel() override;
  const char* ClassName() const override { return "TTextLabel"; }

  void Paint(Canvas& c) override;
  using TBauteil::GetRegion;
  Region GetRegion(Canvas& c, const TRect& within) override;
  bool HitTest(TPoint device, Canvas& c) override;
  void MoveBy(TWorldPoint delta) override;
  void ScaleBy(TWorldPoint centre, Extended fx, Extended fy) override;
  TWorldRect GetBounds() override;
  TWorldRect GetPaintBounds() override;
  void WriteRecord(TWriter& w) override;
  void ReadRecord(TReader& r) override;
  void Rotate(TWorldPoint centre, Extended angle) override;
  void Mirror(bool vertical, TWorldRect axis) override;
  std::string GetTypeName() override;
  std::string GetInfoText() override;
  void Invalidate(InvalidateFn fn, void* ctx, Canvas& c) override;
  bool UsesGradient() override;
  using TBauteil::UsesGradient;
  void ApplyAttributeChange(const TAttributeChange& c) override;
  void SetFontFarbe(TColor colour) override;
  void SetFontStyle(TFontStyles v) override { FontParams.FontStyle = v; }
  void SetFontSHX(bool v) override { FontParams.FontSHX = v; }
  void SetSHXFontname(const std::string& v) override { FontParams.SHXFontname = v; }
  void SetFontName(const std::string& name) override;
  void SetFontHoehe(std::int32_t h) override;
  void BuildPoints(TPointBuffer& out) override;
  std::string GetName() override;
  void Plot(TToolPathSink& f) override;
  void ApplyFontParams(const TFontParams& p) override;
  void StoreFontParams(TFontParams& p) override;
  void CollectFonts(std::vector<TFontParams>& list) override;
  bool CanCombine() override { return true; }

  // ---- own operations ----
  // The frame from Corners[1] with the width and cell height of the text.
  void FitFrameToText();
  // TrueType width of `text` ("A" when empty), italic adds half a "W".
  std::int32_t MeasureText(const std::string& text);
  // FontHoehe from the frame's left edge and corner angle.
  void HeightFromFrame();
  // The frame's corner angle at Corners[4], counter-clockwise from the bottom
  // edge to the left edge: pi/2 for an upright frame.
  Extended CornerAngle() const;
  // Notes height and width before the text is edited; returns the text.
  std::string BeginEdit();
  // The edited text, with the frame keeping its height and following the width.
  void ApplyEditedText(const std::string& text);
  void SetText(const std::string& text);
  // All characters laid out in the frame and turned into contours. With
  // `devicePerUnit` (device pixels per world unit) curves that bend less than
  // a pixel there get fewer points; 0 gives the full outline (plot, points).
  TTextOutline BuildOutline(double devicePerUnit = 0);
  // Where each character starts on the baseline (world units).
  std::vector<TPoint> LayoutCharacters();
  // The shape font the text uses (the default font when its own is missing).
  TSHXFont* ShxFont() const;
  TFont TrueTypeFont() const;
  bool IsMachineToolFont() const;

  std::array<TWorldPoint, 4> Corners{};  // [0] top left, [1] top right, [2] bottom right, [3] bottom left
  std::string Text;
  bool MirroredX = false;
  bool MirroredY = false;
  TFontParams FontParams;
  double CurveStep = 0.2;
  std::int32_t SavedHeight = 0, SavedWidth = 0;

 private:
  struct TLayout;
  TLayout MakeLayout();
  void AppendTrueTypeChar(TTextOutline& out, const TLayout& l, char32_t ch, TPoint origin, double devicePerUnit);
  void AppendShxChar(TTextOutline& out, const TLayout& l, unsigned char code, TPoint origin);
  void DrawOutline(Canvas& c, const TTextOutline& o);
  void ScaleWidth(Extended g);
};
