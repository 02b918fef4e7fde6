// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a picture of a panel in any of the export formats, for the export
// command and the command line alike: BMP and JPEG (and PNG for the command
// line) through a QImage at the chosen resolution, PDF through QPdfWriter at
// true scale (a page the size of the picture), EMF and SVG through the
// core's vector canvases. Every file is complete or not written at all.
#pragma once

#include <string>

#include "output/PictureExport.h"

class TPlatine;

// The error text, empty when the file was written. A bitmap too large for the
// memory at hand is refused with a message, not a crash.
std::string WritePicture(const TPlatine& p, const TExportOptions& o, const std::string& file);
// The raster path with a Qt image format name ("bmp", "jpg", "png"), painted in
// bands on o.Threads threads.
std::string WriteBitmapPicture(const TPlatine& p, const TExportOptions& o, const std::string& file,
                               const char* qtFormat);
