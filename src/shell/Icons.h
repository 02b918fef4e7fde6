// The tool bar pictures, drawn here so the program needs no image files.
#pragma once

#include <QIcon>

enum class TIcon {
  ZoomPanel, ZoomIn, ZoomOut, Grid, Outline, Measures, Drillings, Symbols, Engravings,
  SmoothNone, SmoothSpline, SmoothChamfer, SmoothRounding, Open, Save,
  Group, Ungroup, ToFront, ToBack, MirrorTopBottom, MirrorLeftRight, RotateLeft, RotateRight
};

QIcon MakeIcon(TIcon which);
