// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Gruppe.h"

#include <algorithm>

#include "foundation/Texts.h"
#include "objects/AttributeChange.h"
#include "objects/ClassTable.h"

namespace {
constexpr Text3 txTooDeep{"Gruppen zu tief verschachtelt", "groups nested too deeply", "groupes imbriqués trop profondément"};
constexpr Text3 txMemberCount{"Anzahl Mitglieder reicht über die Daten hinaus", "member count beyond the data",
                               "nombre de membres au-delà des données"};
constexpr Text3 txClassNotFound{"Klasse nicht gefunden: ", "class not found: ", "classe introuvable : "};
constexpr Text3 txGruppeInfo{"aus ", "of ", "of "};
constexpr Text3 txGruppeInfoEnd{" Objekten.", " objects.", " objets."};
constexpr Text3 txSymbol{"Symbol ", "Symbol ", "Symbole "};

// Nesting of group records being read right now (records nest through members).
thread_local int readDepth = 0;
// The destructor lowers the count on every way out of ReadRecord, an exception included; otherwise
// one failed load would leave less depth for later reads on the same thread.
struct DepthGuard {
  DepthGuard() { ++readDepth; }
  ~DepthGuard() { --readDepth; }
};
}  // namespace

// Rounds to logical units first and maps the corners afterwards. They are sorted before the edge
// pixels are added, because a flipped axis would otherwise grow the box on the wrong side.
TRect TGruppe::DeviceBounds(const TWorldRect& b, Canvas& c) {
  TRect r = RoundRect(b);
  TPoint a = c.LPtoDP(TPoint{r.Left, r.Top}), z = c.LPtoDP(TPoint{r.Right, r.Bottom});
  TRect d{a.X, a.Y, z.X, z.Y};
  NormalizeDeviceRect(d);
  // The edge pixels belong to the object.
  d.Right += 1;
  d.Bottom += 1;
  return d;
}

TGruppe::TGruppe() {
  Typ = TypGruppe;
  // Both names start as the same word in the current language. GetTypeName compares against that
  // word to tell a plain group from a named symbol.
  GruppenName = txGruppe.Get();
  Beschreibung = GruppenName;
}

TGruppe::~TGruppe() = default;

const Text3& TGruppe::KindWord() const { return txGruppe; }

// The group takes ownership. The returned pointer survives later additions, since a growing vector
// moves the owning pointers and not the objects.
TBauteil* TGruppe::AddMember(std::unique_ptr<TBauteil> obj) {
  Mitglieder.push_back(std::move(obj));
  return Mitglieder.back().get();
}

// The swap leaves the group empty and hands ownership of every member to the caller, so nothing is
// destroyed here.
TGruppe::MemberList TGruppe::TakeMembers() {
  MemberList out;
  out.swap(Mitglieder);
  return out;
}

// Searches nested groups as well. Erasing destroys the object, so after a true result the caller's
// pointer must not be used; the immediate return also avoids stepping an iterator that the erase
// made invalid.
bool TGruppe::RemoveMember(TBauteil* obj) {
  // An object has one owner: stop at the first place it is found.
  for (auto it = Mitglieder.begin(); it != Mitglieder.end(); ++it) {
    if (it->get() == obj) {
      Mitglieder.erase(it);
      return true;
    }
    if ((*it)->IsGroup() && static_cast<TGruppe*>(it->get())->RemoveMember(obj)) return true;
  }
  return false;
}

// Members paint in list order, so the end of the list is on top. The stable partition keeps the
// order within both halves: a, B, c, D with B and D selected becomes a, c, B, D. A selected group
// returns at once, because SetMarkiert marks its members along with it.
void TGruppe::BringSelectedToFront() {
  if (IsMarkiert()) return;
  std::stable_partition(Mitglieder.begin(), Mitglieder.end(),
                        [](const auto& m) { return !m->IsMarkiert(); });
  for (auto& m : Mitglieder)
    if (m->IsGroup()) static_cast<TGruppe*>(m.get())->BringSelectedToFront();
}

