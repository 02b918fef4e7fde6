// SPDX-License-Identifier: GPL-3.0-or-later
#include "fonts/FontCatalogue.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "fonts/SHXFont.h"

namespace {
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

bool SameName(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

const char* kOutlineFormats[] = {"TrueType", "CFF"};
}  // namespace

std::vector<std::string> SystemTrueTypeFamilies() {
  std::vector<std::string> out;
  if (!FcInit()) return out;
  FcPattern* pat = FcPatternCreate();
  FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, FC_FONTFORMAT, nullptr);
  if (FcFontSet* set = FcFontList(nullptr, pat, os)) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* format = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FONTFORMAT, 0, &format) != FcResultMatch) continue;
      const std::string f = reinterpret_cast<const char*>(format);
      if (std::find(std::begin(kOutlineFormats), std::end(kOutlineFormats), f) == std::end(kOutlineFormats)) continue;
      FcChar8* family = nullptr;
      // The first family value is the font's own name; later ones are translations.
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
        out.emplace_back(reinterpret_cast<const char*>(family));
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(os);
  FcPatternDestroy(pat);
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

std::string MetricCompatibleFamily(const std::string& family) {
  if (family.empty() || !FcInit()) return {};
  FcPattern* pat = FcPatternCreate();
  FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  // The family names bound at least as strongly as the one asked for: the name
  // itself and its metric aliases, before any weak generic fallback.
  std::vector<std::string> bound;
  FcValue v;
  FcValueBinding b;
  for (int i = 0; FcPatternGetWithBinding(pat, FC_FAMILY, i, &v, &b) == FcResultMatch; ++i)
    if (v.type == FcTypeString && b != FcValueBindingWeak) bound.emplace_back(reinterpret_cast<const char*>(v.u.s));
  std::string result;
  FcResult r;
  if (FcPattern* match = FcFontMatch(nullptr, pat, &r)) {
    FcChar8* got = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &got) == FcResultMatch) {
      const std::string name = reinterpret_cast<const char*>(got);
      if (std::any_of(bound.begin(), bound.end(), [&](const std::string& n) { return SameName(n, name); }))
        result = name;
    }
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pat);
  return result;
}

TFontCatalogue::TFontCatalogue() : TFontCatalogue(SystemTrueTypeFamilies(), MetricCompatibleFamily) {}

TFontCatalogue::TFontCatalogue(std::vector<std::string> families, TTwinFn twin)
    : families_(std::move(families)), twin_(std::move(twin)) {}

int TFontCatalogue::IndexOfFamily(const std::string& name) const {
  for (std::size_t i = 0; i < families_.size(); ++i)
    if (SameName(families_[i], name)) return int(i);
  return -1;
}

bool TFontCatalogue::IsTrueTypeInstalled(const std::string& name) const {
  if (IndexOfFamily(name) >= 0) return true;
  // The replacement must itself be one of the offered families.
  const std::string twin = twin_ ? twin_(name) : std::string();
  return !twin.empty() && IndexOfFamily(twin) >= 0;
}

bool TFontCatalogue::IsShxInstalled(const TSHXFonts& fonts, const std::string& baseName) {
  const TSHXFont* f = fonts.FindByFileName(baseName);
  return f && Upper(f->BaseName()) == Upper(baseName);
}

TFontCatalogue& AppFontCatalogue() {
  static TFontCatalogue catalogue;
  return catalogue;
}
