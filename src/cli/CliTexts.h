// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of the command-line tool in the three languages. The language follows
// LANG / LC_ALL / LC_MESSAGES (German "de", French "fr", English otherwise).
#pragma once

#include "foundation/Texts.h"

inline constexpr Text3 txCliApp{"tafelschmiede-cli: Frontplatten-Projekte im Stapelbetrieb",
                                "tafelschmiede-cli: batch access to front panel projects",
                                "tafelschmiede-cli : accès en lot aux projets de faces avant"};
inline constexpr Text3 txCliFile{"Projektdatei (*.fpl) oder Bibliothek (*.lib)", "Project (*.fpl) or library (*.lib) file",
                                 "Fichier projet (*.fpl) ou bibliothèque (*.lib)"};
inline constexpr Text3 txCliDump{"Projekt- oder Bibliotheksdatei als JSON ausgeben",
                                 "Print a project or library file as JSON",
                                 "Afficher un fichier projet ou bibliothèque en JSON"};
inline constexpr Text3 txCliConvert{"Projekt- oder Bibliotheksdatei als aktuelle Projektdatei schreiben",
                                    "Write a project or library file as a current-version project file",
                                    "Écrire un fichier projet ou bibliothèque comme projet de la version actuelle"};
inline constexpr Text3 txCliOut{"Zu schreibende Projektdatei", "Project file to write", "Fichier projet à écrire"};
inline constexpr Text3 txCliRender{"Eine Frontplatte als Bild zeichnen (PNG, BMP, JPEG, EMF, SVG oder PDF)",
                                   "Paint one panel of a project into a picture (PNG, BMP, JPEG, EMF, SVG or PDF)",
                                   "Dessiner une face avant dans une image (PNG, BMP, JPEG, EMF, SVG ou PDF)"};
inline constexpr Text3 txCliPictureOut{"Zu schreibende Bilddatei", "Picture file to write", "Fichier image à écrire"};
inline constexpr Text3 txCliFormat{"Bildformat (sonst nach der Endung der Ausgabedatei, PNG wenn keine passt)",
                                   "Picture format (else by the output file's extension, PNG when none fits)",
                                   "Format d'image (sinon selon l'extension du fichier, PNG sinon)"};
inline constexpr Text3 txCliNoBackground{"Ohne Plattenhintergrund: nur die Objekte, auf deren Umriss beschnitten",
                                         "Without the panel background: only the objects, cut to their bounds",
                                         "Sans le fond de la face avant : seulement les objets, à leurs limites"};
inline constexpr Text3 txCliThreads{
    "Threads, die das Bild in Streifen zeichnen (PNG, BMP, JPEG); sonst die Kerne des Rechners, höchstens 8",
    "Threads painting the picture in bands (PNG, BMP, JPEG); else the machine's cores, at most 8",
    "Threads qui dessinent l'image par bandes (PNG, BMP, JPEG) ; sinon les cœurs de la machine, 8 au plus"};
inline constexpr Text3 txCliPng{"Zu schreibende PNG-Datei", "PNG file to write", "Fichier PNG à écrire"};
inline constexpr Text3 txCliPanel{"Nummer der Frontplatte, 0 für die erste", "Panel index, 0 for the first",
                                  "Numéro de la face avant, 0 pour la première"};
inline constexpr Text3 txCliDpi{"Auflösung in Punkten pro Zoll", "Resolution in dots per inch",
                                "Résolution en points par pouce"};
inline constexpr Text3 txCliRenderOrigin{"Ursprungsmarke einzeichnen", "Draw the origin marker",
                                         "Dessiner le repère d'origine"};
inline constexpr Text3 txCliPanelCount{"Anzahl Frontplatten in der Datei:", "panels in the file:",
                                       "faces avant dans le fichier :"};
inline constexpr Text3 txCliTooLarge{"Bild zu groß; kleinere --dpi wählen:", "picture too large; choose a lower --dpi:",
                                     "image trop grande ; choisir un --dpi plus petit :"};
inline constexpr Text3 txCliNotWritten{"konnte nicht geschrieben werden", "could not be written",
                                       "n'a pas pu être écrit"};
inline constexpr Text3 txCliFont{"Text oder Zeichentabelle einer Shape-Schrift als PNG-Bild zeichnen",
                                 "Draw a text, or the table of all glyphs, in a shape font into a PNG file",
                                 "Dessiner un texte, ou la table des glyphes, d'une police de formes dans un PNG"};
inline constexpr Text3 txCliFontFile{"Shape-Schrift (*.shx oder *.shp)", "Shape font (*.shx or *.shp)",
                                     "Police de formes (*.shx ou *.shp)"};
inline constexpr Text3 txCliFontText{"Zu zeichnender Text (sonst die Zeichentabelle)",
                                     "Text to draw (else the table of all glyphs)",
                                     "Texte à dessiner (sinon la table des glyphes)"};
inline constexpr Text3 txCliFontHeight{"Schrifthöhe in Pixeln", "Font height in pixels", "Hauteur de police en pixels"};
inline constexpr Text3 txCliNoShapeFont{"keine lesbare Shape-Schrift", "not a readable shape font",
                                        "pas une police de formes lisible"};

// Sets Sprache from the environment.
void ChooseCliLanguage();
