// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/ModeCommands.h"

#include <utility>

namespace {
namespace tx {
constexpr Text3 Zoom{"Lupe", "Zoom", "Loupe"};
constexpr Text3 Standard{"Auswählen und verschieben", "Select and move", "Sélectionner et déplacer"};
constexpr Text3 Drehen{"Drehen", "Rotate", "Tourner"};
constexpr Text3 Text{"Text", "Text", "Texte"};
constexpr Text3 Ursprung{"Nullpunkt setzen", "Set origin", "Définir l'origine"};
constexpr Text3 Linie{"Linie", "Line", "Ligne"};
constexpr Text3 Bohren{"Bohrung", "Drill hole", "Perçage"};
constexpr Text3 Kreis{"Kreis / Ellipse", "Circle / ellipse", "Cercle / ellipse"};
constexpr Text3 Rect{"Rechteck", "Rectangle", "Rectangle"};
constexpr Text3 Polygon{"Polygon", "Polygon", "Polygone"};
constexpr Text3 Bogen{"Bogen", "Arc", "Arc"};
constexpr Text3 Bemassung{"Bemaßung", "Dimension", "Cote"};
constexpr Text3 ImportPicture{"Bild &importieren... (BMP, JPG, EMF)", "&Import picture... (BMP, JPG, EMF)",
                              "&Importer une image... (BMP, JPG, EMF)"};
}  // namespace tx

const Text3& CaptionOf(TEditMode m) {
  switch (m) {
    case emZoom: return tx::Zoom;
    case emDrehen: return tx::Drehen;
    case emText: return tx::Text;
    case emUrsprung: return tx::Ursprung;
    case emLinie: return tx::Linie;
    case emBohren: return tx::Bohren;
    case emKreis: return tx::Kreis;
    case emRect: return tx::Rect;
    case emPolygon: return tx::Polygon;
    case emBogen: return tx::Bogen;
    case emBemassung: return tx::Bemassung;
    default: return tx::Standard;
  }
}
}  // namespace

const std::vector<TModeButton>& ModeButtons() {
  static const std::vector<TModeButton> buttons{
      {"actModeStandard", emStandard, "mode-select"}, {"actModeZoom", emZoom, "mode-zoom"},
      {"actModeDrehen", emDrehen, "mode-rotate"},     {"actModeLinie", emLinie, "mode-line"},
      {"actModePolygon", emPolygon, "mode-polygon"},  {"actModeRect", emRect, "mode-rect"},
      {"actModeKreis", emKreis, "mode-circle"},       {"actModeBogen", emBogen, "mode-arc"},
      {"actModeBohren", emBohren, "mode-drill"},      {"actModeText", emText, "mode-text"},
      {"actModeBemassung", emBemassung, "mode-dimension"}, {"actModeUrsprung", emUrsprung, "mode-origin"}};
  return buttons;
}

namespace {
// A letter per tool, as drawing programs have them; typed into a field the
// letter stays the field's.
const char* KeyOf(TEditMode m) {
  switch (m) {
    case emStandard: return "S";
    case emZoom: return "Z";
    case emDrehen: return "W";
    case emLinie: return "L";
    case emPolygon: return "P";
    case emRect: return "R";
    case emKreis: return "C";
    case emBogen: return "A";
    case emBohren: return "D";
    case emText: return "T";
    case emBemassung: return "M";
    case emUrsprung: return "O";
    default: return nullptr;
  }
}
}  // namespace

void AddModeCommands(TCommandTable& t, std::function<TEditor*()> editor) {
  for (const TModeButton& b : ModeButtons()) {
    TCommand c;
    c.Name = b.Command;
    if (const char* key = KeyOf(b.Mode)) c.Shortcuts = {key};
    c.Caption = CaptionOf(b.Mode);
    c.Icon = b.Icon;
    c.Hint = true;
    c.Checkable = true;
    const TEditMode mode = b.Mode;
    c.Run = [editor, mode] {
      if (TEditor* e = editor()) e->SetEditMode(mode);
    };
    c.Enabled = [editor] { return editor() != nullptr; };
    c.Checked = [editor, mode] {
      const TEditor* e = editor();
      return e && e->EditMode() == mode;
    };
    t.Add(std::move(c));
  }
  TCommand import;
  import.Name = "actImportPicture";
  import.Caption = tx::ImportPicture;
  import.Enabled = [editor] { return editor() != nullptr; };
  t.Add(std::move(import));
}
