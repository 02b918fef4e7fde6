// SPDX-License-Identifier: GPL-3.0-or-later
// TGruppe: an object made of other objects. It paints, hit-tests and transforms
// its members as one, passes every attribute on to them and stores them inside
// its own record. Library symbols, cut-outs, dimensions and scales are groups.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/Texts.h"
#include "objects/Bauteil.h"
#include "objects/Limits.h"

inline constexpr Text3 txGruppe{"Gruppe", "Group", "Groupe"};

class TGruppe : public TBauteil {
 public:
  using MemberList = std::vector<std::unique_ptr<TBauteil>>;

  TGruppe();
  ~TGruppe() override;
  const char* ClassName() const override { return "TGruppe"; }
  bool IsGroup() const override { return true; }

  // ---- members ----
  const MemberList& Members() const { return Mitglieder; }
  std::size_t MemberCount() const { return Mitglieder.size(); }
  TBauteil* Member(std::size_t i) const { return Mitglieder[i].get(); }
  // Appends and takes ownership.
  TBauteil* AddMember(std::unique_ptr<TBauteil> obj);
  // Hands all members back (the group is empty afterwards).
  MemberList TakeMembers();
  // Removes and frees obj wherever it sits in this group or a member group.
  bool RemoveMember(TBauteil* obj);
  // Moves the selected members of every unselected group (this one included)
  // to the end / the start of its list, keeping their relative order.
  void BringSelectedToFront();
  void SendSelectedToBack();
  // Every member is a text label or a group that counts as text.
  bool IsAllText() const;

  // ---- the object interface ----
  void Paint(Canvas& c) override;
  void SetMarkiert(bool v) override;
  using TBauteil::GetRegion;
  Region GetRegion(Canvas& c, const TRect& within) override;
  bool HitTest(TPoint device, Canvas& c) override;
  void MoveBy(TWorldPoint delta) override;
  void ScaleBy(TWorldPoint centre, Extended fx, Extended fy) override;
  TWorldRect GetBounds() override;
  // The members' paint boxes, for culling (classes with a Paint of their own override it).
  TWorldRect GetPaintBounds() override;
  TWorldRect GetCoreBounds() override;
  void WriteRecord(TWriter& w) override;
  void ReadRecord(TReader& r) override;
  bool LockFlagA() override;
  bool LockFlagB() override;
  void Rotate(TWorldPoint centre, Extended angle) override;
  void Mirror(bool vertical, TWorldRect axis) override;
  std::string GetTypeName() override;
  std::string GetInfoText() override;
  void InvalidateNodes(InvalidateFn fn, void* ctx, Canvas& c) override;

  void SetUmrissFlag(bool v) override;
  void SetHidden(bool v) override;
  bool IntersectsRect(const TRect& device, Canvas& c) override;
  TWorldRect GetMoveRange() override;
  void SetStiftBreite(Extended v) override;
  void SetStiftFarbe(TColor v) override;
  void SetBrushFarbe(TColor v) override;
  void SetVerlaufFarbe(TColor v) override;
  void SetBrushStyle(TBrushStyle v) override;
  void SetVerlaufStyle(TFarbStil v) override;
  void SetStiftPattern(TStiftPattern v) override;
  void SetVisible(bool v) override;
  void SetXORFlag(bool v) override;
  void SetFraesen(bool v) override;
  void SetGravieren(bool v) override;
  void SetGlaetten(bool v) override;
  void SetGlaettenStil(TGlaettenStil v) override;
  void SetGlaettenBetrag(Extended v) override;
  void SetWillsteKnoten(bool v) override;
  void SetFontFarbe(TColor v) override;
  void SetFontStyle(TFontStyles v) override;
  void SetFontSHX(bool v) override;
  void SetSHXFontname(const std::string& v) override;
  void SetFontName(const std::string& v) override;
  void SetFontHoehe(std::int32_t v) override;

  TKnoten* NodeAt(TPoint device, Canvas& c) override;
  void CollectSelected(TBauteilList& list) override;
  std::string GetName() override;
  void SetEinheit(TLaengenmass v) override;
  void CollectAll(TBauteilList& list) override;
  void Plot(TToolPathSink& f) override;
  void DropShapeCache() override {
    for (auto& m : Mitglieder) m->DropShapeCache();
  }
  void ApplyFontParams(const TFontParams& p) override;
  void ApplyAttributeChange(const TAttributeChange& c) override;
  void StoreFontParams(TFontParams& p) override;
  void CollectFonts(std::vector<TFontParams>& list) override;
  bool CanCombine() override { return false; }

  // ---- view filters: member groups first, then the members concerned ----
  virtual void HideKind(const std::string& className, bool h);
  virtual void HideMilled(bool h);
  virtual void HideEngraved(bool h);
  virtual void HideOthers(bool h);

  // Nesting deeper than this in a stored record ends the read.
  static constexpr int MaxReadDepth = Limits::MaxGroupDepth;

  std::string GruppenName;  // at most 40 characters when stored

 protected:
  // Group word of the kind in three languages (names, type name).
  virtual const Text3& KindWord() const;
  // Bounds in device pixels, edges included.
  static TRect DeviceBounds(const TWorldRect& bounds, Canvas& c);
  MemberList Mitglieder;
};

