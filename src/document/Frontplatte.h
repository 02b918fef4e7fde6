// SPDX-License-Identifier: GPL-3.0-or-later
// TPlatine: one front panel of a project, the document. It owns the panel's
// objects in paint order, the selection, the panel and print settings that are
// stored with it, and the attribute sets new objects receive. Pen, fill and
// font changes reach the selection as one TAttributeChange value
// (objects/AttributeChange.h).
//
// How a window shows the panel (zoom, scroll, view filters, outline mode, the
// pixel mapping) is a TPanelView's (document/View.h); a panel may have several.
// The panel tells its views what to repaint in world terms (OnInvalidate) and
// when its size changed (OnPanelResized); painting is PaintPanel's
// (document/PaintPanel.h). The panel's events are signals any number of
// listeners (views, the object tree, tool windows) subscribe to. Mouse
// handling, the edit mode and the selection frame belong to the editor of each
// view (document/Editor.h).
//
// Every command that changes the panel runs inside a TChangeScope (Undo.h):
// one undo step, one OnModified, one invalidation per user action. Undo and
// redo replace every object; ResetAfterReplace forgets all that pointed into
// the old ones and raises OnPanelReplaced, where listeners drop theirs.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/BackupStream.h"
#include "document/Editor.h"
#include "document/Undo.h"
#include "foundation/Canvas.h"
#include "foundation/Geometry.h"
#include "foundation/Signal.h"
#include "foundation/Stream.h"
#include "objects/AttributeChange.h"
#include "objects/Bauteil.h"

// A saved view of the project's view list.
struct TAnsicht {
  std::string Name;
  Extended ScrollXZ = 0, ScrollYZ = 0;  // scroll offsets divided by the zoom
  Extended FarX = 0, FarY = 0;          // world point of the far corner of the visible area
  std::int32_t Panel = 0;               // tab index the view belongs to
};

// A panel record of a newer program version. Nothing after the header was read.
class VersionError : public ReadError {
 public:
  VersionError(const std::string& versionText, std::uint64_t offset);
  const std::string& VersionText() const { return version_; }  // e.g. "3,115"
  std::string Caption() const;  // in the current language
  std::string Text() const;
 private:
  std::string version_;
};

// An object whose class is unknown or whose record failed to read. The objects
// read before it stay in the panel; this one is not kept.
class ObjectReadError : public ReadError {
 public:
  ObjectReadError(const std::string& what, std::uint64_t offset, std::string className, int index);
  const std::string& ClassName() const { return class_; }
  int Index() const { return index_; }  // 0-based position in the record
 private:
  std::string class_;
  int index_;
};

// A part of the panel to repaint, in world terms; each view maps it to pixels.
struct TInvalidation {
  enum class Kind : std::uint8_t { All, World, Object, Nodes };
  Kind What = Kind::All;
  TWorldRect Rect{0, 0, 0, 0};  // World: the rectangle, grown by Grow world units
  int Grow = 0;
  TBauteil* Obj = nullptr;      // Object, Nodes: the object (its area or its node marks)
};

class TSpatialIndex;
struct TPaintOptions;

class TPlatine {
 public:
  using Event = TSignal<TPlatine&>;  // sender
  using MouseMoveEvent = TSignal<TPlatine&, TShiftState, int, int>;  // sender, shift, x, y

  TPlatine();
  virtual ~TPlatine();
  TPlatine(const TPlatine&) = delete;
  TPlatine& operator=(const TPlatine&) = delete;

  // Starting colour of new panels and their gradient (the "LibColour" setting).
  static TColor StartFarbe;
  // Program version this writer stores and the highest one it reads.
  static constexpr const char* VersionChars = "3,05";
  static constexpr Extended MaxReadableVersion = 3.05L + 0.06L;

  // ---- panel properties (stored in the panel record) ----
  std::string Plattenname;  // at most 40 characters; files keep 36
  Extended Breite = 30000, Hoehe = 30000;
  std::uint8_t PlattenVerlaufStil = 0;  // TFarbStil
  TColor PlattenVerlaufFarbe;
  bool RasterSichtbar = false;
  TColor RasterFarbe = clSilver;
  Extended Fangraster = 500;  // always > 0 (SetFangraster / the reader see to it)
  TWorldPoint Ursprung{0, 0};
  std::uint8_t UrsprungXEinheit = 0, UrsprungYEinheit = 0, FangEinheit = 0;
  std::uint8_t BreiteEinheit = 0, HoeheEinheit = 0;
  std::int32_t Reserviert1 = 1;
  std::int32_t Reserviert2 = 0;

