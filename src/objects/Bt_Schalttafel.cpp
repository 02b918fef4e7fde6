// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/Bt_Schalttafel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/IniFile.h"
#include "foundation/Texts.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Rechteck.h"

namespace {
constexpr Text3 txName{"Schalttafelausschnitt", "Panel cut", "Découpe panneau"};
constexpr Text3 txCut{"Ausschnitt", "Cut", "Couper"};
constexpr Text3 txFrame{"Rahmen", "Frame", "Cadre"};
constexpr Text3 txToolTooWide{
    "Der Fräser ist so breit wie der Ausschnitt oder breiter und kann ihn nicht schneiden.",
    "The milling tool is as wide as the cut-out or wider and cannot cut it.",
    "L'outil est aussi large que la découpe ou plus large et ne peut pas la couper."};

constexpr Text3 txNotANumber{"Jedes Maß muss eine Zahl sein: ", "Every size must be a number: ",
                             "Chaque dimension doit être un nombre : "};

constexpr std::array<int, 8> kDinFrame = {24, 36, 48, 72, 96, 144, 192, 288};
constexpr std::array<Extended, 8> kDinCut = {22.2L, 33, 45, 68, 92, 138, 186, 282};

// A size field in world units, limited to the panel's range.
Extended Size(const std::string& mm) {
  const Extended v = ParseNumber(mm) * WorldUnitsPerMm;
  if (!(v > 0)) return 0;  // negative, zero or not a number
  return std::min(v, CutoutMaxSize);
}

void MoveCenterTo(TBauteil& b, TWorldPoint p) {
  const TWorldPoint c = b.GetReferenceCenter();
  b.MoveBy({p.X - c.X, p.Y - c.Y});
}

// Common attributes of the opening and the frame.
std::unique_ptr<TBauteil> Outline(std::unique_ptr<TBauteil> obj, Extended penWidth, bool milled) {
  obj->SetStiftBreite(penWidth);
  obj->SetStiftFarbe(clBlack);
  obj->SetBrushStyle(bsClear);
  obj->SetFraesen(milled);
  obj->Gruppenmitglied = true;
  return obj;
}

std::unique_ptr<TRechteck> RectOutline(Extended l, Extended t, Extended r, Extended b) {
  auto rect = std::make_unique<TRechteck>();
  rect->AddNode({l, t});
  rect->AddNode({r, t});
  rect->AddNode({r, b});
  rect->AddNode({l, b});
  return rect;
}

void AddHole(TSchalttafel& g, TWorldPoint at, const std::string& dmMm) {
  auto h = std::make_unique<TBohrung>();
  Extended dm = ParseNumber(dmMm) * WorldUnitsPerMm;
  h->Durchmesser = (dm > CutoutMinHoleDm) ? std::min(dm, CutoutMaxSize) : CutoutMinHoleDm;
  MoveCenterTo(*h, at);
  h->Gruppenmitglied = true;
  g.AddMember(std::move(h));
}
}  // namespace

Extended DinAusschnitt(int frameMm) {
  for (std::size_t i = 0; i < kDinFrame.size(); ++i)
    if (kDinFrame[i] == frameMm) return kDinCut[i];
  return 0;
}

TSchalttafelParams SchalttafelDefaults() {
  TSchalttafelParams p;
  p.Name = txName.Get();
  return p;
}

TSchalttafelStates SchalttafelStates(const TSchalttafelParams& p) {
  const int ri = p.RahmenStyle, ci = p.AusschnittStyle;
  const bool d = p.DIN;
  TSchalttafelStates s;
  s.DINListen = d && ri == 1;
  s.DINKnopf = ri == 1;
  s.UserKnopf = ri != 0;
  s.UserBreite = !d && ri != 0;
  s.UserHoehe = !d && ri == 1;
  s.UserHoeheSichtbar = ri != 2;
  s.AusschnittHoeheSichtbar = ci != 1;
  s.AusschnittFelder = !d;
  s.SenkrechtFelder = p.ObenUnten;
  s.WaagerechtFelder = p.LinksRechts;
  return s;
}

