// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/Frontplatte.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "document/PaintPanel.h"
#include "document/SpatialIndex.h"
#include "document/View.h"
#include "foundation/ExchangeSort.h"
#include "foundation/NullCanvas.h"
#include "foundation/Prompts.h"
#include "foundation/Texts.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Gruppe.h"
#include "objects/ClassTable.h"
#include "objects/Limits.h"

// Implements the front panel: its stack of objects, the selection and the commands on it, undo and
// redo, the stream record, and painting for print and pictures. Bauteile owns the objects from
// bottom to top, while Markierte, AktBauteil and InArbeit merely point at them and must be cleared
// before an object goes. Commands open a TChangeScope before they touch an object. Undo writes the
// panel with WriteToStream and reads it back with ReadFromStream, so both must keep the same field
// order. Views learn of changes through signals, which ReplaceFrom mutes until the new contents
// are complete.
TColor TPlatine::StartFarbe = 0xC0C0C0;

namespace {
constexpr Text3 txNewPanel{"Neue Frontplatte", "New front panel", "Nouvelle face avant"};
constexpr Text3 txStatusPanel{"Frontplatte", "Front panel", "Face avant"};
constexpr Text3 txVersionCaption{"Versionskonflikt", "Version mismatch", "Les versions sont incompatibles"};
constexpr Text3 txVersion1{"Eine zu öffnende Datei wurde mit Version ", "File created with version ",
                           "Fichier créé avec la version "};
constexpr Text3 txVersion2{" erstellt. Sie verwenden Version ", ". Current version is ",
                           ". La version courante est "};
// The program keeps running after refusing the file, so the text says what happened.
constexpr Text3 txVersion3{". Die Datei wurde nicht geöffnet.", ". The file was not opened.", ". Le fichier n'a pas été ouvert."};
constexpr Text3 txUnknownClass{"Unbekannte Objektklasse", "Unknown object class", "Classe d'objet inconnue"};
constexpr Text3 txClassNotBuilt{"Objektklasse wird in dieser Version nicht unterstützt",
                                "Object class not supported by this version",
                                "Classe d'objet non prise en charge par cette version"};
constexpr Text3 txObject{"Objekt", "Object", "Objet"};
constexpr Text3 txBadCount{"Ungültige Objektanzahl", "Invalid object count", "Nombre d'objets invalide"};

// Smallest bytes one stored object can take: a string tag with its length.
constexpr std::uint64_t kMinObjectBytes = 2;

// Compares the exact class name; SetSelected relies on it for its cast to TBohrung.
bool IsClass(const TBauteil& b, const char* name) { return std::strcmp(b.ClassName(), name) == 0; }

TGruppe* AsGroup(TBauteil* b) { return b && b->IsGroup() ? static_cast<TGruppe*>(b) : nullptr; }

// x is a member of group g at any depth. Iterative: hand-made nesting has no bound.
bool IsInside(TGruppe& g, const TBauteil* x) {
  std::vector<TGruppe*> todo{&g};
  while (!todo.empty()) {
    TGruppe* cur = todo.back();
    todo.pop_back();
    for (const auto& m : cur->Members()) {
      if (m.get() == x) return true;
      if (TGruppe* sub = AsGroup(m.get())) todo.push_back(sub);
    }
  }
  return false;
}
}  // namespace

// ---- errors ---------------------------------------------------------------

VersionError::VersionError(const std::string& versionText, std::uint64_t offset)
    : ReadError("file version " + versionText, offset), version_(versionText) {}

std::string VersionError::Caption() const { return Tr(txVersionCaption); }

std::string VersionError::Text() const {
  return std::string(Tr(txVersion1)) + version_ + "\r" + Tr(txVersion2) + TPlatine::VersionChars +
         Tr(txVersion3);
}

ObjectReadError::ObjectReadError(const std::string& what, std::uint64_t offset, std::string className,
                                 int index)
    : ReadError(what, offset), class_(std::move(className)), index_(index) {}

// ---- construction -------------------------------------------------------

TPlatine::TPlatine()
    : Plattenname(Tr(txNewPanel)), PlattenVerlaufFarbe(StartFarbe), farbe_(StartFarbe) {
  BreiteEinheit = HoeheEinheit = einheit_;
  FontParams.FontName = "Arial";
  FontParams.SHXFontname = "DIN1451";
  FontParams.FontHoehe = 200;
  FontParams.FontSHX = false;
  StatusZeile1 = Tr(txStatusPanel);
}

std::unique_ptr<Canvas> TPlatine::MakeNullCanvas() { return std::make_unique<TNullCanvas>(); }

TPlatine::~TPlatine() {
  // The borrowed pointers go first, so nothing that runs while the objects are destroyed can find
  // one that is already dead.
  Markierte.clear();
  AktBauteil = InArbeit = nullptr;
  while (!Bauteile.empty()) Bauteile.pop_back();  // last first, as they were stacked
}

void TPlatine::SetEinheit(TLaengenmass e) {
  einheit_ = e;
  BreiteEinheit = HoeheEinheit = e;
  FireEvent(OnEinheitChange);
}

void TPlatine::SetFangraster(Extended v) {
  // NaN fails the first test and infinity the second, so the step stays positive and finite;
  // SnapToGrid divides by it.
  Fangraster = (v > 0 && std::isfinite(v)) ? v : DefaultFangraster;
}

void TPlatine::SetPanelSize(Extended w, Extended h) {
  Breite = w;
  Hoehe = h;
  OnPanelResized();
}

// Takes ownership and puts the object on top, since the end of Bauteile is the front of the stack.
// The returned pointer is borrowed and lasts until the object is deleted.
TBauteil* TPlatine::AddObject(std::unique_ptr<TBauteil> obj) {
  ObjectsChanged();
  Bauteile.push_back(std::move(obj));
  return Bauteile.back().get();
}

// Looks at top-level objects; a member of a group gives -1, which is how DeleteObject tells the
// two apart.
int TPlatine::IndexOf(const TBauteil* obj) const {
  for (std::size_t i = 0; i < Bauteile.size(); ++i)
    if (Bauteile[i].get() == obj) return int(i);
  return -1;
}

// ---- seams to the views -------------------------------------------------

void TPlatine::InvalidateAll() {
  if (!OnInvalidate.Empty()) OnInvalidate(TInvalidation{});
}

void TPlatine::InvalidateWorldRect(TWorldRect r, int growWorld) {
  if (!OnInvalidate.Empty()) OnInvalidate(TInvalidation{TInvalidation::Kind::World, r, growWorld, nullptr});
}

void TPlatine::InvalidateObject(TBauteil* obj) {
  if (!OnInvalidate.Empty()) OnInvalidate(TInvalidation{TInvalidation::Kind::Object, {0, 0, 0, 0}, 0, obj});
}

// ---- grid and colours ---------------------------------------------------

