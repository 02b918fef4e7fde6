// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/bt_Bitmap.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "foundation/LargeBuffer.h"
#include "foundation/Texts.h"

namespace {
constexpr Text3 txBitmap{"Bitmap", "Bitmap", "Bitmap"};
constexpr Text3 txBmpBeyond{"Bitmap reicht über die Daten hinaus", "bitmap beyond the data",
                            "bitmap au-delà des données"};
constexpr Text3 txBmpBroken{"Bitmap fehlerhaft", "bitmap malformed", "bitmap erronée"};
constexpr Text3 txFileUnreadable{"Datei nicht lesbar", "file not readable", "fichier illisible"};

bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out, std::string* error) {
  try {
    TFileStream f(path, TFileStream::Mode::Read);
    if (f.Size() > (std::uint64_t(1) << 31)) throw ReadError(txFileUnreadable.Get(), 0);
    out.resize(std::size_t(f.Size()));
    if (f.Read(out.data(), out.size()) != out.size()) throw ReadError(txFileUnreadable.Get(), 0);
    return true;
  } catch (const ReadError& e) {
    if (error) *error = e.Reason();
    return false;
  }
}
}  // namespace

void SetDefaultPictureFrame(TLinie& p) {
  p.ClearNodes();
  for (TWorldPoint q : {TWorldPoint{0, 0}, TWorldPoint{100, 0}, TWorldPoint{100, 100}, TWorldPoint{0, 100}})
    p.AddNode(q);
}

bool FrameIsAxisParallel(const TLinie& p) {
  if (p.NodeCount() < 4) return false;
  const TPoint n0 = RoundPoint(p.Node(0)), n1 = RoundPoint(p.Node(1)), n2 = RoundPoint(p.Node(2)),
               n3 = RoundPoint(p.Node(3));
  return n0.X == n3.X && n1.X == n2.X && n0.Y == n1.Y && n2.Y == n3.Y;
}

TRect PictureRect(const TLinie& p) {
  const Extended h = p.StiftBreite / 2;
  const TWorldPoint a = p.Node(0), b = p.Node(2);
  return {Round(a.X + h), Round(a.Y + h), Round(b.X - h), Round(b.Y - h)};
}

Region TBildRahmen::GetRegion(Canvas& c, const TRect& within) {
  if (NodeCount() < 2) return {};
  TScratchPoints pts;
  BuildStepPoints(*pts, 0.05);
  return PointBufferRegion(c, *pts, within);
}

bool TBildRahmen::HitTest(TPoint device, Canvas& c) {
  if (HiddenOn(c)) return false;
  if (InOutline(c)) return TRechteck::HitTest(device, c);
  if (NodeCount() < 2 || !InCoarseBox(GetBounds(), device, c)) return false;
  // The whole picture area hits, drawn or not.
  TScratchPoints pts;
  BuildStepPoints(*pts, 0.5);
  return PointBufferContains(c, *pts, device);
}

std::vector<std::uint8_t> TBildRahmen::ReadInlineFile(TReader& r, std::size_t headSize,
                                                     std::uint32_t (*length)(const std::uint8_t*, std::size_t),
                                                     const Text3& beyond, const Text3& broken) {
  if (r.BytesLeft() < headSize) r.Fail(beyond.Get());
  std::vector<std::uint8_t> bytes(headSize);
  r.ReadBlock(bytes.data(), headSize);
  const std::uint32_t len = length(bytes.data(), headSize);
  if (!len) r.Fail(broken.Get());
  // The length comes from the file: it must fit in what is left before we allocate it.
  if (len < headSize || len - headSize > r.BytesLeft()) r.Fail(beyond.Get());
  ReserveLarge(bytes, len);
  bytes.resize(len);
  r.ReadBlock(bytes.data() + headSize, len - headSize);
  return bytes;
}

void TBildRahmen::PaintFrame(Canvas& c, bool drawn) {
  // The frame's fill is the object's own state (a later save stores it), but
  // bands of one picture paint the same frame on several threads: the state is
  // written under a lock and only when it differs, so once set no paint writes.
  {
    static std::mutex frameState;
    const std::lock_guard<std::mutex> lock(frameState);
    const TBrushStyle style = drawn && !Fraesen ? bsClear : bsBDiagonal;
    if (BrushStyle != style) BrushStyle = style;
    if (BrushFarbe != clGray) BrushFarbe = clGray;
    if (VerlaufStyle != fsEinfach) VerlaufStyle = fsEinfach;
  }
  TRechteck::Paint(c);
}

TBtmap::TBtmap() {
  Typ = TypBitmap;
  BrushStyle = bsBDiagonal;
  BrushFarbe = clGray;
  StiftFarbe = clBlack;
  StiftBreite = 0;
  StiftPattern = ptClear;
  SetDefaultPictureFrame(*this);
  SetPicture({});
}

// ---------------------------------------------------------------- picture