void SchalttafelShowDin(TSchalttafelParams& p) {
  if (!p.DIN) return;
  p.AusschnittBreite = FormatFixed(DinAusschnitt(Round(ParseNumber(p.DINBreite))), 2);
  p.AusschnittHoehe = FormatFixed(DinAusschnitt(Round(ParseNumber(p.DINHoehe))), 2);
  p.UserBreite = p.DINBreite;
  p.UserHoehe = p.DINHoehe;
}

void SchalttafelSetDIN(TSchalttafelParams& p, bool on) {
  p.DIN = on;
  if (on) {
    p.AusschnittStyle = 0;
    p.ObenUnten = false;
    p.LinksRechts = false;
  }
  SchalttafelShowDin(p);
}

void SchalttafelSetRahmenStyle(TSchalttafelParams& p, int style) {
  p.RahmenStyle = std::clamp(style, 0, 2);
  if (p.RahmenStyle != 1 && p.DIN) p.DIN = false;
}

TCutoutResult BuildCutout(const TSchalttafelParams& given) {
  TCutoutResult res;
  // With DIN sizes the opening is the table's, whatever the fields still hold.
  TSchalttafelParams p = given;
  SchalttafelShowDin(p);
  const bool roundFrame = p.RahmenStyle == 2, roundCut = p.AusschnittStyle == 1;
  // Every field the cut-out is built from must hold a number ("abc" is no 0).
  std::vector<const std::string*> used{&p.AusschnittBreite, &p.Fraeser};
  if (!p.DIN) used.push_back(&p.UserBreite);
  if (!p.DIN && !roundFrame) used.push_back(&p.UserHoehe);
  if (!roundCut) used.push_back(&p.AusschnittHoehe);
  if (p.LinksRechts) used.insert(used.end(), {&p.AbstandWaagerecht, &p.DMWaagerecht});
  if (p.ObenUnten) used.insert(used.end(), {&p.AbstandSenkrecht, &p.DMSenkrecht});
  for (const std::string* field : used)
    if (!IsNumber(*field)) {
      res.Fehler = std::string(Tr(txNotANumber)) + "\"" + *field + "\"";
      return res;
    }
  // A round frame or cut has only a diameter: its height field is ignored.
  Extended w, h;
  if (p.DIN) {
    w = Size(p.DINBreite);
    h = Size(p.DINHoehe);
  } else {
    w = Size(p.UserBreite);
    h = roundFrame ? w : Size(p.UserHoehe);
  }
  if (p.DIN && roundFrame) h = w;
  const Extended cw = Size(p.AusschnittBreite);
  const Extended ch = roundCut ? cw : Size(p.AusschnittHoehe);
  const Extended ox = (w - cw) / 2, oy = (h - ch) / 2;
  Extended tool = ParseNumber(p.Fraeser) * WorldUnitsPerMm;
  if (!(tool > 0)) tool = 0;
  tool = std::min(tool, CutoutMaxTool);
  const Extended t = tool / 2;
  // The tool-centre path runs t inside the opening; it must stay inside.
  if (tool >= cw || (!roundCut && tool >= ch)) {
    res.Fehler = txToolTooWide.Get();
    return res;
  }

  auto g = std::make_unique<TSchalttafel>();
  g->Name = p.Name;
  const TWorldPoint centre{w / 2, h / 2};

  // Only the rectangles carry a name; circles keep their own default one.
  std::unique_ptr<TBauteil> cut;
  if (roundCut) {
    cut = MakeKreis(centre, cw / 2 - t);
  } else {
    cut = RectOutline(ox + t, oy + t, ox + cw - t, oy + ch - t);
    cut->Name = txCut.Get();
  }
  g->AddMember(Outline(std::move(cut), tool, true));

  if (p.RahmenStyle == 1 || roundFrame) {
    std::unique_ptr<TBauteil> frame;
    if (roundFrame) {
      frame = MakeKreis(centre, w / 2);
    } else {
      frame = RectOutline(0, 0, w, h);
      frame->Name = txFrame.Get();
    }
    g->AddMember(Outline(std::move(frame), 0, false));
  }

  // Hole distances within the largest cut-out, so the holes stay in the work area.
  auto distance = [](const std::string& mm) {
    return std::clamp<Extended>(ParseNumber(mm) * WorldUnitsPerMm, -CutoutMaxSize, CutoutMaxSize);
  };
  if (p.LinksRechts) {
    const Extended a = distance(p.AbstandWaagerecht);
    AddHole(*g, {centre.X - a / 2, centre.Y}, p.DMWaagerecht);
    AddHole(*g, {centre.X + a / 2, centre.Y}, p.DMWaagerecht);
  }
  if (p.ObenUnten) {
    const Extended a = distance(p.AbstandSenkrecht);
    AddHole(*g, {centre.X, centre.Y - a / 2}, p.DMSenkrecht);
    AddHole(*g, {centre.X, centre.Y + a / 2}, p.DMSenkrecht);
  }
  res.Gruppe = std::move(g);
  return res;
}

