"""The patient's six faces, from content (0) to the most strained (5).

Each face is drawn with the blanket over the patient's chest in front of it:
the same blanket as the bed's, so the two line up wherever they overlap.
"""
from bedshape import blanket, pillow_ring
from common import (rect, svg_doc, path, smooth, fmt, radial, blur, INK, SKIN, SKIN_SHADE,
                    SKIN_FLUSH, TEXT, LINEN_SHADE)

CX, CY = 197.0, 201.0        # centre of the head
RX, RY = 41.0, 45.0
HAIR = "#E9E2D8"
SWEAT = "#BFE9F7"


def head(level):
    out = [  # the head's shadow, which falls on the pillow only
        f'<g clip-path="url(#onPillow)"><ellipse cx="{CX + 6}" cy="{CY + 22}" rx="{RX + 2}" '
        f'ry="{RY - 12}" fill="{INK}" fill-opacity="0.35" filter="url(#soft)"/></g>']
    for side in (-1, 1):     # ears
        ex = CX + side * (RX - 2)
        out.append(f'<ellipse cx="{ex}" cy="{CY + 7}" rx="8" ry="10.5" fill="{SKIN}" stroke="{INK}" '
                   'stroke-width="1.3"/>')
        out.append(path(f"M{ex + side * 2},{CY + 2} q{side * 2.5},5 0,10", fill="none",
                        stroke=SKIN_SHADE, stroke_width="1.5", stroke_linecap="round"))
    out.append(f'<ellipse cx="{CX}" cy="{CY}" rx="{RX}" ry="{RY}" fill="url(#skin)" stroke="{INK}" '
               'stroke-width="1.4"/>')
    if level:
        out.append(f'<ellipse cx="{CX}" cy="{CY + 4}" rx="{RX - 1}" ry="{RY - 2}" fill="{SKIN_FLUSH}" '
                   f'fill-opacity="{0.07 * level:.2f}"/>')
    # shine on the bald top
    out.append(f'<ellipse cx="{CX - 14}" cy="{CY - 31}" rx="9" ry="4.5" fill="#FFFFFF" '
               'fill-opacity="0.45" transform="rotate(-20 183 170)"/>')
    return "".join(out)


def hair(level):
    """Fluffy white tufts over the ears; they stand up as the strain grows."""
    lift = [0, 0, 1, 2, 4, 7][level]
    puffs = []
    for side in (-1, 1):
        bx, by = CX + side * (RX - 3), CY - 7
        for dx, dy, r, up in ((0, 0, 6.5, 0), (6, -5, 6, 1), (10, 2, 5.5, 0.3), (5, 8, 5, 0),
                              (-3, -8, 5, 1.2), (12, -6, 4.2, 1.5)):
            puffs.append((bx + side * dx, by + dy - up * lift, r))
    out = [f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r + 1.2)}" fill="{INK}"/>' for x, y, r in puffs]
    out += [f'<circle cx="{fmt(x)}" cy="{fmt(y)}" r="{fmt(r)}" fill="{HAIR}"/>' for x, y, r in puffs]
    out += [f'<circle cx="{fmt(x - 1.5)}" cy="{fmt(y - 1.8)}" r="{fmt(r * 0.35)}" fill="#FFFFFF" '
            'fill-opacity="0.7"/>' for x, y, r in puffs[::2]]
    # a few strands on top
    for i, dx in enumerate((-6, 0, 6)):
        up = 6 + (lift * 1.4 if level >= 4 else 0)
        lean = (i - 1) * (2 + lift * 0.4)
        d = f"M{CX + dx},{CY - RY + 1} q{lean - 3},{-up * 0.6} {lean},{-up}"
        out.append(path(d, fill="none", stroke=INK, stroke_width="2.6", stroke_linecap="round"))
        out.append(path(d, fill="none", stroke=HAIR, stroke_width="1.4", stroke_linecap="round"))
    return "".join(out)


def brows(level):
    # inner end rises with worry; at the top they knit together
    inner = [0, 2, 5, 8, -4, -6][level]
    outer = [0, 0, -1, -2, 3, 4][level]
    y = CY - 17 - (2 if level in (2, 3) else 0)
    out = []
    for side in (-1, 1):
        x_in, x_out = CX + side * 5, CX + side * 21
        d = f"M{x_in},{y - inner} Q{(x_in + x_out) / 2},{y - 4 - inner / 2} {x_out},{y - outer}"
        out.append(path(d, fill="none", stroke=INK, stroke_width="5.2", stroke_linecap="round"))
        out.append(path(d, fill="none", stroke=HAIR, stroke_width="3.4", stroke_linecap="round"))
    return "".join(out)


