// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds the library reader (a single panel record, *.lib) with arbitrary bytes
// as they would lie on disk. What was read paints without end, writes back as
// a library and reads again to the same bytes; written as a project, it reads
// back as the same panel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzPanel.h"
#include "document/Projekt.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TFileImageStream s(std::vector<std::uint8_t>(data, data + size));
  TLoadResult res = ReadProject(s, true);
  for (auto& p : res.Projekt.Platinen) Paint(*p);
  if (res.Status != TLoadStatus::Ok) return 0;
  if (res.Projekt.Platinen.size() != 1) std::abort();  // a library holds one panel

  const auto once = Written(res.Projekt, true);
  TFileImageStream again(once);
  TLoadResult res2 = ReadProject(again, true);
  if (res2.Status != TLoadStatus::Ok || Written(res2.Projekt, true) != once) std::abort();

  // The same panel saved as a project (the program's "save as" of a library).
  const auto asProject = Written(res.Projekt, false);
  TFileImageStream project(asProject);
  TLoadResult res3 = ReadProject(project, false);
  if (res3.Status != TLoadStatus::Ok || res3.Projekt.Platinen.size() != 1) std::abort();
  if (Written(res3.Projekt, true) != once) std::abort();
  return 0;
}