void CentreInPreview(TBauteil& cutout) {
  cutout.SetOben(PreviewSize / 2 - (cutout.Unten() - cutout.Oben()) / 2);
  cutout.SetLinks(PreviewSize / 2 - (cutout.Rechts() - cutout.Links()) / 2);
}

// ---- parameter files ----

void LoadCutFile(const std::string& path, TSchalttafelParams& p) {
  const IniFile ini(path);
  p.Name = ini.ReadString("Name", "Name", "");
  p.RahmenStyle = std::clamp(ini.ReadInteger("Frame", "Style", 1), 0, 2);
  p.UserBreite = ini.ReadString("Frame", "UserWidth", "20");
  p.UserHoehe = ini.ReadString("Frame", "UserHeight", "20");
  p.DINBreite = ini.ReadString("Frame", "DINWidth", "24");
  p.DINHoehe = ini.ReadString("Frame", "DINHeight", "24");
  p.DIN = ini.ReadBool("Frame", "DIN", false);
  p.AusschnittStyle = std::clamp(ini.ReadInteger("Cut", "Style", 0), 0, 1);
  p.AusschnittBreite = ini.ReadString("Cut", "UserWidth", "18");
  p.AusschnittHoehe = ini.ReadString("Cut", "UserHeight", "18");
  p.Fraeser = ini.ReadString("Cut", "Milling", "1");
  p.ObenUnten = ini.ReadBool("Holes", "Vertical", false);
  p.LinksRechts = ini.ReadBool("Holes", "Horizontal", false);
  p.AbstandWaagerecht = ini.ReadString("Holes", "DistanceX", "30");
  p.AbstandSenkrecht = ini.ReadString("Holes", "DistanceY", "30");
  p.DMWaagerecht = ini.ReadString("Holes", "DiameterX", "3");
  p.DMSenkrecht = ini.ReadString("Holes", "DiameterY", "3");
}

