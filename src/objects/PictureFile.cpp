// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/PictureFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "foundation/Texts.h"
#include "objects/Bt_Metafile.h"

namespace {
constexpr Text3 txPictureType{"unbekannte Bildart (BMP, JPG, EMF)", "unknown picture type (BMP, JPG, EMF)",
                              "type d'image inconnu (BMP, JPG, EMF)"};
constexpr Text3 txPictureEmpty{"Bild ohne Größe", "picture without size", "image sans taille"};

std::string LowerExtension(const std::string& path) {
  std::string e = std::filesystem::path(path).extension().string();
  std::transform(e.begin(), e.end(), e.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
  return e;
}
}  // namespace

TPictureKind PictureKindOf(const std::string& path) {
  const std::string e = LowerExtension(path);
  if (e == ".bmp" || e == ".jpg" || e == ".jpeg") return TPictureKind::Bitmap;
  if (e == ".emf" || e == ".wmf") return TPictureKind::Metafile;
  return TPictureKind::Unknown;
}

TLoadedPicture LoadPictureFile(const std::string& path, const TPictureDecoder& decodeOther) {
  TLoadedPicture out;
  out.Kind = PictureKindOf(path);
  std::unique_ptr<TBildRahmen> pic;
  if (out.Kind == TPictureKind::Bitmap) {
    auto b = std::make_unique<TBtmap>();
    const bool bmp = LowerExtension(path) == ".bmp";
    const bool ok = bmp ? b->LoadBitmapFile(path, &out.Error) : b->LoadPictureFile(path, decodeOther, &out.Error);
    if (!ok) return out;
    out.WidthMm = b->Picture().Width * 25.4L / b->ResolutionX;
    out.HeightMm = b->Picture().Height * 25.4L / b->ResolutionY;
    pic = std::move(b);
  } else if (out.Kind == TPictureKind::Metafile) {
    auto m = std::make_unique<TMeta>();
    if (!m->LoadMetafile(path, &out.Error)) return out;
    out.WidthMm = m->FrameWidth() / 100.0L;
    out.HeightMm = m->FrameHeight() / 100.0L;
    pic = std::move(m);
  } else {
    out.Error = Tr(txPictureType);
    return out;
  }
  if (!(out.WidthMm > 0) || !(out.HeightMm > 0)) {
    out.Error = Tr(txPictureEmpty);
    return out;
  }
  out.Picture = std::move(pic);
  return out;
}
