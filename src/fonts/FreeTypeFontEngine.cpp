// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts/FreeTypeFontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cctype>

namespace {

bool IsOn(char tag) { return FT_CURVE_TAG(tag) == FT_CURVE_TAG_ON; }
bool IsCubic(char tag) { return FT_CURVE_TAG(tag) == FT_CURVE_TAG_CUBIC; }

// Turns the points of an outline (font units) into the records of the
// platform's native outline form: runs of lines, quadratic runs whose
// on-curve midpoints are implied, cubic triples.
std::vector<TGlyphContour> Records(const FT_Outline& o) {
  std::vector<TGlyphContour> out;
  int first = 0;
  for (int c = 0; c < o.n_contours; ++c) {
    const int last = o.contours[c];
    if (last < first || last >= o.n_points) break;  // damaged outline
    const int n = last - first + 1;
    const FT_Vector* points = o.points + first;
    const char* tags = o.tags + first;
    auto pt = [points](int i) { return TGlyphPoint{double(points[i].x), double(points[i].y)}; };
    auto tag = [tags](int i) { return tags[i]; };
    first = last + 1;
    if (n < 2) continue;

    TGlyphContour contour;
    int from = 0, to = n;  // the points walked after the start
    if (IsOn(tag(0))) {
      contour.Start = pt(0);
      from = 1;
    } else if (IsOn(tag(n - 1))) {
      contour.Start = pt(n - 1);
      to = n - 1;
    } else {
      const TGlyphPoint a = pt(0), b = pt(n - 1);
      contour.Start = {(a.X + b.X) / 2, (a.Y + b.Y) / 2};
    }
    bool open = false;  // the last record still waits for its on-curve end
    auto add = [&](TGlyphCurveKind kind, const TGlyphPoint& p) {
      if (contour.Curves.empty() || contour.Curves.back().Kind != kind || (kind != TGlyphCurveKind::Line && !open))
        contour.Curves.push_back({kind, {}});
      contour.Curves.back().Points.push_back(p);
    };
    for (int i = from; i <= to; ++i) {
      const bool closing = i == to;
      const TGlyphPoint p = closing ? contour.Start : pt(i);
      const char t = closing ? FT_CURVE_TAG_ON : tag(i);
      if (IsOn(t)) {
        if (open) {
          auto& pts = contour.Curves.back().Points;
          // A cubic with one control only gets the same control twice.
          if (contour.Curves.back().Kind == TGlyphCurveKind::CSpline && pts.size() % 3 == 1) pts.push_back(pts.back());
          pts.push_back(p);
          open = false;
        } else if (!closing) {
          add(TGlyphCurveKind::Line, p);  // the closing line stays implied
        }
      } else {
        const auto kind = IsCubic(t) ? TGlyphCurveKind::CSpline : TGlyphCurveKind::QSpline;
        if (open && contour.Curves.back().Kind != kind) {
          // Mixed kinds without an on-curve point between them: end the run at the midpoint.
          const TGlyphPoint prev = contour.Curves.back().Points.back();
          contour.Curves.back().Points.push_back({(prev.X + p.X) / 2, (prev.Y + p.Y) / 2});
          open = false;
        }
        add(kind, p);
        open = true;
      }
    }
    out.push_back(std::move(contour));
  }
  return out;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

struct FreeTypeFontEngine::Face {
  FT_Face face = nullptr;
  std::string file;
  bool synthBold = false, synthItalic = false;
  double ascent = 0, descent = 0, unitsPerEm = 1000, aveWidth = 0;
  struct Glyph {
    std::vector<TGlyphContour> contours;  // font units
    double advance = 0;
  };
  std::unordered_map<char32_t, Glyph> glyphs;

  double Scale(std::int32_t height) const {
    if (height > 0) return height / std::max(1.0, ascent + descent);
    return -double(height) / std::max(1.0, unitsPerEm);
  }
  double BoldStrength() const { return synthBold ? unitsPerEm / 32 : 0; }

  const Glyph& Get(char32_t ch) {
    auto it = glyphs.find(ch);
    if (it != glyphs.end()) return it->second;
    Glyph g;
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
      FT_GlyphSlot slot = face->glyph;
      g.advance = double(slot->metrics.horiAdvance) + BoldStrength();
      if (slot->format == FT_GLYPH_FORMAT_OUTLINE) {
        if (synthItalic) {
          FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};  // about 12 degrees
          FT_Outline_Transform(&slot->outline, &shear);
        }
        if (synthBold) FT_Outline_EmboldenXY(&slot->outline, FT_Pos(BoldStrength()), FT_Pos(BoldStrength()));
        g.contours = Records(slot->outline);
      }
    }
    return glyphs.emplace(ch, std::move(g)).first->second;
  }
};

