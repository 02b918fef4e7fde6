# SPDX-License-Identifier: GPL-3.0-or-later
# Reads a DXF with ezdxf and prints what the CLI test compares: the units,
# the layer table, and per entity its type, layer and defining points in mm.
import json
import sys

import ezdxf

doc = ezdxf.readfile(sys.argv[1])
# ezdxf adds the layers every drawing has ("0", "Defpoints") when a file lacks them.
ours = sorted(l.dxf.name for l in doc.layers if l.dxf.name not in ("0", "Defpoints"))
out = {"insunits": doc.header.get("$INSUNITS", 0), "layers": ours, "entities": []}
for e in doc.modelspace():
    d = {"type": e.dxftype(), "layer": e.dxf.layer}
    if e.dxftype() == "CIRCLE":
        d["center"] = [round(e.dxf.center.x, 4), round(e.dxf.center.y, 4)]
        d["radius"] = round(e.dxf.radius, 4)
    elif e.dxftype() == "LWPOLYLINE":
        d["closed"] = bool(e.closed)
        d["points"] = [[round(x, 4), round(y, 4)] for x, y in e.get_points("xy")]
    out["entities"].append(d)
print(json.dumps(out))
