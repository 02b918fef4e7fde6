// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as a cut-out parameter file (*.CUT), builds the cut-out
// it describes and paints, hit-tests and stores it. Saved and loaded again, the
// parameters must come back as they were and build the same cut-out.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

#include "FuzzRecord.h"
#include "foundation/RecordingCanvas.h"
#include "objects/Bt_Schalttafel.h"

namespace {

std::string TempPath(const char* what) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/fuzz_cut." + std::to_string(::getpid()) + what;
}
const std::string& InPath() {
  static const std::string p = TempPath(".in.CUT");
  return p;
}
const std::string& OutPath() {
  static const std::string p = TempPath(".out.CUT");
  return p;
}
struct Cleanup {
  ~Cleanup() {
    std::remove(InPath().c_str());
    std::remove(OutPath().c_str());
  }
} cleanup;

auto Fields(const TSchalttafelParams& p) {
  return std::tie(p.Name, p.RahmenStyle, p.DIN, p.DINBreite, p.DINHoehe, p.UserBreite, p.UserHoehe,
                  p.AusschnittStyle, p.AusschnittBreite, p.AusschnittHoehe, p.Fraeser, p.ObenUnten,
                  p.AbstandSenkrecht, p.DMSenkrecht, p.LinksRechts, p.AbstandWaagerecht, p.DMWaagerecht);
}

// Values that an INI file cannot hold as they are: readers trim blanks and
// drop one pair of enclosing quotes, writers turn line breaks into blanks, so
// such a text does not come back.
bool Storable(const std::string& v) {
  if (v.find_first_of("\r\n") != std::string::npos) return false;
  if (!v.empty() && (v.front() == ' ' || v.front() == '\t' || v.back() == ' ' || v.back() == '\t')) return false;
  return !(v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front());
}
bool AllStorable(const TSchalttafelParams& p) {
  for (const std::string* s : {&p.Name, &p.DINBreite, &p.DINHoehe, &p.UserBreite, &p.UserHoehe,
                               &p.AusschnittBreite, &p.AusschnittHoehe, &p.Fraeser, &p.AbstandSenkrecht,
                               &p.DMSenkrecht, &p.AbstandWaagerecht, &p.DMWaagerecht})
    if (!Storable(*s)) return false;
  return true;
}

std::vector<std::uint8_t> Built(const TSchalttafelParams& p, std::string& error) {
  TCutoutResult r = BuildCutout(p);
  error = r.Fehler;
  if (!r.Gruppe) return {};
  TSchalttafel& g = *r.Gruppe;
  RecordingCanvas c;
  PanelZoom(c);
  g.GetBounds();
  g.Paint(c);
  g.HitTest({3, 7}, c);
  g.IntersectsRect({-50, -50, 50, 50}, c);
  CentreInPreview(g);
  g.GetBounds();
  return StoreRecord(g);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (FILE* f = std::fopen(InPath().c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  } else {
    return 0;
  }
  TSchalttafelParams p;
  LoadCutFile(InPath(), p);
  SchalttafelStates(p);
  std::string error;
  const auto cut = Built(p, error);
  if (cut.empty() == error.empty()) std::abort();  // built, or refused with a reason

  if (!AllStorable(p)) return 0;
  std::remove(OutPath().c_str());
  if (!SaveCutFile(OutPath(), p)) return 0;
  TSchalttafelParams again;
  LoadCutFile(OutPath(), again);
  if (Fields(again) != Fields(p)) std::abort();
  std::string error2;
  if (Built(again, error2) != cut || error2 != error) std::abort();
  return 0;
}