struct FreeTypeFontEngine::Impl {
  FT_Library lib = nullptr;
  std::map<std::pair<std::string, int>, std::unique_ptr<Face>> faces;
  ~Impl() {
    for (auto& [key, f] : faces)
      if (f && f->face) FT_Done_Face(f->face);
    if (lib) FT_Done_FreeType(lib);
  }
};

FreeTypeFontEngine::FreeTypeFontEngine() : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->lib) != 0) impl_->lib = nullptr;
}

FreeTypeFontEngine::~FreeTypeFontEngine() = default;

FreeTypeFontEngine::Face* FreeTypeFontEngine::FaceFor(const std::string& family, TFontStyles style) {
  const bool bold = style & fsBold, italic = style & fsItalic;
  const auto key = std::make_pair(Lower(family), int(style & (fsBold | fsItalic)));
  if (auto it = impl_->faces.find(key); it != impl_->faces.end()) return it->second.get();
  auto& slot = impl_->faces[key];  // a failed lookup is remembered as null
  if (!impl_->lib) return nullptr;

  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  FcPatternGetString(match, FC_FILE, 0, &file);
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  auto f = std::make_unique<Face>();
  f->file = file ? reinterpret_cast<const char*>(file) : "";
  FcPatternDestroy(match);
  if (f->file.empty() || FT_New_Face(impl_->lib, f->file.c_str(), index, &f->face) != 0) return nullptr;
  if (!FT_IS_SCALABLE(f->face)) {
    FT_Done_Face(f->face);
    return nullptr;
  }
  f->unitsPerEm = f->face->units_per_EM;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(f->face, FT_SFNT_OS2));
  // A style the family lacks is made up, as the platform does. The face itself
  // tells, not fontconfig, which reports the style it was asked for on such faces.
  const bool faceBold = (f->face->style_flags & FT_STYLE_FLAG_BOLD) ||
                        (os2 && os2->version != 0xFFFF && os2->usWeightClass >= 600);
  f->synthBold = bold && !faceBold;
  f->synthItalic = italic && !(f->face->style_flags & FT_STYLE_FLAG_ITALIC);
  // The platform's cell is the Windows ascent and descent of the OS/2 table.
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    f->ascent = os2->usWinAscent;
    f->descent = os2->usWinDescent;
    f->aveWidth = os2->xAvgCharWidth;
  } else {
    f->ascent = f->face->ascender;
    f->descent = -f->face->descender;
  }
  if (f->ascent + f->descent <= 0) {
    f->ascent = f->unitsPerEm * 0.8;
    f->descent = f->unitsPerEm * 0.2;
  }
  if (f->aveWidth <= 0) f->aveWidth = f->Get(U'x').advance;
  slot = std::move(f);
  return slot.get();
}

std::string FreeTypeFontEngine::ResolveFontFile(const std::string& family, TFontStyles style) {
  std::lock_guard lock(mutex_);
  const Face* f = FaceFor(family, style);
  return f ? f->file : std::string();
}

TFontMetrics FreeTypeFontEngine::Metrics(const TFont& font) {
  std::lock_guard lock(mutex_);
  const Face* f = FaceFor(font.Name, font.Style);
  TFontMetrics m;
  if (!f || font.Height == 0) return m;
  const double s = f->Scale(font.Height);
  m.Ascent = Round(f->ascent * s);
  m.Descent = Round(f->descent * s);
  m.Height = m.Ascent + m.Descent;
  m.InternalLeading = m.Height - Round(f->unitsPerEm * s);
  m.AveCharWidth = Round(f->aveWidth * s);
  return m;
}

std::int32_t FreeTypeFontEngine::CharWidth(const TFont& font, char32_t ch) {
  std::lock_guard lock(mutex_);
  Face* f = FaceFor(font.Name, font.Style);
  if (!f || font.Height == 0) return 0;
  return Round(f->Get(ch).advance * f->Scale(font.Height));
}

TGlyphOutline FreeTypeFontEngine::GlyphOutline(const TFont& font, char32_t ch) {
  std::lock_guard lock(mutex_);
  Face* f = FaceFor(font.Name, font.Style);
  TGlyphOutline out;
  if (!f || font.Height == 0) return out;
  const double s = f->Scale(font.Height);
  const Face::Glyph& g = f->Get(ch);
  out.Advance = g.advance * s;
  out.Contours = g.contours;
  for (TGlyphContour& c : out.Contours) {
    c.Start = {c.Start.X * s, c.Start.Y * s};
    for (TGlyphCurve& curve : c.Curves)
      for (TGlyphPoint& p : curve.Points) p = {p.X * s, p.Y * s};
  }
  return out;
}

namespace {
FontEngine* installedEngine = nullptr;
}

FontEngine& AppFontEngine() {
  if (installedEngine) return *installedEngine;
  static FreeTypeFontEngine engine;
  return engine;
}

void SetAppFontEngineForTests(FontEngine* engine) { installedEngine = engine; }
