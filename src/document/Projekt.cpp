// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/Projekt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "document/Gruppieren.h"
#include "objects/AutoPolygon.h"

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
constexpr Text3 txNotProject{"Die Datei ist keine Projekt- oder Bibliotheksdatei.",
                             "The file is not a project or library file.",
                             "Le fichier n'est pas un fichier de projet ou de bibliothèque."};
constexpr Text3 txCopyOf{"Kopie von ", " (copy)", " (copie)"};
constexpr Text3 txPolygonCorners{"Ein Vieleck hat 3 bis 999 Ecken.", "A polygon has 3 to 999 corners.",
                                 "Un polygone a de 3 à 999 sommets."};
constexpr Text3 txPolygonAngle{"Der Startwinkel muss eine Zahl sein.", "The start angle must be a number.",
                               "L'angle de départ doit être un nombre."};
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

std::vector<TPlatine*> PanelPointers(const TProjektInhalt& p) {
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

bool LooksLikePanelHeader(const std::uint8_t* b, std::size_t n) {
  if (n < 41 || b[0] > 40) return false;
  if (b[37] == 0) return true;
  auto digit = [](std::uint8_t c) { return c >= '0' && c <= '9'; };
  return digit(b[37]) && b[38] == ',' && digit(b[39]) && digit(b[40]);
}

TLoadResult ReadProject(TStream& s, bool library, const TPanelFactory& factory) {
  TLoadResult res;
  if (s.Size() - std::min(s.Size(), s.Position()) < 2) {
    res.Caption = Tr(txReadCaption);
    res.Message = Tr(txEmpty);
    return res;
  }
  {
    // A foreign file is told as such before any of it is taken for a panel.
    const std::uint64_t start = s.Position();
    std::uint8_t head[41];
    const std::size_t got = s.Read(head, sizeof head);
    s.Seek(start);
    if (!LooksLikePanelHeader(head, got)) {
      res.NotProjectFile = true;
      res.Caption = Tr(txReadCaption);
      res.Message = Tr(txNotProject);
      return res;
    }
  }
  // Large reads: a project of many objects is tens of megabytes.
  TReader r(s, s.Kind() == TStreamKind::File ? std::size_t(1) << 16 : 2000);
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
  for (auto& p : res.Projekt.Platinen) p->DeselectAll();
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

// ---- the view list and names ---------------------------------------------------------

void RemovePanelFromViews(std::vector<TAnsicht>& views, int index) {
  std::erase_if(views, [index](const TAnsicht& v) { return v.Panel == index; });
  for (TAnsicht& v : views)
    if (v.Panel > index) --v.Panel;
}

void MovePanelInViews(std::vector<TAnsicht>& views, int from, int to) {
  for (TAnsicht& v : views) {
    if (v.Panel == from) v.Panel = to;
    else if (from < to && v.Panel > from && v.Panel <= to) --v.Panel;
    else if (to < from && v.Panel >= to && v.Panel < from) ++v.Panel;
  }
}

std::string DuplicatePanelName(const std::string& name) {
  // German puts its word before the name, English and French their words after it.
  const std::string copy = Sprache == 0 ? Tr(txCopyOf) + name : name + Tr(txCopyOf);
  return CutUtf8(copy, 40);
}

// ---- the regular polygon -------------------------------------------------------------

std::string CheckAutoPolygon(const TAutoPolygonSettings& s) {
  if (s.Count < AutoPolygonMinCorners || s.Count > AutoPolygonMaxCorners) return Tr(txPolygonCorners);
  if (!AutoPolygonRadiusInRange(s)) return AutoPolygonRadiusText(lmMM);
  if (!std::isfinite(double(s.AngleDeg))) return Tr(txPolygonAngle);
  return {};
}

// ---- the project ---------------------------------------------------------------------

TProjekt::TProjekt() = default;
TProjekt::~TProjekt() = default;

TPlatine* TProjekt::PanelAt(int i) const {
  return i >= 0 && i < PanelCount() ? panels_[std::size_t(i)].get() : nullptr;
}

std::vector<TPlatine*> TProjekt::Panels() const {
  std::vector<TPlatine*> v;
  for (const auto& p : panels_) v.push_back(p.get());
  return v;
}

int TProjekt::IndexOf(const TPlatine* p) const {
  for (int i = 0; i < PanelCount(); ++i)
    if (panels_[std::size_t(i)].get() == p) return i;
  return -1;
}

void TProjekt::SetCurrent(int i) {
  if (i < 0 || i >= PanelCount() || i == current_) return;
  current_ = i;
  CurrentChanged(i);
}

void TProjekt::SetFileName(const std::string& path) {
  if (path == fileName_) return;
  fileName_ = path;
  FileNameChanged();
}

bool TProjekt::HasDefaultName() const {
  return std::filesystem::path(fileName_).filename().string() == Tr(txNewProjectName);
}

namespace {
bool LiesIn(const std::string& file, const std::string& dir) {
  if (file.empty() || dir.empty()) return false;
  std::error_code ec;
  const auto f = std::filesystem::weakly_canonical(file, ec);
  if (ec) return false;
  const auto d = std::filesystem::weakly_canonical(dir, ec);
  if (ec) return false;
  auto [di, fi] = std::mismatch(d.begin(), d.end(), f.begin(), f.end());
  // A trailing separator leaves an empty last element in d.
  return (di == d.end() || (std::next(di) == d.end() && di->empty())) && fi != f.end();
}
}  // namespace

bool TProjekt::SaveNeedsName(const std::string& shippedDir) const {
  return HasDefaultName() || LiesIn(fileName_, shippedDir);
}

std::string TProjekt::ProposedSaveName(const std::string& shippedDir, const std::string& userDir) const {
  if (!LiesIn(fileName_, shippedDir) || userDir.empty()) return fileName_;
  return (std::filesystem::path(userDir) / std::filesystem::path(fileName_).filename()).string();
}

bool TProjekt::Modified() const {
  if (modified_) return true;
  for (const auto& p : panels_)
    if (p->Geaendert) return true;
  return false;
}

void TProjekt::SetModified(bool on) {
  modified_ = on;
  if (!on)
    for (auto& p : panels_) p->Geaendert = false;
  NoteModified();
}

void TProjekt::NoteModified() {
  const bool now = Modified();
  if (now == lastModified_) return;
  lastModified_ = now;
  ModifiedChanged(now);
}

std::unique_ptr<TPlatine> TProjekt::MakePanel() {
  auto p = NewPanel(BohrDurchmesser);
  Adopt(*p);
  if (SetupPanel) SetupPanel(*p);
  return p;
}

void TProjekt::Adopt(TPlatine& p) {
  // A recorded change of a panel is a change of the project. The panel lives
  // no longer than the project, so the subscription needs no keeping.
  p.OnModified.SubscribeForever([this](TPlatine&) { NoteModified(); });
}

TPlatine* TProjekt::Append(std::unique_ptr<TPlatine> p) {
  TPlatine* raw = p.get();
  panels_.push_back(std::move(p));
  const int at = PanelCount() - 1;
  PanelAdded(at);
  current_ = at;
  CurrentChanged(at);
  return raw;
}

void TProjekt::Reset() {
  std::string folder = std::filesystem::path(fileName_).parent_path().string();
  if (!folder.empty() && folder.back() != '/') folder += '/';
  TProjektInhalt fresh;
  fresh.Platinen.push_back(MakePanel());
  Install(std::move(fresh));
  modified_ = false;
  SetFileName(folder + Tr(txNewProjectName));
  NoteModified();
}

TPlatine* TProjekt::AddPanel() { return Append(MakePanel()); }

TPlatine* TProjekt::DuplicateCurrent() {
  TPlatine* src = Current();
  if (!src) return nullptr;
  // Through the panel record of a file, so the trailer (size, grid, colours,
  // print settings) comes along and the copy starts unselected.
  TFileImageStream s;
  {
    TWriter w(s);
    src->WriteToStream(s, w, false);
  }
  auto copy = MakePanel();
  s.Seek(0);
  {
    TReader r(s);
    copy->ReadFromStream(s, r);
  }
  copy->Plattenname = DuplicatePanelName(src->Plattenname);
  copy->DeselectAll();
  return Append(std::move(copy));
}

bool TProjekt::DeleteCurrent() {
  if (PanelCount() < 2 || !Current()) return false;
  const int at = current_;
  // The panel lives until every listener has let go of it.
  std::unique_ptr<TPlatine> gone = std::move(panels_[std::size_t(at)]);
  panels_.erase(panels_.begin() + at);
  RemovePanelFromViews(views_, at);
  current_ = std::min(at, PanelCount() - 1);
  PanelRemoved(at);
  ViewsChanged();
  CurrentChanged(current_);
  return true;
}

bool TProjekt::MoveCurrent(int to) {
  const int from = current_;
  if (from < 0 || to < 0 || to >= PanelCount() || to == from) return false;
  auto moved = std::move(panels_[std::size_t(from)]);
  panels_.erase(panels_.begin() + from);
  panels_.insert(panels_.begin() + to, std::move(moved));
  MovePanelInViews(views_, from, to);
  current_ = to;
  PanelMoved(from, to);
  ViewsChanged();
  CurrentChanged(to);
  return true;
}

TBauteil* TProjekt::InsertRegularPolygon(const TAutoPolygonSettings& s, std::string* refused) {
  TPlatine* p = Current();
  if (!p) return nullptr;
  if (std::string why = CheckAutoPolygon(s); !why.empty()) {
    if (refused) *refused = why;
    return nullptr;
  }
  return InsertAutoPolygon(*p, s);
}

void TProjekt::Install(TProjektInhalt&& inhalt) {
  // The old panels live until every listener has moved to the new ones.
  std::vector<std::unique_ptr<TPlatine>> old = std::move(panels_);
  panels_ = std::move(inhalt.Platinen);
  views_ = std::move(inhalt.Ansichten);
  for (auto& p : panels_) {
    Adopt(*p);
    p->DeselectAll();
  }
  current_ = panels_.empty() ? -1 : 0;
  Replaced();
  ViewsChanged();
  CurrentChanged(current_);
}

TLoadResult TProjekt::Open(const std::string& path) {
  TLoadResult res = OpenProject(path, [this] { return MakePanel(); });
  if (!res.Usable() || res.Projekt.Platinen.empty()) return res;
  const std::filesystem::path full = std::filesystem::absolute(path);
  Install(std::move(res.Projekt));
  res.Projekt = {};
  if (res.Status == TLoadStatus::Ok) {
    modified_ = false;
    for (auto& p : panels_) p->Geaendert = false;
    SetFileName(full.string());
  } else {
    // What a broken file gave is no longer that file: Save has to ask where.
    SetFileName((full.parent_path() / Tr(txNewProjectName)).string());
    modified_ = true;
  }
  NoteModified();
  return res;
}

TLoadResult TProjekt::AddFromFile(const std::string& path) {
  TLoadResult res = OpenProject(path, [this] { return MakePanel(); });
  if (!res.Usable() || res.Projekt.Platinen.empty()) return res;
  const int before = PanelCount();
  // The file's views name its own panels, which now stand after ours.
  for (TAnsicht v : res.Projekt.Ansichten) {
    v.Panel += before;
    views_.push_back(std::move(v));
  }
  for (auto& p : res.Projekt.Platinen) {
    p->DeselectAll();
    Append(std::move(p));
  }
  res.Projekt = {};
  ViewsChanged();
  return res;
}

TSaveResult TProjekt::Save(const std::string& path) {
  TSaveResult res = WriteCopy(path);
  if (!res.Ok) return res;
  SetFileName(std::filesystem::absolute(path).string());
  SetModified(false);
  return res;
}

TSaveResult TProjekt::WriteCopy(const std::string& path) const { return SaveProject(path, Panels(), views_); }
