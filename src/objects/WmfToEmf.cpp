// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/WmfToEmf.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

extern "C" {
#include <uemf.h>
}

#include "foundation/Texts.h"
#include "objects/UemfValues.h"

namespace {
constexpr Text3 txWmfNot{"keine WMF-Datei", "not a WMF file", "pas un fichier WMF"};
constexpr Text3 txWmfBroken{"WMF-Datei fehlerhaft", "WMF file malformed", "fichier WMF erroné"};
constexpr Text3 txWmfLarge{"WMF-Datei zu groß", "WMF file too large", "fichier WMF trop grand"};

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
// The converted metafile may not grow beyond this (tiny text records grow most).
constexpr std::size_t kMaxEmf = std::size_t(256) << 20;
// WMF object indexes are 16 bits; EMF handle 0 is the metafile itself.
constexpr std::size_t kMaxObjects = 65534;
// Rectangles of all regions together: each becomes a record when selected.
constexpr std::size_t kMaxRegionRects = 1 << 20;

// WMF record functions.
enum : std::uint16_t {
  wEof = 0x0000, wSaveDc = 0x001E, wRestoreDc = 0x0127, wSetMapMode = 0x0103, wSetBkMode = 0x0102,
  wSetPolyFillMode = 0x0106, wSetTextAlign = 0x012E, wSetTextColor = 0x0209, wSetBkColor = 0x0201,
  wSetWindowOrg = 0x020B, wSetWindowExt = 0x020C, wSetViewportOrg = 0x020D, wSetViewportExt = 0x020E,
  wMoveTo = 0x0214, wLineTo = 0x0213, wPolygon = 0x0324, wPolyline = 0x0325, wPolyPolygon = 0x0538,
  wRectangle = 0x041B, wRoundRect = 0x061C, wEllipse = 0x0418, wArc = 0x0817, wPie = 0x081A, wChord = 0x0830,
  wTextOut = 0x0521, wExtTextOut = 0x0A32, wCreatePen = 0x02FA, wCreateBrush = 0x02FC, wCreateFont = 0x02FB,
  wCreatePalette = 0x00F7, wCreatePatternBrush = 0x01F9, wDibCreatePatternBrush = 0x0142, wCreateRegion = 0x06FF,
  wSelectObject = 0x012D, wDeleteObject = 0x01F0, wStretchDib = 0x0F43, wDibStretchBlt = 0x0B41,
  wDibBitBlt = 0x0940, wIntersectClip = 0x0416, wExcludeClip = 0x0415, wSelectClipRegion = 0x012C,
  wBitBlt = 0x0922, wStretchBlt = 0x0B23
};

std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
std::int16_t S16(const std::uint8_t* p) { return std::int16_t(U16(p)); }
std::uint32_t U32(const std::uint8_t* p) { return std::uint32_t(U16(p)) | (std::uint32_t(U16(p + 2)) << 16); }

bool Fail(std::string* e, const Text3& t) {
  if (e) *e = t.Get();
  return false;
}

U_COLORREF Colour(const std::uint8_t* p) { return colorref3_set(p[0], p[1], p[2]); }

// Windows-1252 text as UTF-16; the bytes 0x80..0x9F are its own letters.
std::vector<std::uint16_t> Cp1252ToUtf16(const std::uint8_t* s, std::size_t n) {
  static constexpr std::uint16_t k80[32] = {0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x8D,   0x017D, 0x8F,
                                            0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178};
  std::vector<std::uint16_t> out;
  out.reserve(n + 1);
  for (std::size_t i = 0; i < n; ++i) out.push_back(s[i] >= 0x80 && s[i] < 0xA0 ? k80[s[i] - 0x80] : s[i]);
  return out;
}

class Converter {
 public:
  Converter(bool placeable, int l, int t, int r, int b, int inch)
      : placeable_(placeable), box_{l, t, r, b}, inch_(inch) {}

  // One WMF record: `p` its parameters (after size and function), `n` their bytes.
  void Record(std::uint16_t fn, const std::uint8_t* p, std::size_t n);
  bool TooLarge() const { return body_.size() > kMaxEmf; }
  std::vector<std::uint8_t> Finish();

