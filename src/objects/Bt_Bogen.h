// SPDX-License-Identifier: GPL-3.0-or-later
// TBogen: a circular arc, pie or chord-closed arc. It is a TLinie whose nodes
// are computed from a centre, a radius and two directions, so it shares the
// spline painting, hit tests and tool path of every outline.
#pragma once

#include <string>
#include <vector>

#include "objects/Bt_Linie.h"

class TBogen : public TLinie {
 public:
  enum : std::uint8_t { StilBogen = 0, StilTorte = 1, StilSehne = 2 };

  TBogen();
  const char* ClassName() const override { return "TBogen"; }

  // Rebuilds the nodes from the centre, radius, start and end points.
  void BuildArcNodes();
  void SetStil(int s);  // 0 open arc, 1 pie, 2 closed by the chord

  void MoveBy(TWorldPoint delta) override;
  void ScaleBy(TWorldPoint centre, Extended fx, Extended fy) override;
  void Rotate(TWorldPoint centre, Extended angle) override;
  void Mirror(bool vertical, TWorldRect axis) override;
  // Creation feedback. `dragged` is &RadiusPunkt while the second point is
  // placed (start and end follow it) or &EndPunkt for the third (pulled onto
  // the circle); the arc is drawn as PlaceDragPoint would make it.
  void PaintDragFeedback(Canvas& c, const TKnoten* dragged, TWorldPoint at) const override;
  // Puts the dragged creation point at `at` with the same rules and rebuilds the nodes.
  void PlaceDragPoint(const TKnoten* dragged, TWorldPoint at);
  void BuildStepPoints(TPointBuffer& out, double step) const override;
  void AddShapeKey(TShapeKey& key) const override;
  // The nodes' box (and a pie's centre): no point building for culling.
  TWorldRect GetPaintBounds() override;
  void WriteRecord(TWriter& w) override;
  void ReadRecord(TReader& r) override;
  void SetGlaetten(bool) override { Glaetten = true; }
  void SetGlaettenStil(TGlaettenStil v) override;
  void SetWillsteKnoten(bool) override { WillsteKnoten = false; }
  std::string GetTypeName() override;
  std::string GetName() override;
  std::string GetInfoText() override;

  // Creation parameters; transforms move the nodes and the centre only.
  TWorldPoint Mittelpunkt{0, 0};
  TWorldPoint RadiusPunkt{0, 0};
  TWorldPoint StartPunkt{0, 0};
  TWorldPoint EndPunkt{0, 0};
  std::uint8_t Stil = StilBogen;

 private:
  void ReadOldRecord(TReader& r);
  void ReadPoints(TReader& r);
};

// ---- the arc dialog's rules (the Qt dialog maps its combo box to them) ----
std::string BogenDlgCaption();
std::string BogenDlgGroupCaption();
std::string BogenDlgCancelCaption();
std::vector<std::string> BogenStyleItems();  // index = Stil
constexpr int BogenDlgHelpContext = 1900;
// What OK does with the chosen index; out-of-range indices change nothing.
void ApplyBogenDlg(TBogen& arc, int index);
