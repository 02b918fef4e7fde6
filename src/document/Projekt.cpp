#include "document/Projekt.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/Texts.h"

namespace {
constexpr Text3 txReadCaption{"Fehler beim Lesen", "Read error", "Erreur de lecture"};
constexpr Text3 txSaveCaption{"Fehler beim Speichern", "Save error", "Erreur d'enregistrement"};
constexpr Text3 txFile{"Datei", "File", "Fichier"};
constexpr Text3 txPanel{"Frontplatte", "Front panel", "Face avant"};
constexpr Text3 txAtByte{"bei Byte", "at byte", "à l'octet"};
constexpr Text3 txEmpty{"Die Datei ist leer.", "The file is empty.", "Le fichier est vide."};
constexpr Text3 txBadViews{"Ungültige Anzahl Ansichten", "Invalid number of views", "Nombre de vues invalide"};
constexpr Text3 txBadPanels{"Ungültige Anzahl Frontplatten", "Invalid number of front panels",
                            "Nombre de faces avant invalide"};
constexpr Text3 txEndOfFile{"Dateiende vor der letzten Frontplatte", "End of file before the last front panel",
                            "Fin du fichier avant la dernière face avant"};
constexpr Text3 txNotSaved{"konnte nicht gespeichert werden", "could not be saved", "n'a pas pu être enregistré"};

// Bytes one stored view takes at least: 40 + 4 raw bytes and an empty string.
constexpr std::uint64_t kMinViewBytes = 40 + 4 + 2;
// Bytes one further panel record takes at least: the header and two values.
constexpr std::uint64_t kMinPanelBytes = 41 + 2;

std::unique_ptr<TPlatine> Make(const TPanelFactory& f) { return f ? f() : NewPanel(); }

void Fail(TLoadResult& res, TLoadStatus status, const std::string& what, std::uint64_t offset, int panel) {
  res.Status = status;
  res.Caption = Tr(txReadCaption);
  res.ErrorOffset = offset;
  res.Message = std::string(Tr(txPanel)) + " " + std::to_string(panel + 1) + ": " + what +
                " (" + Tr(txAtByte) + " " + std::to_string(offset) + ")";
}
}  // namespace

void SetupNewPanel(TPlatine& p, Extended bohrDurchmesser) {
  p.ClearObjects();
  p.Geaendert = false;
  p.SetPanelSize(5000, 5000);
  p.SetFangraster(50);
  p.Ursprung = {0, 0};
  p.BohrDurchmesser = bohrDurchmesser;
  p.ZoomToPanel();
}

std::unique_ptr<TPlatine> NewPanel(Extended bohrDurchmesser) {
  auto p = std::make_unique<TPlatine>();
  SetupNewPanel(*p, bohrDurchmesser);
  return p;
}

bool IsLibraryFileName(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = char(std::toupper(static_cast<unsigned char>(c)));
  return ext == ".LIB";
}

std::vector<TPlatine*> PanelPointers(const TProjekt& p) {
  std::vector<TPlatine*> v;
  for (auto& pl : p.Platinen) v.push_back(pl.get());
  return v;
}

// ---- view list ----------------------------------------------------------------

void WriteViewList(TWriter& w, const std::vector<TAnsicht>& views) {
  w.WriteInteger(std::int32_t(views.size()));
  for (const TAnsicht& v : views) {
    std::uint8_t raw[40];
    EncodeExtended(v.ScrollXZ, raw);
    EncodeExtended(v.ScrollYZ, raw + 10);
    EncodeExtended(v.FarX, raw + 20);
    EncodeExtended(v.FarY, raw + 30);
    w.WriteBlock(raw, 40);
    const std::uint32_t u = std::uint32_t(v.Panel);
    const std::uint8_t idx[4] = {std::uint8_t(u), std::uint8_t(u >> 8), std::uint8_t(u >> 16),
                                 std::uint8_t(u >> 24)};
    w.WriteBlock(idx, 4);
    w.WriteString(v.Name);
  }
}

std::vector<TAnsicht> ReadViewList(TReader& r, Extended fileVersion) {
  const std::uint64_t at = r.Position();
  const std::int32_t n = r.ReadInteger();
  if (n < 0 || std::uint64_t(n) > r.BytesLeft() / (kMinViewBytes - 4))
    throw ReadError(std::string(Tr(txBadViews)) + " (" + std::to_string(n) + ")", at);
  std::vector<TAnsicht> views;
  for (std::int32_t i = 0; i < n; ++i) {
    TAnsicht v;
    std::uint8_t raw[40];
    r.ReadBlock(raw, 40);
    v.ScrollXZ = DecodeExtended(raw);
    v.ScrollYZ = DecodeExtended(raw + 10);
    v.FarX = DecodeExtended(raw + 20);
    v.FarY = DecodeExtended(raw + 30);
    if (fileVersion >= 2) {
      std::uint8_t idx[4];
      r.ReadBlock(idx, 4);
      v.Panel = std::int32_t(std::uint32_t(idx[0]) | std::uint32_t(idx[1]) << 8 | std::uint32_t(idx[2]) << 16 |
                             std::uint32_t(idx[3]) << 24);
    }
    v.Name = r.ReadString();
    views.push_back(std::move(v));
  }
  return views;
}