 private:
  enum class Kind : std::uint8_t { Free, Drawn, Region, Other };
  void Append(char* rec) {
    if (!rec) return;
    std::uint32_t size;
    std::memcpy(&size, rec + 4, 4);
    body_.insert(body_.end(), reinterpret_cast<std::uint8_t*>(rec), reinterpret_cast<std::uint8_t*>(rec) + size);
    ++records_;
    std::free(rec);
  }
  void See(int x, int y) {
    if (!seen_) minX_ = maxX_ = x, minY_ = maxY_ = y, seen_ = true;
    minX_ = std::min(minX_, x), maxX_ = std::max(maxX_, x), minY_ = std::min(minY_, y), maxY_ = std::max(maxY_, y);
  }
  // WMF rectangles are stored bottom, right, top, left.
  U_RECTL BoxAt(const std::uint8_t* p) {
    const U_RECTL r = Rectl(S16(p + 6), S16(p + 4), S16(p + 2), S16(p));
    See(r.left, r.top), See(r.right, r.bottom);
    return r;
  }
  // The lowest free object slot, as WMF playback fills its table; -1 when full.
  int NewSlot(Kind k) {
    std::size_t i = 0;
    while (i < slots_.size() && slots_[i] != Kind::Free) ++i;
    if (i == slots_.size()) {
      if (i >= kMaxObjects) return -1;
      slots_.push_back(Kind::Free);
    }
    slots_[i] = k;
    maxHandle_ = std::max<std::uint32_t>(maxHandle_, std::uint32_t(i + 1));
    return int(i);
  }
  std::vector<U_POINT16> Points(const std::uint8_t* p, std::size_t count) {
    std::vector<U_POINT16> v(count);
    for (std::size_t i = 0; i < count; ++i) {
      v[i] = point16_set(S16(p + 4 * i), S16(p + 4 * i + 2));
      See(v[i].x, v[i].y);
    }
    return v;
  }
  static U_RECTL Bounds(const std::vector<U_POINT16>& v) {
    if (v.empty()) return Rectl(0, 0, 0, 0);
    U_RECTL r = Rectl(v[0].x, v[0].y, v[0].x, v[0].y);
    for (const auto& q : v)
      r.left = std::min<int>(r.left, q.x), r.right = std::max<int>(r.right, q.x),
      r.top = std::min<int>(r.top, q.y), r.bottom = std::max<int>(r.bottom, q.y);
    return r;
  }
  void Text(int x, int y, const std::uint8_t* s, std::size_t len, const std::uint8_t* dx = nullptr);
  void CreateRegion(const std::uint8_t* p, std::size_t n);
  void SelectRegion(std::size_t slot);
  // An old device-dependent bitmap (its 10-byte header at p, its rows at bits)
  // as a device-independent one; empty when its format has no known colours.
  std::vector<std::uint8_t> DdbToDib(const std::uint8_t* p, const std::uint8_t* bits, std::size_t bitsLen) const;
  void PatternBrush(const std::vector<std::uint8_t>& dib, bool mono);
  void Dib(const std::uint8_t* p, std::size_t n, std::uint32_t rop, int sx, int sy, int sw, int sh, int dx, int dy,
           int dw, int dh);

