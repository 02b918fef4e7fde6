// SPDX-License-Identifier: GPL-3.0-or-later
// The tools that draw new objects: line and polygon click by click, rectangle
// by two corners, circle by centre and radius, arc by three points, drill
// holes one per click, the origin, and pictures placed at the mouse.
//
// The object under construction belongs to the tool until it is finished: the
// overlay draws it (and the rubber line, rubber rectangle or cross-hair) each
// frame, and the panel does not hold it yet. Finishing adds it to the panel in
// one change scope, so a finished object is one undo step, and Escape, a mode
// change or the panel being replaced simply drop it: a cancelled creation
// leaves the panel and its undo list as they were.
//
// New objects take the panel's pen and fill sets (the pen and fill boxes put
// theirs there) and the view's outline flag.
#pragma once

#include <memory>

#include "document/Editor.h"
#include "objects/Bauteil.h"

class TBildRahmen;
class TBogen;
class TKreis;
class TLinie;

// What every creating tool shares: the mode it serves, its cursor, the
// cross-hair at the snapped mouse point, the position in the status line.
class TCreateTool : public TTool {
 public:
  TCreateTool(TEditMode mode, TEditorCursor cursor) : mode_(mode), cursor_(cursor) {}
  bool Serves(TEditMode m) const override { return m == mode_; }
  void Enter(TEditor& e) override { e.SetCursor(cursor_); }
  void MouseMove(TEditor& e, const TEditorMouse& m) override;
  // Escape drops the gesture in progress; without one it ends the mode.
  bool Key(TEditor& e, TEditorKey k, TShiftState s) override;
  void PaintOverlay(const TEditor& e, Canvas& c) const override;

  // The snapped point the cross-hair marks (none before the first move).
  bool HasPoint() const { return hasAt_; }
  TWorldPoint Point() const { return at_; }

 protected:
  // The mouse moved to a new snapped point: update the feedback and status.
  virtual void Follow(TEditor& e, const TEditorMouse& m) { e.ShowPositionStatus(m.Snapped); }
  // The object under construction and other feedback, in world terms.
  virtual void PaintFeedback(const TEditor&, Canvas&) const {}
  void TakePoint(TEditor& e, TWorldPoint p);
  // The pen and fill sets of the panel and the view's outline flag.
  static void TakeAttributes(const TEditor& e, TBauteil& b, bool penAndFill = true);
  // The finished object joins the panel: one undo step; it is the panel's
  // object in work until EndCreation selects it.
  static TBauteil* Commit(TEditor& e, std::unique_ptr<TBauteil> obj);

 private:
  TEditMode mode_;
  TEditorCursor cursor_;
  TWorldPoint at_{0, 0};
  bool hasAt_ = false;
};

// emLinie and emPolygon: presses add nodes, the rubber line runs from the last
// node to the mouse, a right press or a double click ends. A polygon is closed
// when it ends. The object exists from its second node on.
class TLineTool : public TCreateTool {
 public:
  explicit TLineTool(bool polygon);
  ~TLineTool() override;
  void MouseDown(TEditor& e, const TEditorMouse& m) override;
  void Cancel(TEditor& e) override;
  bool Busy() const override { return started_; }
  // The object drawn so far (null before the second node).
  const TLinie* Drawn() const { return obj_.get(); }
  TWorldPoint RubberStart() const { return from_; }

 protected:
  void Follow(TEditor& e, const TEditorMouse& m) override;
  void PaintFeedback(const TEditor& e, Canvas& c) const override;

 private:
  void Finish(TEditor& e);
  bool polygon_;
  bool started_ = false;
  std::unique_ptr<TLinie> obj_;
  TWorldPoint from_{0, 0}, to_{0, 0};
};

// emRect: a press gives the first corner, the next press the second; a band
// under MinPixels on either side is dropped and the tool stays.
class TRectTool : public TCreateTool {
 public:
  TRectTool() : TCreateTool(emRect, TEditorCursor::StiftRect) {}
  static constexpr int MinPixels = 5;
  void MouseDown(TEditor& e, const TEditorMouse& m) override;
  void Cancel(TEditor& e) override;
  bool Busy() const override { return band_; }