// The mirror case of BringSelectedToFront: a, B, c, D with B and D selected becomes B, D, a, c,
// and nested groups are then sorted within themselves.
void TGruppe::SendSelectedToBack() {
  if (IsMarkiert()) return;
  std::stable_partition(Mitglieder.begin(), Mitglieder.end(),
                        [](const auto& m) { return m->IsMarkiert(); });
  for (auto& m : Mitglieder)
    if (m->IsGroup()) static_cast<TGruppe*>(m.get())->SendSelectedToBack();
}

// An empty group counts as all text, and so does a nested one. The string_view makes the
// comparison one of characters, not of pointers.
bool TGruppe::IsAllText() const {
  for (const auto& m : Mitglieder) {
    if (m->IsGroup()) {
      if (!static_cast<const TGruppe*>(m.get())->IsAllText()) return false;
    } else if (std::string_view(m->ClassName()) != "TTextLabel") {
      return false;
    }
  }
  return true;
}

// ---- painting and hit tests ----

void TGruppe::Paint(Canvas& c) {
  // With XORFlag set, the group paints even when it is not visible. Each member is still asked
  // about its own hiding.
  if (!Visible && !XORFlag) return;
  ApplyPen(c);
  ApplyBrush(c);
  for (auto& m : Mitglieder)
    if (!m->HiddenOn(c)) {
      c.BeginObject(*m);
      m->Paint(c);
      c.EndObject();
    }
}

// Marks the whole tree, so CollectSelected can stop at a marked group and report it as one object.
void TGruppe::SetMarkiert(bool v) {
  Markiert = v;
  for (auto& m : Mitglieder) m->SetMarkiert(v);
}

Region TGruppe::GetRegion(Canvas& c, const TRect& within) {
  Region r;
  for (auto& m : Mitglieder) r.CombineOr(m->GetRegion(c, within));
  return r;
}

bool TGruppe::HitTest(TPoint device, Canvas& c) {
  if (HiddenOn(c)) return false;
  // An empty group has an all-zero box, which could still contain a point near the origin, hence
  // the separate test. The box spares asking every member; a point in a gap between members passes
  // it but hits nothing.
  if (Mitglieder.empty() || !PtInRect(DeviceBounds(GetBounds(), c), device)) return false;
  for (auto& m : Mitglieder)
    if (m->HitTest(device, c)) return true;
  return false;
}

bool TGruppe::IntersectsRect(const TRect& device, Canvas& c) {
  for (auto& m : Mitglieder)
    if (m->IntersectsRect(device, c)) return true;
  return false;
}

// ---- geometry ----

void TGruppe::MoveBy(TWorldPoint d) { for (auto& m : Mitglieder) m->MoveBy(d); }
void TGruppe::ScaleBy(TWorldPoint c, Extended fx, Extended fy) {
  for (auto& m : Mitglieder) m->ScaleBy(c, fx, fy);
}
void TGruppe::Rotate(TWorldPoint c, Extended a) { for (auto& m : Mitglieder) m->Rotate(c, a); }
void TGruppe::Mirror(bool vertical, TWorldRect axis) {
  // Unlike the other transforms here, mirroring also runs the base method for the group itself
  // before the members follow.
  TBauteil::Mirror(vertical, axis);
  for (auto& m : Mitglieder) m->Mirror(vertical, axis);
}

namespace {
// The union of one box of every member. An empty group has empty bounds (all
// zero); groups made by the program have members.
TWorldRect MembersBox(const TGruppe::MemberList& members, TWorldRect (TBauteil::*box)()) {
  if (members.empty()) return {};
  // The union starts from the first member's box and not from a zero box, which would stretch the
  // result to the origin. The calls through the member pointer are virtual, so a nested group
  // answers with the box of its own members.
  TWorldRect r = (*members.front().*box)();
  NormalizeRect(r);
  for (std::size_t i = 1; i < members.size(); ++i) r = UnionRect(r, (*members[i].*box)());
  return r;
}
}  // namespace

