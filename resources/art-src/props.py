"""The drip bag, its line, the stand's foot, the crank wheel and its hole."""
from common import (rect, point, svg_doc, path, smooth, fmt, linear, radial,
                    TEXT, ACCENT, INK, STEEL, STEEL_DARK, RED, RED_DARK, RED_LIGHT,
                    TEXT_DIM)

PLASTIC = TEXT
FLUID = "#FFB07A"


def bag():
    hx, hy = point("hook")
    tx, ty = point("tubeTop")
    cx = 128.15
    top, bottom = 80.0, 128.5
    outline = [(cx - 9.6, top), (cx + 9.6, top), (cx + 10.8, top + 10), (cx + 10.9, top + 30),
               (cx + 9.6, bottom - 5), (cx + 4.5, bottom), (cx - 4.5, bottom), (cx - 9.8, bottom - 5),
               (cx - 11.0, top + 30), (cx - 10.8, top + 10)]
    level = 94.0
    fluid = [(cx - 10.5, level), (cx - 3, level - 0.8), (cx + 4, level + 0.5), (cx + 10.6, level - 0.2),
             (cx + 10.7, top + 30), (cx + 9.4, bottom - 5.5), (cx + 4.3, bottom - 0.6),
             (cx - 4.3, bottom - 0.6), (cx - 9.6, bottom - 5.5), (cx - 10.8, top + 30)]
    defs = (linear("fluid", [(0, "#FFD2AE"), (0.5, FLUID), (1, ACCENT)], 0, 0, 1, 0)
            + linear("film", [(0, PLASTIC, 0.55), (0.35, PLASTIC, 0.2), (1, PLASTIC, 0.35)], 0, 0, 1, 0))
    body = [
        # hanger tab with the hole the hook goes through
        f'<path d="M{fmt(hx - 3.2)},{fmt(top + 0.5)} L{fmt(hx - 2.4)},75.4 Q{fmt(hx)},74.9 '
        f'{fmt(hx + 2.4)},75.4 L{fmt(hx + 3.2)},{fmt(top + 0.5)} Z" fill="{PLASTIC}" fill-opacity="0.85" '
        f'stroke="{TEXT_DIM}" stroke-width="0.5"/>',
        f'<circle cx="{fmt(hx)}" cy="{fmt(hy + 3.1)}" r="1.25" fill="{INK}"/>',
        path(smooth(fluid), fill="url(#fluid)", fill_opacity="0.9"),
        path(smooth(outline, tension=0.35), fill="url(#film)", stroke=PLASTIC, stroke_width="0.9",
             stroke_opacity="0.9"),
        # welded top seam and a label
        f'<rect x="{fmt(cx - 9.6)}" y="{fmt(top - 0.6)}" width="19.2" height="3" rx="1" fill="{PLASTIC}" '
        f'fill-opacity="0.9"/>',
        f'<rect x="{fmt(cx - 6)}" y="101" width="12" height="13" rx="1" fill="{TEXT}" fill-opacity="0.92"/>',
        f'<rect x="{fmt(cx - 4.2)}" y="103.4" width="8.4" height="1.6" fill="{ACCENT}"/>',
        f'<rect x="{fmt(cx - 4.2)}" y="106.8" width="6" height="1" fill="{TEXT_DIM}"/>',
        f'<rect x="{fmt(cx - 4.2)}" y="109.4" width="7.4" height="1" fill="{TEXT_DIM}"/>',
        # gloss
        f'<path d="M{fmt(cx - 7.5)},{fmt(top + 6)} Q{fmt(cx - 9)},{fmt(top + 24)} {fmt(cx - 7)},'
        f'{fmt(bottom - 10)}" fill="none" stroke="#FFFFFF" stroke-opacity="0.55" stroke-width="1.3" '
        'stroke-linecap="round"/>',
        # outlet port; the drip line's chamber plugs into it
        f'<rect x="{fmt(tx - 1.9)}" y="{fmt(bottom - 1)}" width="3.8" height="{fmt(137.3 - bottom)}" '
        f'rx="0.8" fill="{STEEL}" stroke="{INK}" stroke-width="0.5"/>',
    ]
    return svg_doc(rect("bag"), "".join(body), defs)


