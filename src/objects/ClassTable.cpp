// SPDX-License-Identifier: GPL-3.0-or-later
#include "objects/ClassTable.h"

#include <array>
#include <string_view>

#include "objects/Bauteil.h"
#include "objects/Bt_Linie.h"
#include "objects/Bt_Polygon.h"
#include "objects/Bt_Rechteck.h"
#include "objects/Bt_Bohrung.h"
#include "objects/Bt_Bogen.h"
#include "objects/Bt_Gruppe.h"
#include "objects/Bt_Kombination.h"
#include "objects/Bt_Kreis.h"
#include "objects/Bt_Schalttafel.h"
#include "objects/bt_Bitmap.h"
#include "objects/Bt_Metafile.h"
#include "objects/Bt_Text.h"
#include "objects/Bt_Skale.h"
#include "objects/Bt_Bemassung.h"

namespace {
constexpr std::array<std::string_view, 16> kNames = {
    "TBauteil", "TTextLabel", "TKreis", "TGruppe", "TBohrung", "TLinie", "TRechteck", "TPolygon",
    "TBogen", "TScale", "TBemassung", "TBtmap", "TSkaleBogen", "TMeta", "TKombination", "TSchalttafel"};

template <class T>
std::unique_ptr<TBauteil> Make() { return std::make_unique<T>(); }

struct Entry { std::string_view name; std::unique_ptr<TBauteil> (*make)(); };
// Every class that is built registers here.
const Entry kBuilt[] = {
    {"TBauteil", &Make<TBauteil>},
    {"TLinie", &Make<TLinie>},
    {"TRechteck", &Make<TRechteck>},
    {"TPolygon", &Make<TPolygon>},
    {"TBohrung", &Make<TBohrung>},
    {"TKreis", &Make<TKreis>},
    {"TBogen", &Make<TBogen>},
    {"TGruppe", &Make<TGruppe>},
    {"TKombination", &Make<TKombination>},
    {"TSchalttafel", &Make<TSchalttafel>},
    {"TBtmap", &Make<TBtmap>},
    {"TMeta", &Make<TMeta>},
    {"TTextLabel", &Make<TTextLabel>},
    {"TScale", &Make<TScale>},
    {"TSkaleBogen", &Make<TSkaleBogen>},
    {"TBemassung", &Make<TBemassung>},
};
}  // namespace

bool IsKnownClassName(const std::string& name) {
  for (auto n : kNames) if (n == name) return true;
  return false;
}

std::unique_ptr<TBauteil> CreateBauteil(const std::string& className) {
  for (const auto& e : kBuilt) if (e.name == className) return e.make();
  return nullptr;
}