  // The stored colour; a view in outline mode shows white (TPanelView::PanelColor).
  TColor FrontplattenFarbe() const { return farbe_; }
  TColor StoredFrontplattenFarbe() const { return farbe_; }
  void SetFrontplattenFarbe(TColor c) { farbe_ = c; }
  TLaengenmass Einheit() const { return einheit_; }
  void SetEinheit(TLaengenmass e);  // also sets BreiteEinheit/HoeheEinheit; OnEinheitChange
  // A pitch of 0 or less (or not a number) becomes 50 (1 mm).
  void SetFangraster(Extended v);
  static constexpr Extended DefaultFangraster = 50;
  void SetPanelSize(Extended w, Extended h);  // Breite, Hoehe; OnPanelResized

  // ---- print settings (stored; their meaning is the printer's) ----
  std::int32_t KachelnX = 1, KachelnY = 1;
  std::int32_t BlattNummer = 0;
  TWorldPoint KachelAbstand{0, 0};
  bool DruckBohren = true, DruckSymbole = true, DruckDaten = true, DruckLineale = true;
  bool DruckRahmen = true, DruckHintergrund = true, DruckSpiegeln = false;
  bool DruckQuerformat = false, DruckOriginal = true, DruckMittig = true;
  bool DruckBemassung = true, DruckSchnittmarken = true, DruckNurEinBlatt = false;
  Extended DruckFaktor = 1.0;
  std::int32_t DruckOffsetX = -1000, DruckOffsetY = -1000;

  // ---- objects and attributes ----
  std::vector<std::unique_ptr<TBauteil>> Bauteile;  // owning, paint order
  TBauteilList Markierte;                            // non-owning, selection order
  TBauteil* AktBauteil = nullptr;
  TBauteil* InArbeit = nullptr;
  TFontParams FontParams;
  TStiftParams StiftParams;
  TFuellparams FuellParams;
  Extended BohrDurchmesser = 150;
  TWorldPoint Merkpunkt{0, 0};
  bool Geaendert = false;  // set by every recorded change; cleared only by saving
  std::string StatusZeile1, StatusZeile2;

  // Appends an object (taking ownership).
  TBauteil* AddObject(std::unique_ptr<TBauteil> obj);
  int IndexOf(const TBauteil* obj) const;  // -1 when not a top-level object

  // ---- editing state the editors of the panel's views set ----
  bool SelectionShown = true;  // the selection is drawn normally, not hidden by a drag

  // ---- events ----
  // (The mode, and OnModeChange with it, belongs to each view's editor.)
  Event OnMyClick, OnChange, OnPopupRequest, OnBtMarkieren, OnNeuesBauteil, OnUpdateSizer,
      OnEinheitChange;
  MouseMoveEvent OnMyMouseMove;
  // One recorded change ended (a change scope, undo or redo): the project
  // counts as modified, cached pictures of the panel are stale.
  Event OnModified;
  // Every object was replaced (undo, redo): pointers to the old ones are gone.
  // The selection is empty; OnBtMarkieren and OnNeuesBauteil do not fire for it.
  Event OnPanelReplaced;

  // ---- seams to the views ----
  // Something to repaint, for every view of the panel.
  TSignal<const TInvalidation&> OnInvalidate;
  // Breite or Hoehe changed: views resize their controls.
  TSignal<> OnPanelResized;
  // Loading window: panel name and progress in percent while a file is read.
  std::function<void(const std::string& name, int percent)> OnLoadProgress;
  void InvalidateAll();
  void InvalidateWorldRect(TWorldRect r, int growWorld);
  void InvalidateObject(TBauteil* obj);

  // ---- virtual operations, slot order ----
  // Inserts the objects of a stream (clipboard). The editing layer attaches
  // them to the mouse; here they are appended and selected.
  virtual void PasteFromStream(TStream& s);
  virtual void DeleteSelected();
  // Reads one panel record, appending objects. Throws ReadError (VersionError,
  // ObjectReadError); the objects read before a failure stay.
  virtual void ReadFromStream(TStream& s, TReader& r);
  // The selection frame is to be rebuilt: fires OnUpdateSizer. The frame
  // itself is drawn by the editors of the panel's views.
  virtual void UpdateSizer();
  virtual void ObjectMarked(TBauteil* obj, bool selected);