def drip_line():
    x, y, w, h = rect("tube")
    tx, ty = point("tubeTop")
    ex, ey = point("tubeEnd")
    # drip chamber under the bag, then the line swinging down to the bed
    ch_top, ch_bottom = y + 0.5, ty + 14
    line = (f"M{fmt(tx)},{fmt(ch_bottom)} C{fmt(tx)},{fmt(ch_bottom + 26)} {fmt(x + 1.4)},"
            f"{fmt(ch_bottom + 30)} {fmt(x + 1.6)},{fmt(ey - 36)} S{fmt(ex)},{fmt(ey - 14)} "
            f"{fmt(ex)},{fmt(y + h - 0.2)}")
    body = [
        path(line, fill="none", stroke=INK, stroke_width="2.6", stroke_opacity="0.85"),
        path(line, fill="none", stroke=TEXT, stroke_width="1.5"),
        path(line, fill="none", stroke=FLUID, stroke_width="0.5", stroke_opacity="0.8"),
        f'<rect x="{fmt(tx - 2.5)}" y="{fmt(ch_top)}" width="5" height="{fmt(ch_bottom - ch_top)}" '
        f'rx="1.6" fill="{PLASTIC}" fill-opacity="0.45" stroke="{TEXT}" stroke-width="0.6"/>',
        f'<rect x="{fmt(tx - 2.1)}" y="{fmt(ch_bottom - 4.5)}" width="4.2" height="4" rx="1.2" '
        f'fill="{FLUID}" fill-opacity="0.85"/>',
        f'<ellipse cx="{fmt(tx)}" cy="{fmt(ch_top + 5)}" rx="0.9" ry="1.3" fill="{FLUID}"/>',
        # roller clamp on the line
        f'<rect x="{fmt(x + 0.4)}" y="{fmt(ey - 52)}" width="4" height="7" rx="1" fill="{STEEL}" '
        f'stroke="{INK}" stroke-width="0.5"/>',
    ]
    return svg_doc((x, y, w, h), "".join(body))


def stand():
    x, y, w, h = rect("stand")
    hub = (103.0, 321.5)
    feet = [(79.0, 317.0), (127.5, 315.5), (75.5, 336.5), (134.5, 333.0), (103.5, 340.0)]
    body = [f'<ellipse cx="{fmt(hub[0])}" cy="{fmt(hub[1] + 3)}" rx="14" ry="4" fill="{INK}" '
            'fill-opacity="0.35"/>']
    for fx, fy in sorted(feet, key=lambda p: p[1]):
        d = f"M{fmt(hub[0])},{fmt(hub[1])} L{fmt(fx)},{fmt(fy - 3.4)}"
        body.append(path(d, stroke=INK, stroke_width="4.2", stroke_linecap="round"))
        body.append(path(d, stroke=STEEL, stroke_width="2.8", stroke_linecap="round"))
        body.append(f'<path d="M{fmt(fx - 1.8)},{fmt(fy - 4.6)} h3.6 l0.6,2.6 h-4.8 Z" fill="{STEEL_DARK}" '
                    f'stroke="{INK}" stroke-width="0.5"/>')
        body.append(f'<circle cx="{fmt(fx + 0.6)}" cy="{fmt(fy)}" r="2.7" fill="#3A3633" stroke="{INK}" '
                    'stroke-width="0.6"/>')
        body.append(f'<circle cx="{fmt(fx + 0.6)}" cy="{fmt(fy)}" r="1" fill="{STEEL}"/>')
    body.append(f'<rect x="{fmt(hub[0] - 4.2)}" y="{fmt(y + 0.6)}" width="8.4" height="{fmt(hub[1] + 2 - y)}" '
                f'rx="2" fill="url(#hub)" stroke="{INK}" stroke-width="0.7"/>')
    defs = linear("hub", [(0, STEEL_DARK), (0.3, "#F4EEE6"), (1, STEEL_DARK)], 0, 0, 1, 0)
    return svg_doc((x, y, w, h), "".join(body), defs)


def _rim():
    x, y, w, h = rect("wheelRim")
    return x + w / 2, y + h / 2, w / 2, h / 2