bool TBtmap::SetBitmapBytes(std::vector<std::uint8_t> bmp, std::string* error) {
  TBitmap pic;
  TBmpInfo info;
  if (!DecodeBmpFile(bmp.data(), bmp.size(), pic, &info, error)) return false;
  // Bytes past the file's own length are not part of it.
  bmp.resize(BmpFileLength(bmp.data(), bmp.size()));
  bmp_ = std::move(bmp);
  picture_ = std::move(pic);
  ResolutionX = PelsPerMeterToDpi(info.XPelsPerMeter);
  ResolutionY = PelsPerMeterToDpi(info.YPelsPerMeter);
  masksBuilt_ = false;
  shownValid_ = false;
  if (Transparent) BuildMasks();
  return true;
}

bool TBtmap::LoadBitmapFile(const std::string& path, std::string* error) {
  std::vector<std::uint8_t> bytes;
  return ReadWholeFile(path, bytes, error) && SetBitmapBytes(std::move(bytes), error);
}

void TBtmap::SetPicture(const TBitmap& picture) {
  TBitmap opaque = picture;
  for (auto& p : opaque.Pixels) p |= 0xFF000000u;
  bmp_ = EncodeBmp24(opaque);
  picture_ = std::move(opaque);
  masksBuilt_ = false;
  shownValid_ = false;
  if (Transparent) BuildMasks();
}

bool TBtmap::LoadPictureFile(const std::string& path, const TPictureDecoder& decode, std::string* error) {
  TBitmap pic;
  if (!decode || !decode(path, pic, error)) return false;
  SetPicture(pic);
  ResolutionX = ResolutionY = 100;
  return true;
}

void TBtmap::SetTransparency(TColor colour, bool on) {
  if (colour != TransparentColor) masksBuilt_ = false;
  TransparentColor = colour;
  Transparent = on;
  shownValid_ = false;
  if (on) BuildMasks();
}

void TBtmap::BuildMasks() {
  if (masksBuilt_) return;
  // A system colour is compared as the colour it paints.
  const TColor c = ColorToRGB(TransparentColor);
  const std::uint32_t key = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
  const std::size_t n = picture_.Pixels.size();
  mask_.resize(n);
  inverse_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    mask_[i] = (picture_.Pixels[i] & 0xFFFFFF) == key;
    inverse_[i] = !mask_[i];
  }
  masksBuilt_ = true;
  shownValid_ = false;
}

const TBitmap& TBtmap::Shown() {
  if (!Transparent) return picture_;
  std::lock_guard lock(shownMutex_);
  BuildMasks();
  if (!shownValid_) {
    shown_ = picture_;
    for (std::size_t i = 0; i < shown_.Pixels.size(); ++i)
      if (!inverse_[i]) shown_.Pixels[i] = 0;
    shownValid_ = true;
  }
  return shown_;
}

// ---------------------------------------------------------------- painting

void TBtmap::Paint(Canvas& c) {
  if (PaintSuppressed(c) || NodeCount() < 2) return;
  bool drawn = false;
  if (!XORFlag && !InOutline(c) && !Fraesen && NodeCount() >= 4 && !picture_.Empty()) {
    if (FrameIsAxisParallel(*this)) {
      c.StretchDraw(PictureRect(*this), Shown());
    } else {
      // Top-left, top-right and bottom-left corners of the unrotated picture.
      const TPoint corners[3] = {RoundPoint(Node(0)), RoundPoint(Node(1)), RoundPoint(Node(3))};
      c.PlgBlt(corners, Shown());
    }
    drawn = true;
  }
  PaintFrame(c, drawn);
}

// ---------------------------------------------------------------- record

void TBtmap::WriteRecord(TWriter& w) {
  TRechteck::WriteRecord(w);
  w.WriteBlock(bmp_.data(), bmp_.size());
  w.WriteColor(TransparentColor);
  w.WriteBoolean(Transparent);
}

void TBtmap::ReadRecord(TReader& r) {
  TRechteck::ReadRecord(r);
  std::vector<std::uint8_t> bytes = ReadInlineFile(r, 14, BmpFileLength, txBmpBeyond, txBmpBroken);
  std::string why;
  Transparent = false;
  if (!SetBitmapBytes(std::move(bytes), &why)) r.Fail(txBmpBroken.Get() + std::string(": ") + why);
  TransparentColor = r.ReadColor();
  Transparent = r.ReadBoolean();
  masksBuilt_ = false;
  shownValid_ = false;
  if (Transparent) BuildMasks();
}

std::string TBtmap::GetTypeName() { return txBitmap.Get(); }
std::string TBtmap::GetName() { return NameWithDefault(txBitmap.De, txBitmap.En, txBitmap.Fr); }

TRect TBmpDialogModel::PreviewRect(int picW, int picH, int boxW, int boxH) {
  if (picW <= 0 || picH <= 0 || boxW <= 0 || boxH <= 0) return {0, 0, 0, 0};
  const double scale = std::max(double(picW) / boxW, double(picH) / boxH);
  return {0, 0, int(picW / scale + 0.5), int(picH / scale + 0.5)};
}