TWorldPoint TPlatine::SnapToGrid(TWorldPoint p) const {
  const Extended f = (Fangraster > 0 && std::isfinite(Fangraster)) ? Fangraster : DefaultFangraster;
  auto axis = [f](Extended v, Extended origin) -> Extended {
    Extended d = Round64(ClampCoord(v - origin));
    // Adding half a step and cutting off rounds to the nearest grid line counted from the origin,
    // halves away from zero. With a step of 50, 74 becomes 99 and yields 50, 75 becomes 100 and
    // yields 100, and -75 yields -100.
    d = d > 0 ? Round64(d + f / 2) : Round64(d - f / 2);
    return std::trunc(d / f) * f + origin;
  };
  return {axis(p.X, Ursprung.X), axis(p.Y, Ursprung.Y)};
}

TColor TPlatine::ContrastColor(bool outline) const {
  auto mean = [](TColor c) { return (int(GetRValue(c)) + GetGValue(c) + GetBValue(c)) / 3; };
  TColor examined = outline ? clWhite : farbe_;
  int m = mean(examined);
  // With a gradient the brightness is judged by the average of both colours, while the colour
  // handed back is derived from PlattenVerlaufFarbe.
  if (PlattenVerlaufStil != 0) {
    m = (m + mean(PlattenVerlaufFarbe)) / 2;
    examined = PlattenVerlaufFarbe;
  }
  // Dark colours are inverted, light ones returned unchanged: C0C0C0 has the mean 192 and stays,
  // 202020 has the mean 32 and becomes DFDFDF.
  return m >= 128 ? examined : (examined ^ 0xFFFFFF);
}

// ---- selection ----------------------------------------------------------

void TPlatine::ObjectMarked(TBauteil* obj, bool selected) {
  obj->SetWillsteKnoten(selected);
  InvalidateObject(obj);
}

void TPlatine::UpdateSizer() {
  FireEvent(OnUpdateSizer);
}

void TPlatine::SetSelected(TBauteil* obj, bool on) {
  if (!obj) return;
  if (IsClass(*obj, "TBohrung")) BohrDurchmesser = static_cast<TBohrung*>(obj)->Durchmesser;
  if (obj->IsMarkiert() != on) {
    // A bulk run skips the search for duplicates: an unmarked object is not in Markierte, and
    // searching for each one would make selecting n objects cost about n * n steps.
    if (on && bulkSelect_) {
      Markierte.push_back(obj);
    } else {
      auto it = std::find(Markierte.begin(), Markierte.end(), obj);
      if (on && it == Markierte.end()) Markierte.push_back(obj);
      if (!on && it != Markierte.end()) Markierte.erase(it);
    }
    // Views that filter may show the object only while it is selected.
    if (!bulkSelect_) InvalidateObject(obj);
    obj->SetMarkiert(on);
    ObjectMarked(obj, on);
    if (!bulkSelect_) InvalidateObject(obj);
  }
  // Applies to an object that was selected already as well, so selecting it again makes it the
  // current one.
  if (on) AktBauteil = obj;
}

void TPlatine::SelectAll() {
  // Marks the objects directly and rebuilds Markierte in stacking order, which spares
  // SetSelected's list search for each object. AktBauteil is left as it was.
  for (auto& b : Bauteile) b->SetMarkiert(true);
  Markierte.clear();
  for (auto& b : Bauteile) Markierte.push_back(b.get());
  InvalidateAll();
  UpdateSizer();
}

void TPlatine::DeselectAll() {
  AktBauteil = nullptr;
  // The earlier value comes back at the end, so a caller that had already suspended the event
  // keeps it suspended.
  const bool suspended = suspendMarkEvent_;
  suspendMarkEvent_ = true;
  // The loop walks a copy, so nothing called from it can shift the list under the iterator.
  const TBauteilList sel = Markierte;
  for (auto it = sel.rbegin(); it != sel.rend(); ++it) {
    (*it)->SetMarkiert(false);
    // Views that filter showed it only while it was selected.
    InvalidateObject(*it);
    if (!OnInvalidate.Empty()) OnInvalidate(TInvalidation{TInvalidation::Kind::Nodes, {0, 0, 0, 0}, 0, *it});
  }
  Markierte.clear();
  suspendMarkEvent_ = suspended;
  UpdateSizer();
}

void TPlatine::KeepCurrentSelected() {
  // A current object that has lost its selection gives way to the last one in Markierte, or to
  // none.
  if (AktBauteil && !AktBauteil->IsMarkiert()) AktBauteil = Markierte.empty() ? nullptr : Markierte.back();
}

void TPlatine::SelectWhere(const std::function<bool(TBauteil&)>& touched, bool add) {
  std::vector<TBauteil*> all;
  all.reserve(Bauteile.size());
  for (auto& up : Bauteile) all.push_back(up.get());
  SelectWhere(touched, add, all);
}

const TSpatialIndex* TPlatine::SpatialIndex() {
  // Below this a scan costs less than building the grid after each change.
  constexpr std::size_t kIndexFrom = 1000;
  // Null tells the caller to go through the objects itself. While a change is open the grid could
  // go stale with the next step.
  if (changeDepth_ > 0 || Bauteile.size() < kIndexFrom) return nullptr;
  // The grid is rebuilt when the object stamp or the count differs from what it was built for. A
  // rebuild destroys the old grid, so callers must not keep the pointer beyond a change.
  if (!spatial_ || spatialStamp_ != objectsStamp_ || spatial_->Size() != Bauteile.size()) {
    spatial_.reset();
    spatial_ = std::make_unique<TSpatialIndex>(Bauteile);
    spatialStamp_ = objectsStamp_;
  }
  return spatial_.get();
}

void TPlatine::SelectWhere(const std::function<bool(TBauteil&)>& touched, bool add,
                           const std::vector<TBauteil*>& among) {
  // Saved rather than taken as false: a nested call then neither ends the outer bulk run nor
  // repaints, and the outermost call repaints once for the whole selection.
  const bool outer = bulkSelect_;
  bulkSelect_ = true;
  bool changed = false;
  for (TBauteil* b : among) {
    // With add, objects already selected stay so; without it, those not touched lose their mark.
    // Objects outside among are not looked at, so a caller that passes a subset without add has to
    // include the present selection.
    const bool want = touched(*b) || (add && b->IsMarkiert());
    // SetSelected makes a newly selected object current; one the band
    // deselects must not become the object alignment and properties use.
    if (want != b->IsMarkiert()) {
      SetSelected(b, want);
      changed = true;
    }
  }
  bulkSelect_ = outer;
  if (changed && !outer) InvalidateAll();
  KeepCurrentSelected();
  if (!suspendMarkEvent_) FireEvent(OnBtMarkieren);
  UpdateSizer();
}

