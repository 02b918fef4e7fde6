// SPDX-License-Identifier: GPL-3.0-or-later
// TBtmap: a raster picture on a panel. A TRechteck whose four nodes are the
// picture's frame: stretched into it when the frame is axis-parallel, drawn
// into the parallelogram of its nodes when rotated. One colour can be
// transparent; the masks of that colour are built once and kept.
// The BMP file bytes are kept as read, so a record is written back unchanged.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/BmpCodec.h"
#include "foundation/SysColors.h"
#include "foundation/Texts.h"
#include "objects/Bt_Rechteck.h"

// Decodes a picture file of a format the core does not read itself (JPEG):
// the front end passes its image codecs in.
using TPictureDecoder = std::function<bool(const std::string& path, TBitmap& out, std::string* error)>;

// New pictures get this frame before the panel places and sizes them.
void SetDefaultPictureFrame(TLinie& picture);
// The four nodes, rounded, form an axis-parallel rectangle.
bool FrameIsAxisParallel(const TLinie& picture);
// node0 and node2 pulled in by half the pen width, rounded.
TRect PictureRect(const TLinie& picture);

// What a raster and a vector picture share: a TRechteck frame that is never
// smoothed or combined, hit over its whole area, and drawn over the picture,
// clear where the picture was shown and hatched gray where it could not be.
class TBildRahmen : public TRechteck {
 public:
  using TBauteil::GetRegion;
  Region GetRegion(Canvas& c, const TRect& within) override;
  bool HitTest(TPoint device, Canvas& c) override;
  void SetGlaetten(bool) override { Glaetten = false; }
  void SetWillsteKnoten(bool) override { WillsteKnoten = false; }
  bool UsesGradient() override { return false; }
  bool CanCombine() override { return false; }

 protected:
  // The frame after the picture; `drawn` says whether the picture was shown.
  void PaintFrame(Canvas& c, bool drawn);
  // A picture file stored inline in the record: its first `headSize` bytes
  // tell its length (0: not such a file), which must fit in what is left
  // before anything that size is allocated. Fails the read with `beyond` or
  // `broken`.
  static std::vector<std::uint8_t> ReadInlineFile(TReader& r, std::size_t headSize,
                                                  std::uint32_t (*length)(const std::uint8_t*, std::size_t),
                                                  const Text3& beyond, const Text3& broken);
};

class TBtmap : public TBildRahmen {
 public:
  TBtmap();
  const char* ClassName() const override { return "TBtmap"; }

  void Paint(Canvas& c) override;
  void WriteRecord(TWriter& w) override;
  void ReadRecord(TReader& r) override;
  std::string GetTypeName() override;
  std::string GetName() override;

  // A BMP file; resolution from its pixels per metre (unknown: 150 dpi).
  bool LoadBitmapFile(const std::string& path, std::string* error = nullptr);
  bool SetBitmapBytes(std::vector<std::uint8_t> bmp, std::string* error = nullptr);
  // Any picture the decoder reads; stored as a 24-bit BMP, resolution 100 dpi.
  bool LoadPictureFile(const std::string& path, const TPictureDecoder& decode, std::string* error = nullptr);
  void SetPicture(const TBitmap& picture);

  const TBitmap& Picture() const { return picture_; }
  const std::vector<std::uint8_t>& BmpBytes() const { return bmp_; }
  void SetTransparency(TColor colour, bool on);

  // One byte a pixel: 1 where the picture has the transparent colour; the
  // inverse mask is 1 where it is drawn.
  const std::vector<std::uint8_t>& Mask() const { return mask_; }
  const std::vector<std::uint8_t>& InverseMask() const { return inverse_; }
  bool MasksBuilt() const { return masksBuilt_; }
  void BuildMasks();

  TColor TransparentColor = clBtnFace;
  bool Transparent = false;
  int ResolutionX = 150, ResolutionY = 150;

 private:
  // The picture as painted: the transparent pixels cleared when transparency is on.
  const TBitmap& Shown();
  std::vector<std::uint8_t> bmp_;
  TBitmap picture_;
  std::vector<std::uint8_t> mask_, inverse_;
  bool masksBuilt_ = false;
  TBitmap shown_;
  bool shownValid_ = false;
  std::mutex shownMutex_;  // bands of one picture paint it on several threads
};

// The bitmap dialog's rules, apart from its window.
struct TBmpDialogModel {
  TColor TransparentColor = clBtnFace;
  bool Transparent = false;
  // The dialog opens on the picture's values.
  static TBmpDialogModel From(const TBtmap& b) { return {b.TransparentColor, b.Transparent}; }
  // A click on the picture takes the clicked pixel's colour and turns transparency on.
  void PickPixel(TColor screenPixel) { TransparentColor = screenPixel & 0xFFFFFF; Transparent = true; }
  // OK: new colour and transparency, masks rebuilt when transparent.
  void Apply(TBtmap& b) const { b.SetTransparency(TransparentColor, Transparent); }
  // The picture shrunk or grown into the paint box keeping its aspect ratio:
  // divided by the larger of picture/box width and height, at the top-left.
  static TRect PreviewRect(int picW, int picH, int boxW, int boxH);
};