def eyes(level):
    out = []
    for side in (-1, 1):
        ex, ey = CX + side * 13, CY - 4
        if level == 0:      # closed and content
            out.append(path(f"M{ex - 6},{ey + 1} Q{ex},{ey - 5} {ex + 6},{ey + 1}", fill="none",
                            stroke=INK, stroke_width="2.2", stroke_linecap="round"))
        elif level >= 4:    # squeezed shut
            d = (f"M{ex - side * 6},{ey - 5} L{ex + side * 4},{ey} L{ex - side * 6},{ey + 5}"
                 if level == 5 else f"M{ex - 7},{ey - 1} Q{ex},{ey + 3} {ex + 7},{ey - 1}")
            out.append(path(d, fill="none", stroke=INK, stroke_width="2.4", stroke_linecap="round",
                            stroke_linejoin="round"))
            out.append(path(f"M{ex + side * 7},{ey - 7} l{side * 4},-3 M{ex + side * 8},{ey + 1} l{side * 5},0",
                            fill="none", stroke=INK, stroke_width="1.3", stroke_linecap="round"))
        else:
            r = [0, 5.2, 6.2, 7.4][level]
            pr = [0, 2.8, 2.6, 1.8][level]
            out.append(f'<ellipse cx="{ex}" cy="{ey}" rx="{r * 0.9}" ry="{r}" fill="#FFFFFF" '
                       f'stroke="{INK}" stroke-width="1.3"/>')
            look = 0.8 if level == 1 else 0
            out.append(f'<circle cx="{ex + look}" cy="{ey + 0.6}" r="{pr}" fill="{INK}"/>')
            out.append(f'<circle cx="{ex + look - pr * 0.35}" cy="{ey - pr * 0.25}" r="{pr * 0.35}" '
                       'fill="#FFFFFF"/>')
            if level == 1:     # a heavy lid: not quite alarmed yet
                out.append(path(f"M{ex - r},{ey - 1.5} Q{ex},{ey - r - 2} {ex + r},{ey - 1.5} Z",
                                fill=SKIN_SHADE, stroke=INK, stroke_width="1.1"))
    return "".join(out)


def nose():
    return (f'<ellipse cx="{CX + 1}" cy="{CY + 9}" rx="7.5" ry="6.5" fill="{SKIN_SHADE}" '
            f'stroke="{INK}" stroke-width="1.2"/>'
            f'<ellipse cx="{CX - 1.5}" cy="{CY + 6.5}" rx="2.6" ry="1.8" fill="#FFFFFF" fill-opacity="0.5"/>')


def cheeks(level):
    a = 0.25 + 0.1 * level
    return "".join(f'<ellipse cx="{CX + s * 25}" cy="{CY + 12}" rx="7" ry="4.5" fill="{SKIN_FLUSH}" '
                   f'fill-opacity="{a:.2f}"/>' for s in (-1, 1))


def mouth(level):
    mx, my = CX + 1, CY + 25
    if level == 0:
        return path(f"M{mx - 10},{my - 2} Q{mx},{my + 6} {mx + 10},{my - 2}", fill="none", stroke=INK,
                    stroke_width="2.2", stroke_linecap="round")
    if level == 1:
        return path(f"M{mx - 8},{my} Q{mx},{my + 1.5} {mx + 8},{my - 1}", fill="none", stroke=INK,
                    stroke_width="2.2", stroke_linecap="round")
    if level == 2:
        return path(f"M{mx - 9},{my + 1} q3,-3 6,0 q3,3 6,0 q3,-3 6,0", fill="none", stroke=INK,
                    stroke_width="2.1", stroke_linecap="round", stroke_linejoin="round")
    if level == 3:
        return (f'<ellipse cx="{mx}" cy="{my + 1}" rx="5" ry="6" fill="#5A1E1A" stroke="{INK}" '
                'stroke-width="1.5"/>')
    if level == 4:      # gritted teeth
        w, h = 13, 6.5
        teeth = "".join(f"M{mx + dx},{my - h + 1} v{2 * h - 2} " for dx in (-6.5, 0, 6.5))
        return (f'<rect x="{mx - w}" y="{my - h}" width="{2 * w}" height="{2 * h}" rx="5" fill="#FFFFFF" '
                f'stroke="{INK}" stroke-width="1.6"/>'
                + path(teeth + f"M{mx - w},{my} h{2 * w}", fill="none", stroke=INK, stroke_width="1"))
    # wide open, yelling
    return (f'<path d="M{mx - 13},{my - 6} Q{mx},{my - 10} {mx + 13},{my - 6} Q{mx + 12},{my + 12} '
            f'{mx},{my + 13} Q{mx - 12},{my + 12} {mx - 13},{my - 6} Z" fill="#5A1E1A" stroke="{INK}" '
            'stroke-width="1.6"/>'
            f'<path d="M{mx - 9},{my - 6.5} Q{mx},{my - 8.5} {mx + 9},{my - 6.5} L{mx + 8},{my - 3.5} '
            f'Q{mx},{my - 5} {mx - 8},{my - 3.5} Z" fill="#FFFFFF"/>'
            f'<ellipse cx="{mx + 1}" cy="{my + 8}" rx="7" ry="4" fill="#D8665A"/>')


