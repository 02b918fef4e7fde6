#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the program's default single-stroke font from the public-domain
Hershey simplex data (Debian package hershey-fonts-data):

  resources/Font.def              shape source, OEM-ordered as shape fonts are
  tests/fonts/data/DIN1451.SHX    the same shapes compiled ("shapes 1.1")
  tests/fonts/data/DIN1451U.SHX   the same shapes as a unifont

Printable ASCII comes from futural.jhf, Omega and micro from greek.jhf; the
German and French letters are the base letters with accents of our own
(as subshapes), the degree sign is two octant arcs.

Usage: make_default_font.py [HERSHEY_DIR] (default /usr/share/hershey-fonts)
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
HERSHEY = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/hershey-fonts"
DESCRIPTION = "DIN1451 , 1-zügig"
BASELINE = 9          # Hershey y of the baseline (y down)
ABOVE, BELOW = 21, 7  # cap height and descent in shape units

# The loader's slot exchanges, in its order: glyph for ANSI code t is defined
# at the source code that these swaps bring to t.
SWAPS = [(177, 241), (223, 225), (191, 168), (209, 165), (241, 164), (250, 163), (243, 162), (237, 161),
         (225, 160), (216, 157), (163, 156), (248, 155), (220, 154), (214, 153), (255, 152), (249, 151),
         (251, 150), (242, 149), (246, 148), (244, 147), (198, 146), (230, 145), (201, 144), (197, 143),
         (196, 142), (204, 141), (206, 140), (207, 139), (235, 137), (234, 136), (231, 135), (229, 134),
         (224, 133), (228, 132), (226, 131), (233, 130), (252, 129), (199, 128), (176, 127), (167, 21)]
SLOT = list(range(256))
for a, b in SWAPS:
    SLOT[a], SLOT[b] = SLOT[b], SLOT[a]
OMEGA_CODE = 136  # where an OEM font's Omega (234) lands


def read_jhf(name):
    """Glyphs in file order: (left, right, strokes), strokes in Hershey units."""
    glyphs = []
    lines = open(os.path.join(HERSHEY, name), encoding="latin-1").read().split("\n")
    i = 0
    while i < len(lines):
        line = lines[i].rstrip("\r")
        i += 1
        if len(line) < 8:
            continue
        count = int(line[5:8])
        data = line[8:]
        while len(data) < 2 * count and i < len(lines):
            data += lines[i].rstrip("\r")
            i += 1
        pairs = [(ord(data[k]) - 82, ord(data[k + 1]) - 82) for k in range(0, 2 * count, 2)]
        left, right = pairs[0]
        strokes, cur = [], []
        for p in pairs[1:]:
            if p == (-50, 0):  # " R": pen up
                if cur:
                    strokes.append(cur)
                cur = []
            else:
                cur.append(p)
        if cur:
            strokes.append(cur)
        glyphs.append((left, right, strokes))
    return glyphs


class Shape:
    """Items with their byte kind: 'u' unsigned, 's' signed, 'o' octant."""

    def __init__(self, name):
        self.name, self.items, self.pos = name, [], (0, 0)

    def add(self, *items):
        self.items.extend(items)

    def move(self, x, y):  # to shape coordinates (y up), pen state unchanged
        dx, dy = x - self.pos[0], y - self.pos[1]
        while dx or dy:
            sx, sy = max(-127, min(127, dx)), max(-127, min(127, dy))
            self.add((8, 'u'), (sx, 's'), (sy, 's'))
            dx, dy = dx - sx, dy - sy
        self.pos = (x, y)

    def polyline(self, pts):
        self.add((2, 'u'))
        self.move(*pts[0])
        self.add((1, 'u'), (9, 'u'))
        for x, y in pts[1:]:
            dx, dy = x - self.pos[0], y - self.pos[1]
            if dx == 0 and dy == 0:
                continue
            self.add((dx, 's'), (dy, 's'))
            self.pos = (x, y)
        self.add((0, 's'), (0, 's'))

    def finish(self, advance):
        self.add((2, 'u'))
        self.move(advance, 0)
        self.add((0, 'u'))


def hershey_points(stroke, left, dx=0):
    return [(x - left + dx, BASELINE - y) for x, y in stroke]


def plain(name, glyph):
    left, right, strokes = glyph
    s = Shape(name)
    for st in strokes:
        s.polyline(hershey_points(st, left))
    s.finish(right - left)
    return s


