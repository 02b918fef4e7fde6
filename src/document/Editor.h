// SPDX-License-Identifier: GPL-3.0-or-later
// TEditor: the editing controller of one view of a panel. The window that
// shows the panel translates its input into the calls below (mouse buttons
// with the shift state and control pixels, keys, timer ticks) and paints the
// editor's overlay over its cached picture of the panel; it keeps no editing
// state of its own.
//
// Events go to the active tool, the top of a small tool stack. The edit mode
// chooses the tool at the bottom (select for emStandard and emDrehen); a tool
// pushed over it (as a zoom tool over the select tool) takes the events until
// it is popped, and the one below resumes. Tools draw their feedback (rubber
// band, dragged outlines, frame handles) into the overlay each frame, so
// nothing has to be erased: feedback that is not drawn again is gone.
//
// Tools change the panel only through its operations; a gesture that is
// cancelled (Escape, a tool pushed over it, the panel replaced) leaves the
// panel as it was.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Canvas.h"
#include "foundation/Geometry.h"
#include "foundation/Signal.h"

class TBauteil;
class TPanelView;
class TPlatine;
using TKnoten = TWorldPoint;

enum TEditMode : std::uint8_t {
  emZoom, emStandard, emText, emPaste, emUrsprung, emLinie, emBohren, emDrehen,
  emKreis, emRect, emPolygon, emBogen, emBemassung, emBitmap, emPoint, emMeta
};

// Keyboard and mouse state of a mouse event.
using TShiftState = std::uint8_t;
enum : std::uint8_t {
  ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64
};
enum class TMouseButton : std::uint8_t { mbLeft, mbRight, mbMiddle };

// A mouse event as the tools see it.
struct TEditorMouse {
  TMouseButton Button = TMouseButton::mbLeft;  // the button pressed or released (moves: left)
  TShiftState Shift = 0;
  TPoint Control{0, 0};     // control pixels: world x Zoom / 50, not scrolled
  TWorldPoint World{0, 0};  // the world point under the mouse
  // World snapped to the grid and kept within the panel's far edges while
  // snapping is on (no Shift, not zooming); World otherwise.
  TWorldPoint Snapped{0, 0};
  bool Snapping = false;
  bool ShiftHeld() const { return (Shift & ssShift) != 0; }
};

enum class TEditorKey : std::uint8_t { Escape, Left, Up, Right, Down, Delete, Other };

// The mouse pointer the tool asks for; the window maps it to its own shapes.
enum class TEditorCursor : std::uint8_t {
  Default, Finger, Hand, Node, Hidden, SizeNWSE, SizeNESW, SizeVertical, SizeHorizontal, Rotate,
  // The pens and the magnifier of the drawing modes.
  Lupe, Stift, StiftCirc, StiftRect, StiftText, StiftBmp
};

class TEditor;

// One interaction mode. The editor calls Enter when a tool becomes active
// (pushed, or resumed after the one above was popped) and Leave when it stops
// being active (popped, or suspended by a push); a tool cancels its gesture
// when it leaves.
class TTool {
 public:
  virtual ~TTool() = default;
  // Whether this tool is the resting tool of the mode, so that switching
  // between two modes it serves keeps it (and its gesture).
  virtual bool Serves(TEditMode) const { return false; }
  virtual void Enter(TEditor&) {}
  virtual void Leave(TEditor& e) { Cancel(e); }
  virtual void MouseDown(TEditor&, const TEditorMouse&) {}
  virtual void MouseUp(TEditor&, const TEditorMouse&) {}
  virtual void MouseMove(TEditor&, const TEditorMouse&) {}
  // True when the key was used.
  virtual bool Key(TEditor&, TEditorKey, TShiftState) { return false; }
  virtual void Tick(TEditor&) {}
  // Called with the view mapping applied to the canvas.
  virtual void PaintOverlay(const TEditor&, Canvas&) const {}
  // Abandons the gesture in progress; the panel is left as it was before it.
  virtual void Cancel(TEditor&) {}
  // A gesture is in progress (undo and redo wait for its end).
  virtual bool Busy() const { return false; }
};

// The resting tool of a mode; modes without a tool of their own get one that
// does nothing. The table of tools by mode lives beside the tools.
std::unique_ptr<TTool> MakeModeTool(TEditMode m);

class TEditor {
 public:
  explicit TEditor(TPanelView* view = nullptr);
  ~TEditor();
  TEditor(const TEditor&) = delete;
  TEditor& operator=(const TEditor&) = delete;

  TPlatine* Panel() const { return panel_; }
  TPanelView* View() const { return view_; }
  // Works in another view (or none): every gesture is cancelled, the mode stays.
  void SetView(TPanelView* v);

  // ---- input (control pixels) ----
  void MouseDown(TMouseButton b, TShiftState s, TPoint control);
  void MouseUp(TMouseButton b, TShiftState s, TPoint control);
  void MouseMove(TShiftState s, TPoint control);
  // True when the key was used: by the active tool first, then Escape cancels
  // a gesture, arrows nudge the selection, Delete deletes it.
  bool Key(TEditorKey k, TShiftState s);
  void Tick();

  // Feedback of every tool on the stack, bottom first, over the panel image.
  // The canvas is the one the panel was painted on (device = visible area).
  void PaintOverlay(Canvas& c) const;

