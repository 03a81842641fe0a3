"""The panel: everything in the ward that never moves. Wall, floor, the
stand's pole with its hooks, a monitor and the product's name. The moving
layers are drawn over it, so it leaves their places clear."""
from common import (rect, point, svg_doc, path, fmt, linear, radial, blur,
                    BACKGROUND, PANEL, OUTLINE, TEXT, ACCENT, MINT, MINT_DEEP,
                    STEEL, STEEL_DARK, INK)

FLOOR_Y = 300.0
VANISH = (-350.0, 219.0)      # where the bed's long lines meet, far to the left
POLE_X = 103.0


def wall():
    seams = "".join(f'<rect x="{x}" y="0" width="1.2" height="206" fill="#24211F"/>'
                    f'<rect x="{x + 1.2}" y="0" width="0.8" height="206" fill="#34302C" fill-opacity="0.5"/>'
                    for x in (150, 330, 510))
    return (f'<rect x="0" y="0" width="600" height="{FLOOR_Y}" fill="url(#wall)"/>'
            f'<rect x="0" y="0" width="600" height="{FLOOR_Y}" fill="url(#glow)"/>' + seams +
            # bumper rail along the wall
            f'<rect x="0" y="206" width="600" height="7" fill="#34302C"/>'
            f'<rect x="0" y="206" width="600" height="1.2" fill="{OUTLINE}"/>'
            f'<rect x="0" y="212" width="600" height="1" fill="{BACKGROUND}"/>'
            # skirting board
            f'<rect x="0" y="{FLOOR_Y - 8}" width="600" height="8" fill="#35312D"/>'
            f'<rect x="0" y="{FLOOR_Y - 8}" width="600" height="1.2" fill="{OUTLINE}"/>')


def floor():
    out = [f'<rect x="0" y="{FLOOR_Y}" width="600" height="{400 - FLOOR_Y}" fill="url(#floor)"/>']
    vx, vy = VANISH
    # tile joints running towards the vanishing point, and across
    for i in range(-6, 16):
        bx = -200 + i * 70
        t = (FLOOR_Y - vy) / (400 - vy)
        top = (vx + (bx - vx) * t, FLOOR_Y)
        out.append(path(f"M{fmt(top[0])},{fmt(top[1])} L{fmt(bx)},400", stroke="#2B2825",
                        stroke_width="0.9"))
    y, step = FLOOR_Y + 6, 9.0
    while y < 400:
        out.append(path(f"M0,{fmt(y)} H600", stroke="#2B2825", stroke_width="0.9"))
        step *= 1.32
        y += step
    return "".join(out)


def shadows():
    """Soft shadows on the floor: under the bed, under each leg and the stand."""
    feet = [(124.6, 318.8), (217.4, 312.1), (391.2, 374.6), (539.5, 351.6)]
    blob = '<ellipse cx="{:g}" cy="{:g}" rx="{:g}" ry="{:g}" fill="url(#shade)" fill-opacity="{:g}"{}/>'
    out = [blob.format(335, 337, 190, 26, 0.8, ' transform="rotate(8.5 335 337)"')]
    out += [blob.format(x + 2, y - 0.6, 11, 3.4, 1, "") for x, y in feet]
    out.append(blob.format(104, 331, 38, 11, 0.8, ""))
    return "".join(out)


def pole():
    hx, hy = point("hook")
    top = 50.0
    out = [
        f'<rect x="{POLE_X - 2.6}" y="{top}" width="5.2" height="{322 - top}" fill="{INK}"/>',
        f'<rect x="{POLE_X - 1.9}" y="{top}" width="3.8" height="{322 - top}" fill="url(#pole)"/>',
        # joint where the upper tube slides into the lower one
        f'<rect x="{POLE_X - 3.2}" y="196" width="6.4" height="6" rx="1.5" fill="{STEEL}" stroke="{INK}" '
        'stroke-width="0.7"/>',
    ]
    # two hooks: the bag hangs on the right one
    for side in (1, -1):
        x_end = POLE_X + side * (hx - POLE_X)
        arm = (f"M{POLE_X},{top + 3} C{fmt(POLE_X + side * 8)},{top - 3} {fmt(x_end - side * 4)},"
               f"{top - 2} {fmt(x_end)},{top + 8} L{fmt(x_end)},{fmt(hy - 2)} "
               f"Q{fmt(x_end)},{fmt(hy + 2.6)} {fmt(x_end + side * 2.4)},{fmt(hy + 1.4)} "
               f"L{fmt(x_end + side * 3.4)},{fmt(hy - 2.5)}")
        out.append(path(arm, fill="none", stroke=INK, stroke_width="2.8", stroke_linecap="round",
                        stroke_linejoin="round"))
        out.append(path(arm, fill="none", stroke=STEEL, stroke_width="1.6", stroke_linecap="round",
                        stroke_linejoin="round"))
    out.append(f'<circle cx="{POLE_X}" cy="{top + 1}" r="3.6" fill="{STEEL}" stroke="{INK}" '
               'stroke-width="0.8"/>')
    return "".join(out)


