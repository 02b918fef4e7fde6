// SPDX-License-Identifier: GPL-3.0-or-later
// TBauteil: the base of every object placed on a panel. The panel calls objects
// only through these virtual operations; subclasses override what differs.
// Objects keep no pointers into their surroundings: they paint onto the Canvas
// they are given, emit tool paths into a sink, read by their reader's file
// version, and measure text through the font engine.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Canvas.h"
#include "foundation/Geometry.h"
#include "foundation/PointBuffer.h"
#include "foundation/Region.h"
#include "foundation/Stream.h"

class TToolPathSink;
struct TAttributeChange;

enum TStiftPattern : std::uint8_t { ptDurchgezogen, ptPunkt, ptStrich, ptPunktStrich, ptClear };
enum TStiftTool : std::uint8_t { stStift, stFraeser, stGravierer };
enum TGlaettenStil : std::uint8_t { glSpline, glFase, glRundung, glBogen };

// Kind codes, the first value of every record.
enum : std::uint8_t {
  TypLinie = 2, TypRechteckGezeichnet = 4, TypKreis = 4, TypGruppe = 6, TypText = 7,
  TypBohrung = 8, TypBogen = 9, TypBitmap = 10, TypMeta = 11, TypKombination = 12,
  TypBemassung = 13
};

struct TStiftParams {
  std::string Name;
  std::int32_t Breite = 0;
  TColor Farbe = clBlack;
  std::uint8_t Pattern = ptDurchgezogen;
  std::uint8_t Tool = stStift;
};

struct TFuellparams {
  std::string Name;
  std::uint8_t Style = bsSolid;
  TColor Farbe = clBlack;
  std::uint8_t VerlaufStyle = fsEinfach;
  TColor VerlaufFarbe = clWhite;
};

struct TFontParams {
  std::int32_t FontHoehe = 50;
  std::string FontName = "ARIAL";
  bool FontSHX = false;
  TFontStyles FontStyle = 0;
  std::string SHXFontname;
  std::string Beschreibung;
  TStiftParams Stift;
  TFuellparams Fuellung;
  void Assign(const TFontParams& o) { *this = o; }
  void ApplyToFont(TFont& f) const { f.Name = FontName; f.Height = FontHoehe; f.Style = FontStyle; }
  // Whether both name the same font: SHX sets by SHXFontname, TrueType sets by FontName.
  bool SameFontAs(const TFontParams& o) const {
    return FontSHX == o.FontSHX && (FontSHX ? SHXFontname == o.SHXFontname : FontName == o.FontName);
  }
};

// Appends `p` unless the list already names the same font (the rule of CollectFonts).
inline void AddUsedFont(std::vector<TFontParams>& list, const TFontParams& p) {
  for (const TFontParams& f : list)
    if (f.SameFontAs(p)) return;
  list.push_back(p);
}

// A node of a line or polygon, owned by the object's node list.
using TKnoten = TWorldPoint;

class TBauteil;
using TBauteilList = std::vector<TBauteil*>;

class TBauteil {
 public:
  TBauteil();
  virtual ~TBauteil();
  TBauteil(const TBauteil&) = delete;
  TBauteil& operator=(const TBauteil&) = delete;

  // Stored class name ("TLinie", ...), the key of the class table.
  virtual const char* ClassName() const { return "TBauteil"; }

  // ---- painting, hit tests, geometry ----
  virtual void Paint(Canvas& c);
  virtual void SetMarkiert(bool v) { Markiert = v; }
  virtual bool IsMarkiert() const { return Markiert; }
  // Device pixels inside `within` (right/bottom exclusive); empty = none. A
  // region costs the rows of `within`, never the rows a huge object covers,
  // so callers pass what they can touch: the clip, a probed pixel or band.
  virtual Region GetRegion(Canvas& c, const TRect& within);
  // Within the canvas's clip box, the part painting can touch.
  Region GetRegion(Canvas& c) { return GetRegion(c, DeviceClip(c)); }
  // The canvas's clip box in device pixels, right/bottom exclusive.
  static TRect DeviceClip(const Canvas& c);
  virtual bool HitTest(TPoint device, Canvas& c) { return false; }
  virtual void MoveBy(TWorldPoint delta) {}
  virtual void ScaleBy(TWorldPoint centre, Extended fx, Extended fy) {}
  virtual TWorldRect GetBounds() { return {}; }
  // A box that surely holds everything Paint draws, for culling; classes whose
  // exact bounds need the built curve give a cheaper, larger one.
  virtual TWorldRect GetPaintBounds() { return GetBounds(); }
  virtual TWorldRect GetCoreBounds();
  virtual void WriteRecord(TWriter& w);
  virtual void ReadRecord(TReader& r);
  // The stored pen width, refused outside Limits (ReadError).
  static Extended ReadPenWidth(TReader& r);
  virtual bool LockFlagA() { return false; }
  virtual bool LockFlagB() { return false; }
  bool CanAlign() { return !LockFlagA() && !LockFlagB(); }
  // Feedback of a point being dragged: the object drawn as it would be with
  // the point `dragged` (one of its own) at `at`, in the XOR look. The object
  // itself is left as it is; the overlay draws this each frame.
  virtual void PaintDragFeedback(Canvas& c, const TKnoten* dragged, TWorldPoint at) const {}
  virtual void Rotate(TWorldPoint centre, Extended angle) {}
  virtual void Mirror(bool vertical, TWorldRect axis) {}
  virtual void FitToRect(TWorldRect oldR, TWorldRect newR);
  virtual std::string GetTypeName() { return {}; }
  virtual std::string GetInfoText() { return {}; }
  // Invalidation goes through a callback of the panel: device rectangle, no erase.
  using InvalidateFn = void (*)(void* ctx, const TRect& deviceRect);
  virtual void Invalidate(InvalidateFn fn, void* ctx, Canvas& c);
  virtual void InvalidateNodes(InvalidateFn fn, void* ctx, Canvas& c) {}
  virtual bool UsesGradient();