void TPlatine::DeleteObject(TBauteil* obj) {
  if (!obj) return;
  TChangeScope scope(*this);
  // The bounds have to be taken while the object still exists.
  InvalidateWorldRect(obj->GetBounds(), 20);
  SetSelected(obj, false);
  // SetSelected does nothing to the list when the object's mark is already off, so the list is
  // swept here to be sure no pointer to it remains.
  Markierte.erase(std::remove(Markierte.begin(), Markierte.end(), obj), Markierte.end());
  if (AktBauteil == obj) AktBauteil = nullptr;
  if (InArbeit == obj) InArbeit = nullptr;
  // A group takes its members with it; the object tree may have selected one.
  if (TGruppe* g = AsGroup(obj)) {
    auto inside = [g](const TBauteil* x) { return x && IsInside(*g, x); };
    Markierte.erase(std::remove_if(Markierte.begin(), Markierte.end(), inside), Markierte.end());
    if (inside(AktBauteil)) AktBauteil = nullptr;
    if (inside(InArbeit)) InArbeit = nullptr;
  }
  // The object is destroyed in the lines below, hence the references went first. An index of -1
  // means it belongs to a group; the top-level groups are then asked in turn until one removes it.
  const int i = IndexOf(obj);
  if (i >= 0) {
    Bauteile.erase(Bauteile.begin() + i);
  } else {
    for (auto& b : Bauteile)
      if (TGruppe* g = AsGroup(b.get()); g && g->RemoveMember(obj)) break;
  }
  if (!suspendMarkEvent_) FireEvent(OnBtMarkieren);
}

void TPlatine::DeleteSelected() {
  // Opened just when something is selected, so deleting nothing makes no undo step; the events
  // below are sent in either case.
  std::optional<TChangeScope> scope;
  if (HasSelection()) scope.emplace(*this);
  // Once a group is deleted, this copy may hold pointers to members that no longer exist. They are
  // compared with the live list and not followed.
  const TBauteilList sel = Markierte;
  for (auto it = sel.rbegin(); it != sel.rend(); ++it)  // skip members gone with their group
    if (std::find(Markierte.begin(), Markierte.end(), *it) != Markierte.end()) DeleteObject(*it);
  FireEvent(OnNeuesBauteil);
  FireEvent(OnMyClick);
  UpdateSizer();
}

void TPlatine::ClearObjects() {
  Geaendert = true;
  // Pointers first, then the objects, as in the destructor. No change scope is opened here,
  // because RestoreSnapshot calls this in the middle of an undo or redo.
  Markierte.clear();
  AktBauteil = InArbeit = nullptr;
  while (!Bauteile.empty()) Bauteile.pop_back();
  ObjectsChanged();
  FireEvent(OnNeuesBauteil);
  FireEvent(OnMyClick);
  UpdateSizer();
}

void TPlatine::RestackSelection(bool toFront) {
  if (!HasSelection()) return;
  TChangeScope scope(*this);
  auto selected = [](const std::unique_ptr<TBauteil>& b) { return b->IsMarkiert(); };
  // stable_partition keeps the order within both parts: with b and d selected, A b C d becomes A C
  // b d to the front and b d A C to the back.
  if (toFront)
    std::stable_partition(Bauteile.begin(), Bauteile.end(), [&](auto& b) { return !selected(b); });
  else
    std::stable_partition(Bauteile.begin(), Bauteile.end(), selected);
  for (auto& b : Bauteile) {
    TGruppe* g = AsGroup(b.get());
    // A selected group has moved as a whole above. In one that is not selected, single members may
    // be, and these are restacked among their siblings.
    if (!g || g->IsMarkiert()) continue;
    if (toFront) g->BringSelectedToFront();
    else g->SendSelectedToBack();
  }
  for (TBauteil* b : Markierte) InvalidateObject(b);
  UpdateSizer();
}

void TPlatine::BringToFront() { RestackSelection(true); }
void TPlatine::SendToBack() { RestackSelection(false); }

namespace {
// Union of one bounds kind over a list, normalised; (0, 0, 1, 1) for none.
template <class List, class Get>
TWorldRect UnionOf(const List& list, Get get) {
  TWorldRect r{0, 0, 1, 1};
  // Keeps the (0, 0, 1, 1) for the empty list out of the union; otherwise objects far from the
  // origin would get bounds that reach back to it.
  bool first = true;
  for (const auto& item : list) {
    TWorldRect o = get(*item);
    NormalizeRect(o);
    r = first ? o : UnionRect(r, o);
    first = false;
  }
  return r;
}
}  // namespace

TWorldRect TPlatine::SelectionBounds(bool selectedOnly) const {
  auto get = [](TBauteil& b) { return b.GetBounds(); };
  return selectedOnly ? UnionOf(Markierte, get) : UnionOf(Bauteile, get);
}

TWorldRect TPlatine::SelectionCoreBounds(bool selectedOnly) const {
  auto get = [](TBauteil& b) { return b.GetCoreBounds(); };
  return selectedOnly ? UnionOf(Markierte, get) : UnionOf(Bauteile, get);
}

bool TPlatine::OnlyTextSelected() const {
  // True for an empty selection too, so a caller has to test HasSelection first, as
  // ApplyAttributes does.
  return std::all_of(Markierte.begin(), Markierte.end(), [](TBauteil* b) {
    if (IsClass(*b, "TTextLabel")) return true;
    TGruppe* g = AsGroup(b);
    return g && g->IsAllText();
  });
}

bool TPlatine::CanDeleteSelection() const {
  return HasSelection() &&
         std::none_of(Markierte.begin(), Markierte.end(), [](TBauteil* b) { return b->Dimensionsteil; });
}

// ---- attributes and transformations ------------------------------------

void TPlatine::ApplyAttributes(const TAttributeChange& change) {
  if (!HasSelection()) {
    UpdateSizer();
    return;
  }
  TChangeScope scope(*this);
  TAttributeChange c = change;
  if (OnlyTextSelected()) c.TextTakesPenFill = true;
  for (TBauteil* b : Markierte) {
    // Repainted before and after the change, because a new height or pen width can alter the
    // bounds; one call alone would leave traces of the old or miss part of the new.
    InvalidateObject(b);
    b->ApplyAttributeChange(c);
    InvalidateObject(b);
  }
  UpdateSizer();
}

TAttributeChange TPlatine::AttributeChangeOf(std::uint32_t which) const {
  return TAttributeChange::Of(which, StiftParams, FuellParams, FontParams);
}

void TPlatine::HideSelection() {
  // The flag makes a second call do nothing. Markierte must stay the same between hiding and
  // showing, or an object taken out of it would remain invisible.
  if (!SelectionShown) return;
  for (TBauteil* b : Markierte) {
    b->SetVisible(false);
    InvalidateObject(b);
  }
  SelectionShown = false;
}

void TPlatine::ShowSelection() {
  if (SelectionShown) return;
  for (TBauteil* b : Markierte) {
    b->SetVisible(true);
    InvalidateObject(b);
  }
  SelectionShown = true;
}