bool SaveCutFile(const std::string& path, const TSchalttafelParams& p) {
  IniFile ini(path);
  bool ok = ini.WriteString("Name", "Name", p.Name);
  ok = ok && ini.WriteInteger("Frame", "Style", p.RahmenStyle);
  ok = ok && ini.WriteString("Frame", "UserWidth", p.UserBreite);
  ok = ok && ini.WriteString("Frame", "UserHeight", p.UserHoehe);
  ok = ok && ini.WriteString("Frame", "DINWidth", p.DINBreite);
  ok = ok && ini.WriteString("Frame", "DINHeight", p.DINHoehe);
  ok = ok && ini.WriteBool("Frame", "DIN", p.DIN);
  ok = ok && ini.WriteInteger("Cut", "Style", p.AusschnittStyle);
  ok = ok && ini.WriteString("Cut", "UserWidth", p.AusschnittBreite);
  ok = ok && ini.WriteString("Cut", "UserHeight", p.AusschnittHoehe);
  ok = ok && ini.WriteString("Cut", "Milling", p.Fraeser);
  ok = ok && ini.WriteBool("Holes", "Vertical", p.ObenUnten);
  ok = ok && ini.WriteBool("Holes", "Horizontal", p.LinksRechts);
  ok = ok && ini.WriteString("Holes", "DistanceX", p.AbstandWaagerecht);
  ok = ok && ini.WriteString("Holes", "DistanceY", p.AbstandSenkrecht);
  ok = ok && ini.WriteString("Holes", "DiameterX", p.DMWaagerecht);
  ok = ok && ini.WriteString("Holes", "DiameterY", p.DMSenkrecht);
  return ok;
}

// ---- dialog texts ----

TSchalttafelTexts SchalttafelTexts() {
  constexpr Text3 caption{"Schalttafelausschnitt erstellen...", "Create panel cut...",
                          "Création découpe panneau..."};
  constexpr Text3 rahmen{"Rahmen [mm]", "Frame [mm]", "Cadre [mm]"};
  constexpr Text3 ausschnitt{"Ausschnitt [mm]", "Cut [mm]", "Coupe [mm]"};
  constexpr Text3 name{"Name", "Name", "Nom"};
  constexpr Text3 loecher{"Befestigungslöcher", "Mounting holes", "Trous de montage"};
  constexpr Text3 abstand{"Abstand", "Distance", "Distance"};
  constexpr Text3 dm{"Durchmesser", "Diameter", "Diamètre"};
  constexpr Text3 user{"Benutzerdefiniert:", "User-defined:", "Paramétrable:"};
  constexpr Text3 senkrecht{"Senkrecht:", "Vertical:", "Vertical:"};
  constexpr Text3 waagerecht{"Waagerecht:", "Horizontal:", "Horizontal:"};
  constexpr Text3 fraeser{"Fräserdurchmesser:", "Tool diameter:", "Diamètre outil:"};
  constexpr Text3 keiner{"Kein", "None", "Aucun"};
  constexpr Text3 rechteck{"Rechteck", "Rectangle", "Rectangle"};
  constexpr Text3 kreis{"Kreis", "Circle", "Cercle"};
  constexpr Text3 save{"Ausschnittparameter speichern...", "Save cut parameters...",
                       "Sauver paramètres découpe..."};
  constexpr Text3 load{"Ausschnittparameter laden...", "Load cut parameters...",
                       "Charger paramètres découpe..."};
  constexpr Text3 filter{"Ausschnittparameter (*.CUT *.cut)", "Cut parameters (*.CUT *.cut)",
                         "Paramètres découpe (*.CUT *.cut)"};
  constexpr Text3 cancel{"Abbrechen", "Cancel", "Annuler"};
  constexpr Text3 open{"Laden...", "Load...", "Charger..."};
  constexpr Text3 saveBtn{"Speichern...", "Save...", "Sauver..."};
  TSchalttafelTexts t;
  t.Caption = caption;
  t.RahmenGruppe = rahmen;
  t.AusschnittGruppe = ausschnitt;
  t.NameGruppe = name;
  t.LochGruppe = loecher;
  t.Abstand = abstand;
  t.Durchmesser = dm;
  t.User = user;
  t.Senkrecht = senkrecht;
  t.Waagerecht = waagerecht;
  t.Fraeser = fraeser;
  t.RahmenItems = {keiner, rechteck, kreis};
  t.AusschnittItems = {rechteck, kreis};
  t.SaveTitle = save;
  t.LoadTitle = load;
  t.FileFilter = filter;
  t.Ok = "OK";
  t.Cancel = cancel;
  t.Open = open;
  t.Save = saveBtn;
  t.Din = "DIN 43700";
  return t;
}