def monitor():
    x, y, w, h = 196.0, 38.0, 104.0, 62.0
    trace = [(0, 0), (14, 0), (18, -3), (22, 0), (28, 0), (31, 4), (34, -20), (37, 8), (40, 0),
             (50, 0), (55, -4), (60, 0), (70, 0), (73, 4), (76, -20), (79, 8), (82, 0), (92, 0)]
    d = "M" + " L".join(f"{fmt(x + 6 + a)},{fmt(y + 34 + b)}" for a, b in trace)
    return "".join([
        f'<rect x="{x + w / 2 - 4}" y="{y - 30}" width="8" height="32" fill="#34302C" stroke="{INK}" '
        'stroke-width="0.8"/>',
        f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="6" fill="#3A3632" stroke="{INK}" '
        'stroke-width="1"/>',
        f'<rect x="{x + 5}" y="{y + 5}" width="{w - 10}" height="{h - 14}" rx="3" fill="#12201B" '
        f'stroke="{BACKGROUND}" stroke-width="0.8"/>',
        path(d, fill="none", stroke=MINT, stroke_width="3.5", stroke_opacity="0.25",
             stroke_linejoin="round", filter="url(#glowBlur)"),
        path(d, fill="none", stroke=MINT, stroke_width="1.4", stroke_linejoin="round",
             stroke_linecap="round"),
        f'<rect x="{x + 10}" y="{y + 12}" width="22" height="3" rx="1" fill="{MINT_DEEP}"/>',
        f'<rect x="{x + w - 28}" y="{y + 11}" width="16" height="6" rx="1" fill="{MINT}" '
        'fill-opacity="0.8"/>',
        f'<circle cx="{x + w - 10}" cy="{y + h - 4.5}" r="1.6" fill="{ACCENT}"/>',
    ])


# The product's name in one even line, letter by letter: (width, path at x = 0,
# baseline y = 0, x-height 20, ascender 30).
LETTERS = {
    "V": (22, "M0,-29 L11,0 L22,-29"),
    "e": (19, "M1.5,-10 H18 C18,-16 14.5,-20 9.5,-20 C4,-20 0.5,-15.5 0.5,-10 C0.5,-4 4.5,0 10,0 "
              "C13,0 15.5,-1 17,-3"),
    "l": (5, "M2,-31 V-5 Q2,0 6,0"),
    "a": (19, "M18,-20 V0 M18,-10 C18,-16 14.5,-20 9.5,-20 C4,-20 0.5,-15.5 0.5,-10 C0.5,-4.5 4,0 9.5,0 "
              "C14.5,0 18,-4 18,-10"),
    "m": (28, "M0,0 V-20 M0,-12 C0,-17 3,-20 7,-20 C11,-20 13.5,-17 13.5,-12 V0 M13.5,-12 "
              "C13.5,-17 16.5,-20 20.5,-20 C24.5,-20 27,-17 27,-12 V0"),
    "o": (19, "M9.5,-20 C15,-20 19,-15.5 19,-10 C19,-4.5 15,0 9.5,0 C4,0 0,-4.5 0,-10 "
              "C0,-15.5 4,-20 9.5,-20 Z"),
    "r": (12, "M0,0 V-20 M0,-11 C0,-17 4,-20 11,-20"),
}


def lettering(word="Vellamor", x=388.0, baseline=64.0, gap=6.5):
    strokes = []
    for ch in word:
        w, d = LETTERS[ch]
        strokes.append(f'<path transform="translate({fmt(x)},{fmt(baseline)})" d="{d}"/>')
        x += w + gap
    group = "".join(strokes)
    return (f'<g fill="none" stroke="{INK}" stroke-width="6.4" stroke-linecap="round" '
            f'stroke-linejoin="round" stroke-opacity="0.6" transform="translate(0.8,1.6)">{group}</g>'
            f'<g fill="none" stroke="{TEXT}" stroke-width="4.2" stroke-linecap="round" '
            f'stroke-linejoin="round">{group}</g>'
            # a little tilting line under the name, pivoting on its middle
            + path(f"M{fmt(388)},{fmt(baseline + 14)} L{fmt(x - gap)},{fmt(baseline + 8)}",
                   stroke=ACCENT, stroke_width="3", stroke_linecap="round")
            + f'<circle cx="{fmt((388 + x - gap) / 2)}" cy="{fmt(baseline + 11)}" r="3.4" '
            f'fill="{PANEL}" stroke="{ACCENT}" stroke-width="2"/>')


def defs():
    return "".join([
        linear("wall", [(0, "#24211F"), (0.6, PANEL), (1, "#2F2B28")], 0, 0, 0, 1),
        radial("glow", [(0, "#FFE2C0", 0.09), (1, "#FFE2C0", 0)], 300, 170, 300, "userSpaceOnUse"),
        linear("floor", [(0, "#24211F"), (1, BACKGROUND)], 0, 0, 0, 1),
        linear("pole", [(0, STEEL_DARK), (0.35, "#F4EEE6"), (1, STEEL_DARK)], 0, 0, 1, 0),
        radial("vignette", [(0.6, INK, 0), (1, INK, 0.55)], 300, 200, 380, "userSpaceOnUse"),
        radial("shade", [(0, INK, 0.75), (0.55, INK, 0.45), (1, INK, 0)]),
        blur("glowBlur", 1.5),
    ])


def svg():
    body = "\n".join([wall(), floor(), shadows(), monitor(), pole(), lettering(),
                      '<rect x="0" y="0" width="600" height="400" fill="url(#vignette)"/>'])
    return svg_doc(rect("content"), body, defs())