 protected:
  void Follow(TEditor& e, const TEditorMouse& m) override;
  void PaintFeedback(const TEditor& e, Canvas& c) const override;

 private:
  bool band_ = false;
  TWorldPoint from_{0, 0}, to_{0, 0};
};

// emKreis, on button release: the first gives the centre, the second the
// radius (at least the pen width, at least MinRadius); right ends.
class TCircleTool : public TCreateTool {
 public:
  TCircleTool();
  ~TCircleTool() override;
  static constexpr Extended MinRadius = 10;  // 0.2 mm
  void MouseUp(TEditor& e, const TEditorMouse& m) override;
  void Cancel(TEditor& e) override;
  bool Busy() const override { return obj_ != nullptr; }

 protected:
  void PaintFeedback(const TEditor& e, Canvas& c) const override;

 private:
  std::unique_ptr<TKreis> obj_;
};

// emBogen, on button release: centre, radius point (start and end follow it),
// end point; a radius point on the centre beeps and is not taken.
class TArcTool : public TCreateTool {
 public:
  TArcTool();
  ~TArcTool() override;
  void MouseUp(TEditor& e, const TEditorMouse& m) override;
  void Cancel(TEditor& e) override;
  bool Busy() const override { return obj_ != nullptr; }
  int Phase() const { return obj_ ? phase_ : 0; }  // 0 none, 1 radius follows, 2 end follows

 protected:
  void PaintFeedback(const TEditor& e, Canvas& c) const override;

 private:
  std::unique_ptr<TBogen> obj_;
  int phase_ = 0;
};

// emBohren, on button release: each left release puts a hole of the panel's
// BohrDurchmesser (after its dialog, TEditor::EditProperties) at the point,
// one undo step each; the mode stays until a right release.
class TDrillTool : public TCreateTool {
 public:
  TDrillTool() : TCreateTool(emBohren, TEditorCursor::Default) {}
  void MouseUp(TEditor& e, const TEditorMouse& m) override;
};

// emUrsprung: a left release moves the panel's origin to the point (snapped
// on the old grid); any release ends the mode.
class TOriginTool : public TCreateTool {
 public:
  TOriginTool() : TCreateTool(emUrsprung, TEditorCursor::Default) {}
  void MouseUp(TEditor& e, const TEditorMouse& m) override;
};

// emBitmap and emMeta: the picture the import command read hangs at the
// mouse by its bottom-left corner; a left press puts it there at its natural
// size (halved until it fits on the panel), a right press drops it.
class TPictureTool : public TCreateTool {
 public:
  explicit TPictureTool(TEditMode m);
  ~TPictureTool() override;
  void Hold(std::unique_ptr<TBildRahmen> picture, TWorldPoint naturalSize);
  void MouseDown(TEditor& e, const TEditorMouse& m) override;
  // Escape drops the picture and ends the mode.
  bool Key(TEditor& e, TEditorKey k, TShiftState s) override;
  void Cancel(TEditor& e) override;
  bool Busy() const override { return pic_ != nullptr; }
  // The picture's size as it will be placed (world units).
  TWorldPoint PlacedSize(const TEditor& e) const;

 protected:
  void Follow(TEditor& e, const TEditorMouse& m) override;
  void PaintFeedback(const TEditor& e, Canvas& c) const override;

 private:
  void PlaceAt(const TEditor& e, TWorldPoint bottomLeft) const;
  std::unique_ptr<TBildRahmen> pic_;
  TWorldPoint natural_{0, 0};
};

// Enters emBitmap (a bitmap) or emMeta (a metafile) with the picture at the
// mouse. `naturalSize` is in world units.
void PlacePicture(TEditor& e, std::unique_ptr<TBildRahmen> picture, TWorldPoint naturalSize);