void TPlatine::SetMachining(int kind) {
  if (!HasSelection()) return;
  TChangeScope scope(*this);
  HideSelection();
  for (TBauteil* b : Markierte) {
    // Both flags are written each time, so the two exclude each other: kind 1 sets Fraesen, 2 sets
    // Gravieren, and any other value clears both.
    b->SetFraesen(kind == 1);
    b->SetGravieren(kind == 2);
  }
  ShowSelection();
  UpdateSizer();
}

void TPlatine::SetSmoothing(int style, Extended amount) {
  if (!HasSelection()) return;
  TChangeScope scope(*this);
  HideSelection();
  for (TBauteil* b : Markierte) {
    if (!b->IsMarkiert()) continue;
    // Style 0 switches smoothing off and leaves the stored style and amount alone. Style 1 takes
    // no amount; 2 and 3 store the one given.
    b->SetGlaetten(style != 0);
    if (style == 1) b->SetGlaettenStil(glSpline);
    if (style == 2 || style == 3) {
      b->SetGlaettenStil(style == 2 ? glFase : glRundung);
      b->SetGlaettenBetrag(amount);
    }
  }
  ShowSelection();
  UpdateSizer();
}

namespace {
constexpr Text3 txOutOfRange{
    "Das Ergebnis läge außerhalb des Bereichs, den eine Projektdatei aufnehmen kann. Die Objekte bleiben, wie sie sind.",
    "The result would lie outside the range a project file can hold. The objects stay as they are.",
    "Le résultat sortirait de la zone qu'un fichier de projet peut contenir. Les objets restent inchangés."};

// Whether `change` leaves every object of the list storable, tried on copies
// so that a refused command has changed nothing.
template <class F>
bool StorableAfter(const TBauteilList& list, F change) {
  for (TBauteil* b : list) {
    // The change runs once on this copy and later on the object itself, so it must not depend on
    // anything the first run alters. An object that cannot be copied counts as refused.
    std::unique_ptr<TBauteil> copy = CloneBauteil(*b);
    if (!copy) return false;
    change(*copy);
    if (!Storable(*copy)) return false;
  }
  return true;
}

void RefuseOutOfRange() { AppPrompts().Message(Tr(txProgramCaption), Tr(txOutOfRange), TPromptKind::Warning); }
}  // namespace

// Moves keep an object's outer bounds in the work area (GetMoveRange); one that
// lies outside already may still move back towards it.
void TPlatine::MoveWithinRange(TBauteil* b, TWorldPoint d) {
  const TWorldRect range = b->GetMoveRange();
  auto limit = [](Extended v, Extended lo, Extended hi) -> Extended {
    if (!(v == v)) return 0;
    // Zero is always kept inside the limits, so standing still is allowed. A range of -100 to 300
    // cuts a move of 500 to 300; for an object already outside, with a range of 50 to 200, moves
    // from 0 to 200 pass. NaN becomes 0 above.
    lo = std::min<Extended>(lo, 0);
    hi = std::max<Extended>(hi, 0);
    return v < lo ? lo : v > hi ? hi : v;
  };
  b->MoveBy({limit(d.X, range.Left, range.Right), limit(d.Y, range.Top, range.Bottom)});
}

void TPlatine::AlignToCurrent(int kind) {
  if (!HasSelection() || !AktBauteil || kind < 1 || kind > 6) return;
  TChangeScope scope(*this);
  HideSelection();
  // Taken once; the current object is skipped in the loop and so stays where it is as the
  // reference.
  const TWorldRect ref = AktBauteil->GetBounds();
  for (TBauteil* b : Markierte) {
    if (b == AktBauteil || !b->CanAlign()) continue;
    const TWorldRect o = b->GetBounds();
    TWorldPoint d{0, 0};
    // Kinds 1 to 3 align the left sides, centres and right sides, 4 to 6 the tops, centres and
    // bottoms. For kind 2, a reference from 0 to 100 and an object from 10 to 30 give 50 - 20 =
    // 30, which puts the object at 40 to 60.
    switch (kind) {
      case 1: d.X = ref.Left - o.Left; break;
      case 2: d.X = (ref.Left + ref.Right) / 2 - (o.Left + o.Right) / 2; break;
      case 3: d.X = ref.Right - o.Right; break;
      case 4: d.Y = ref.Top - o.Top; break;
      case 5: d.Y = (ref.Top + ref.Bottom) / 2 - (o.Top + o.Bottom) / 2; break;
      case 6: d.Y = ref.Bottom - o.Bottom; break;
    }
    MoveWithinRange(b, d);
  }
  ShowSelection();
  UpdateSizer();
}

void TPlatine::RotateSelection(Extended degrees) {
  if (!HasSelection()) return;
  // A single object turns about its own centre, several about the centre of their common bounds.
  // The point is fixed before anything turns, because the bounds change with each object and the
  // trial and the real run must use the same centre.
  const TWorldPoint centre =
      Markierte.size() == 1 ? Markierte.front()->GetCenter() : RectCenter(SelectionBounds(true));
  const Extended a = degrees * Pi / 180;
  if (!StorableAfter(Markierte, [&](TBauteil& b) { b.Rotate(centre, a); })) {
    RefuseOutOfRange();
    return;
  }
  TChangeScope scope(*this);
  HideSelection();
  for (TBauteil* b : Markierte) b->Rotate(centre, a);
  ShowSelection();
  UpdateSizer();
}

void TPlatine::MirrorSelection(bool vertical) {
  if (!HasSelection()) return;
  // All objects get this same rectangle. It is taken before the first one changes, since the
  // common bounds may differ after that.
  const TWorldRect axis = SelectionBounds(true);
  if (!StorableAfter(Markierte, [&](TBauteil& b) { b.Mirror(vertical, axis); })) {
    RefuseOutOfRange();
    return;
  }
  TChangeScope scope(*this);
  HideSelection();
  for (TBauteil* b : Markierte) b->Mirror(vertical, axis);
  ShowSelection();
  UpdateSizer();
}

void TPlatine::MoveSelection(TWorldPoint delta) {
  // A move by nothing ends here as well, so it leaves no undo step.
  if (!HasSelection() || (delta.X == 0 && delta.Y == 0)) return;
  TChangeScope scope(*this);
  for (TBauteil* b : Markierte) b->MoveBy(delta);
  UpdateSizer();
}

void TPlatine::FitSelection(TWorldRect oldR, TWorldRect newR) {
  if (!HasSelection()) return;
  // Sizing with the mouse comes here at every move: a refused step only beeps.
  if (!StorableAfter(Markierte, [&](TBauteil& b) { b.FitToRect(oldR, newR); })) {
    AppPrompts().Beep();
    return;
  }
  TChangeScope scope(*this);
  HideSelection();
  for (TBauteil* b : Markierte) b->FitToRect(oldR, newR);
  ShowSelection();
  UpdateSizer();
}

