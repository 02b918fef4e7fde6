// SPDX-License-Identifier: GPL-3.0-or-later
// TBohrung: a round hole to be drilled, a centre and a diameter. Always a
// machining object, drawn with a fixed symbol, plotted as one plunge.
#pragma once

#include <string>

#include "objects/Bauteil.h"

class IniFile;

class TBohrung : public TBauteil {
 public:
  TBohrung();
  const char* ClassName() const override { return "TBohrung"; }

  void Paint(Canvas& c) override;
  using TBauteil::GetRegion;
  Region GetRegion(Canvas& c, const TRect& within) override;
  bool HitTest(TPoint device, Canvas& c) override;
  void MoveBy(TWorldPoint delta) override;
  void ScaleBy(TWorldPoint centre, Extended fx, Extended fy) override;
  TWorldRect GetBounds() override;
  void WriteRecord(TWriter& w) override;
  void ReadRecord(TReader& r) override;
  void PaintDragFeedback(Canvas&, const TKnoten*, TWorldPoint) const override {}
  void Rotate(TWorldPoint centre, Extended angle) override;
  void Mirror(bool vertical, TWorldRect axis) override;
  std::string GetTypeName() override;
  std::string GetInfoText() override;
  std::string GetName() override;
  void Plot(TToolPathSink& f) override;
  void SetFraesen(bool) override;    // a hole is always machined
  void SetGravieren(bool) override;  // ... and never engraved

  TWorldPoint Mittelpunkt{0, 0};
  Extended Durchmesser = 500;  // world units
};

// Rules of the diameter dialog (the Qt dialog only maps its field to them).
constexpr Extended BohrDmMin = 20;     // 0.4 mm
constexpr Extended BohrDmMax = 10000;  // 200 mm
inline constexpr const char* BohrDmSection = "Tafelschmiede";
inline constexpr const char* BohrDmKey = "BohrDM";

// Number in the platform's general format: at most `digits` significant
// digits, no trailing zeros, '.' as separator ("2.5", "3", "0.123").
std::string FormatGeneral(Extended v, int digits = 15);
// The field text for a diameter in world units (mm, 4 significant digits).
std::string BohrDmEditText(Extended durchmesser);
// The diameter in world units that OK takes from the field: entry in mm,
// rounded to whole world units and clamped to BohrDmMin ... BohrDmMax.
Extended BohrDmFromEntry(const std::string& text);
// OK of the diameter dialog: the hole takes the entry (as BohrDmFromEntry)
// and the settings keep it as the next hole's default. Returns the diameter.
Extended ApplyBohrDialog(TBohrung& hole, const std::string& entry, IniFile& settings);
