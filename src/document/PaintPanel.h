// SPDX-License-Identifier: GPL-3.0-or-later
// PaintPanel: the one traversal that paints a panel onto a Canvas. The screen
// (TPanelView::Paint), pictures (TPlatine::PaintPicture, the CLI's render) and
// printing (TPlatine::PaintForPrint) differ only in the options they pass; the
// canvas's mapping is the caller's. Painting changes nothing in the panel, its
// objects' stored attributes or the selection.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/Canvas.h"
#include "foundation/Geometry.h"

class TPlatine;

struct TPaintOptions {
  // The panel rectangle: Background fills it with the panel colour or its
  // gradient (white in outline mode); Frame draws its edge black, otherwise
  // the edge takes the paper's white. Neither: no rectangle.
  bool Background = true;
  bool Frame = true;
  // The grid, when the panel shows it (RasterSichtbar).
  bool Grid = true;
  // The origin cross and circle at Ursprung.
  bool Origin = false;
  // Node marks of the selected objects.
  bool Selection = false;
  // Only the selected objects, clipped to their bounds.
  bool OnlySelected = false;
  // Black-and-white outline look of every object.
  bool Outline = false;
  // What the view's filters leave out; null shows everything.
  const TVisibility* Visibility = nullptr;
  // Pixels per millimetre the grid is thinned for and the origin marker sized by.
  double Zoom = 1.0;
  // A part of the panel (world units) to paint alone, e.g. one print tile.
  std::optional<TWorldRect> Tile;
  // Objects whose bounds miss the clip box are skipped.
  bool Cull = true;
  // Brush every object starts with (printing paints on a gray default brush).
  std::optional<TBrush> ObjectBrush;
  // With Cull: positions in paint order (ascending) of the only objects
  // considered, e.g. one band's share from ObjectsByBand; null: every object.
  const std::vector<std::uint32_t>* Candidates = nullptr;
};

void PaintPanel(Canvas& c, const TPlatine& p, const TPaintOptions& o);

// Bands of device rows rowEdges[i] .. rowEdges[i + 1] - 1 of a picture mapped
// as `c` is: for each band the positions of the objects whose culling box
// reaches it, found in one pass for all bands, so that bands painted at once
// do not each walk every object. A band's list holds every object its own
// culling keeps (and a few beside), so its pixels stay the same.
std::vector<std::vector<std::uint32_t>> ObjectsByBand(const Canvas& c, const TPlatine& p,
                                                      const std::vector<int>& rowEdges);
