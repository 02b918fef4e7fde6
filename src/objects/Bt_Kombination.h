// SPDX-License-Identifier: GPL-3.0-or-later
// TKombination: a group whose members' outlines are joined into one
// poly-polygon filled even-odd, so nested outlines become holes (a frame, a
// ring). It is filled, outlined, hit and plotted once with its own pen and brush.
#pragma once

#include <mutex>

#include "objects/Bt_Gruppe.h"

inline constexpr Text3 txKombination{"Kombination", "Combination", "Combinaison"};

class TKombination : public TGruppe {
 public:
  TKombination();
  const char* ClassName() const override { return "TKombination"; }

  void Paint(Canvas& c) override;
  using TBauteil::GetRegion;
  Region GetRegion(Canvas& c, const TRect& within) override;
  bool HitTest(TPoint device, Canvas& c) override;
  std::string GetTypeName() override { return Beschreibung; }
  // All visible members' polylines, in member order, as one poly-polygon.
  void BuildPoints(TPointBuffer& out) override;
  void Plot(TToolPathSink& f) override;
  void DropShapeCache() override;
  bool CanCombine() override { return true; }
  TWorldRect GetBounds() override;
  TWorldRect GetPaintBounds() override { return GetBounds(); }
  TWorldRect GetCoreBounds() override;

 protected:
  const Text3& KindWord() const override { return txKombination; }

 private:
  // A point buffer as an even-odd region in device pixels (compacts `pts`).
  static Region DeviceRegion(Canvas& c, TPointBuffer& pts, const TRect& within);
  // Under cacheLock_.
  bool RefreshCache();
  // BuildPoints for a pass on c; true when c's view rule left members out and
  // the points were built for this pass only.
  bool BuildVisiblePoints(const Canvas& c, TPointBuffer& out);
  std::vector<TWorldRect> MemberBounds(bool core);
  TWorldRect UnionOfMembers(bool core);

  // The last joined outline and the member values it was built from. Passes
  // on several threads share it, so it is read and refreshed under the lock.
  std::mutex cacheLock_;
  bool cacheValid_ = false;
  std::vector<Extended> cacheKey_;
  std::vector<TPoint> cachePoints_;
  std::vector<int> cacheCounts_;
  std::vector<int> cacheMemberPolys_;  // polylines of each member, in member order
  // That outline without its device-pixel repeats, for one canvas mapping.
  bool compactValid_ = false;
  TMapping compactMapping_;
  std::vector<TPoint> compactPoints_;
  std::vector<int> compactCounts_;
};
