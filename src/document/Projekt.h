// Project files (*.fpl): the first panel's record, the view list, the panel
// count and the records of the other panels. Library files (*.lib): one panel
// record. Reading goes into fresh panels and reports what happened, so the
// caller swaps them in only when something usable was read and the project
// that is open stays untouched otherwise.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/Frontplatte.h"
#include "foundation/Stream.h"

// The bytes of a file held in memory: read and written exactly as a file.
class TFileImageStream : public TMemoryStream {
 public:
  using TMemoryStream::TMemoryStream;
  TStreamKind Kind() const override { return TStreamKind::File; }
};

struct TProjekt {
  std::vector<std::unique_ptr<TPlatine>> Platinen;  // tab order
  std::vector<TAnsicht> Ansichten;
};

enum class TLoadStatus {
  Ok,       // everything read
  Partial,  // read up to an error; the panels hold what came before it
  Failed    // nothing usable (cannot open, empty, newer version, broken first header)
};

struct TLoadResult {
  TLoadStatus Status = TLoadStatus::Failed;
  TProjekt Projekt;
  std::string VersionChars;   // header version characters of the first panel, e.g. "3,05"
  bool VersionConflict = false;
  std::string Caption;        // for the message box; empty when Ok
  std::string Message;        // what failed and where
  std::uint64_t ErrorOffset = 0;
  bool Usable() const { return Status != TLoadStatus::Failed; }
};

struct TSaveResult {
  bool Ok = true;
  std::string Caption;
  std::string Message;
};

// Makes the panels a read fills; the shell wires events and sizes here.
using TPanelFactory = std::function<std::unique_ptr<TPlatine>()>;

// A panel as the new-panel command sets it up: 100 x 100 mm, pitch 1 mm,
// origin (0, 0), the given drill diameter, standard mode.
void SetupNewPanel(TPlatine& p, Extended bohrDurchmesser = 150);
std::unique_ptr<TPlatine> NewPanel(Extended bohrDurchmesser = 150);

// ".LIB" in any case.
bool IsLibraryFileName(const std::string& path);

void WriteViewList(TWriter& w, const std::vector<TAnsicht>& views);
std::vector<TAnsicht> ReadViewList(TReader& r, Extended fileVersion);

void WriteProject(TStream& s, const std::vector<TPlatine*>& panels, const std::vector<TAnsicht>& views);
void WriteLibrary(TStream& s, TPlatine& panel);

// Reads a project (or, with `library`, a single panel record) from s.
TLoadResult ReadProject(TStream& s, bool library, const TPanelFactory& factory = {});
// Opens a file; the extension decides between project and library.
TLoadResult OpenProject(const std::string& path, const TPanelFactory& factory = {});

// Writes a temporary file beside `path` and renames it over the old one, so a
// failed write leaves the old file as it was.
TSaveResult SaveProject(const std::string& path, const std::vector<TPlatine*>& panels,
                        const std::vector<TAnsicht>& views);
TSaveResult SaveLibrary(const std::string& path, TPlatine& panel);

std::vector<TPlatine*> PanelPointers(const TProjekt& p);