TWorldRect TGruppe::GetBounds() { return MembersBox(Mitglieder, &TBauteil::GetBounds); }
TWorldRect TGruppe::GetPaintBounds() { return MembersBox(Mitglieder, &TBauteil::GetPaintBounds); }
TWorldRect TGruppe::GetCoreBounds() { return MembersBox(Mitglieder, &TBauteil::GetCoreBounds); }

// Intersects the ranges, so the tightest member decides each side: left limits of -500 and -200
// give -200. An empty group keeps the full 30000 units each way.
TWorldRect TGruppe::GetMoveRange() {
  TWorldRect range{-30000, -30000, 30000, 30000};
  for (auto& m : Mitglieder) {
    TWorldRect mr = m->GetMoveRange();
    range.Left = std::max(range.Left, mr.Left);
    range.Top = std::max(range.Top, mr.Top);
    range.Right = std::min(range.Right, mr.Right);
    range.Bottom = std::min(range.Bottom, mr.Bottom);
  }
  return range;
}

// One member with the flag is enough, at any depth, as nested groups ask their own members; an
// empty group answers false.
bool TGruppe::LockFlagA() {
  return std::any_of(Mitglieder.begin(), Mitglieder.end(), [](auto& m) { return m->LockFlagA(); });
}
bool TGruppe::LockFlagB() {
  return std::any_of(Mitglieder.begin(), Mitglieder.end(), [](auto& m) { return m->LockFlagB(); });
}

// ---- records ----

void TGruppe::WriteRecord(TWriter& w) {
  TBauteil::WriteRecord(w);
  // The record holds the index of the last member, not the count: three members write 2, an empty
  // group writes -1.
  w.WriteInteger(static_cast<std::int32_t>(Mitglieder.size()) - 1);
  w.WriteShortString(GruppenName);
  for (auto& m : Mitglieder) {
    // The class name comes before the member's record because ReadRecord must create the object
    // before it can read its fields.
    w.WriteString(m->ClassName());
    m->WriteRecord(w);
  }
}

void TGruppe::ReadRecord(TReader& r) {
  DepthGuard guard;
  // The guard has already counted this record, so exactly MaxReadDepth nested levels pass and the
  // next one fails. Without a limit, a damaged file could exhaust the stack.
  if (readDepth > MaxReadDepth) r.Fail(txTooDeep);
  TBauteil::ReadRecord(r);
  std::int32_t n = r.ReadInteger();
  GruppenName = r.ReadShortString();
  // A negative index means no members. The count is widened to 64 bits before one is added, so the
  // largest index cannot overflow and slip past the check.
  if (n >= 0) {
    // Every member needs at least its tagged class name (two bytes).
    if (static_cast<std::uint64_t>(n) + 1 > r.BytesLeft() / 2) r.Fail(txMemberCount);
    for (std::int32_t i = 0; i <= n; ++i) {
      std::string name = r.ReadString().substr(0, 255);
      auto obj = CreateBauteil(name);
      if (!obj) r.Fail(std::string(Tr(txClassNotFound)) + name);
      // The member joins the group before its record is read, so it already has its owner if
      // reading breaks off.
      TBauteil* m = AddMember(std::move(obj));
      m->ReadRecord(r);
    }
  }
  // Only file streams of the old version take the description from the group name; other streams
  // skip this step.
  if (r.FileVersion() < 2 && r.Kind() == TStreamKind::File) Beschreibung = GruppenName;
}

// ---- names ----

std::string TGruppe::GetTypeName() {
  // The untouched default is returned bare; any other description gets the prefix, so "Rahmen"
  // becomes "Symbol Rahmen" in German.
  if (Beschreibung == txGruppe.Get()) return Beschreibung;
  return std::string(txSymbol.Get()) + Beschreibung;
}