// ---- writing --------------------------------------------------------------------

void WriteProject(TStream& s, const std::vector<TPlatine*>& panels, const std::vector<TAnsicht>& views) {
  TWriter w(s, 2000);
  if (panels.empty()) {
    // A project always has a panel; an empty list stores a fresh one.
    TPlatine fresh;
    SetupNewPanel(fresh);
    fresh.WriteToStream(s, w, false);
  } else {
    panels[0]->WriteToStream(s, w, false);
  }
  WriteViewList(w, views);
  w.WriteInteger(std::int32_t(std::max<std::size_t>(panels.size(), 1)));
  for (std::size_t i = 1; i < panels.size(); ++i) panels[i]->WriteToStream(s, w, false);
  w.Flush();
}

void WriteLibrary(TStream& s, TPlatine& panel) {
  TWriter w(s, 2000);
  panel.WriteToStream(s, w, false);
  w.Flush();
}

// ---- reading ----------------------------------------------------------------------

TLoadResult ReadProject(TStream& s, bool library, const TPanelFactory& factory) {
  TLoadResult res;
  if (s.Size() - std::min(s.Size(), s.Position()) < 2) {
    res.Caption = Tr(txReadCaption);
    res.Message = Tr(txEmpty);
    return res;
  }
  TReader r(s, 2000);
  int panel = 0;
  bool headerRead = false;
  try {
    auto first = Make(factory);
    TPlatine* p0 = first.get();
    res.Projekt.Platinen.push_back(std::move(first));
    // A broken first header leaves nothing usable; after it, what was read stays.
    try {
      p0->ReadFromStream(s, r);
    } catch (...) {
      headerRead = !p0->FileVersionChars.empty();
      throw;
    }
    headerRead = true;
    res.VersionChars = p0->FileVersionChars;
    const Extended version = ParseNumber(p0->FileVersionChars + "5");
    if (!library) {
      res.Projekt.Ansichten = ReadViewList(r, version);
      if (version >= 2) {
        const std::uint64_t at = r.Position();
        const std::int32_t count = r.ReadInteger();
        if (count < 0) throw ReadError(std::string(Tr(txBadPanels)) + " (" + std::to_string(count) + ")", at);
        for (std::int32_t i = 1; i < count; ++i) {
          panel = i;
          // A panel reader skips a stream that is nearly done; a count beyond the
          // data would otherwise make empty panels until memory runs out.
          if (r.BytesLeft() < kMinPanelBytes)
            throw ReadError(std::string(Tr(txEndOfFile)) + " (" + std::to_string(count) + ")", r.Position());
          auto next = Make(factory);
          TPlatine* p = next.get();
          res.Projekt.Platinen.push_back(std::move(next));
          p->ReadFromStream(s, r);
        }
      }
    }
    res.Status = TLoadStatus::Ok;
  } catch (const VersionError& e) {
    // A newer program's file: nothing of it is taken.
    res.Projekt = {};
    res.Status = TLoadStatus::Failed;
    res.VersionConflict = true;
    res.Caption = e.Caption();
    res.Message = e.Text();
    res.ErrorOffset = e.Offset();
  } catch (const ReadError& e) {
    Fail(res, headerRead ? TLoadStatus::Partial : TLoadStatus::Failed, e.Reason(), e.Offset(), panel);
    if (!headerRead) res.Projekt = {};
  } catch (const std::exception& e) {
    Fail(res, headerRead ? TLoadStatus::Partial : TLoadStatus::Failed, e.what(), r.Position(), panel);
    if (!headerRead) res.Projekt = {};
  }
  for (auto& p : res.Projekt.Platinen) {
    p->DeselectAll();
    p->ZoomToPanel();
  }
  return res;
}

TLoadResult OpenProject(const std::string& path, const TPanelFactory& factory) {
  std::unique_ptr<TFileStream> f;
  try {
    f = std::make_unique<TFileStream>(path, TFileStream::Mode::Read);
  } catch (const ReadError& e) {
    TLoadResult res;
    res.Caption = Tr(txReadCaption);
    res.Message = std::string(Tr(txFile)) + " " + e.Reason();
    return res;
  }
  return ReadProject(*f, IsLibraryFileName(path), factory);
}

// ---- saving -------------------------------------------------------------------------

namespace {
TSaveResult SaveWith(const std::string& path, const std::function<void(TStream&)>& write) {
  // The file stream writes a replacement that only Close() puts in place:
  // a failed save leaves the old file as it was.
  TSaveResult res;
  try {
    TFileStream f(path, TFileStream::Mode::Create);
    write(f);
    f.Close();
  } catch (const std::exception& e) {
    res.Ok = false;
    res.Caption = Tr(txSaveCaption);
    res.Message = std::string(Tr(txFile)) + " \"" + path + "\" " + Tr(txNotSaved) + ": " + e.what();
  }
  return res;
}
}  // namespace

TSaveResult SaveProject(const std::string& path, const std::vector<TPlatine*>& panels,
                        const std::vector<TAnsicht>& views) {
  return SaveWith(path, [&](TStream& s) { WriteProject(s, panels, views); });
}

TSaveResult SaveLibrary(const std::string& path, TPlatine& panel) {
  return SaveWith(path, [&](TStream& s) { WriteLibrary(s, panel); });
}
