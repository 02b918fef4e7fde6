// Texts of the main window: menus, tool bars, status bar, messages.
#pragma once

#include "foundation/Texts.h"

namespace maintx {

// ---- menus ----
inline constexpr Text3 File{"&Datei", "&File", "&Fichier"};
inline constexpr Text3 View{"&Ansicht", "&View", "&Vue"};
inline constexpr Text3 Edit{"&Bearbeiten", "&Edit", "&Edition"};
inline constexpr Text3 Arrange{"An&ordnen", "&Arrange", "&Modifications"};
inline constexpr Text3 Options{"O&ptionen", "&Options", "&Options"};
inline constexpr Text3 Help{"&Hilfe", "&Help", "&Aide"};

inline constexpr Text3 New{"&Neu...", "&New...", "&Nouveau..."};
inline constexpr Text3 Open{"Ö&ffnen...", "&Open...", "&Ouvrir..."};
inline constexpr Text3 Save{"&Speichern", "&Save", "&Enregistrer"};
inline constexpr Text3 SaveAs{"Speichern &unter...", "Save &as...", "Enregistrer &sous..."};
inline constexpr Text3 Autosave{"&Automatisch speichern...", "&Autosave...", "Sauvegarde &automatique..."};
inline constexpr Text3 Export{"E&xportieren...", "E&xport...", "E&xporter..."};
inline constexpr Text3 ExportHpgl{"&HPGL-Maschinendateien... (*.PLT)", "&HPGL machine files... (*.PLT)",
                                  "Fichiers machine &HPGL... (*.PLT)"};
inline constexpr Text3 Exit{"&Beenden", "&Exit", "&Quitter"};

inline constexpr Text3 Undo{"&Rückgängig", "&Undo", "&Annuler"};
inline constexpr Text3 Redo{"&Wiederholen", "&Redo", "&Rétablir"};

inline constexpr Text3 ZoomPanel{"&Ganze Frontplatte", "Whole &front panel", "&Face avant entière"};
inline constexpr Text3 ZoomIn{"Ver&größern", "Zoom &in", "&Agrandir"};
inline constexpr Text3 ZoomOut{"Ver&kleinern", "Zoom &out", "&Réduire"};
inline constexpr Text3 ZoomMarked{"Auf &Auswahl zoomen", "Zoom to &selection", "Zoom sur la &sélection"};
inline constexpr Text3 ZoomAll{"Auf alle Ob&jekte zoomen", "Zoom to all ob&jects", "Zoom sur tous les ob&jets"};
inline constexpr Text3 ShowGrid{"Raster anzeigen", "Show grid", "Afficher la grille"};
inline constexpr Text3 Outline{"Farbig / schwarz-weiß", "Coloured / black & white mode",
                               "Mode couleur / noir et blanc"};
inline constexpr Text3 ShowMeasures{"Bemaßungen zeigen / verbergen", "Show / hide measures",
                                    "Afficher / masquer les cotes"};
inline constexpr Text3 ShowMillings{"Fräsungen und Bohrungen zeigen / verbergen",
                                    "Show / hide millings & drillings",
                                    "Afficher / masquer fraisages et perçages"};
inline constexpr Text3 ShowSymbols{"Andere Objekte zeigen / verbergen", "Show / hide other objects",
                                   "Afficher / masquer les autres objets"};
inline constexpr Text3 ShowEngravings{"Gravuren zeigen / verbergen", "Show / hide engravings",
                                      "Afficher / masquer les gravures"};

inline constexpr Text3 ToFront{"In den &Vordergrund", "To &front", "Au &premier plan"};
inline constexpr Text3 ToBack{"In den &Hintergrund", "To &back", "À l'a&rrière-plan"};
inline constexpr Text3 MirrorTopBottom{"Oben und unten spiegeln", "mirror vertical", "Symétrie verticale"};
inline constexpr Text3 MirrorLeftRight{"Links und rechts spiegeln", "mirror horizontal", "Symétrie horizontale"};
inline constexpr Text3 BuildGroup{"&Gruppe bilden", "Build &group", "Créer un &groupe"};
inline constexpr Text3 SplitGroup{"Gruppe &auflösen", "&Split group", "&Dissocier le groupe"};
inline constexpr Text3 BuildCombination{"&Kombination bilden", "Build &combination",
                                        "Créer une &combinaison"};
inline constexpr Text3 SplitCombination{"Kombination auf&lösen", "Spl&it combination",
                                        "D&issocier la combinaison"};
inline constexpr Text3 RegularPolygon{"&Regelmäßiges Vieleck...", "&Regular polygon...",
                                      "Polygone &régulier..."};

inline constexpr Text3 PanelMenu{"&Frontplatte", "Front &panel", "Face &avant"};
inline constexpr Text3 PanelProps{"&Eigenschaften...", "&Properties...", "&Propriétés..."};
inline constexpr Text3 PanelRename{"Frontplatte umbenennen...", "Rename front panel...", "Renommer la face avant..."};
inline constexpr Text3 AddPanel{"Frontplatte &hinzufügen...", "&Add front panel...", "&Ajouter une face avant..."};
inline constexpr Text3 DuplicatePanel{"Frontplatte &duplizieren", "&Duplicate front panel", "&Dupliquer la face avant"};
inline constexpr Text3 PanelToLeft{"Nach &links", "To &left", "À &gauche"};
inline constexpr Text3 PanelToRight{"Nach &rechts", "To &right", "À &droite"};
inline constexpr Text3 DeletePanel{"Frontplatte &löschen", "&Delete front panel", "&Effacer la face avant"};

inline constexpr Text3 GridDialog{"&Raster...", "&Grid...", "&Grille..."};
inline constexpr Text3 PanelCut{"Schalttafel-Ausschnitt...", "Panel cut...", "Découpe de panneau..."};

inline constexpr Text3 ShowTools{"&Werkzeuge anzeigen", "Show &tools", "Afficher les &outils"};
inline constexpr Text3 ShowAll{"&Alle anzeigen", "&Show all", "&Tout afficher"};
inline constexpr Text3 Info{"&Info...", "&Info...", "&Info..."};

// ---- tool bars ----
inline constexpr Text3 ArrangeToolbar{"Anordnen", "Arrange", "Modifications"};
inline constexpr Text3 FileToolbar{"Datei", "File", "Fichier"};
inline constexpr Text3 ViewToolbar{"Ansicht", "View", "Vue"};
inline constexpr Text3 ContourToolbar{"Kontur", "Contour", "Contour"};
inline constexpr Text3 SmoothNone{"Keine Glättung", "No smoothing", "Pas de lissage"};
inline constexpr Text3 SmoothSpline{"Spline", "Spline", "Spline"};
inline constexpr Text3 SmoothChamfer{"Fase", "Chamfer", "Chanfrein"};
inline constexpr Text3 SmoothRounding{"Rundung", "Rounding", "Arrondi"};
inline constexpr Text3 RotateToolbar{"Drehen", "Rotate", "Rotation"};
inline constexpr Text3 Angle{"Winkel", "Angle", "Angle"};
inline constexpr Text3 RotateAnticlockwise{"Links drehen", "Rotate anticlockwise", "Rotation anti-horaire"};
inline constexpr Text3 RotateClockwise{"Rechts drehen", "Rotate clockwise", "Rotation horaire"};
inline constexpr Text3 SmoothAmount{"Betrag (mm)", "Amount (mm)", "Valeur (mm)"};

// ---- file dialogs ----
inline constexpr Text3 FilterFpl{"Frontplatte (*.fpl)", "Front panel (*.fpl)", "Face avant (*.fpl)"};
inline constexpr Text3 FilterLib{"Bibliothek (*.lib)", "Library (*.lib)", "Bibliothèque (*.lib)"};

// ---- messages ----
inline constexpr Text3 ReadErrorCaption{"Lesefehler", "Read error", "Erreur de lecture"};
inline constexpr Text3 ReadErrorText{"Die Datei \"%1\" konnte nicht vollständig gelesen werden:\n%2",
                                     "The file \"%1\" could not be read completely:\n%2",
                                     "Le fichier \"%1\" n'a pas pu être lu entièrement :\n%2"};
inline constexpr Text3 WriteErrorCaption{"Schreibfehler", "Write error", "Erreur d'écriture"};
inline constexpr Text3 WriteErrorText{"Die Datei \"%1\" konnte nicht geschrieben werden:\n%2",
                                      "The file \"%1\" could not be written:\n%2",
                                      "Le fichier \"%1\" n'a pas pu être écrit :\n%2"};
inline constexpr Text3 SaveChanges{"Änderungen am aktuellen Projekt speichern?",
                                   "Save changes to current project file?",
                                   "Sauvegarder les modifications dans le fichier du projet courant ?"};
inline constexpr Text3 LoadLast{"Zuletzt bearbeitete Projektdatei laden", "Load last edited project file",
                                "Charger le dernier fichier projet édité"};
inline constexpr Text3 DeletePanelCaption{"Frontplatte löschen", "Delete front panel", "Effacer la face avant"};
inline constexpr Text3 DeletePanelHead{"Frontplatte", "Delete front panel", "Effacer la face avant"};
inline constexpr Text3 DeletePanelTail{" aus dem Projekt löschen?", " from project?", " du projet ?"};
inline constexpr Text3 ViewBox{"Ansichten", "Views", "Vues"};
inline constexpr Text3 ViewWithoutPanel{"Die Ansicht gehört zu keiner Frontplatte des Projekts.",
                                        "The view belongs to no front panel of the project.",
                                        "La vue n'appartient à aucune face avant du projet."};
inline constexpr Text3 Zoom{"Zoom", "Zoom", "Zoom"};
inline constexpr Text3 Selected{"%1 markiert", "%1 selected", "%1 sélectionné(s)"};

}  // namespace maintx