  // ---- panel record ----
  void WriteToStream(TStream& s, TWriter& w, bool selectedOnly);
  // Version characters of the last header read ("3,05"; "1,00" for a zero byte).
  std::string FileVersionChars;

  // ---- undo and redo ----
  // Both do nothing and return false while busy or with nothing to undo/redo.
  // Otherwise the current state goes onto the other list, the panel is read
  // back from the step (objects and the stored properties: size, colours,
  // grid, origin, unit, print settings; not the name, view or edit mode),
  // ResetAfterReplace runs, then OnChange, UpdateSizer, OnModified.
  bool Undo();
  bool Redo();
  bool CanUndo() const { return undo_.CanUndo(); }
  bool CanRedo() const { return undo_.CanRedo(); }
  const TUndoStack& UndoStack() const { return undo_; }
  TUndoStack& UndoStack() { return undo_; }
  // An operation in progress (a drag, a rubber band, placing a point) that
  // undo and redo must not cut into. A change scope counts as busy too.
  void SetBusy(bool on) { busy_ = on; }
  bool Busy() const { return busy_ || changeDepth_ > 0; }
  // Frees every object and reads the panel record of `s` from its start.
  // A damaged record leaves what was read.
  void RestoreSnapshot(TStream& s);
  // After every object was replaced: the selection, the current and the
  // in-work object and the hidden-selection state are reset, then
  // OnPanelReplaced lets listeners (each view's editor, node handles) drop theirs.
  void ResetAfterReplace();

  // ---- grid and colours ----
  TWorldPoint SnapToGrid(TWorldPoint p) const;
  // Colours against the panel as shown: white in outline mode.
  TColor ContrastColor(bool outline = false) const;
  TColor MarkerColor(bool outline = false) const {
    return XorColor(ContrastColor(outline), outline ? clWhite : farbe_);
  }

  // ---- selection ----
  void SetSelected(TBauteil* obj, bool on);
  void SelectAll();
  void DeselectAll();
  // Selects the objects `touched` answers true for (and, with `add`, keeps the
  // selected ones); the current object stays a selected one; OnBtMarkieren.
  void SelectWhere(const std::function<bool(TBauteil&)>& touched, bool add);
  // The same, asking only `among` (top-level objects in paint order); it must
  // hold every selected one and every one `touched` may answer true for.
  void SelectWhere(const std::function<bool(TBauteil&)>& touched, bool add, const std::vector<TBauteil*>& among);
  // The grid over the objects' bounds that clicks and bands narrow with
  // (document/SpatialIndex.h), built on the first query after a change; null
  // for small panels and while a change scope is open.
  const TSpatialIndex* SpatialIndex();
  // Objects were added, removed, moved or reordered outside a change scope.
  void ObjectsChanged() { ++objectsStamp_; }
  // Deselects the selected objects `hidden` answers true for (a view filter
  // now hides them), repaints and fires OnBtMarkieren.
  void DeselectWhere(const std::function<bool(TBauteil&)>& hidden);
  void DeleteObject(TBauteil* obj);
  void ClearObjects();
  void BringToFront();
  void SendToBack();
  TWorldRect SelectionBounds(bool selectedOnly) const;
  TWorldRect SelectionCoreBounds(bool selectedOnly) const;
  int SelectionCount() const { return int(Markierte.size()); }
  bool HasSelection() const { return !Markierte.empty(); }
  bool MultiSelection() const { return Markierte.size() > 1; }
  bool OnlyTextSelected() const;
  bool CanDeleteSelection() const;