def combined(name, first, second, overlap):
    l1, r1, s1 = first
    l2, r2, s2 = second
    s = Shape(name)
    for st in s1:
        s.polyline(hershey_points(st, l1))
    shift = r1 - l1 - overlap
    for st in s2:
        s.polyline(hershey_points(st, l2, shift))
    s.finish(shift + r2 - l2)
    return s


def dot(x, y):
    return [(x, y - 1), (x + 1, y), (x, y + 1), (x - 1, y), (x, y - 1)]


def accent_strokes(kind, top):
    """Accent strokes in Hershey units about x = 0; `top` is the letter's top."""
    yb = top - 2
    return {
        "acute": [[(-1, yb), (2, yb - 3)]],
        "grave": [[(-2, yb - 3), (1, yb)]],
        "circ": [[(-3, yb), (0, yb - 3), (3, yb)]],
        "uml": [dot(-3, yb - 1), dot(3, yb - 1)],
    }[kind]


def accented(name, base_code, base, kind):
    """The base letter as a subshape, then the accent drawn from its end."""
    left, right, strokes = base
    top = min(y for st in strokes for _, y in st)
    s = Shape(name)
    s.add((7, 'u'), (base_code, 'u'))
    s.pos = (right - left, 0)
    for st in accent_strokes(kind, -5 if top > -8 else -12):
        s.polyline(hershey_points(st, left))
    s.finish(right - left)
    return s


def main():
    roman = read_jhf("futural.jhf")
    greek = read_jhf("greek.jhf")
    ascii_glyph = {32 + k: g for k, g in enumerate(roman[:95])}
    glyphs = {}  # ANSI code -> Shape (subshapes refer to ANSI codes of ASCII letters)
    for code, g in ascii_glyph.items():
        glyphs[code] = plain("CHR%d" % code, g)
    letters = {
        "Ä": ("A", "uml"), "Ö": ("O", "uml"), "Ü": ("U", "uml"), "ä": ("a", "uml"), "ö": ("o", "uml"),
        "ü": ("u", "uml"), "À": ("A", "grave"), "Â": ("A", "circ"), "È": ("E", "grave"), "É": ("E", "acute"),
        "Ê": ("E", "circ"), "Ë": ("E", "uml"), "Î": ("I", "circ"), "Ï": ("I", "uml"), "Ô": ("O", "circ"),
        "Ù": ("U", "grave"), "Û": ("U", "circ"), "Ÿ": ("Y", "uml"), "à": ("a", "grave"), "â": ("a", "circ"),
        "è": ("e", "grave"), "é": ("e", "acute"), "ê": ("e", "circ"), "ë": ("e", "uml"), "ô": ("o", "circ"),
        "ù": ("u", "grave"), "û": ("u", "circ"), "ÿ": ("y", "uml"), "á": ("a", "acute"), "ó": ("o", "acute"),
        "ú": ("u", "acute"), "Á": ("A", "acute"), "Ó": ("O", "acute"), "Ú": ("U", "acute"),
    }
    for ch, (base, kind) in letters.items():
        code = ch.encode("cp1252")[0]
        glyphs[code] = accented("CHR%d" % code, ord(base), ascii_glyph[ord(base)], kind)
    # Dotless i with accents.
    dotless = (-5, 5, [[(0, -5), (0, 9)]])
    for ch, kind in (("î", "circ"), ("ï", "uml"), ("í", "acute"), ("ì", "grave")):
        code = ch.encode("cp1252")[0]
        s = Shape("CHR%d" % code)
        for st in dotless[2] + accent_strokes(kind, -5):
            s.polyline(hershey_points(st, dotless[0]))
        s.finish(10)
        glyphs[code] = s
    # Cedillas.
    for ch, base in (("Ç", "C"), ("ç", "c")):
        code = ch.encode("cp1252")[0]
        left, right, _ = ascii_glyph[ord(base)]
        s = Shape("CHR%d" % code)
        s.add((7, 'u'), (ord(base), 'u'))
        s.pos = (right - left, 0)
        cx = (left + right) // 2 + 1
        s.polyline(hershey_points([(cx, 9), (cx, 11), (cx + 2, 12), (cx, 14), (cx - 2, 14)], left))
        s.finish(right - left)
        glyphs[code] = s
    for ch, a, b, overlap in (("Æ", "A", "E", 6), ("æ", "a", "e", 4), ("Œ", "O", "E", 5), ("œ", "o", "e", 4)):
        code = ch.encode("cp1252")[0]
        glyphs[code] = combined("CHR%d" % code, ascii_glyph[ord(a)], ascii_glyph[ord(b)], overlap)
    sz = (-8, 8, [[(-5, 9), (-5, -6), (-4, -10), (-2, -12), (1, -12), (3, -11), (4, -9), (4, -7), (3, -5),
                   (1, -4), (-1, -4), (1, -4), (4, -2), (5, 1), (5, 4), (4, 7), (2, 9), (-1, 9)]])
    glyphs[0xDF] = plain("CHR223", sz)
    glyphs[0xAB] = plain("CHR171", (-7, 7, [[(-1, -2), (-4, 2), (-1, 6)], [(3, -2), (0, 2), (3, 6)]]))
    glyphs[0xBB] = plain("CHR187", (-7, 7, [[(-3, -2), (0, 2), (-3, 6)], [(1, -2), (4, 2), (1, 6)]]))
    glyphs[0xB5] = plain("CHR181", greek[ord("m") - 32])
    glyphs[OMEGA_CODE] = plain("OMEGA", greek[ord("W") - 32])
    # Degree sign: a ring of radius 3 drawn as two half circles.
    deg = Shape("CHR176")
    deg.add((2, 'u'))
    deg.move(8, 18)
    deg.add((1, 'u'), (10, 'u'), (3, 'u'), (0x04, 'o'), (10, 'u'), (3, 'u'), (0x44, 'o'))
    deg.pos = (8, 18)
    deg.finish(11)
    glyphs[0xB0] = deg

    write_source(glyphs)
    write_compiled(glyphs)
    write_unifont(glyphs)