void TPlatine::SnapSelectionToGrid(bool horizontal, int which, bool outer) {
  if (!HasSelection()) return;
  TChangeScope scope(*this);
  HideSelection();
  for (TBauteil* b : Markierte) {
    // Here which picks the point that goes to the grid: 0 the reference centre, 1 the left or top
    // side, 2 the right or bottom side. For the sides the other coordinate is passed as 0 and its
    // result ignored, as SnapToGrid treats each axis by itself.
    if (which == 0) {
      const TWorldPoint rc = b->GetReferenceCenter(outer);
      const TWorldPoint s = SnapToGrid(rc);
      MoveWithinRange(b, horizontal ? TWorldPoint{s.X - rc.X, 0} : TWorldPoint{0, s.Y - rc.Y});
    } else if (which == 1) {
      if (horizontal) MoveWithinRange(b, {SnapToGrid({b->Links(outer), 0}).X - b->Links(outer), 0});
      else MoveWithinRange(b, {0, SnapToGrid({0, b->Oben(outer)}).Y - b->Oben(outer)});
    } else if (which == 2) {
      if (horizontal) MoveWithinRange(b, {SnapToGrid({b->Rechts(outer), 0}).X - b->Rechts(outer), 0});
      else MoveWithinRange(b, {0, SnapToGrid({0, b->Unten(outer)}).Y - b->Unten(outer)});
    }
  }
  ShowSelection();
  UpdateSizer();
}

void TPlatine::DistributeSelection(bool horizontal, int mode, int calc, Extended value, bool outer) {
  const std::size_t n = Markierte.size();
  // One object has no distance to share out, and parts, which is n - 1, would be a zero divisor.
  if (n < 2) return;
  auto L = [horizontal, outer](TBauteil* b) { return horizontal ? b->Links(outer) : b->Oben(outer); };
  auto R = [horizontal, outer](TBauteil* b) { return horizontal ? b->Rechts(outer) : b->Unten(outer); };
  auto C = [horizontal, outer](TBauteil* b) {
    const TWorldPoint c = b->GetReferenceCenter(outer);
    return horizontal ? c.X : c.Y;
  };
  // Objects placed beyond the work area stop at its border.
  auto moveAlong = [this, horizontal](TBauteil* b, Extended d) {
    MoveWithinRange(b, horizontal ? TWorldPoint{d, 0} : TWorldPoint{0, d});
  };
  auto setL = [&](TBauteil* b, Extended v) { moveAlong(b, v - L(b)); };
  auto setR = [&](TBauteil* b, Extended v) { moveAlong(b, v - R(b)); };

  // The exchange sort's order, as the machining export has it: objects with
  // equal centres keep the places they have always had.
  TBauteilList list = Markierte;
  ExchangeSortBy(list, C);
  TBauteil* first = list.front();
  TBauteil* last = list.back();
  const Extended parts = Extended(n - 1);

  TChangeScope scope(*this);  // repaints the whole panel when it ends
  HideSelection();
  // Modes 1 and 2 space the left and right sides (tops and bottoms when vertical), 3 the gaps, 0
  // the centres. With calc 0 the first and last object keep their present distance, with 1 the row
  // is fitted into the total length value, otherwise value is the step or gap itself. The first
  // object stays put in each mode.
  if (mode == 1 || mode == 2) {
    const bool left = mode == 1;
    // For calc 1 the width of one end object comes off the total first: four objects, value 100
    // and a last width of 10 give (100 - 10) / 3 = 30 between left sides, so the last one ends 100
    // from where the first begins.
    const Extended step =
        calc == 0 ? (left ? L(last) - L(first) : R(last) - R(first)) / parts
        : calc == 1 ? (left ? value - (R(last) - L(last)) : value - (R(first) - L(first))) / parts
                    : value;
    Extended p = left ? L(first) : R(first);
    for (std::size_t i = 1; i < n; ++i) {
      // The next place is counted from the planned one, not from where the object came to rest, so
      // an object stopped at the border does not shift those after it.
      p += step;
      left ? setL(list[i], p) : setR(list[i], p);
    }
  } else if (mode == 3) {
    Extended w = 0;
    for (TBauteil* b : list) w += R(b) - L(b);
    // Three objects of widths 10, 20 and 10 between 0 and 100 leave 60 free, so calc 0 makes two
    // gaps of 30 and the objects lie at 0, 40 and 90. Overlapping objects give a negative gap.
    const Extended gap = calc == 0 ? (R(last) - L(first) - w) / parts : calc == 1 ? (value - w) / parts : value;
    // Each object starts from the actual right side of the one before it, so the loop has to run
    // in sorted order.
    for (std::size_t i = 1; i < n; ++i) setL(list[i], R(list[i - 1]) + gap);
  } else if (mode == 0) {
    // For calc 1 the part of the first object before its centre and the part of the last one after
    // its centre are taken off the total; what remains lies between the outer centres.
    const Extended step = calc == 0   ? std::fabs(C(last) - C(first)) / parts
                          : calc == 1 ? (value - (C(first) - L(first)) - (R(last) - C(last))) / parts
                                      : value;
    Extended p = C(first);
    for (std::size_t i = 1; i < n; ++i) {
      p += step;
      moveAlong(list[i], p - C(list[i]));
    }
  }
  ShowSelection();
  UpdateSizer();
}

// ---- view filters -------------------------------------------------------

void TPlatine::DeselectWhere(const std::function<bool(TBauteil&)>& hidden) {
  // Copied because SetSelected erases from Markierte while the loop runs.
  const TBauteilList sel = Markierte;
  for (TBauteil* b : sel)
    if (hidden(*b)) SetSelected(b, false);
  KeepCurrentSelected();  // a hidden object must not stay the one alignment and properties use
  InvalidateAll();
  if (!suspendMarkEvent_) FireEvent(OnBtMarkieren);
  UpdateSizer();
}

// ---- undo and redo ------------------------------------------------------------

std::unique_ptr<TBackupStream> TPlatine::MakeSnapshot() {
  auto snap = std::make_unique<TBackupStream>();
  {
    // The writer buffers its output. It is flushed and ended inside this block, so the stream is
    // complete when it is handed out.
    TWriter w(*snap, 20000);
    WriteToStream(*snap, w, false);
    w.Flush();
  }
  return snap;
}

void TPlatine::CommitChange(std::unique_ptr<TBackupStream> step) {
  // The step has to be a snapshot from before the change, since Undo puts the panel back to
  // exactly what it holds.
  undo_.Push(std::move(step));
  Geaendert = true;
  InvalidateAll();
  FireEvent(OnModified);
}

void TPlatine::RestoreSnapshot(TStream& s) {
  ClearObjects();
  // The stream may still stand where writing or an earlier reading left it.
  s.Seek(0);
  try {
    TReader r(s, 20000);
    ReadFromStream(s, r);
  } catch (const ReadError&) {
    // Only a damaged record gets here; the objects read before it stay.
  }
}

void TPlatine::ResetAfterReplace() {
  // The objects themselves, not Markierte: its entries may be what is gone.
  for (auto& b : Bauteile)
    if (b->IsMarkiert()) b->SetMarkiert(false);
  Markierte.clear();
  AktBauteil = InArbeit = nullptr;
  // Objects hidden by HideSelection are gone, so the flag must not keep the next HideSelection
  // from working. The event that follows lets the editors drop gestures and node pointers that
  // still refer to the old objects.
  SelectionShown = true;
  FireEvent(OnPanelReplaced);
}

