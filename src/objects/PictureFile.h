// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a picture file into a new picture object: BMP through our own codec,
// other bitmaps (JPEG) through the caller's decoder, EMF as a metafile. The
// window's import command and the command line's share it, so both accept
// and refuse the same files and give a picture the same natural size.
#pragma once

#include <memory>
#include <string>

#include "objects/bt_Bitmap.h"

enum class TPictureKind { Unknown, Bitmap, Metafile };
// By the file name's extension (.bmp .jpg .jpeg / .emf .wmf), in any case.
TPictureKind PictureKindOf(const std::string& path);

struct TLoadedPicture {
  std::unique_ptr<TBildRahmen> Picture;  // null when the file was refused
  TPictureKind Kind = TPictureKind::Unknown;
  // Natural size: a bitmap's pixels at its resolution, a metafile's frame.
  Extended WidthMm = 0, HeightMm = 0;
  std::string Error;  // why it was refused, in the current language
  bool Ok() const { return Picture != nullptr; }
};

// A picture without a size is refused. The object's frame is not set.
TLoadedPicture LoadPictureFile(const std::string& path, const TPictureDecoder& decodeOther);