def wheel():
    cx, cy, rx, ry = _rim()
    depth = (4.2, 1.1)          # the rim's thickness, seen past its right side
    body = []
    for i in range(8, 0, -1):
        t = i / 8
        body.append(f'<ellipse cx="{fmt(cx + depth[0] * t)}" cy="{fmt(cy + depth[1] * t)}" '
                    f'rx="{fmt(rx)}" ry="{fmt(ry)}" fill="{RED_DARK}" stroke="{INK}" '
                    f'stroke-width="{0.9 if i == 8 else 0}"/>')
    body += [
        f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" fill="url(#rimFace)" '
        f'stroke="{INK}" stroke-width="0.9"/>',
        f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx * 0.79)}" ry="{fmt(ry * 0.79)}" '
        f'fill="url(#dish)" stroke="{RED_DARK}" stroke-width="1.2"/>',
        f'<ellipse cx="{fmt(cx - 0.6)}" cy="{fmt(cy - 0.8)}" rx="{fmt(rx * 0.965)}" ry="{fmt(ry * 0.965)}" '
        f'fill="none" stroke="{RED_LIGHT}" stroke-width="1.1" stroke-opacity="0.7" '
        f'stroke-dasharray="{fmt(rx * 1.6)} {fmt(rx * 4.5)}" stroke-dashoffset="{fmt(rx * 3.6)}"/>',
        f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx * 0.5)}" ry="{fmt(ry * 0.5)}" fill="none" '
        f'stroke="{RED_DARK}" stroke-opacity="0.45" stroke-width="0.8"/>',
        # hub
        f'<ellipse cx="{fmt(cx + 1.2)}" cy="{fmt(cy + 0.5)}" rx="{fmt(rx * 0.2)}" ry="{fmt(ry * 0.2)}" '
        f'fill="{RED_DARK}"/>',
        f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx * 0.19)}" ry="{fmt(ry * 0.19)}" '
        f'fill="url(#hubCap)" stroke="{INK}" stroke-width="0.8"/>',
        f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx * 0.06)}" ry="{fmt(ry * 0.06)}" '
        f'fill="{STEEL}" stroke="{INK}" stroke-width="0.5"/>',
    ]
    defs = (radial("rimFace", [(0, RED_LIGHT), (0.55, RED), (1, "#A8322A")], 0.38, 0.3, 0.75)
            + radial("dish", [(0, RED), (0.75, "#B8362E"), (1, RED_DARK)], 0.55, 0.6, 0.6)
            + radial("hubCap", [(0, "#FFD0C6"), (0.4, RED_LIGHT), (1, RED)], 0.35, 0.3, 0.7))
    return svg_doc(rect("wheel"), "".join(body), defs)


def hole():
    hx, hy = point("holeCentre")
    rx, ry = 3.9, 4.5
    body = [
        f'<ellipse cx="{fmt(hx + 0.5)}" cy="{fmt(hy + 0.6)}" rx="{fmt(rx + 1.1)}" ry="{fmt(ry + 1.1)}" '
        f'fill="{RED_LIGHT}" fill-opacity="0.75"/>',
        f'<ellipse cx="{fmt(hx - 0.3)}" cy="{fmt(hy - 0.35)}" rx="{fmt(rx + 1.0)}" ry="{fmt(ry + 1.0)}" '
        f'fill="{RED_DARK}"/>',
        f'<ellipse cx="{fmt(hx)}" cy="{fmt(hy)}" rx="{fmt(rx)}" ry="{fmt(ry)}" fill="#240C09"/>',
        f'<path d="M{fmt(hx + rx * 0.95)},{fmt(hy - ry * 0.2)} A{fmt(rx)},{fmt(ry)} 0 0 1 '
        f'{fmt(hx - rx * 0.3)},{fmt(hy + ry * 0.95)} A{fmt(rx * 0.8)},{fmt(ry * 0.75)} 0 0 0 '
        f'{fmt(hx + rx * 0.95)},{fmt(hy - ry * 0.2)} Z" fill="{RED_DARK}"/>',
    ]
    return svg_doc(rect("hole"), "".join(body))
