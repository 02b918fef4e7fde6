// SPDX-License-Identifier: GPL-3.0-or-later
// Scales as they sit on a panel: TScale, the group the scale wizard generates
// (on the panel an ordinary group that keeps its centre, turn and mirror
// state), and TSkaleBogen, the smoothed band of an arc whose width grows,
// shrinks or stays. The generation of the thirteen styles (Update) is in
// Bt_SkaleUpdate.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "objects/Bt_Gruppe.h"
#include "objects/Bt_Rechteck.h"

// ---- the arc band ----

enum : std::uint8_t { vlSteigend = 0, vlFallend = 1, vlKonstant = 2 };

class TSkaleBogen : public TRechteck {
 public:
  // 17 outer nodes, then 17 inner ones.
  static constexpr int NodesPerEdge = 17;

  TSkaleBogen();
  const char* ClassName() const override { return "TSkaleBogen"; }

  // Nodes from the fields below (the stored record holds only the nodes).
  void BuildOutline();
  void BuildStepPoints(TPointBuffer& out, double step) const override;
  void AddShapeKey(TShapeKey& key) const override { key.Add(std::uint64_t(Verlauf)); }
  // Both outline forms run inside their nodes' hull: culling needs no curve.
  TWorldRect GetPaintBounds() override;
  void WriteRecord(TWriter& w) override;
  void ReadRecord(TReader& r) override;
  // The band is no node outline for the user: nodes are never shown.
  void SetWillsteKnoten(bool) override { WillsteKnoten = false; }
  std::string GetName() override;

  TWorldPoint Zentrum{0, 0};
  TWorldPoint Radiuspunkt{0, 0};
  TWorldPoint Anfangspunkt{0, 0};
  TWorldPoint Endpunkt{0, 0};
  Extended Bandbreite = 0;
  std::uint8_t Verlauf = vlSteigend;  // 0 increasing, 1 decreasing, 2 constant
};

// ---- the scale ----

struct TScaleParam {
  enum : std::uint8_t { paBoolean = 0, paInteger = 1, paNumber = 2 };
  std::uint8_t Art = paNumber;
  std::string Bezeichnung;  // at most 30 characters
  std::string Masseinheit;  // at most 10 characters
  bool Schalter = false;
  std::int32_t Anzahl = 0;
  Extended Wert = 0;
  Extended Bereich1[2] = {0, 0};
  Extended Bereich2[2] = {0, 0};  // unused while both ends are equal

  // A value outside every used range becomes the nearest range end.
  void CheckValue();
};

struct TScaleProperty {
  std::string Bezeichnung;
  TStiftParams Stift;
  std::unique_ptr<TFuellparams> Fuellung;  // elements whose members are filled
  std::unique_ptr<TFontParams> Font;       // the inscription element
};

// What Update made of the parameters: done, or refused with a message for the user.
struct TScaleUpdateResult {
  bool Ok = true;
  std::string Message;
  explicit operator bool() const { return Ok; }
};

class TScale : public TGruppe {
 public:
  static constexpr std::uint8_t MaxStil = 12;
  // Most objects (members at every depth) one generated scale may hold.
  static constexpr Extended MaxMembers = 100000;

  TScale();
  ~TScale() override;
  const char* ClassName() const override { return "TScale"; }

  void MoveBy(TWorldPoint delta) override;
  void ScaleBy(TWorldPoint centre, Extended fx, Extended fy) override;
  void Rotate(TWorldPoint centre, Extended angle) override;
  void Mirror(bool vertical, TWorldRect axis) override;
  void WriteRecord(TWriter& w) override;
  void ReadRecord(TReader& r) override;
  std::string GetTypeName() override;
  std::string GetName() override;
  TWorldPoint GetReferenceCenter(bool outer = false) override;
  TWorldPoint GetCenter() override;

  // A different style resets parameters and elements to that style's defaults.
  void SetStil(std::uint8_t s);
  // The style's parameter and element lists at their defaults.
  void BuildParameters();
  void ClearParameters();
  std::int32_t IntParam(std::size_t i) const;
  Extended NumParam(std::size_t i) const;
  bool BoolParam(std::size_t i) const;
  // Frees the members and generates them anew from style, parameters,
  // elements and inscription texts, then turns and mirrors them. A parameter
  // set that would make more than MaxMembers objects, an outline of more than
  // Limits::MaxNodes nodes, or a scale beyond the stored coordinates is
  // refused before anything is freed or made.
  TScaleUpdateResult Update();
  // How many objects Update would make (groups included), counted without
  // making them; far too large values stay large instead of overflowing.
  Extended PredictedMembers() const;

  std::uint8_t Stil = 1;
  std::vector<TScaleParam> Parameter;
  std::vector<TScaleProperty> Elemente;
  std::vector<std::string> Beschriftungen;
  TWorldPoint Mittelpunkt{15000, 15000};
  Extended Drehung = 0;
  bool MirroredX = false;
  bool MirroredY = false;

  // Stored only, written back as held.
  struct Reserved {
    Extended F1 = 5000, F2 = 5000, F3 = 245;
    bool B1 = true, B2 = true, B3 = false;
    std::int32_t I1 = 10;
    Extended F4 = 1000;
    std::int32_t I2 = 5;
    Extended F5 = 500;
  } Reserviert;
};

// The position of the style's parameter with this caption in any of the three
// languages (letters compared without case), or -1.
int FindScaleParameter(std::uint8_t stil, const std::string& caption);