void TPlatine::ReplaceFrom(TBackupStream& step) {
  // The unit's own event is lost while the panel is muted, so the old value is kept to announce a
  // real change afterwards.
  const TLaengenmass unitBefore = einheit_;
  {
    // The old objects go and new ones come: no listener may look at the
    // panel half way. ResetAfterReplace speaks for all of it afterwards.
    const bool wasMuted = muted_;
    muted_ = true;
    RestoreSnapshot(step);
    muted_ = wasMuted;
  }
  // Comes before the other announcements: the stale selection and the editors' gestures must be
  // gone before listeners look at the new objects.
  ResetAfterReplace();
  Geaendert = true;
  if (einheit_ != unitBefore) FireEvent(OnEinheitChange);
  FireEvent(OnChange);
  UpdateSizer();
  OnPanelResized();  // views take the restored panel size
  InvalidateAll();
  FireEvent(OnModified);
}

bool TPlatine::Undo() {
  if (Busy() || !undo_.CanUndo()) return false;
  // The present state is handed over as the one Redo will return to. The tests come first, because
  // a snapshot writes out the whole panel.
  std::unique_ptr<TBackupStream> step = undo_.StepBack(MakeSnapshot());
  ReplaceFrom(*step);
  return true;
}

bool TPlatine::Redo() {
  if (Busy() || !undo_.CanRedo()) return false;
  std::unique_ptr<TBackupStream> step = undo_.StepForward(MakeSnapshot());
  ReplaceFrom(*step);
  return true;
}

void TPlatine::PasteFromStream(TStream& s) {
  if (s.Size() < 2) return;  // nothing to paste: no step, no modified mark
  TChangeScope scope(*this);
  // ReadObjects selects each object it adds from a stream of kind Other. With the old selection
  // cleared first, the pasted objects alone end up selected, ready to be moved together.
  DeselectAll();
  s.Seek(0);
  TReader r(s);
  ReadFromStream(s, r);
}

// ---- panel record -----------------------------------------------------------

void TPlatine::WriteToStream(TStream&, TWriter& w, bool selectedOnly) {
  std::uint8_t header[41] = {};
  const std::string name = Utf8ToCp1252(Plattenname);
  const std::size_t n = std::min<std::size_t>(name.size(), 40);
  header[0] = std::uint8_t(n);
  std::memcpy(header + 1, name.data(), n);
  // The version takes bytes 37 to 40 and overwrites the tail of a longer name: of 38 characters 36
  // survive, though the length byte still says 38. ReadFromStream therefore cuts the length to 36.
  std::memcpy(header + 37, VersionChars, 4);
  w.WriteBlock(header, 41);

  auto writeObject = [&](TBauteil* b) {
    // The class name precedes the record because ReadObjects must create the object before it can
    // let it read its own data.
    w.WriteString(b->ClassName());
    b->WriteRecord(w);
  };
  if (selectedOnly) {
    w.WriteInteger(std::int32_t(Markierte.size()));
    for (TBauteil* b : Markierte) writeObject(b);
  } else {
    w.WriteInteger(std::int32_t(Bauteile.size()));
    for (auto& b : Bauteile) writeObject(b.get());
  }

  // The fields carry no names, so ReadTrailer has to read them in exactly this order. A field
  // added here needs a version test there, or older records would be read out of step.
  w.WriteInteger(Reserviert2);
  w.WriteFloat(Breite);
  w.WriteFloat(Hoehe);
  w.WriteFloat(Fangraster);
  w.WriteInteger(Reserviert1);
  w.WritePoint(Ursprung);
  w.WriteBoolean(RasterSichtbar);
  w.WriteColor(farbe_);
  w.WriteColor(RasterFarbe);
  w.WriteInteger(einheit_);
  w.WriteInteger(UrsprungXEinheit);
  w.WriteInteger(UrsprungYEinheit);
  w.WriteInteger(FangEinheit);
  w.WriteInteger(BreiteEinheit);
  w.WriteInteger(HoeheEinheit);
  w.WriteColor(PlattenVerlaufFarbe);
  w.WriteInteger(PlattenVerlaufStil);
  w.WriteInteger(KachelnX);
  w.WriteInteger(KachelnY);
  w.WriteInteger(BlattNummer);
  w.WritePoint(KachelAbstand);
  for (bool v : {DruckBohren, DruckSymbole, DruckDaten, DruckLineale, DruckRahmen, DruckHintergrund,
                 DruckSpiegeln, DruckQuerformat, DruckOriginal, DruckMittig, DruckBemassung,
                 DruckSchnittmarken, DruckNurEinBlatt})
    w.WriteBoolean(v);
  w.WriteFloat(DruckFaktor);
  w.WriteInteger(DruckOffsetX);
  w.WriteInteger(DruckOffsetY);
}

void TPlatine::ReadObjects(TReader& r, TStreamKind kind) {
  const std::uint64_t countAt = r.Position();
  const std::int32_t n = r.ReadInteger();
  // Refuses a damaged count before the loop starts: with 10 bytes left, more than 5 objects cannot
  // be there.
  if (n < 0 || std::uint64_t(n) > r.BytesLeft() / kMinObjectBytes)
    throw ReadError(std::string(Tr(txBadCount)) + " (" + std::to_string(n) + ")", countAt);
  for (std::int32_t i = 0; i < n; ++i) {
    if (kind == TStreamKind::File && OnLoadProgress)
      OnLoadProgress(Plattenname, Round(Extended(i + 1) / n * 100));
    const std::uint64_t at = r.Position();
    std::string cls = r.ReadString();
    if (cls.size() > 255) cls.resize(255);
    std::unique_ptr<TBauteil> obj = CreateBauteil(cls);
    auto where = [&](const std::string& what) {
      return std::string(Tr(txObject)) + " " + std::to_string(i + 1) + " (" + cls + "): " + what;
    };
    // No length is stored ahead of an object's record, so an unknown object cannot be skipped, and
    // reading has to stop here.
    if (!obj) {
      const Text3& t = IsKnownClassName(cls) ? txClassNotBuilt : txUnknownClass;
      throw ObjectReadError(where(std::string(Tr(t)) + " \"" + cls + "\""), at, cls, i);
    }
    try {
      obj->ReadRecord(r);
    } catch (const ReadError& e) {
      // Keeps the offset at which the object's own reading failed; for other exceptions the
      // reader's position has to do. The message counts objects from 1, the index passed along
      // from 0.
      throw ObjectReadError(where(e.Reason()), e.Offset(), cls, i);
    } catch (const std::exception& e) {
      throw ObjectReadError(where(e.what()), r.Position(), cls, i);
    }
    // A stored point of (-1, -1) is replaced by the left bottom corner of the bounds. This has to
    // wait until ReadRecord has given the object its geometry.
    if (obj->Bezugspunkt.X == -1 && obj->Bezugspunkt.Y == -1) {
      const TWorldRect b = obj->GetBounds();
      obj->Bezugspunkt = {b.Left, b.Bottom};
    }
    TBauteil* added = AddObject(std::move(obj));
    if (kind == TStreamKind::Other) SetSelected(added, true);
    AktBauteil = added;
  }
}