  // ---- tool stack ----
  void PushTool(std::unique_ptr<TTool> t);
  // Pops the active tool unless it is the mode's resting tool. Safe from
  // inside the tool's own handlers: it is destroyed after the event.
  void PopTool();
  TTool& ActiveTool() const { return *stack_.back(); }
  std::size_t ToolDepth() const { return stack_.size(); }
  bool Busy() const;
  // Escape: cancels the active tool's gesture.
  void Cancel();
  // The panel's objects were replaced (undo, redo, a file read): every tool
  // forgets its gesture and the stack goes back to the mode's tool.
  void Reset();

  // ---- edit mode ----
  TEditMode EditMode() const { return mode_; }
  TEditMode PrevEditMode() const { return prevMode_; }
  // Records the previous mode, clears the selection for the modes that start
  // from none, chooses the mode's tool, rebuilds the frame, fires OnModeChange.
  void SetEditMode(TEditMode m);
  // The end of a creation: the object in work (the panel's InArbeit) is
  // selected and forgotten, auto-scrolling stops, every mode but zoom and
  // rotate gives way to emStandard, OnBtMarkieren.
  void EndCreation();
  // The object's own dialog (a new drill hole's diameter, ...); true for OK.
  // Without one every object is taken as it is.
  std::function<bool(TBauteil&)> EditProperties;

  // ---- node menu (the node the hover feedback last found under the mouse) ----
  void SetNodeAtCursor(TBauteil* obj, const TKnoten* node);
  // The remembered object while it is still a selected object of the panel
  // and still has that node.
  TBauteil* NodeObject() const;
  bool CanDeleteNodeAtCursor() const;
  bool CanInsertNodeAtCursor() const { return NodeObject() != nullptr; }
  // One undo step each; false (and nothing changed) without a remembered node.
  bool DeleteNodeAtCursor();
  bool InsertNodeAtCursor();

  // ---- auto-scroll ----
  // Direction the last mouse move asks for while a gesture runs: 0 none,
  // 1 up, 2 down, 3 left, 4 right (within EdgePixels of that edge of the
  // visible area, and only where the view can scroll further).
  int AutoScrollDirection() const { return scrollDir_; }
  bool AutoScrolling() const { return scrollDir_ != 0; }
  static constexpr int EdgePixels = 20;
  void StopAutoScroll() { scrollDir_ = 0; }

  // ---- what the tools share ----
  // Step of the rotating handles while snapping, degrees (the window's angle field).
  Extended AngleStep = 45;
  TEditorCursor Cursor() const { return cursor_; }
  void SetCursor(TEditorCursor c);
  // The overlay must be painted again.
  void OverlayChanged() { OnOverlayChanged(); }
  // Fills the panel's status lines and tells the window (OnMyClick).
  void ShowStatus(const std::string& line1, const std::string& line2);
  void FireMyClick();
  void FireBtMarkieren();
  void FirePopupRequest();
  void FireNeuesBauteil();
  // Status lines of a point ("X = ", "Y = " from the origin) and of a
  // distance ("dx = ", "dy = "), in the panel's unit with the rulers' signs.
  void ShowPositionStatus(TWorldPoint snapped);
  void ShowDeltaStatus(TWorldPoint d);
  // The rubber band between two control pixels: a blue NOT-XOR rectangle in
  // device pixels, from one pixel before the first to two after the second.
  void PaintBand(Canvas& c, TPoint a, TPoint b) const;

  // ---- the view's mapping (one place to follow the view) ----
  TWorldPoint ClientToWorld(TPoint control) const;
  TPoint WorldToClient(TWorldPoint w) const;
  void ApplyViewMapping(Canvas& c) const;
  double Zoom() const;
  // A drawing-free canvas with the view mapping, for hit tests.
  Canvas& MeasureCanvas() const;
  TEditorMouse MakeMouse(TMouseButton b, TShiftState s, TPoint control) const;

  // ---- events ----
  TSignal<> OnOverlayChanged;
  TSignal<> OnModeChange;
  TSignal<> OnCursorChange;

 private:
  // Keeps tools popped during an event alive until the event is done.
  struct Dispatch {
    explicit Dispatch(TEditor& e) : e_(e) { ++e_.dispatching_; }
    ~Dispatch();
    TEditor& e_;
  };
  void SetSnap(TShiftState s);
  void ResetStack();
  void UpdateAutoScroll(TPoint control);
  // One timer step of auto-scrolling: the view scrolls, the tool sees the
  // mouse where it now lies over the panel.
  void ScrollStep();

  TPanelView* view_ = nullptr;
  TPlatine* panel_ = nullptr;  // the view's panel
  std::vector<std::unique_ptr<TTool>> stack_;  // never empty; [0] is the mode's tool
  std::vector<std::unique_ptr<TTool>> retired_;
  int dispatching_ = 0;
  TEditMode mode_ = emStandard;
  TEditMode prevMode_ = emStandard;
  TEditorCursor cursor_ = TEditorCursor::Default;
  TConnection replaced_;
  int scrollDir_ = 0;
  TPoint lastDevice_{0, 0};  // the mouse in device pixels at the last move
  TShiftState lastShift_ = 0;
  TBauteil* nodeObj_ = nullptr;
  int nodeIndex_ = -1;
};
