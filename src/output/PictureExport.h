// SPDX-License-Identifier: GPL-3.0-or-later
// Graphics export of a panel: the rules of the export dialog (size, pixel and
// memory lines, the large-bitmap question), the export command's folder and
// file-name proposal and what it stores, and the vector pictures (EMF, SVG)
// painted through the one panel traversal. The raster formats and PDF need a
// raster or PDF device; the front ends bring that as the command's writer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "foundation/Geometry.h"

class IniFile;
class Prompts;
class TPlatine;

enum TExportFormat : int { efBMP = 0, efJPG = 1, efEMF = 2, efSVG = 3, efPDF = 4, efDXF = 5 };
inline constexpr int kExportFormats = 6;

struct TExportOptions {
  TExportFormat Format = efJPG;
  double Dpi = 150;  // the dialog's list holds whole numbers; the command line takes any
  bool OnlySelected = false;
  bool Background = true;
  // Threads painting a bitmap picture in bands; 0: the machine's cores, at most 8.
  int Threads = 0;
};

// The resolution list of the dialog.
inline constexpr int kExportDpiList[] = {20, 75, 100, 150, 300, 600};

// What the dialog's "Size" group shows.
struct TExportInfo {
  bool ResolutionEnabled = false;  // resolution list, pixel and memory lines (BMP and JPEG)
  std::string Original;            // "100.000 x 50.000 mm"
  std::string Resolution;          // "150 dpi"
  std::string Pixels;              // "591 x 295"
  std::string Memory;              // "698 KByte" / "11 MByte"
  bool MemoryMaroon = false;       // shown in maroon (MByte)
  std::int64_t PixelWidth = 0, PixelHeight = 0;
  std::int64_t MemoryBytes = 0;    // four bytes a pixel
};
TExportInfo ExportInfo(const TPlatine& p, const TExportOptions& o);
// OK of the dialog for a bitmap above 10 MB asks first; false: keep the dialog open.
bool ConfirmExportSize(const TExportInfo& info, const TExportOptions& o, Prompts& prompts);

// "BMP", "JPG", "EMF", "SVG", "PDF", "DXF"; the settings key of the last folder
// ("DirBMP" ...); the save dialog's filter.
std::string ExportExtension(TExportFormat f);
std::string ExportDirKey(TExportFormat f);
std::string ExportFilter(TExportFormat f);
// The format that a file name's extension names; `fallback` for any other.
TExportFormat ExportFormatOfFile(const std::string& file, TExportFormat fallback);
// The save dialog's start: the stored folder, or `programDir` when it is
// empty or no longer exists; always with a trailing slash.
std::string ExportInitialFolder(const std::string& stored, const std::string& programDir);
// The project file's name with the format's extension ("Unbenannt.fpl" -> "Unbenannt.JPG").
std::string ExportFileName(const std::string& projectFileName, TExportFormat f);

// "ExportFormat" and "ExportDPI" of the settings, and the stored folder of a format.
TExportOptions LoadExportOptions(const IniFile& ini);
std::string StoredExportFolder(const IniFile& ini, TExportFormat f);
// After a written file: its folder under the format's key, the resolution and the format.
void StoreExport(IniFile& ini, const TExportOptions& o, const std::string& writtenFile);

// Vector pictures of the panel at true scale (one world unit a device pixel):
// the panel rectangle, or the bounds of the selection (or, without
// background, of every object). Empty when there is nothing to show.
std::vector<std::uint8_t> PaintEmf(const TPlatine& p, bool withBackground, bool onlySelected);
std::string PaintSvg(const TPlatine& p, bool withBackground, bool onlySelected);
// A DXF drawing in millimetres with the panel's bottom-left corner at (0, 0),
// selection or not; a layer per machining tool and size. Empty as above.
std::string PaintDxf(const TPlatine& p, bool withBackground, bool onlySelected);
// "There is nothing to export." (an empty selection or panel).
std::string NothingToExportText();
// Writes EMF, SVG or DXF to `file` (complete or not at all); the error text, empty when written.
std::string WriteVectorPicture(const TPlatine& p, const TExportOptions& o, const std::string& file);

// The export command after the dialog: the save dialog with the proposal,
// the writer (the error text, empty when written), then the folder shown and
// stored. A failed write reports and neither shows nor stores anything.
// Returns the written file, empty when cancelled or failed.
using TPictureWriter = std::function<std::string(const TExportOptions& o, const std::string& file)>;
std::string RunExportCommand(const TExportOptions& o, IniFile& ini, Prompts& prompts,
                             const std::string& projectFileName, const std::string& programDir,
                             const TPictureWriter& write, const std::function<void(const std::string&)>& showFolder);