std::string TGruppe::GetInfoText() {
  // Counts direct members only: a nested group adds one, whatever it holds.
  return std::string(txGruppeInfo.Get()) + std::to_string(Mitglieder.size()) + txGruppeInfoEnd.Get();
}

std::string TGruppe::GetName() {
  const Text3& k = KindWord();
  return NameWithDefault(k.De, k.En, k.Fr);
}

// ---- flags and attributes: own value, then every member ----

void TGruppe::InvalidateNodes(InvalidateFn fn, void* ctx, Canvas& c) {
  for (auto& m : Mitglieder) m->InvalidateNodes(fn, ctx, c);
}

// The qualified base call stores the group's own value without recursion. The members' setters are
// virtual, so nested groups pass the value on and a member may refuse it, as a hole does with
// SetFraesen.
#define TAFEL_FORWARD(Setter, Type)                     \
  void TGruppe::Setter(Type v) {                        \
    TBauteil::Setter(v);                                \
    for (auto& m : Mitglieder) m->Setter(v);            \
  }
TAFEL_FORWARD(SetUmrissFlag, bool)
TAFEL_FORWARD(SetHidden, bool)
TAFEL_FORWARD(SetStiftBreite, Extended)
TAFEL_FORWARD(SetStiftFarbe, TColor)
TAFEL_FORWARD(SetBrushFarbe, TColor)
TAFEL_FORWARD(SetVerlaufFarbe, TColor)
TAFEL_FORWARD(SetBrushStyle, TBrushStyle)
TAFEL_FORWARD(SetVerlaufStyle, TFarbStil)
TAFEL_FORWARD(SetStiftPattern, TStiftPattern)
TAFEL_FORWARD(SetVisible, bool)
TAFEL_FORWARD(SetXORFlag, bool)
TAFEL_FORWARD(SetFraesen, bool)
TAFEL_FORWARD(SetGravieren, bool)
TAFEL_FORWARD(SetGlaetten, bool)
TAFEL_FORWARD(SetGlaettenStil, TGlaettenStil)
TAFEL_FORWARD(SetGlaettenBetrag, Extended)
TAFEL_FORWARD(SetEinheit, TLaengenmass)
#undef TAFEL_FORWARD

// The group keeps no font of its own.
#define TAFEL_FORWARD_ONLY(Setter, Type) \
  void TGruppe::Setter(Type v) {         \
    for (auto& m : Mitglieder) m->Setter(v); \
  }
TAFEL_FORWARD_ONLY(SetFontFarbe, TColor)
TAFEL_FORWARD_ONLY(SetFontStyle, TFontStyles)
TAFEL_FORWARD_ONLY(SetFontSHX, bool)
TAFEL_FORWARD_ONLY(SetSHXFontname, const std::string&)
TAFEL_FORWARD_ONLY(SetFontName, const std::string&)
TAFEL_FORWARD_ONLY(SetFontHoehe, std::int32_t)
TAFEL_FORWARD_ONLY(ApplyFontParams, const TFontParams&)
TAFEL_FORWARD_ONLY(StoreFontParams, TFontParams&)
TAFEL_FORWARD_ONLY(CollectFonts, std::vector<TFontParams>&)
TAFEL_FORWARD_ONLY(CollectAll, TBauteilList&)
TAFEL_FORWARD_ONLY(Plot, TToolPathSink&)
#undef TAFEL_FORWARD_ONLY

