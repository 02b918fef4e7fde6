// SPDX-License-Identifier: GPL-3.0-or-later
// A glyph copied through the public builders (glyphs own their primitives and
// do not copy), for the shape-font fuzz target and its seed generator.
#pragma once

#include "fonts/SHXFont.h"

inline void CopyGlyph(const TSHXGlyph& g, TSHXGlyph& out) {
  out.Advance = g.Advance;
  for (const auto& p : g.Primitives) {
    if (p->Kind() == TShxPrimKind::Line) {
      const auto& l = static_cast<const TSHXPrim_Line&>(*p);
      out.AddLine(l.StartPoint, l.EndPoint);
    } else if (p->Kind() == TShxPrimKind::Arc) {
      const auto& a = static_cast<const TSHXPrim_Arc&>(*p);
      out.AddArc(a.StartPoint, a.EndPoint, a.Centre, a.Radius, a.CounterClockwise);
    } else {
      out.AddBreak();
    }
  }
}