  // ---- attributes and transformations of the selection ----
  // Every selected object takes the change; a selection of texts alone takes
  // pen and fill too. One undo step; nothing when nothing is selected.
  void ApplyAttributes(const TAttributeChange& change);
  // The `which` attributes (TAttribut bits) at the values of the panel's sets.
  TAttributeChange AttributeChangeOf(std::uint32_t which) const;
  void SetMachining(int kind);                       // 0 none, 1 milled, 2 engraved
  void SetSmoothing(int style, Extended amount);     // 0 off, 1 spline, 2 chamfer, 3 rounding
  // Rotate, mirror and fit refuse (message; a beep for fit) when an object
  // would not be storable; align, snap and distribute stop objects at the
  // work area's border (Limits::WorkArea, GetMoveRange).
  void AlignToCurrent(int kind);                     // 1..6
  void RotateSelection(Extended degrees);
  void MirrorSelection(bool vertical);
  // Every selected object MoveBy(delta), as one change; unlimited (the drag
  // and the keys decide how far).
  void MoveSelection(TWorldPoint delta);
  void FitSelection(TWorldRect oldR, TWorldRect newR);
  // MoveBy with the displacement held to the object's GetMoveRange.
  void MoveWithinRange(TBauteil* b, TWorldPoint d);
  // which: 0 centre, 1 left/top, 2 right/bottom edge; `outer` measures the
  // outer bounds (the view's UseOuterBounds), the core bounds otherwise.
  void SnapSelectionToGrid(bool horizontal, int which, bool outer = false);
  // Spreads the selection evenly along one direction. mode: 0 centres, 1 left
  // (top) edges, 2 right (bottom) edges, 3 gaps; calc: 0 keep the total extent,
  // 1 new total extent `value`, 2 step or gap `value` (world units); `outer`
  // as for SnapSelectionToGrid.
  void DistributeSelection(bool horizontal, int mode, int calc, Extended value, bool outer = false);
  void HideSelection();
  void ShowSelection();

  // ---- output used by printing and picture export ----
  // Print rendering: filters from the print flags, panel frame and background
  // per DruckRahmen / DruckHintergrund, every object, then the rulers. The
  // outline look is the canvas's (Canvas::Outline). Changes nothing.
  void PaintForPrint(Canvas& c);
  // Millimetre (or tenth-inch) rulers below and left of the panel, when DruckLineale.
  void PaintPrintRulers(Canvas& c, const TRect& clip);
  // The fonts the objects use, each once, in collection order (CollectFonts).
  std::vector<TFontParams> UsedFonts();
  // Those of them that `installed` refuses.
  std::vector<TFontParams> MissingFonts(const std::function<bool(const TFontParams&)>& installed);

  // What a picture of the panel covers and its size in pixels. Empty when
  // there is nothing to show (a selection picture without a selection).
  struct TPictureFrame {
    TWorldRect Extent;
    int Width = 0, Height = 0;
    bool Empty() const { return Width <= 0 || Height <= 0; }
  };
  TPictureFrame PictureFrame(bool withBackground, bool onlySelected, double dpi) const;
  // Maps the frame's extent isotropically onto the canvas and paints it with
  // the canvas's view rule and outline look; the picture codec (BMP, JPEG,
  // EMF) is the caller's.
  void PaintPicture(Canvas& c, const TPictureFrame& f, bool onlySelected, bool withBackground) const;
  // The mapping of PaintPicture alone.
  static void MapPicture(Canvas& c, const TPictureFrame& f);
  // The traversal's options of PaintPicture on a canvas mapped by MapPicture.
  static TPaintOptions PictureOptions(const Canvas& c, bool onlySelected, bool withBackground);

  // Drawing-free canvas (measuring without a font engine, hit tests of views).
  static std::unique_ptr<Canvas> MakeNullCanvas();

 private:
  friend class TChangeScope;
  void FireEvent(Event& e) {
    if (!muted_) e(*this);
  }
  std::unique_ptr<TBackupStream> MakeSnapshot();
  // The end of the outermost change scope that changed something.
  void CommitChange(std::unique_ptr<TBackupStream> step);
  void ReplaceFrom(TBackupStream& step);
  // A current object that is no longer selected gives way to the last selected one.
  void KeepCurrentSelected();
  void RestackSelection(bool toFront);
  void ReadTrailer(TReader& r);
  void ReadObjects(TReader& r, TStreamKind kind);

  TColor farbe_;
  TLaengenmass einheit_ = lmMM;
  bool suspendMarkEvent_ = false;
  // SelectWhere changes many objects: one repaint at its end instead of one per
  // object, and an unselected object it selects is known not to be listed yet.
  bool bulkSelect_ = false;

  TUndoStack undo_;
  bool busy_ = false;
  bool muted_ = false;  // events held back while the objects are replaced
  int changeDepth_ = 0;  // open change scopes
  bool innerChanged_ = false;  // an inner scope of the open change ended uncancelled
  std::unique_ptr<TBackupStream> pendingStep_;  // the outermost scope's snapshot
  std::unique_ptr<TSpatialIndex> spatial_;
  std::uint64_t objectsStamp_ = 0, spatialStamp_ = 0;  // the grid is stale when they differ
};