// The group's own pen and fill as its setters keep them, then every member
// takes the change itself (a text member decides about pen and fill).
void TGruppe::ApplyAttributeChange(const TAttributeChange& c) {
  // The base setters are named explicitly: the group's own versions would forward the plain value
  // to all members and bypass the decision each one makes in ApplyAttributeChange.
  if (c.Sets(atStiftBreite)) TBauteil::SetStiftBreite(c.Stift.Breite);
  if (c.Sets(atStiftFarbe)) TBauteil::SetStiftFarbe(c.Stift.Farbe);
  if (c.Sets(atStiftPattern)) TBauteil::SetStiftPattern(c.Pattern());
  if (c.Sets(atStiftTool)) {
    // Both flags are passed on for every tool, so choosing one tool also hands false to the setter
    // of the other.
    TBauteil::SetFraesen(c.Tool() == stFraeser);
    TBauteil::SetGravieren(c.Tool() == stGravierer);
  }
  if (c.Sets(atBrushFarbe)) TBauteil::SetBrushFarbe(c.Fuellung.Farbe);
  if (c.Sets(atBrushStyle)) TBauteil::SetBrushStyle(c.BrushStyle());
  if (c.Sets(atVerlaufFarbe)) TBauteil::SetVerlaufFarbe(c.Fuellung.VerlaufFarbe);
  if (c.Sets(atVerlaufStyle)) TBauteil::SetVerlaufStyle(c.VerlaufStyle());
  for (auto& m : Mitglieder) m->ApplyAttributeChange(c);
}

// A group never shows its members' nodes.
void TGruppe::SetWillsteKnoten(bool) {
  // The argument is ignored and members are told false. The flag is then read back from them, so
  // the group reports what their setters really kept.
  bool any = false;
  for (auto& m : Mitglieder) {
    m->SetWillsteKnoten(false);
    any |= m->WillsteKnoten;
  }
  WillsteKnoten = any;
}

// The first member in list order that finds a node wins; null means none did.
TKnoten* TGruppe::NodeAt(TPoint device, Canvas& c) {
  for (auto& m : Mitglieder)
    if (TKnoten* k = m->NodeAt(device, c)) return k;
  return nullptr;
}

void TGruppe::CollectSelected(TBauteilList& list) {
  if (IsMarkiert()) {
    list.push_back(this);
    return;
  }
  // Runs from the end of the list, so the topmost objects come first.
  for (auto it = Mitglieder.rbegin(); it != Mitglieder.rend(); ++it) (*it)->CollectSelected(list);
}

// ---- view filters ----

namespace {
// Nested groups filter their own members first, then the direct members are set. The order
// matters: SetHidden on a group reaches all its members and so overrides what the recursion chose
// inside it. Members already in the wanted state are skipped, which also spares a group that
// forwarding.
template <class Pred>
void HideWhere(TGruppe& g, bool h, void (TGruppe::*recurse)(bool), Pred concerned) {
  for (auto& m : g.Members())
    if (m->IsGroup()) (static_cast<TGruppe*>(m.get())->*recurse)(h);
  for (auto& m : g.Members())
    if (concerned(*m) && m->Hidden != h) m->SetHidden(h);
}
}  // namespace

void TGruppe::HideKind(const std::string& className, bool h) {
  for (auto& m : Mitglieder)
    if (m->IsGroup()) static_cast<TGruppe*>(m.get())->HideKind(className, h);
  // Asking for the group's own class concerns every direct member, whatever its kind.
  bool all = className == ClassName();
  for (auto& m : Mitglieder)
    if ((all || className == m->ClassName()) && m->Hidden != h) m->SetHidden(h);
}

void TGruppe::HideMilled(bool h) {
  // The test also reads a nested group's own flag; if that is set, the whole group is hidden or
  // shown with all it holds.
  HideWhere(*this, h, &TGruppe::HideMilled, [](TBauteil& m) { return m.Fraesen; });
}

void TGruppe::HideEngraved(bool h) {
  HideWhere(*this, h, &TGruppe::HideEngraved, [](TBauteil& m) { return m.Gravieren; });
}

void TGruppe::HideOthers(bool h) {
  // Groups are left out because hiding one would also hide milled or engraved members inside it;
  // the recursion sorts those singly. A dimension is excluded by name, and its own HideOthers does
  // nothing, so its parts stay as they are.
  HideWhere(*this, h, &TGruppe::HideOthers, [](TBauteil& m) {
    return !m.Fraesen && !m.Gravieren && !m.IsGroup() &&
           std::string_view(m.ClassName()) != "TBemassung";
  });
}
