// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/Gruppieren.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "document/Frontplatte.h"
#include "foundation/Prompts.h"
#include "objects/AutoPolygon.h"
#include "objects/Bt_Gruppe.h"
#include "objects/Bt_Kombination.h"
#include "objects/Limits.h"

namespace {

void Finish(TPlatine& p) {
  p.OnMyClick(p);
  p.OnNeuesBauteil(p);
  p.UpdateSizer();
}

bool AnySelected(const TPlatine& p) {
  for (const auto& b : p.Bauteile)
    if (b->IsMarkiert()) return true;
  return false;
}

// Levels of groups in b, b included; counting stops past the readers' limit.
int GroupDepth(const TBauteil& b, int limit = Limits::MaxGroupDepth + 1) {
  if (!b.IsGroup() || limit <= 0) return 0;
  int inner = 0;
  for (const auto& m : static_cast<const TGruppe&>(b).Members()) inner = std::max(inner, GroupDepth(*m, limit - 1));
  return 1 + inner;
}

// Moves every selected top-level object, in paint order, into g and puts g on top.
// A group nested deeper than a file may hold is refused with a beep.
void Gather(TPlatine& p, std::unique_ptr<TGruppe> g, bool copyFirstAttributes) {
  int depth = 0;
  for (const auto& b : p.Bauteile)
    if (b->IsMarkiert()) depth = std::max(depth, GroupDepth(*b));
  if (depth + 1 > Limits::MaxGroupDepth) {
    AppPrompts().Beep();
    return;
  }
  TChangeScope scope(p);
  TGruppe* group = g.get();
  for (auto it = p.Bauteile.begin(); it != p.Bauteile.end();) {
    if (!(*it)->IsMarkiert()) {
      ++it;
      continue;
    }
    p.InvalidateWorldRect((*it)->GetBounds(), 20);
    (*it)->Gruppenmitglied = true;
    group->AddMember(std::move(*it));
    it = p.Bauteile.erase(it);
  }
  if (copyFirstAttributes && group->MemberCount() > 0) {
    // Through the group's setters, so every member receives them; no gradient.
    TBauteil& first = *group->Member(0);
    group->SetStiftBreite(first.StiftBreite);
    group->SetStiftFarbe(first.StiftFarbe);
    group->SetStiftPattern(first.StiftPattern);
    group->SetStiftTool(first.StiftTool());
    group->SetBrushFarbe(first.BrushFarbe);
    group->SetBrushStyle(first.BrushStyle);
  }
  p.Markierte.clear();
  p.AktBauteil = nullptr;
  p.AddObject(std::move(g));
  p.SetSelected(group, true);
  p.InvalidateWorldRect(group->GetBounds(), 20);
  Finish(p);
}

// Dissolves the first selected top-level object that `pick` accepts.
template <class Pick>
void Dissolve(TPlatine& p, Pick pick) {
  std::size_t at = 0;
  for (; at < p.Bauteile.size(); ++at)
    if (p.Bauteile[at]->IsMarkiert() && p.Bauteile[at]->IsGroup() && pick(*p.Bauteile[at])) break;
  if (at == p.Bauteile.size()) return;
  TChangeScope scope(p);
  p.DeselectAll();
  auto* group = static_cast<TGruppe*>(p.Bauteile[at].get());
  bool dimension = std::string_view(group->ClassName()) == "TBemassung";
  p.InvalidateWorldRect(group->GetBounds(), 20);  // while it still has its members
  TGruppe::MemberList members = group->TakeMembers();
  p.Bauteile.erase(p.Bauteile.begin() + static_cast<std::ptrdiff_t>(at));
  std::vector<TBauteil*> former;
  for (auto& m : members) {
    if (dimension) m->Dimensionsteil = false;
    m->Gruppenmitglied = false;
    former.push_back(m.get());
    p.InvalidateWorldRect(m->GetBounds(), 20);
    p.Bauteile.insert(p.Bauteile.begin() + static_cast<std::ptrdiff_t>(at++), std::move(m));
  }
  for (TBauteil* m : former) p.SetSelected(m, true);
  p.AktBauteil = nullptr;
  Finish(p);
}

}  // namespace

void GroupSelection(TPlatine& p) {
  if (!AnySelected(p)) return;
  Gather(p, std::make_unique<TGruppe>(), false);
}

void CombineSelection(TPlatine& p) {
  if (!CanCombineSelection(p)) return;
  Gather(p, std::make_unique<TKombination>(), true);
}

void Ungroup(TPlatine& p) {
  Dissolve(p, [](TBauteil&) { return true; });
}

void Uncombine(TPlatine& p) {
  Dissolve(p, [](TBauteil& b) { return b.Typ == TypKombination; });
}

bool CanUngroup(const TPlatine& p) {
  return p.Markierte.size() == 1 && p.Markierte.front()->IsGroup();
}

bool CanCombineSelection(const TPlatine& p) {
  if (p.Markierte.size() < 2) return false;
  for (TBauteil* b : p.Markierte)
    if (!b->CanCombine()) return false;
  return true;
}

bool IsCombinationSelected(const TPlatine& p) {
  return p.Markierte.size() == 1 && p.Markierte.front()->Typ == TypKombination;
}


TBauteil* InsertCutout(TPlatine& p, std::unique_ptr<TBauteil> cutout, TWorldPoint topLeft) {
  if (!cutout) return nullptr;
  TChangeScope scope(p);
  cutout->SetLinks(topLeft.X);
  cutout->SetOben(topLeft.Y);
  p.DeselectAll();
  TBauteil* obj = p.AddObject(std::move(cutout));
  p.SetSelected(obj, true);
  p.InvalidateWorldRect(obj->GetBounds(), 20);
  Finish(p);
  return obj;
}

TBauteil* InsertAutoPolygon(TPlatine& p, const TAutoPolygonSettings& s) {
  TChangeScope scope(p);
  // Outline mode is a view's look, so the new object keeps its own colours.
  auto poly = BuildAutoPolygon(s, p.StiftParams, p.FuellParams, false,
                               [&p](TWorldPoint w) { return p.SnapToGrid(w); });
  p.DeselectAll();
  TBauteil* added = p.AddObject(std::move(poly));
  p.SetSelected(added, true);
  p.UpdateSizer();
  p.OnNeuesBauteil(p);
  return added;
}