  bool placeable_;
  struct { int l, t, r, b; } box_;
  int inch_;
  bool seen_ = false;
  int minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
  bool haveWinOrg_ = false, haveWinExt_ = false, haveVpExt_ = false;
  int winOrgX_ = 0, winOrgY_ = 0, winExtX_ = 0, winExtY_ = 0, vpExtX_ = 0, vpExtY_ = 0;
  std::uint16_t mapMode_ = 0;
  std::vector<Kind> slots_;
  std::vector<int> fontHeights_;  // by slot
  std::vector<std::vector<U_RECTL>> regions_;  // by slot: a region's rectangles
  std::size_t regionRects_ = 0;                // all regions' rectangles, bounded
  U_COLORREF textColour_ = colorref3_set(0, 0, 0), bkColour_ = colorref3_set(255, 255, 255);
  int fontHeight_ = 12;           // of the selected font
  std::vector<std::uint8_t> body_;
  std::uint32_t records_ = 0, maxHandle_ = 0;
};

void Converter::Text(int x, int y, const std::uint8_t* s, std::size_t len, const std::uint8_t* dx) {
  if (len == 0) return;
  See(x, y);
  std::vector<std::uint16_t> w = Cp1252ToUtf16(s, len);
  // Advances: the record's own, else about half the font's height a letter
  // (readers that place letters by them need some; our player measures).
  std::vector<std::uint32_t> advance(len, std::uint32_t(std::max(1, std::abs(fontHeight_) / 2)));
  if (dx)
    for (std::size_t i = 0; i < len; ++i) advance[i] = std::uint32_t(std::max<int>(S16(dx + 2 * i), 0));
  char* et = emrtext_set(Pointl(x, y), U_NUM_STR(len), 2, w.data(), 0, Rectl(0, 0, -1, -1), advance.data());
  if (!et) return;
  Append(U_EMREXTTEXTOUTW_set(Rectl(0, 0, -1, -1), U_GM_COMPATIBLE, 1, 1, reinterpret_cast<PU_EMRTEXT>(et)));
  std::free(et);
}

// A region object: a header, its bounds, then scans of rows, each a list of
// left-right pairs. Its rectangles are kept for when it is selected as clip.
void Converter::CreateRegion(const std::uint8_t* p, std::size_t n) {
  const int slot = NewSlot(Kind::Region);
  if (slot < 0) return;
  if (regions_.size() <= std::size_t(slot)) regions_.resize(std::size_t(slot) + 1);
  std::vector<U_RECTL>& rects = regions_[std::size_t(slot)];
  rects.clear();
  if (n < 22) return;
  const std::size_t scans = U16(p + 10);
  std::size_t at = 22;
  for (std::size_t k = 0; k < scans && at + 6 <= n; ++k) {
    const std::size_t count = U16(p + at);
    const int top = S16(p + at + 2), bottom = S16(p + at + 4);
    if (count % 2 || at + 6 + 2 * count + 2 > n) break;
    for (std::size_t i = 0; i < count; i += 2) {
      const int left = S16(p + at + 6 + 2 * i), right = S16(p + at + 8 + 2 * i);
      if (left < right && top < bottom && regionRects_ < kMaxRegionRects) {
        rects.push_back(Rectl(left, top, right, bottom));
        ++regionRects_;
      }
    }
    at += 6 + 2 * count + 2;
  }
}

// The clip becomes the region: its rectangles as a path, selected as clip.
// An empty region clips everything away.
void Converter::SelectRegion(std::size_t slot) {
  const std::vector<U_RECTL>& rects = regions_[slot];
  if (rects.empty()) {
    Append(U_EMRBEGINPATH_set());
    Append(U_EMRENDPATH_set());
    Append(U_EMRSELECTCLIPPATH_set(U_RGN_COPY));
    Append(U_EMRINTERSECTCLIPRECT_set(Rectl(0, 0, 0, 0)));
    return;
  }
  Append(U_EMRBEGINPATH_set());
  for (const U_RECTL& r : rects) Append(U_EMRRECTANGLE_set(r));
  Append(U_EMRENDPATH_set());
  Append(U_EMRSELECTCLIPPATH_set(U_RGN_COPY));
}

std::vector<std::uint8_t> Converter::DdbToDib(const std::uint8_t* p, const std::uint8_t* bits,
                                              std::size_t bitsLen) const {
  const int w = S16(p + 2), h = S16(p + 4), rowBytes = S16(p + 6), planes = p[8], bpp = p[9];
  if (w <= 0 || h <= 0 || planes != 1 || (bpp != 1 && bpp != 4 && bpp != 24 && bpp != 32)) return {};
  if (rowBytes < (w * bpp + 7) / 8 || std::uint64_t(rowBytes) * std::uint64_t(h) > bitsLen) return {};
  // Colours of a device bitmap: a mono one paints its 0 bits in the text
  // colour and its 1 bits in the background colour; four bits are the 16
  // standard colours of the display of that time.
  std::vector<U_COLORREF> colours;
  if (bpp == 1) {
    colours = {textColour_, bkColour_};
  } else if (bpp == 4) {
    static constexpr std::uint8_t kVga[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                                 {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                                 {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                                 {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    for (const auto& c : kVga) colours.push_back(colorref3_set(c[0], c[1], c[2]));
  }
  const std::size_t stride = (std::size_t(w) * bpp + 31) / 32 * 4;
  std::vector<std::uint8_t> dib;
  auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) dib.push_back(std::uint8_t(v >> (8 * i))); };
  for (std::uint32_t v : {40u, std::uint32_t(w), std::uint32_t(h), 1u | (std::uint32_t(bpp) << 16), 0u,
                          std::uint32_t(stride * std::size_t(h)), 0u, 0u, std::uint32_t(colours.size()), 0u})
    put32(v);
  for (const U_COLORREF& c : colours) dib.insert(dib.end(), {c.Blue, c.Green, c.Red, 0});
  // Device rows run top-down in whole words; a DIB's bottom-up in double words.
  const std::size_t used = (std::size_t(w) * bpp + 7) / 8;
  for (int y = h - 1; y >= 0; --y) {
    const std::uint8_t* row = bits + std::size_t(y) * std::size_t(rowBytes);
    dib.insert(dib.end(), row, row + used);
    dib.insert(dib.end(), stride - used, 0);
  }
  return dib;
}

// A pattern brush in the lowest free slot; one that cannot be read paints grey.
void Converter::PatternBrush(const std::vector<std::uint8_t>& dib, bool mono) {
  const int slot = NewSlot(Kind::Drawn);
  if (slot < 0) return;
  const std::uint32_t ih = std::uint32_t(slot + 1);
  std::uint64_t colours = 0;
  bool ok = dib.size() >= 40 && U32(dib.data()) == 40;
  if (ok) {
    const std::uint16_t bits = U16(dib.data() + 14);
    const std::uint32_t used = U32(dib.data() + 32);
    colours = used ? used : bits <= 8 ? (1u << bits) : 0;
    ok = U32(dib.data() + 16) == 0 && 40 + colours * 4 <= dib.size() &&
         std::uint64_t(get_real_color_count(reinterpret_cast<const char*>(dib.data()))) == colours;
  }
  if (!ok) {
    Append(U_EMRCREATEBRUSHINDIRECT_set(ih, logbrush_set(U_BS_SOLID, colorref3_set(128, 128, 128), 0)));
    return;
  }
  std::vector<std::uint8_t> copy = dib;  // the builders want writable bytes
  const std::size_t bmi = 40 + std::size_t(colours) * 4;
  const auto make = mono ? U_EMRCREATEMONOBRUSH_set : U_EMRCREATEDIBPATTERNBRUSHPT_set;
  Append(make(ih, U_DIB_RGB_COLORS, reinterpret_cast<PU_BITMAPINFO>(copy.data()), std::uint32_t(copy.size() - bmi),
              reinterpret_cast<char*>(copy.data() + bmi)));
}

// A device-independent bitmap (header, colours, pixels) into a STRETCHDIBITS.
void Converter::Dib(const std::uint8_t* p, std::size_t n, std::uint32_t rop, int sx, int sy, int sw, int sh, int dx,
                    int dy, int dw, int dh) {
  if (n < 40 || U32(p) != 40) return;
  const std::uint16_t bits = U16(p + 14);
  const std::uint32_t compression = U32(p + 16), used = U32(p + 32);
  if (compression > 2 || (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)) return;
  // libUEMF counts the colour table alike: the used colours, else all a palette bitmap has.
  const std::uint64_t colours = used ? used : bits <= 8 ? (1u << bits) : 0;
  const std::uint64_t bmi = 40 + colours * 4;
  if (bmi > n || std::uint64_t(get_real_color_count(reinterpret_cast<const char*>(p))) != colours) return;
  std::vector<std::uint8_t> copy(p, p + n);  // the builder wants aligned, writable bytes
  See(dx, dy), See(dx + dw, dy + dh);
  Append(U_EMRSTRETCHDIBITS_set(Rectl(dx, dy, dx + dw, dy + dh), Pointl(dx, dy), Pointl(dw, dh), Pointl(sx, sy), Pointl(sw, sh),
                                U_DIB_RGB_COLORS, rop, reinterpret_cast<PU_BITMAPINFO>(copy.data()),
                                std::uint32_t(n - bmi), reinterpret_cast<char*>(copy.data() + bmi)));
}

void Converter::Record(std::uint16_t fn, const std::uint8_t* p, std::size_t n) {
  auto need = [&](std::size_t bytes) { return n >= bytes; };
  switch (fn) {
    case wSaveDc: Append(U_EMRSAVEDC_set()); break;
    case wRestoreDc:
      if (need(2)) Append(U_EMRRESTOREDC_set(std::min<int>(S16(p), -1)));
      break;
    // The mapping from logical units onto the picture is set up front; the
    // file's own mapping mode and viewport belong to the device it was made on.
    case wSetMapMode:
      if (need(2) && !mapMode_) mapMode_ = U16(p);
      break;
    case wSetViewportExt:
      if (need(4) && !haveVpExt_) haveVpExt_ = true, vpExtY_ = S16(p), vpExtX_ = S16(p + 2);
      break;
    case wSetViewportOrg: break;
    case wSetWindowOrg:
      if (!need(4)) break;
      if (!haveWinOrg_) haveWinOrg_ = true, winOrgY_ = S16(p), winOrgX_ = S16(p + 2);
      Append(U_EMRSETWINDOWORGEX_set(Pointl(S16(p + 2), S16(p))));
      break;
    case wSetWindowExt:
      if (!need(4)) break;
      if (!haveWinExt_) haveWinExt_ = true, winExtY_ = S16(p), winExtX_ = S16(p + 2);
      Append(U_EMRSETWINDOWEXTEX_set(sizel_set(S16(p + 2), S16(p))));
      break;
    case wSetBkMode: if (need(2)) Append(U_EMRSETBKMODE_set(U16(p))); break;
    case wSetPolyFillMode: if (need(2)) Append(U_EMRSETPOLYFILLMODE_set(U16(p) == 2 ? U_WINDING : U_ALTERNATE)); break;
    case wSetTextAlign: if (need(2)) Append(U_EMRSETTEXTALIGN_set(U16(p))); break;
    case wSetTextColor: if (need(4)) textColour_ = Colour(p), Append(U_EMRSETTEXTCOLOR_set(Colour(p))); break;
    case wSetBkColor: if (need(4)) bkColour_ = Colour(p), Append(U_EMRSETBKCOLOR_set(Colour(p))); break;
    case wMoveTo:
      if (need(4)) See(S16(p + 2), S16(p)), Append(U_EMRMOVETOEX_set(Pointl(S16(p + 2), S16(p))));
      break;
    case wLineTo:
      if (need(4)) See(S16(p + 2), S16(p)), Append(U_EMRLINETO_set(Pointl(S16(p + 2), S16(p))));
      break;
    case wPolygon:
    case wPolyline: {
      if (!need(2)) break;
      const std::size_t count = U16(p);
      if (count == 0 || 2 + 4 * count > n) break;
      const auto pts = Points(p + 2, count);
      const auto make = fn == wPolygon ? U_EMRPOLYGON16_set : U_EMRPOLYLINE16_set;
      Append(make(Bounds(pts), std::uint32_t(count), pts.data()));
      break;
    }
    case wPolyPolygon: {
      if (!need(2)) break;
      const std::size_t polys = U16(p);
      if (polys == 0 || 2 + 2 * polys > n) break;
      std::vector<std::uint32_t> counts(polys);
      std::size_t total = 0;
      for (std::size_t i = 0; i < polys; ++i) total += counts[i] = U16(p + 2 + 2 * i);
      if (total == 0 || 2 + 2 * polys + 4 * total > n) break;
      const auto pts = Points(p + 2 + 2 * polys, total);
      Append(U_EMRPOLYPOLYGON16_set(Bounds(pts), std::uint32_t(polys), counts.data(), std::uint32_t(total), pts.data()));
      break;
    }
    case wRectangle: if (need(8)) Append(U_EMRRECTANGLE_set(BoxAt(p))); break;
    case wEllipse: if (need(8)) Append(U_EMRELLIPSE_set(BoxAt(p))); break;
    case wRoundRect:
      if (need(12)) Append(U_EMRROUNDRECT_set(BoxAt(p + 4), sizel_set(S16(p + 2), S16(p))));
      break;
    case wArc:
    case wPie:
    case wChord: {
      if (!need(16)) break;
      const U_RECTL box = BoxAt(p + 8);
      const U_POINTL end = Pointl(S16(p + 2), S16(p)), start = Pointl(S16(p + 6), S16(p + 4));
      const auto make = fn == wArc ? U_EMRARC_set : fn == wPie ? U_EMRPIE_set : U_EMRCHORD_set;
      Append(make(box, start, end));
      break;
    }
    case wTextOut: {
      if (!need(2)) break;
      const std::size_t len = std::max<int>(S16(p), 0), padded = (len + 1) & ~std::size_t(1);
      if (2 + padded + 4 > n) break;
      Text(S16(p + 2 + padded + 2), S16(p + 2 + padded), p + 2, len);
      break;
    }
    case wExtTextOut: {
      if (!need(8)) break;
      const std::size_t len = std::max<int>(S16(p + 4), 0);
      const std::size_t at = 8 + ((U16(p + 6) & 0x0006) ? 8 : 0);  // opaque or clipped: a rectangle
      if (at + len > n) break;
      const std::size_t dxAt = at + ((len + 1) & ~std::size_t(1));
      Text(S16(p + 2), S16(p), p + at, len, dxAt + 2 * len <= n ? p + dxAt : nullptr);
      break;
    }
    case wCreatePen: {
      const int slot = NewSlot(need(10) ? Kind::Drawn : Kind::Other);
      if (slot < 0 || !need(10)) break;
      U_POINT w;
      w.x = std::max<int>(S16(p + 2), 0), w.y = 0;
      Append(U_EMRCREATEPEN_set(std::uint32_t(slot + 1), logpen_set(U16(p) & 0xFF, w, Colour(p + 6))));
      break;
    }
    case wCreateBrush: {
      const int slot = NewSlot(need(8) ? Kind::Drawn : Kind::Other);
      if (slot < 0 || !need(8)) break;
      const std::uint16_t style = U16(p);
      // Pattern styles have no pattern here: they draw in the brush colour.
      const std::uint32_t s = style == U_BS_NULL || style == U_BS_HATCHED ? style : U_BS_SOLID;
      Append(U_EMRCREATEBRUSHINDIRECT_set(std::uint32_t(slot + 1), logbrush_set(s, Colour(p + 2), U16(p + 6))));
      break;
    }
    case wCreateFont: {
      const int slot = NewSlot(need(18) ? Kind::Drawn : Kind::Other);
      if (slot < 0 || !need(18)) break;
      std::uint16_t face[U_LF_FACESIZE] = {};
      const std::size_t room = std::min<std::size_t>(n - 18, U_LF_FACESIZE - 1);
      std::size_t len = 0;
      while (len < room && p[18 + len]) ++len;
      const auto wide = Cp1252ToUtf16(p + 18, len);
      std::copy(wide.begin(), wide.end(), face);
      if (fontHeights_.size() <= std::size_t(slot)) fontHeights_.resize(std::size_t(slot) + 1, 0);
      fontHeights_[std::size_t(slot)] = S16(p) ? S16(p) : 12;
      const U_LOGFONT lf = logfont_set(S16(p), S16(p + 2), S16(p + 4), S16(p + 6), S16(p + 8), p[10], p[11], p[12],
                                       p[13], p[14], p[15], p[16], p[17], face);
      Append(U_EMREXTCREATEFONTINDIRECTW_set(std::uint32_t(slot + 1), reinterpret_cast<const char*>(&lf), nullptr));
      break;
    }
    case wCreatePalette: NewSlot(Kind::Other); break;
    case wCreateRegion: CreateRegion(p, n); break;
    case wCreatePatternBrush: {
      // A device bitmap's header (14 bytes, the last four its old pointer to
      // the bits), 18 reserved bytes, its rows. A mono one takes the text and
      // background colours where it paints.
      std::vector<std::uint8_t> dib;
      if (need(32)) dib = DdbToDib(p, p + 32, n - 32);
      const bool mono = need(32) && p[9] == 1;
      if (mono && dib.size() >= 48) {  // palette black and white: 0 and 1 as they stand
        std::fill(dib.begin() + 40, dib.begin() + 44, 0);
        std::fill(dib.begin() + 44, dib.begin() + 47, 255);
      }
      PatternBrush(dib, mono);
      break;
    }
    case wDibCreatePatternBrush: {
      // Style, colour use, the bitmap. Palette indexes have no colours here.
      std::vector<std::uint8_t> dib;
      if (need(4 + 40) && U16(p + 2) == U_DIB_RGB_COLORS) dib.assign(p + 4, p + n);
      const bool mono = U16(p) == U_BS_PATTERN && dib.size() >= 40 && U16(dib.data() + 14) == 1;
      PatternBrush(dib, mono);
      break;
    }
    case wSelectClipRegion:
      if (need(2) && U16(p) < slots_.size() && slots_[U16(p)] == Kind::Region) SelectRegion(U16(p));
      break;
    case wSelectObject:
      if (need(2) && U16(p) < slots_.size() && slots_[U16(p)] == Kind::Region) {
        SelectRegion(U16(p));  // a region selected is the clip
      } else if (need(2) && U16(p) < slots_.size() && slots_[U16(p)] == Kind::Drawn) {
        Append(U_EMRSELECTOBJECT_set(U16(p) + 1u));
        if (U16(p) < fontHeights_.size() && fontHeights_[U16(p)]) fontHeight_ = fontHeights_[U16(p)];
      }
      break;
    case wDeleteObject:
      if (need(2) && U16(p) < slots_.size()) {
        if (slots_[U16(p)] == Kind::Drawn) Append(U_EMRDELETEOBJECT_set(U16(p) + 1u));
        slots_[U16(p)] = Kind::Free;
        if (U16(p) < fontHeights_.size()) fontHeights_[U16(p)] = 0;
        if (U16(p) < regions_.size()) regions_[U16(p)].clear();
      }
      break;
    case wIntersectClip: if (need(8)) Append(U_EMRINTERSECTCLIPRECT_set(BoxAt(p))); break;
    case wExcludeClip: if (need(8)) Append(U_EMREXCLUDECLIPRECT_set(BoxAt(p))); break;
    case wStretchDib:
      // rop, usage, source h w y x, destination h w y x, the bitmap.
      if (need(22) && U16(p + 4) == 0)
        Dib(p + 22, n - 22, U32(p), S16(p + 12), S16(p + 10), S16(p + 8), S16(p + 6), S16(p + 20), S16(p + 18),
            S16(p + 16), S16(p + 14));
      break;
    case wDibStretchBlt:
      // rop, source h w y x, destination h w y x, the bitmap (without one the record has a reserved word).
      if (need(22 + 40))
        Dib(p + 20, n - 20, U32(p), S16(p + 10), S16(p + 8), S16(p + 6), S16(p + 4), S16(p + 18), S16(p + 16),
            S16(p + 14), S16(p + 12));
      break;
    case wDibBitBlt:
      // rop, source y x, height, width, destination y x, the bitmap.
      if (need(18 + 40))
        Dib(p + 16, n - 16, U32(p), S16(p + 6), S16(p + 4), S16(p + 10), S16(p + 8), S16(p + 14), S16(p + 12),
            S16(p + 10), S16(p + 8));
      break;
    case wBitBlt:
    case wStretchBlt: {
      // With a device bitmap: rop, (source h w for a stretch), source y x,
      // height width, destination y x, the bitmap's header and rows. Without
      // one the record is shorter and paints with the brush: not drawn.
      const bool stretch = fn == wStretchBlt;
      const std::size_t at = stretch ? 20 : 16;
      if (!need(at + 10)) break;
      const std::vector<std::uint8_t> dib = DdbToDib(p + at, p + at + 10, n - at - 10);
      if (dib.empty()) break;
      const int sh = stretch ? S16(p + 4) : S16(p + 8), sw = stretch ? S16(p + 6) : S16(p + 10);
      const int sy = stretch ? S16(p + 8) : S16(p + 4), sx = stretch ? S16(p + 10) : S16(p + 6);
      const int dh = stretch ? S16(p + 12) : S16(p + 8), dw = stretch ? S16(p + 14) : S16(p + 10);
      const int dy = stretch ? S16(p + 16) : S16(p + 12), dx = stretch ? S16(p + 18) : S16(p + 14);
      Dib(dib.data(), dib.size(), U32(p), sx, sy, sw, sh, dx, dy, dw, dh);
      break;
    }
    default: break;  // records we do not draw
  }
}

std::vector<std::uint8_t> Converter::Finish() {
  // The window: a placeable file's box, else the file's window, else its points.
  int ox = 0, oy = 0, ex = 1, ey = 1;
  double unitsPerInchX = 96, unitsPerInchY = 96;
  if (placeable_) {
    ox = box_.l, oy = box_.t, ex = box_.r - box_.l, ey = box_.b - box_.t;
    unitsPerInchX = unitsPerInchY = inch_;
  } else {
    double fixed = 0;
    switch (mapMode_) {
      case U_MM_LOMETRIC: fixed = 254; break;
      case U_MM_HIMETRIC: fixed = 2540; break;
      case U_MM_LOENGLISH: fixed = 100; break;
      case U_MM_HIENGLISH: fixed = 1000; break;
      case U_MM_TWIPS: fixed = 1440; break;
      default: break;
    }
    if (haveWinExt_ && winExtX_ && winExtY_) {
      ox = haveWinOrg_ ? winOrgX_ : 0, oy = haveWinOrg_ ? winOrgY_ : 0, ex = winExtX_, ey = winExtY_;
    } else if (seen_) {
      // Fixed modes count y upwards.
      ox = minX_, ex = std::max(maxX_ - minX_, 1);
      if (fixed) oy = maxY_, ey = -std::max(maxY_ - minY_, 1);
      else oy = minY_, ey = std::max(maxY_ - minY_, 1);
    }
    if (fixed) {
      unitsPerInchX = unitsPerInchY = fixed;
    } else if (haveVpExt_ && vpExtX_ && vpExtY_) {
      unitsPerInchX = 96.0 * std::abs(ex) / std::abs(vpExtX_), unitsPerInchY = 96.0 * std::abs(ey) / std::abs(vpExtY_);
    }
  }
  if (ex == 0) ex = 1;
  if (ey == 0) ey = 1;
  // Frame in 0.01 mm; the reference device has a pixel of 0.01 mm, so its
  // pixels and the frame agree and the player needs no rounding of its own.
  const int w = std::max(1, int(std::min(std::abs(ex) * 2540.0 / unitsPerInchX, 2e9)));
  const int h = std::max(1, int(std::min(std::abs(ey) * 2540.0 / unitsPerInchY, 2e9)));
  std::vector<std::uint8_t> body;
  body.swap(body_);
  const std::uint32_t bodyRecords = records_;
  records_ = 0;
  Append(U_EMRHEADER_set(Rectl(0, 0, w - 1, h - 1), Rectl(0, 0, w, h), nullptr, 0, nullptr, sizel_set(100000, 100000),
                         sizel_set(1000, 1000), 0));
  Append(U_EMRSETMAPMODE_set(U_MM_ANISOTROPIC));
  Append(U_EMRSETVIEWPORTORGEX_set(Pointl(0, 0)));
  Append(U_EMRSETVIEWPORTEXTEX_set(sizel_set(w, h)));
  Append(U_EMRSETWINDOWORGEX_set(Pointl(ox, oy)));
  Append(U_EMRSETWINDOWEXTEX_set(sizel_set(ex, ey)));
  std::vector<std::uint8_t> out = std::move(body_);
  out.insert(out.end(), body.begin(), body.end());
  // The end record without a palette: type, size, entries, their offset, size again.
  for (std::uint32_t v : {std::uint32_t(U_EMR_EOF), 20u, 0u, 16u, 20u})
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
  const std::uint32_t total = std::uint32_t(out.size()), count = records_ + bodyRecords + 1;
  const std::uint16_t handles = std::uint16_t(std::min<std::uint32_t>(maxHandle_ + 1, 0xFFFF));
  std::memcpy(out.data() + 48, &total, 4);
  std::memcpy(out.data() + 52, &count, 4);
  std::memcpy(out.data() + 56, &handles, 2);
  return out;
}
}  // namespace

bool LooksLikeWmf(const std::uint8_t* data, std::size_t n) {
  if (n >= 4 && U32(data) == kPlaceableKey) return true;
  // Type 1 (memory) or 2 (disk), a header of 9 words, version 1.0 or 3.0.
  return n >= 6 && (U16(data) == 1 || U16(data) == 2) && U16(data + 2) == 9 &&
         (U16(data + 4) == 0x0100 || U16(data + 4) == 0x0300);
}

bool WmfToEmf(const std::uint8_t* data, std::size_t n, std::vector<std::uint8_t>& emf, std::string* error) {
  if (!LooksLikeWmf(data, n)) return Fail(error, txWmfNot);
  std::size_t at = 0;
  bool placeable = false;
  int l = 0, t = 0, r = 0, b = 0, inch = 1440;
  if (U32(data) == kPlaceableKey) {
    if (n < 22) return Fail(error, txWmfBroken);
    placeable = true;
    l = S16(data + 6), t = S16(data + 8), r = S16(data + 10), b = S16(data + 12);
    if (U16(data + 14)) inch = U16(data + 14);
    if (r == l || b == t) return Fail(error, txWmfBroken);
    at = 22;
    if (!LooksLikeWmf(data + at, n - at)) return Fail(error, txWmfBroken);
  }
  if (n - at < 18) return Fail(error, txWmfBroken);
  at += 18;
  Converter conv(placeable, l, t, r, b, inch);
  for (;;) {
    if (n - at < 6) return Fail(error, txWmfBroken);  // the end record is missing
    const std::uint64_t size = std::uint64_t(U32(data + at)) * 2;
    const std::uint16_t fn = U16(data + at + 4);
    if (size < 6 || size > n - at) return Fail(error, txWmfBroken);
    if (fn == wEof) break;
    conv.Record(fn, data + at + 6, std::size_t(size - 6));
    if (conv.TooLarge()) return Fail(error, txWmfLarge);
    at += std::size_t(size);
  }
  emf = conv.Finish();
  return true;
}