void TPlatine::ReadTrailer(TReader& r) {
  const Extended v = r.FileVersion();
  // Any number but 1 is read as unit 0, so a damaged value cannot become a third unit.
  auto unit = [](std::int32_t u) -> std::uint8_t { return u == 1 ? 1 : 0; };

  // Read into a copy first so a truncated trailer leaves the panel's settings as they were.
  struct {
    std::int32_t res2, res1;
    Extended breite, hoehe, fang;
    TWorldPoint ursprung;
    bool raster;
    TColor farbe;
  } t{};
  t.res2 = r.ReadInteger();
  t.breite = r.ReadFloat();
  t.hoehe = r.ReadFloat();
  // Older records hold the grid as an integer. Reading it with the wrong type would put the fields
  // after it out of step.
  t.fang = v < 2.02L ? Extended(r.ReadInteger()) : r.ReadFloat();
  t.res1 = r.ReadInteger();
  t.ursprung = r.ReadPoint();
  t.raster = r.ReadBoolean();
  t.farbe = r.ReadColor();

  TColor rasterFarbe = RasterFarbe;
  std::uint8_t units[6] = {0, 0, 0, 0, 0, 0};  // Einheit, X, Y, Fang, Breite, Hoehe
  if (v >= 3.01L) {
    rasterFarbe = r.ReadColor();
    for (auto& u : units) u = unit(r.ReadInteger());
  }
  TColor verlaufFarbe = clWhite;
  std::uint8_t verlaufStil = 0;
  if (v >= 3.02L) {
    verlaufFarbe = r.ReadColor();
    const std::int32_t s = r.ReadInteger();
    // Tested before the cast to a byte; a style outside the known range becomes 0, which
    // ContrastColor takes as no gradient.
    verlaufStil = std::uint8_t(s >= 0 && s <= fsDiagonal2 ? s : 0);
  }
  // A fresh panel supplies the defaults for records before 3.05. The sheet number is the exception
  // and is carried over from this panel.
  TPlatine p;  // print settings with their defaults
  p.BlattNummer = BlattNummer;
  if (v >= 3.05L) {
    p.KachelnX = r.ReadInteger();
    p.KachelnY = r.ReadInteger();
    p.BlattNummer = r.ReadInteger();
    p.KachelAbstand = r.ReadPoint();
    for (bool* f : {&p.DruckBohren, &p.DruckSymbole, &p.DruckDaten, &p.DruckLineale, &p.DruckRahmen,
                    &p.DruckHintergrund, &p.DruckSpiegeln, &p.DruckQuerformat, &p.DruckOriginal,
                    &p.DruckMittig, &p.DruckBemassung, &p.DruckSchnittmarken, &p.DruckNurEinBlatt})
      *f = r.ReadBoolean();
    p.DruckFaktor = r.ReadFloat();
    p.DruckOffsetX = r.ReadInteger();
    p.DruckOffsetY = r.ReadInteger();
  }

  Reserviert2 = t.res2;
  Breite = t.breite;
  Hoehe = t.hoehe;
  SetFangraster(t.fang);
  Reserviert1 = t.res1;
  Ursprung = t.ursprung;
  RasterSichtbar = t.raster;
  farbe_ = t.farbe;
  RasterFarbe = rasterFarbe;
  // SetEinheit also overwrites BreiteEinheit and HoeheEinheit, so it must come before the
  // assignments that give these two their stored units.
  SetEinheit(TLaengenmass(units[0]));
  UrsprungXEinheit = units[1];
  UrsprungYEinheit = units[2];
  FangEinheit = units[3];
  BreiteEinheit = units[4];
  HoeheEinheit = units[5];
  PlattenVerlaufFarbe = verlaufFarbe;
  PlattenVerlaufStil = verlaufStil;
  KachelnX = p.KachelnX;
  KachelnY = p.KachelnY;
  BlattNummer = p.BlattNummer;
  KachelAbstand = p.KachelAbstand;
  DruckBohren = p.DruckBohren;
  DruckSymbole = p.DruckSymbole;
  DruckDaten = p.DruckDaten;
  DruckLineale = p.DruckLineale;
  DruckRahmen = p.DruckRahmen;
  DruckHintergrund = p.DruckHintergrund;
  DruckSpiegeln = p.DruckSpiegeln;
  DruckQuerformat = p.DruckQuerformat;
  DruckOriginal = p.DruckOriginal;
  DruckMittig = p.DruckMittig;
  DruckBemassung = p.DruckBemassung;
  DruckSchnittmarken = p.DruckSchnittmarken;
  DruckNurEinBlatt = p.DruckNurEinBlatt;
  DruckFaktor = p.DruckFaktor;
  DruckOffsetX = p.DruckOffsetX;
  DruckOffsetY = p.DruckOffsetY;
  OnPanelResized();
}

void TPlatine::ReadFromStream(TStream& s, TReader& r) {
  ObjectsChanged();
  if (r.BytesLeft() < 2) return;
  const TStreamKind kind = r.Kind();

  const std::uint64_t headerAt = r.Position();
  std::uint8_t header[41];
  r.ReadBlock(header, 41);
  if (kind == TStreamKind::File) {
    // The name has room for 36 bytes ahead of the version, whatever the length byte says. Since
    // just a file's record sets Plattenname, undo and paste leave the panel's name alone.
    const std::size_t n = std::min<std::size_t>(header[0], 36);
    Plattenname = Cp1252ToUtf8(std::string(reinterpret_cast<const char*>(header + 1), n));
    if (OnLoadProgress) OnLoadProgress(Plattenname, 0);
  }
  // A zero at this place means the header carries no version; the record is then read as 1,00.
  FileVersionChars = header[37] == 0 ? std::string("1,00")
                                     : std::string(reinterpret_cast<const char*>(header + 37), 4);
  // The added digit puts the value halfway to the next version: "3,05" becomes "3,055".
  // Comparisons such as v >= 3.05 in ReadTrailer then do not depend on how the number is rounded.
  r.SetFileVersion(FileVersionChars + "5");
  if (r.FileVersion() > MaxReadableVersion) throw VersionError(r.FileVersionText(), headerAt);

  try {
    ReadObjects(r, kind);
  } catch (...) {
    // Objects read before the error are in the panel already, so the sizer is brought up to date
    // before the error goes on to the caller.
    UpdateSizer();
    throw;
  }
  // Objects read into an existing panel, kind Other, must not change its size, grid, units or
  // print settings, so their trailer is left unread.
  if (kind != TStreamKind::Other) ReadTrailer(r);
  UpdateSizer();
  FireEvent(OnMyClick);
  FireEvent(OnNeuesBauteil);
}