  // ---- setters (virtual so groups forward and subclasses react) ----
  virtual void SetUmrissFlag(bool v) { UmrissFlag = v; }
  virtual void SetHidden(bool v) { Hidden = v; }
  virtual bool IntersectsRect(const TRect& device, Canvas& c);
  virtual TWorldRect GetMoveRange();
  virtual void SetStiftBreite(Extended v) { StiftBreite = v; }
  virtual void SetStiftFarbe(TColor v) { StiftFarbe = v; }
  virtual void SetBrushFarbe(TColor v) { BrushFarbe = v; }
  virtual void SetVerlaufFarbe(TColor v) { VerlaufFarbe = v; }
  virtual void SetBrushStyle(TBrushStyle v) { BrushStyle = v; }
  virtual void SetVerlaufStyle(TFarbStil v) { VerlaufStyle = v; }
  virtual void SetStiftPattern(TStiftPattern v) { StiftPattern = v; }
  virtual void SetVisible(bool v) { Visible = v; }
  virtual void SetXORFlag(bool v) { XORFlag = v; }
  virtual void SetFraesen(bool v);
  virtual void SetGravieren(bool v);
  virtual void SetGlaetten(bool v) { Glaetten = v; }
  virtual void SetGlaettenStil(TGlaettenStil v) { GlaettenStil = v; }
  virtual void SetGlaettenBetrag(Extended v) { GlaettenBetrag = v; }
  virtual void SetWillsteKnoten(bool v) { WillsteKnoten = v; }
  virtual void SetFontFarbe(TColor) {}
  virtual void SetFontStyle(TFontStyles) {}
  virtual void SetFontSHX(bool) {}
  virtual void SetSHXFontname(const std::string&) {}
  virtual void SetFontName(const std::string&) {}
  virtual void SetFontHoehe(std::int32_t) {}

  // ---- points and nodes ----
  // Appends the object's integer polylines (logical units) to `out`, the
  // caller's buffer: objects hold no point state between passes.
  virtual void BuildPoints(TPointBuffer& out) {}
  // Gives back the shape kept for repaints (objects/ShapeCache.h), if any.
  virtual void DropShapeCache() {}
  virtual void PaintNodes(Canvas& c) {}
  virtual TKnoten* NodeAt(TPoint device, Canvas& c) { return nullptr; }
  virtual void DeleteNode(TKnoten* node) {}
  virtual void InsertNode(TKnoten* node) {}
  virtual bool CanDeleteNode() { return false; }
  virtual void CollectSelected(TBauteilList& list) { if (IsMarkiert()) list.push_back(this); }
  virtual std::string GetName();
  // Centre of the core bounds, or of the outer bounds with `outer` (the view's
  // UseOuterBounds choice).
  virtual TWorldPoint GetReferenceCenter(bool outer = false);
  virtual void SetEinheit(TLaengenmass v) { Einheit = v; }
  virtual TWorldPoint GetCenter() { return RectCenter(GetBounds()); }
  virtual void CollectAll(TBauteilList& list) { list.push_back(this); }
  virtual void Plot(TToolPathSink& f) {}
  void SetStiftTool(TStiftTool t);
  TStiftTool StiftTool() const { return Gravieren ? stGravierer : Fraesen ? stFraeser : stStift; }
  // Pen and fill bundles of the pen and fill panels, applied through the setters
  // in the panels' order (colour, width, pattern, tool / colour, style, gradient).
  void ApplyStiftParams(const TStiftParams& p);
  TStiftParams GetStiftParams() const;
  void ApplyFuellparams(const TFuellparams& p);
  TFuellparams GetFuellparams() const;
  virtual void ApplyFontParams(const TFontParams& p) {}
  // Sets the change's attributes through the setters: pen (width, colour,
  // pattern, tool), fill (colour, style, gradient colour, gradient style), font.
  virtual void ApplyAttributeChange(const TAttributeChange& c);
  virtual void StoreFontParams(TFontParams& p) {}
  // Texts add their font set through AddUsedFont; groups ask their members.
  virtual void CollectFonts(std::vector<TFontParams>& list) {}
  virtual bool CanCombine() { return false; }
  virtual bool IsGroup() const { return false; }  // TGruppe and its descendants

