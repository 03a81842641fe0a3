"""Shared pieces of the art generator: the layout, the palette and SVG helpers.

Every product picture is drawn in design coordinates (the 600 x 400 canvas of
art.json) and its SVG's viewBox is the picture's layout rectangle, so a layer
stretched into that rectangle lines up with its neighbours exactly.
"""
import json
import os
from decimal import Decimal, ROUND_HALF_EVEN

HERE = os.path.dirname(os.path.abspath(__file__))
ART_JSON = os.path.join(HERE, "..", "art.json")

with open(ART_JSON, encoding="utf-8") as f:
    LAYOUT = json.load(f)["layout"]


def rect(name):
    """Layout rectangle as (x, y, w, h)."""
    x, y, w, h = LAYOUT[name][:4]
    return float(x), float(y), float(w), float(h)


def point(name):
    x, y = LAYOUT[name][:2]
    return float(x), float(y)


# The kit's dark palette, the bed's mint and the red of the crank wheel.
BACKGROUND = "#1F1D1B"
PANEL = "#2A2724"
OUTLINE = "#4A453F"
TEXT = "#F2E9DC"
TEXT_DIM = "#9A918A"
ACCENT = "#FF7A3D"
MINT = "#8FDCBC"
MINT_DEEP = "#2F5A4A"
MINT_MID = "#5E9E86"
MINT_LIGHT = "#C4F0DD"
RED = "#D8433A"
RED_DARK = "#8E2A22"
RED_LIGHT = "#F2897B"
STEEL = "#B9B2A8"
STEEL_DARK = "#5F5953"
INK = "#171513"
SKIN = "#EDBE98"
SKIN_SHADE = "#C98F6B"
SKIN_FLUSH = "#E98A78"
LINEN = "#E9E0D2"
LINEN_SHADE = "#B7AC9C"


def pixel_size(length, scale):
    """Pixels for a design length at a scale: rounded half to even."""
    v = (Decimal(str(length)) * scale).quantize(Decimal(1), ROUND_HALF_EVEN)
    return int(v)


def svg_doc(view, body, defs=""):
    """An SVG whose viewBox is the rectangle `view`, stretched on rendering."""
    x, y, w, h = view
    return (
        '<svg xmlns="http://www.w3.org/2000/svg" version="1.1" '
        f'width="{w:g}" height="{h:g}" viewBox="{x:g} {y:g} {w:g} {h:g}" '
        'preserveAspectRatio="none">\n'
        f"<defs>{defs}</defs>\n{body}\n</svg>\n"
    )


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def pts(points):
    return " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


def poly(points, **attrs):
    return f'<polygon points="{pts(points)}"{attr_text(attrs)}/>'


def path(d, **attrs):
    return f'<path d="{d}"{attr_text(attrs)}/>'


def attr_text(attrs):
    out = ""
    for k, v in attrs.items():
        out += f' {k.rstrip("_").replace("_", "-")}="{v}"'
    return out


def smooth(points, closed=True, tension=0.5):
    """Path data through the points as a Catmull-Rom spline of cubic curves."""
    n = len(points)
    if n < 2:
        return ""
    p = list(points)
    d = f"M{fmt(p[0][0])},{fmt(p[0][1])}"
    last = n if closed else n - 1
    for i in range(last):
        p0 = p[(i - 1) % n] if closed or i > 0 else p[0]
        p1 = p[i]
        p2 = p[(i + 1) % n]
        p3 = p[(i + 2) % n] if closed or i + 2 < n else p2
        c1 = (p1[0] + (p2[0] - p0[0]) * tension / 3, p1[1] + (p2[1] - p0[1]) * tension / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * tension / 3, p2[1] - (p3[1] - p1[1]) * tension / 3)
        d += (f" C{fmt(c1[0])},{fmt(c1[1])} {fmt(c2[0])},{fmt(c2[1])}"
              f" {fmt(p2[0])},{fmt(p2[1])}")
    return d + (" Z" if closed else "")


def linear(id_, stops, x1=0, y1=0, x2=0, y2=1, units=None):
    u = f' gradientUnits="{units}"' if units else ""
    s = "".join(f'<stop offset="{o}" stop-color="{c}"'
                + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                for o, c, a in ((st + (None,))[:3] for st in stops))
    return (f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}"{u}>'
            f"{s}</linearGradient>")


def radial(id_, stops, cx=0.5, cy=0.5, r=0.5, units=None, fx=None, fy=None):
    u = f' gradientUnits="{units}"' if units else ""
    f = (f' fx="{fx}" fy="{fy}"' if fx is not None else "")
    s = "".join(f'<stop offset="{o}" stop-color="{c}"'
                + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                for o, c, a in ((st + (None,))[:3] for st in stops))
    return (f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}"{f}{u}>'
            f"{s}</radialGradient>")


def blur(id_, sd):
    return (f'<filter id="{id_}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{sd}"/></filter>')