def sweat(level):
    drops = [(CX + 33, CY - 26, 1.0), (CX - 37, CY - 20, 0.9), (CX + 46, CY - 6, 0.85),
             (CX + 40, CY - 44, 0.8), (CX - 48, CY - 40, 0.75), (CX + 58, CY - 26, 0.9)]
    n = [0, 0, 1, 2, 3, 6][level]
    out = []
    for x, y, s in drops[:n]:
        d = (f"M{x},{y - 7 * s} C{x + 1.5 * s},{y - 3.5 * s} {x + 4.5 * s},{y - 0.5 * s} {x + 4.5 * s},"
             f"{y + 2.5 * s} A{4.5 * s},{4.5 * s} 0 0 1 {x - 4.5 * s},{y + 2.5 * s} "
             f"C{x - 4.5 * s},{y - 0.5 * s} {x - 1.5 * s},{y - 3.5 * s} {x},{y - 7 * s} Z")
        out.append(path(d, fill=SWEAT, stroke=INK, stroke_width="1"))
        out.append(f'<ellipse cx="{x - 1.4 * s}" cy="{y + 1.6 * s}" rx="{1.1 * s}" ry="{1.6 * s}" '
                   'fill="#FFFFFF" fill-opacity="0.8"/>')
    return "".join(out)


def shake(level):
    """Short strokes beside the head when the strain is at its worst."""
    if level < 4:
        return ""
    out = []
    for side in (-1, 1):
        x = CX + side * (RX + 10)
        for i, dy in enumerate((-18, -6, 6) if level == 5 else (-12, 0)):
            out.append(path(f"M{x + side * i * 1.5},{CY + dy} l{side * 8},{-2}", fill="none",
                            stroke=TEXT, stroke_width="1.8", stroke_linecap="round",
                            stroke_opacity="0.85"))
    return "".join(out)


def hands(level):
    """Hands clutching the blanket's edge once it gets serious."""
    if level < 3:
        return ""
    out = []
    for hx, hy, tilt in ((176.0, 247.5, -4), (248.0, 241.5, 6)):
        g = [f'<ellipse cx="{hx}" cy="{hy + 2}" rx="10.5" ry="6.5" fill="{SKIN}" stroke="{INK}" '
             'stroke-width="1.2"/>']
        for i in range(4):
            fx = hx - 7.5 + i * 5
            g.append(f'<ellipse cx="{fx}" cy="{hy - 2.5}" rx="3" ry="4" fill="{SKIN}" stroke="{INK}" '
                     'stroke-width="1.1"/>')
        if level == 5:
            g.append(path(f"M{hx - 9},{hy + 4} l-4,4 M{hx + 9},{hy + 4} l4,4", fill="none",
                          stroke=LINEN_SHADE, stroke_width="1.2", stroke_linecap="round"))
        out.append(f'<g transform="rotate({tilt} {hx} {hy})">{"".join(g)}</g>')
    return "".join(out)


def defs():
    return (radial("skin", [(0, "#FFE0C6"), (0.55, SKIN), (1, SKIN_SHADE)], 0.4, 0.32, 0.75)
            + blur("soft", 3)
            + f'<clipPath id="onPillow"><path d="{smooth(pillow_ring())}"/></clipPath>')


def svg(level):
    body = "\n".join([head(level), hair(level), brows(level), eyes(level), nose(), cheeks(level),
                      mouth(level), sweat(level), shake(level), blanket(), hands(level)])
    return svg_doc(rect("face"), body, defs())