  // ---- position properties (Links, Rechts, Oben, Unten) ----
  // Edges of the core bounds, or of the outer bounds with `outer`.
  Extended Links(bool outer = false);
  Extended Rechts(bool outer = false);
  Extended Oben(bool outer = false);
  Extended Unten(bool outer = false);
  void SetLinks(Extended v, bool outer = false);
  void SetRechts(Extended v, bool outer = false);
  void SetOben(Extended v, bool outer = false);
  void SetUnten(Extended v, bool outer = false);

  // ---- helpers for the subclasses' Paint ----
  bool UsesPattern() const;
  bool IsMachined() const { return (Fraesen || Gravieren) && !XORFlag; }
  bool PenInvisible() const;
  bool IsFilled() const;
  // The same under the view of a canvas: its outline look counts as the flag.
  bool InOutline(const Canvas& c) const { return UmrissFlag || c.Outline; }
  bool PenInvisible(const Canvas& c) const { return c.Outline ? false : PenInvisible(); }
  bool IsFilled(const Canvas& c) const { return c.Outline ? Fraesen : IsFilled(); }
  bool UsesGradient(const Canvas& c) { return !c.Outline && UsesGradient(); }
  // Hidden by its own flag or by the view rule of the canvas.
  bool FilteredOn(const Canvas& c) const { return Hidden || (c.Visibility && c.Visibility->Hides(*this)); }
  // Left out of a paint or hit test on c: filtered and not selected.
  bool HiddenOn(const Canvas& c) const { return FilteredOn(c) && !IsMarkiertConst(); }
  void ApplyPen(Canvas& c) const;
  void ApplyBrush(Canvas& c) const;
  // Paint visibility rule of drawn objects.
  bool PaintSuppressed(const Canvas& c) const { return HiddenOn(c) || (!Visible && !XORFlag); }
  static void PatternLineTo(Canvas& c, int x, int y, int period, TStiftPattern pattern);
  static void InflateInvalidate(InvalidateFn fn, void* ctx, Canvas& c, TWorldRect bounds, int pixels);

  // ---- fields ----
  // Grouped by size so a panel of many objects pays no padding between them
  // (the long doubles want 16-byte places); the stored order is the record's.
  bool UmrissFlag = false;
  bool Visible = true;
  bool XORFlag = false;
  bool WillsteKnoten = false;
  bool Hidden = false;
  bool Glaetten = false;
  bool Fraesen = false;
  bool Gravieren = false;
  Extended GlaettenBetrag = 0;
  Extended StiftBreite = 0;
  TWorldPoint Bezugspunkt{0, 0};
  std::string Name;
  std::string Beschreibung;  // at most 40 characters when stored
  TColor StiftFarbe = clBlack;
  TColor BrushFarbe = clBlack;
  TColor VerlaufFarbe = clBlack;
  TGlaettenStil GlaettenStil = glFase;
  TBrushStyle BrushStyle = bsClear;
  TFarbStil VerlaufStyle = fsEinfach;
  TStiftPattern StiftPattern = ptDurchgezogen;
  bool Markiert = false;
  TLaengenmass Einheit = lmMM;
  std::uint8_t Typ = 0;
  bool Gruppenmitglied = false;
  bool Dimensionsteil = false;

 protected:
  bool IsMarkiertConst() const { return const_cast<TBauteil*>(this)->IsMarkiert(); }
  // Default-name texts of a class; GetName swaps a foreign-language default.
  std::string NameWithDefault(const char* de, const char* en, const char* fr);
};

// Copies an object through its record (memory stream, all values present).
std::unique_ptr<TBauteil> CloneBauteil(TBauteil& src);
// Whether the object's record reads back: the readers hold the limits, so a
// change that would make this false is one the program must not make.
bool Storable(TBauteil& b);