def source_item(value, kind):
    if kind == 'o' and value >= 16:
        return "0%02X" % value  # the source's hexadecimal form
    return str(value)


def write_source(glyphs):
    out = [b"*0,4," + DESCRIPTION.encode("cp850"), b"%d,%d,0,0" % (ABOVE, BELOW)]
    for code in sorted(glyphs, key=lambda c: SLOT[c]):
        s = glyphs[code]
        items = [source_item(v, k) for v, k in s.items]
        out.append(b"*%d,%d,%s" % (SLOT[code], len(items), s.name.encode()))
        line = ""
        for item in items:
            if len(line) + len(item) + 1 > 72:
                out.append((line + ",").encode())  # a line break inside the definition
                line = item
            else:
                line = item if not line else line + "," + item
        out.append(line.encode())
    with open(os.path.join(HERE, "Font.def"), "wb") as f:
        f.write(b"\r\n".join(out) + b"\r\n")


def to_bytes(items, unifont=False):
    b = bytearray()
    prev = None
    for v, k in items:
        if unifont and prev == 7:
            b += struct.pack(">H", v)  # unifont subshape numbers take two bytes
        elif k == 'o':
            b.append((abs(v) & 0x7F) | (0x80 if v < 0 else 0))
        else:
            b.append(v & 0xFF)
        prev = v if k == 'u' and prev != 7 else None
    return bytes(b)


def write_compiled(glyphs):
    records = {0: DESCRIPTION.encode("cp850") + b"\0" + bytes([ABOVE, BELOW, 0, 0])}
    for code, s in glyphs.items():
        records[SLOT[code]] = s.name.encode() + b"\0" + to_bytes(s.items)
    numbers = sorted(records)
    out = bytearray(b"AutoCAD-86 shapes 1.1\r\n\x1a")
    out += struct.pack("<3H", numbers[0], numbers[-1], len(numbers))
    for n in numbers:
        out += struct.pack("<2H", n, len(records[n]))
    for n in numbers:
        out += records[n]
    out += b"EOF"
    with open(os.path.join(ROOT, "tests", "fonts", "data", "DIN1451.SHX"), "wb") as f:
        f.write(out)


def write_unifont(glyphs):
    info = DESCRIPTION.encode("cp850") + b"\0" + bytes([ABOVE, BELOW, 0, 0, 0, 0])
    out = bytearray(b"AutoCAD-86 unifont 1.0\r\n\x1a")
    out += struct.pack("<IH", len(glyphs) + 1, len(info)) + info
    for code in sorted(glyphs):
        s = glyphs[code]
        number = 0x03A9 if code == OMEGA_CODE else ord(bytes([code]).decode("cp1252"))
        rec = s.name.encode() + b"\0" + to_bytes(s.items, unifont=True)
        out += struct.pack("<2H", number, len(rec)) + rec
    with open(os.path.join(ROOT, "tests", "fonts", "data", "DIN1451U.SHX"), "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main()