// ---- print, pictures, object tree ------------------------------------------------

void TPlatine::PaintForPrint(Canvas& c) {
  TViewFilters filters;
  filters.MitBemassung = DruckBemassung;
  filters.MitSymbolen = DruckSymbole;
  filters.MitBohren = DruckBohren;
  const TFilterRule rule(*this, filters);
  TPaintOptions o;
  o.Background = DruckHintergrund && !c.Outline;
  o.Frame = DruckRahmen;
  o.Grid = false;
  o.Outline = c.Outline;
  // Just the address of rule is stored, so rule has to live until PaintPanel has returned.
  o.Visibility = rule.Empty() ? nullptr : &rule;
  o.ObjectBrush = TBrush{clGray, bsSolid};
  // PaintPanel leaves the canvas unclipped; the rulers keep the caller's clip
  // (one sheet of a print, not its neighbours or the information strip).
  const TRect lc = c.ClipRect();
  PaintPanel(c, *this, o);
  const TPoint a = c.LPtoDP(TPoint{lc.Left, lc.Top}), b = c.LPtoDP(TPoint{lc.Right, lc.Bottom});
  // On a mirrored print the device corners come out swapped; min and max put them back in order
  // before the region is made.
  const Region clip =
      Region::FromRect({std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)});
  c.SelectClipRegion(&clip);
  PaintPrintRulers(c, lc);
  c.SelectClipRegion(nullptr);
}

void TPlatine::PaintPrintRulers(Canvas& c, const TRect& clip) {
  if (!DruckLineale) return;
  c.Font.Name = "Arial";
  c.Font.Height = 150;
  c.Font.Color = clBlack;
  c.Font.Style = 0;
  c.Pen = TPen{clBlack, 5, TPenStyle::Solid, TPenMode::Copy};
  const bool inch = einheit_ == lmINCH;
  const Extended step = inch ? 127 : 50;  // a tenth of an inch or a millimetre
  const bool mirrored = c.ScaleX() < 0;
  // Each tenth tick gets a label: tick 20 reads 2 in inches and 20 in millimetres.
  auto label = [&](int k) { return std::to_string(inch ? k / 10 : k); };
  // Ticks outside the clip box are skipped, and no ruler runs past the panel.
  auto range = [&](Extended extent, int lo, int hi, int& k0, int& k1) {
    // One spare tick is kept on each side of the clip. With step 50, a clip from 1000 to 2000 and
    // a panel of 5000, k0 is 19 and k1 is 41. A negative extent gives k1 = -1, and the loop does
    // not run.
    const Extended e = std::min<Extended>(ClampCoord(extent), hi + step);
    k0 = int(std::max<Extended>(0, std::floor((lo - step) / step)));
    k1 = int(std::max<Extended>(-1, std::floor(e / step)));
  };
  int k0 = 0, k1 = 0;
  const int bottom = Round(ClampCoord(Hoehe));
  range(Breite, clip.Left, clip.Right, k0, k1);
  for (int k = k0; k <= k1; ++k) {
    const int x = Round(k * step);
    const bool major = k % 10 == 0;
    c.MoveTo(x, bottom + 100);
    c.LineTo(x, bottom + (major ? 475 : 200));
    if (!major) continue;
    const std::string t = label(k);
    // On a mirrored canvas the label is shifted by its own width to the other side of its tick.
    c.TextOut(mirrored ? x - 25 - c.TextWidth(t) : x + 25, bottom + 350, t);
  }
  range(Hoehe, clip.Top, clip.Bottom, k0, k1);
  for (int k = k0; k <= k1; ++k) {
    const int y = Round(k * step);
    const bool major = k % 10 == 0;
    c.MoveTo(-100, y);
    c.LineTo(major ? -500 : -200, y);
    if (major) c.TextOut(-500, y + 50, label(k));
  }
}

std::vector<TFontParams> TPlatine::UsedFonts() {
  std::vector<TFontParams> used;
  for (auto& o : Bauteile) o->CollectFonts(used);
  return used;
}

std::vector<TFontParams> TPlatine::MissingFonts(const std::function<bool(const TFontParams&)>& installed) {
  std::vector<TFontParams> missing;
  // Without an installed function all fonts count as missing. UsedFonts returns a list of its own,
  // so the entries can be moved out of it.
  for (TFontParams& f : UsedFonts())
    if (!(installed && installed(f))) missing.push_back(std::move(f));
  return missing;
}

TPlatine::TPictureFrame TPlatine::PictureFrame(bool withBackground, bool onlySelected, double dpi) const {
  TPictureFrame f;
  if (onlySelected && Markierte.empty()) return f;
  // The whole panel is taken just when the background is wanted and all objects are painted;
  // otherwise the picture shrinks to the bounds of the objects shown.
  f.Extent = (onlySelected || !withBackground) ? SelectionBounds(onlySelected) : TWorldRect{0, 0, Breite, Hoehe};
  NormalizeRect(f.Extent);
  // World units go to millimetres, then inches, then pixels: 5000 units are 100 mm, which at 254
  // dpi makes 1000 pixels.
  auto pixels = [dpi](Extended world) { return Round(ClampCoord(dpi * (world / 50) / 25.4L)); };
  f.Width = pixels(f.Extent.Right - f.Extent.Left);
  f.Height = pixels(f.Extent.Bottom - f.Extent.Top);
  return f;
}

void TPlatine::MapPicture(Canvas& c, const TPictureFrame& f) {
  const TRect e = SafeRoundRect(f.Extent);
  c.SetMapMode(TMapMode::Isotropic);
  c.SetWindowOrg(e.Left, e.Top);
  // At least 1, since a lone horizontal or vertical line has no extent in one direction and the
  // scale divides by it. The window extent stays ahead of the viewport extent, the order isotropic
  // mapping needs in GDI.
  c.SetWindowExt(std::max(1, e.Right - e.Left), std::max(1, e.Bottom - e.Top));
  c.SetViewportOrg(0, 0);
  c.SetViewportExt(f.Width, f.Height);
}

void TPlatine::PaintPicture(Canvas& c, const TPictureFrame& f, bool onlySelected, bool withBackground) const {
  if (f.Empty()) return;
  MapPicture(c, f);
  // PictureOptions reads the canvas scale, so the mapping must be set before it is called.
  PaintPanel(c, *this, PictureOptions(c, onlySelected, withBackground));
}

TPaintOptions TPlatine::PictureOptions(const Canvas& c, bool onlySelected, bool withBackground) {
  TPaintOptions o;
  o.Background = o.Frame = withBackground;
  o.OnlySelected = onlySelected;
  o.Outline = c.Outline;
  o.Visibility = c.Visibility;
  // The grid is thinned for the picture's own scale.
  o.Zoom = std::fabs(c.ScaleX()) * 50;
  return o;
}
