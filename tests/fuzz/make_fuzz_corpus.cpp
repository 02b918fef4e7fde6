// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the seed inputs of the fuzz targets, one folder per target, from the
// example project and the core's own writers, so the seeds follow the current
// formats: make_fuzz_corpus Beispiel.fpl OUTDIR [SHAPEFONT...]
// (scripts/make-fuzz-corpus.sh).
// The seed layouts (a leading byte that picks the class or the mode) must match
// the targets' LLVMFuzzerTestOneInput.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CopyGlyph.h"
#include "../objects/EmfTestUtil.h"
#include "../objects/WmfTestUtil.h"
#include "document/Gruppieren.h"
#include "document/Projekt.h"
#include "document/ScaleSettings.h"
#include "fonts/SHXFont.h"
#include "foundation/IniFile.h"
#include "foundation/Stream.h"
#include "objects/Bauteil.h"
#include "objects/Bt_Bemassung.h"
#include "objects/Bt_Gruppe.h"
#include "objects/Bt_Schalttafel.h"
#include "objects/Bt_Skale.h"
#include "objects/Bt_Text.h"
#include "objects/ClassTable.h"
#include "output/PictureExport.h"

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace {

fs::path outDir;
int written = 0;

void Put(const std::string& target, const std::string& name, const Bytes& bytes) {
  fs::create_directories(outDir / target);
  std::ofstream(outDir / target / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  ++written;
}

Bytes WithPick(std::uint8_t pick, const Bytes& rest) {
  Bytes b{pick};
  b.insert(b.end(), rest.begin(), rest.end());
  return b;
}

Bytes Record(TBauteil& b) {
  TMemoryStream m;
  {
    TWriter w(m);
    b.WriteRecord(w);
  }
  return m.Bytes();
}

Bytes PanelStream(TPlatine& p, bool selectedOnly) {
  TMemoryStream m;
  {
    TWriter w(m);
    p.WriteToStream(m, w, selectedOnly);
  }
  return m.Bytes();
}

std::unique_ptr<TBauteil> Clone(TBauteil& b) {
  auto c = CreateBauteil(b.ClassName());
  TMemoryStream m(Record(b));
  TReader r(m);
  c->ReadRecord(r);
  return c;
}

// The first object of each class, members of groups included.
void Collect(TBauteil& b, std::map<std::string, TBauteil*>& first) {
  first.emplace(b.ClassName(), &b);
  if (auto* g = dynamic_cast<TGruppe*>(&b))
    for (std::size_t i = 0; i < g->MemberCount(); ++i) Collect(*g->Member(i), first);
}

Bytes FileBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// ---- the value stream: operations and the values they read ----
void StreamSeeds() {
  // Operation codes of fuzz_stream: 0 integer, 1 float, 2 boolean, 3 string,
  // 4 short string, 5 point, 6 colour, 7 byte, 8 block, 9 string round trip.
  TMemoryStream m;
  {
    TWriter w(m);
    w.WriteInteger(7);
    w.WriteInteger(-300);
    w.WriteInteger(100000);
    w.WriteFloat(2.5L);
    w.WriteBoolean(true);
    w.WriteString("Messgerät");
    w.WriteShortString("Skala");
    w.WritePoint({1250, -375});
    w.WriteColor(0xD8D8D8);
    w.WriteString(std::string(300, 'x'));  // a long string
  }
  const Bytes ops{0, 0, 0, 1, 2, 3, 4, 5, 6, 9};
  Bytes seed{std::uint8_t(ops.size())};
  seed.insert(seed.end(), ops.begin(), ops.end());
  seed.insert(seed.end(), m.Bytes().begin(), m.Bytes().end());
  Put("fuzz_stream", "values", seed);
  // An odd operation count reads through the 3-byte buffer.
  Bytes odd{9};
  odd.insert(odd.end(), ops.begin(), ops.begin() + 9);
  odd.insert(odd.end(), m.Bytes().begin(), m.Bytes().end());
  Put("fuzz_stream", "values-small-buffer", odd);
}

// ---- INI files, as the program writes them and as other editors leave them ----
void IniSeeds(const fs::path& tmp) {
  const fs::path p = tmp / "Designer.INI";
  fs::remove(p);
  {
    IniFile ini(p.string());
    ini.WriteString("Tafelschmiede", "Editfile", "/home/u/Projekte/Gerät.fpl");
    ini.WriteInteger("Tafelschmiede", "LibColour", 12632256);
    ini.WriteFloat("Tafelschmiede", "BohrDM", 1.5L);
    ini.WriteBool("Tafelschmiede", "Treeview", false);
    ini.WriteInteger("Backup", "Aktiv", 1);
    ini.WriteInteger("Backup", "Intervall", 10);
    ini.WriteString("MRU", "MRU0", "/tmp/a.fpl");
    ini.WriteString(CutDirSection, CutDirKey, "/home/u/cut");
  }
  Put("fuzz_ini", "designer", FileBytes(p));
  Put("fuzz_ini", "sprache-lf-bom", Text("\xEF\xBB\xBF[Sprache]\nSprache=1\n"));
  // Windows-1252 bytes, comments, odd spacing, quotes, hex and a duplicate key.
  Put("fuzz_ini", "cp1252-mixed",
      Text("; Einstellungen\r\n[ Tafelschmiede ]\r\n  Name = \"R\xFC" "ckwand\"  \r\nHex=$FF\r\n"
           "Neg=-0x10\r\nF=1,5e3\r\nname=dup\r\n\r\n[leer]\r\n=ohne\r\n[Sprache\r\nSprache=2"));
}

// ---- scale settings files, as the wizard saves them and as hands edit them ----
void ScaleSettingsSeeds(const fs::path& tmp) {
  for (int stil : {0, 3, 5, 6, 9, 11, 12}) {
    TScale s;
    s.SetStil(std::uint8_t(stil));
    const fs::path p = tmp / ("Skale" + std::to_string(stil) + ".SCL");
    fs::remove(p);
    SaveScaleSettings(s, stil, p.string());
    Put("fuzz_scale_settings", "style" + std::to_string(stil), FileBytes(p));
  }
  Put("fuzz_scale_settings", "edited-huge-count",
      Text("[Parameter]\r\nStyle=1\r\nParameter5=1000000000\r\nParameter1=1e308\r\n[Design]\r\nCount=99\r\n"));
}

// ---- cut-out parameter files ----
void CutSeeds(const fs::path& tmp) {
  auto save = [&](const std::string& name, const TSchalttafelParams& params) {
    const fs::path p = tmp / (name + ".CUT");
    fs::remove(p);
    SaveCutFile(p.string(), params);
    Put("fuzz_cut", name, FileBytes(p));
  };
  TSchalttafelParams p = SchalttafelDefaults();
  save("defaults", p);
  p.DINBreite = "96";
  p.DINHoehe = "48";
  SchalttafelShowDin(p);
  save("din-96x48", p);
  p = SchalttafelDefaults();
  SchalttafelSetDIN(p, false);
  SchalttafelSetRahmenStyle(p, 2);
  p.UserBreite = p.UserHoehe = "52";
  p.AusschnittStyle = 1;
  p.AusschnittBreite = p.AusschnittHoehe = "45,5";
  p.Fraeser = "2";
  p.ObenUnten = p.LinksRechts = true;
  p.AbstandSenkrecht = "40";
  p.DMWaagerecht = "3.2";
  save("round-with-holes", p);
}

// ---- shape fonts as given (source or compiled), and a glyph cache ----
void ShapeFontSeeds(const std::vector<fs::path>& fonts) {
  for (const fs::path& f : fonts) Put("fuzz_shape_font", f.filename().string(), WithPick(0, FileBytes(f)));
  if (fonts.empty()) return;
  // A few glyphs of the first font keep the cache seed small (the cache of a
  // whole font is some 70 KB, which slows every run of the target).
  TSHXFont font(fonts[0].string());
  font.WriteCache = false;
  auto table = std::make_unique<TShxGlyphTable>();
  for (unsigned char code : std::string("08AOg\xB5")) CopyGlyph(*font.GetGlyph(code), (*table)[code]);
  TMemoryStream cache;
  WriteGlyphCache(cache, *table);
  Put("fuzz_shape_font", "glyph-cache", WithPick(3, cache.Bytes()));
}

// ---- old-style metafiles: placeable and plain, objects, figures, text, a bitmap ----
void WmfSeeds() {
  std::vector<int> stretch = {0x0020, 0x00CC, 0, 1, 2, 0, 0, 100, 200, 50, 100};
  for (int w : WmfBuilder::Words({40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0,
                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0}))
    stretch.push_back(w);
  Put("fuzz_wmf", "placeable", WmfBuilder(0, 0, 1000, 500, 1000)
                                   .Rec(0x02FA, {0, 10, 0, 0x00FF, 0})
                                   .Rec(0x02FC, {0, 0, 0x00FF, 0})
                                   .Rec(0x012D, {0})
                                   .Rec(0x012D, {1})
                                   .Rec(0x001E, {})
                                   .Rec(0x041B, {50, 100, 0, 0})
                                   .Rec(0x0127, {0xFFFF})
                                   .Rec(0x0538, {2, 3, 3, 0, 0, 10, 0, 10, 10, 20, 20, 30, 20, 30, 30})
                                   .Rec(0x0817, {250, 0, 250, 1000, 500, 1000, 0, 0})
                                   .Rec(0x0416, {250, 500, 0, 0})
                                   .Rec(0x0415, {100, 200, 50, 50})
                                   .Rec(0x0F43, stretch)
                                   .Rec(0x02FB, {-40, 0, 0, 0, 400, 0, 0, 0, 0, 'A' | ('r' << 8), 'i' | ('a' << 8), 'l'})
                                   .Rec(0x012D, {2})
                                   .Rec(0x0521, {2, 'A' | (0xB0 << 8), 300, 400})
                                   .Rec(0x01F0, {0})
                                   .Finish());
  // Regions as clip, device bitmaps and pattern brushes.
  std::vector<int> region = {0, 6, 0, 0, 0, 2, 0, 0, 0, 0, 0, 2, 0, 100, 0, 200, 2, 2, 100, 300, 400, 500, 2};
  std::vector<int> ddb = {0x0020, 0x00CC, 0, 0, 1, 2, 0, 0, 0, 2, 1, 2, 1 | (1 << 8), 0x40};
  std::vector<int> monoBrush = {0, 2, 1, 2, 1 | (1 << 8), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x40};
  Put("fuzz_wmf", "regions-bitmaps", WmfBuilder(0, 0, 1000, 500, 1000)
                                         .Rec(0x06FF, region)
                                         .Rec(0x012C, {0})
                                         .Rec(0x0209, {0x00FF, 0})
                                         .Rec(0x0201, {0xFF00, 0})
                                         .Rec(0x0922, ddb)
                                         .Rec(0x01F9, monoBrush)
                                         .Rec(0x012D, {1})
                                         .Rec(0x041B, {500, 1000, 0, 0})
                                         .Finish());
  Put("fuzz_wmf", "plain", WmfBuilder()
                               .Rec(0x0103, {8})
                               .Rec(0x020B, {-10, -20})
                               .Rec(0x020C, {200, 400})
                               .Rec(0x020E, {48, 96})
                               .Rec(0x0325, {2, -20, -10, 380, 190})
                               .Rec(0x0A32, {10, 20, 3, 4, 0, 0, 50, 50, 'a' | ('b' << 8), 'c'})
                               .Finish());
}

// ---- enhanced metafiles: mapping, objects, figures, paths as figures and as clip ----
void EmfSeeds() {
  Put("fuzz_emf", "figures-clips", EmfBuilder(1000, 500)
                                       .Rec(kSetMapMode, {8})
                                       .Rec(kSetWindowExt, {100, 100})
                                       .Rec(kSetViewportExt, {1000, 500})
                                       .Rec(kCreatePen, {1, 0, 3, 0, 0x0000FF})
                                       .Rec(kCreateBrush, {2, 0, 0xFF0000, 0})
                                       .Rec(kSelectObject, {1})
                                       .Rec(kSelectObject, {2})
                                       .Rec(kSaveDc, {})
                                       .Rec(kIntersectClip, {5, 0, 30, 10})
                                       .Rec(kBeginPath, {})
                                       .Rec(kMoveTo, {0, 0})
                                       .Rec(kLineTo, {20, 0})
                                       .Rec(kLineTo, {0, 10})
                                       .Rec(kCloseFigure, {})
                                       .Rec(kEndPath, {})
                                       .Rec(kSelectClipPath, {3})
                                       .Rec(kEllipse, {0, 0, 100, 50})
                                       .Rec(kRestoreDc, {-1})
                                       .Rec16(kPolygon16, {0, 0, 30, 10, 10, 40})
                                       .Rec(kBeginPath, {})
                                       .Rec(kRectangle, {10, 10, 60, 40})
                                       .Rec(kEndPath, {})
                                       .Rec(kFillPath, {0, 0, 0, 0})
                                       .Finish());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: make_fuzz_corpus EXAMPLE.fpl OUTDIR [SHAPEFONT...]\n");
    return 2;
  }
  outDir = argv[2];
  const Bytes example = FileBytes(argv[1]);
  TFileImageStream in(example);
  TLoadResult loaded = ReadProject(in, false);
  if (loaded.Status != TLoadStatus::Ok || loaded.Projekt.Platinen.empty()) {
    std::fprintf(stderr, "%s: %s\n", argv[1], loaded.Message.c_str());
    return 1;
  }
  TProjektInhalt& project = loaded.Projekt;
  TPlatine& first = *project.Platinen[0];

  // A panel with one object of every class the table builds: the example's own
  // objects, plus a combination of two of its rectangles and a bare base object.
  std::map<std::string, TBauteil*> byClass;
  for (auto& b : first.Bauteile) Collect(*b, byClass);
  auto classes = NewPanel();
  classes->Plattenname = "Klassen";
  classes->SetPanelSize(first.Breite, first.Hoehe);
  for (auto& [name, obj] : byClass) classes->AddObject(Clone(*obj));
  classes->AddObject(CreateBauteil("TBauteil"));
  {
    auto outer = Clone(*byClass.at("TRechteck"));
    auto inner = Clone(*outer);
    const TWorldRect r = outer->GetBounds();
    inner->ScaleBy({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}, 0.5L, 0.5L);
    TBauteil* a = classes->AddObject(std::move(outer));
    TBauteil* b = classes->AddObject(std::move(inner));
    classes->DeselectAll();
    classes->SetSelected(a, true);
    classes->SetSelected(b, true);
    CombineSelection(*classes);
  }
  {
    // The example holds no scale: one band and a tick, as the wizard groups them.
    auto scale = std::make_unique<TScale>();
    scale->SetStil(7);
    scale->Mittelpunkt = {5000, 5000};
    auto band = std::make_unique<TSkaleBogen>();
    band->Zentrum = scale->Mittelpunkt;
    band->Radiuspunkt = {5750, 5000};
    band->Anfangspunkt = {4000, 4000};
    band->Endpunkt = {6000, 4000};
    band->Bandbreite = 250;
    band->BuildOutline();
    scale->AddMember(std::move(band));
    auto tick = CreateBauteil("TLinie");
    static_cast<TLinie&>(*tick).AddNode({5000, 4250});
    static_cast<TLinie&>(*tick).AddNode({5000, 4000});
    scale->AddMember(std::move(tick));
    classes->AddObject(std::move(scale));
    // Nor a dimension: one whose value fits, reading upward.
    auto dim = std::make_unique<TBemassung>();
    dim->Punkte = {{2000, 6000}, {2000, 2000}, {1500, 4000}};
    dim->Update();
    classes->AddObject(std::move(dim));
    // Nor text: a slanted TrueType one and a mirrored shape-font one.
    auto tt = std::make_unique<TTextLabel>();
    tt->SetText("Größe 0-10 Ω");
    tt->FontParams.FontStyle = fsItalic;
    tt->Corners = {TWorldPoint{1000, 7000}, {4000, 7000}, {3900, 7400}, {900, 7400}};
    classes->AddObject(std::move(tt));
    auto shx = std::make_unique<TTextLabel>();
    shx->SetText("dB");
    shx->FontParams.FontSHX = true;
    shx->MirroredX = true;
    shx->Corners = {TWorldPoint{2000, 8000}, {1000, 8000}, {1000, 8300}, {2000, 8300}};
    classes->AddObject(std::move(shx));
  }
  classes->DeselectAll();
  std::map<std::string, TBauteil*> all;
  for (auto& b : classes->Bauteile) Collect(*b, all);

  // Records: the first byte picks the class (and the current version).
  const char* outline[] = {"TLinie", "TRechteck", "TPolygon"};
  for (int i = 0; i < 3; ++i)
    if (all.count(outline[i])) Put("fuzz_outline_record", outline[i], WithPick(std::uint8_t(4 + i), Record(*all[outline[i]])));
  const char* round[] = {"TKreis",   "TBogen", "TGruppe",    "TKombination",
                         "TSchalttafel", "TBohrung", "TScale", "TSkaleBogen", "TBemassung", "TTextLabel"};
  for (int i = 0; i < 10; ++i)
    if (all.count(round[i])) Put("fuzz_round_record", round[i], WithPick(std::uint8_t(i), Record(*all[round[i]])));

  // Panels: the first byte picks project, library, snapshot or clipboard.
  TFileImageStream classesFile, classesLib, exampleLib;
  WriteProject(classesFile, {classes.get()}, {});
  WriteLibrary(classesLib, *classes);
  WriteLibrary(exampleLib, first);
  Put("fuzz_panel", "project-example", WithPick(0, example));
  Put("fuzz_panel", "project-classes", WithPick(0, classesFile.Bytes()));
  Put("fuzz_panel", "library-classes", WithPick(1, classesLib.Bytes()));
  Put("fuzz_panel", "snapshot-example", WithPick(2, PanelStream(first, false)));
  first.DeselectAll();
  for (std::size_t i = 0; i < first.Bauteile.size(); i += 2) first.SetSelected(first.Bauteile[i].get(), true);
  Put("fuzz_panel", "clipboard-example", WithPick(3, PanelStream(first, true)));
  first.DeselectAll();

  // Library files as they are on disk.
  Put("fuzz_library", "example-panel", exampleLib.Bytes());
  Put("fuzz_library", "classes", classesLib.Bytes());
  for (std::size_t i = 1; i < project.Platinen.size(); ++i) {
    TFileImageStream lib;
    WriteLibrary(lib, *project.Platinen[i]);
    Put("fuzz_library", "example-panel" + std::to_string(i), lib.Bytes());
  }

  // DXF drawings: our export of the example, and a hand-made one with what the
  // export never writes (blocks inserted in blocks and arrays, POLYLINE,
  // SPLINE, ELLIPSE, inches, mirrored object coordinates).
  auto text = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
  Put("fuzz_dxf", "export-example", WithPick(1, text(PaintDxf(first, true, false))));
  Put("fuzz_dxf", "blocks-and-curves", WithPick(2 | 4, text(
      "999\nseed\n0\nSECTION\n2\nHEADER\n9\n$INSUNITS\n70\n1\n0\nENDSEC\n"
      "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nIN\n10\n0\n20\n0\n"
      "0\nCIRCLE\n10\n0.1\n20\n0.1\n40\n0.05\n0\nENDBLK\n"
      "0\nBLOCK\n2\nOUT\n10\n0\n20\n0\n0\nINSERT\n2\nIN\n10\n0\n20\n0\n70\n2\n44\n0.3\n0\nENDBLK\n0\nENDSEC\n"
      "0\nSECTION\n2\nENTITIES\n"
      "0\nINSERT\n2\nOUT\n10\n1\n20\n1\n41\n2\n42\n2\n50\n30\n"
      "0\nPOLYLINE\n66\n1\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n42\n0.5\n0\nVERTEX\n10\n4\n20\n0\n"
      "0\nVERTEX\n10\n4\n20\n3\n0\nSEQEND\n"
      "0\nLWPOLYLINE\n90\n3\n70\n1\n10\n5\n20\n0\n42\n-0.4\n10\n7\n20\n0\n10\n6\n20\n2\n230\n-1\n"
      "0\nSPLINE\n70\n5\n71\n2\n72\n6\n73\n3\n40\n0\n40\n0\n40\n0\n40\n1\n40\n1\n40\n1\n"
      "41\n1\n41\n2\n41\n1\n10\n0\n20\n4\n10\n1\n20\n5\n10\n0\n20\n4\n"
      "0\nELLIPSE\n10\n3\n20\n4\n11\n1\n21\n0\n40\n0.5\n41\n0\n42\n6.2832\n"
      "0\nLINE\n10\n8\n20\n0\n11\n9\n21\n0\n0\nARC\n10\n9\n20\n1\n40\n1\n50\n270\n51\n90\n"
      "0\nENDSEC\n0\nEOF\n")));

  StreamSeeds();
  WmfSeeds();
  EmfSeeds();
  const fs::path tmp = fs::temp_directory_path() / ("make_fuzz_corpus." + std::to_string(::getpid()));
  fs::create_directories(tmp);
  IniSeeds(tmp);
  CutSeeds(tmp);
  ScaleSettingsSeeds(tmp);
  ShapeFontSeeds(std::vector<fs::path>(argv + 3, argv + argc));
  fs::remove_all(tmp);
  std::printf("%d seeds in %s\n", written, outDir.c_str());
  return 0;
}
