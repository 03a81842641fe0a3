"""The bed: base frame, deck, mattress, pillow, blanket and
the head and foot boards, all in the perspective of bedshape.P."""
from bedshape import (P, blanket, pillow_ring, DECK_BOTTOM, DECK_TOP, MATTRESS_TOP)
from common import (rect, point, svg_doc, poly, path, smooth, fmt, linear, blur,
                    MINT, MINT_DEEP, MINT_MID, MINT_LIGHT, LINEN,
                    LINEN_SHADE, STEEL, STEEL_DARK, INK, TEXT, ACCENT, OUTLINE)

HEAD_POST_U = (-0.06, 1.06)
FOOT_POST_U = (-0.055, 1.1)
FOOT_W = -0.012


def tube(a, b, width, colour=MINT, edge=MINT_DEEP, shine=MINT_LIGHT):
    """A round metal tube from a to b: outline, body, and a highlight."""
    d = f"M{fmt(a[0])},{fmt(a[1])} L{fmt(b[0])},{fmt(b[1])}"
    return "".join([
        path(d, fill="none", stroke=edge, stroke_width=fmt(width + 1.3), stroke_linecap="round"),
        path(d, fill="none", stroke=colour, stroke_width=fmt(width), stroke_linecap="round"),
        f'<path d="{d}" fill="none" stroke="{shine}" stroke-width="{fmt(width * 0.28)}" '
        f'stroke-linecap="round" stroke-opacity="0.8" transform="translate({fmt(-width * 0.2)},'
        f'{fmt(-width * 0.12)})"/>',
    ])


def polyline(points):
    return "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in points)


def base_frame():
    out = []
    for w in (1.0, 0.0):   # head cross-bar first: it is further away
        r = 3.2
        a, b = P(-0.06, w, r), P(1.06 if w else 1.1, w, r)
        out.append(tube(a, b, 2 * r * (0.66 if w else 1.0), STEEL, STEEL_DARK, "#F4EEE6"))
        # the sockets the legs' telescopic tubes slide out of
        for u, leg in ((0.0, 0 if w else 2), (1.0, 1 if w else 3)):
            sx, sy = point(f"leg{leg}Split")
            iw = rect(f"leg{leg}Inner")[2] * 0.8
            out.append(f'<rect x="{fmt(sx - iw / 2)}" y="{fmt(sy - 3.2)}" width="{fmt(iw)}" '
                       f'height="5.8" rx="1" fill="{STEEL_DARK}" stroke="{INK}" stroke-width="0.6"/>')
    return "".join(out)


def headboard():
    w = 1.0
    lu, ru = HEAD_POST_U
    top = lambda u: 166 + 36 * (1 - ((u - 0.5) / 0.56) ** 2)     # arched top rail
    us = [lu + (ru - lu) * i / 20 for i in range(21)]
    arch = [P(u, w, top(u)) for u in us]
    panel = arch + [P(ru, w, DECK_TOP), P(lu, w, DECK_TOP)]
    inner = [P(u, w, top(u) - 14) for u in [0.04 + 0.92 * i / 20 for i in range(21)]]
    inner += [P(0.96, w, MATTRESS_TOP), P(0.04, w, MATTRESS_TOP)]
    out = [poly(panel, fill=MINT_MID, stroke=MINT_DEEP, stroke_width="1", stroke_linejoin="round"),
           poly(inner, fill="url(#headPanel)", stroke=MINT_DEEP, stroke_width="0.7",
                stroke_linejoin="round")]
    out.append(path(polyline(arch), fill="none", stroke=MINT_DEEP, stroke_width="6.2",
                    stroke_linecap="round", stroke_linejoin="round"))
    out.append(path(polyline(arch), fill="none", stroke=MINT, stroke_width="4.6",
                    stroke_linecap="round", stroke_linejoin="round"))
    out.append(f'<path d="{polyline(arch)}" fill="none" stroke="{MINT_LIGHT}" stroke-width="1.3" '
               'stroke-linecap="round" transform="translate(-0.6,-1)" stroke-opacity="0.8"/>')
    for u in HEAD_POST_U:
        out.append(tube(P(u, w, 0), P(u, w, top(u) + 4), 7.4))
        cx, cy = P(u, w, top(u) + 6)
        out.append(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="4.6" fill="{MINT}" stroke="{MINT_DEEP}" '
                   f'stroke-width="1"/><circle cx="{fmt(cx - 1.3)}" cy="{fmt(cy - 1.4)}" r="1.4" '
                   f'fill="{MINT_LIGHT}"/>')
    # the clip that holds the drip line against the post
    ex, ey = point("tubeEnd")
    out.append(f'<rect x="{fmt(ex - 2.2)}" y="{fmt(ey - 4)}" width="8" height="5" rx="1.6" '
               f'fill="{STEEL}" stroke="{INK}" stroke-width="0.6"/>')
    return "".join(out)


def deck_and_mattress():
    out = []
    side = [P(-0.02, 0, DECK_BOTTOM), P(-0.02, 1, DECK_BOTTOM), P(-0.02, 1, DECK_TOP), P(-0.02, 0, DECK_TOP)]
    out.append(poly(side, fill=MINT_MID, stroke=MINT_DEEP, stroke_width="0.9", stroke_linejoin="round"))
    out.append(path(polyline([P(-0.02, 0, DECK_TOP - 1.6), P(-0.02, 1, DECK_TOP - 1.6)]),
                    stroke=MINT_LIGHT, stroke_width="0.9", stroke_opacity="0.7"))
    # mattress: the top at the head end and the near side
    top = [P(0, 0, MATTRESS_TOP), P(1, 0, MATTRESS_TOP), P(1, 1, MATTRESS_TOP), P(0, 1, MATTRESS_TOP)]
    out.append(poly(top, fill=LINEN_SHADE, stroke=OUTLINE, stroke_width="0.8", stroke_linejoin="round"))
    side = [P(0, 0, DECK_TOP), P(0, 1, DECK_TOP), P(0, 1, MATTRESS_TOP), P(0, 0, MATTRESS_TOP)]
    out.append(poly(side, fill="url(#mattressSide)", stroke=OUTLINE, stroke_width="0.8",
                    stroke_linejoin="round"))
    out.append(path(polyline([P(0, 0, DECK_TOP + 4), P(0, 1, DECK_TOP + 4)]),
                    stroke=MINT_MID, stroke_width="1.1", stroke_dasharray="3 2"))
    return "".join(out)


def pillow():
    z0 = MATTRESS_TOP
    ring = pillow_ring()
    shadow = [P(0.0, 0.8, z0), P(1.02, 0.8, z0), P(1.02, 0.99, z0), P(0.0, 0.99, z0)]
    dent = [P(0.3, 0.86, z0 + 14), P(0.5, 0.9, z0 + 20), P(0.72, 0.86, z0 + 14)]
    return (poly(shadow, fill=INK, fill_opacity="0.35", filter="url(#soft)")
            + path(smooth(ring), fill="url(#pillow)", stroke=LINEN_SHADE, stroke_width="0.9")
            + path(smooth(dent, closed=False), fill="none", stroke=LINEN_SHADE, stroke_width="1.2",
                   stroke_linecap="round"))


def footboard():
    w = FOOT_W
    lu, ru = FOOT_POST_U
    out = []
    panel = [P(lu, w, DECK_BOTTOM - 6), P(ru, w, DECK_BOTTOM - 6), P(ru, w, 80), P(lu, w, 80)]
    out.append(poly(panel, fill=MINT_MID, stroke=MINT_DEEP, stroke_width="1", stroke_linejoin="round"))
    inset = [P(0.03, w, DECK_BOTTOM), P(1.02, w, DECK_BOTTOM), P(1.02, w, 72), P(0.03, w, 72)]
    out.append(poly(inset, fill="url(#footPanel)", stroke=MINT_DEEP, stroke_width="0.8",
                    stroke_linejoin="round"))
    # the crank's bearing, behind the wheel's hub
    px, py = point("pivot")
    out.append(f'<circle cx="{fmt(px)}" cy="{fmt(py)}" r="9" fill="{MINT_DEEP}" stroke="{INK}" '
               'stroke-width="0.8"/>')
    out.append(tube(P(lu, w, 82), P(ru, w, 82), 6.4))
    for u in FOOT_POST_U:
        out.append(tube(P(u, w, 0), P(u, w, 86), 8.6))
        cx, cy = P(u, w, 88)
        out.append(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="5.4" fill="{MINT}" stroke="{MINT_DEEP}" '
                   f'stroke-width="1"/><circle cx="{fmt(cx - 1.5)}" cy="{fmt(cy - 1.6)}" r="1.6" '
                   f'fill="{MINT_LIGHT}"/>')
    out.append(chart(w))
    return "".join(out)


def chart(w):
    """The patient's chart on a clipboard hung over the foot rail."""
    tl, tr = P(0.08, w, 80), P(0.34, w, 80)
    bl, br = P(0.08, w, 30), P(0.34, w, 30)
    board = [tl, tr, br, bl]
    paper = [P(0.095, w, 75), P(0.325, w, 75), P(0.325, w, 34), P(0.095, w, 34)]
    x0, y0 = paper[0]
    x1, y1 = paper[2]
    line = []
    for i in range(9):
        t = i / 8
        line.append((x0 + 3 + (x1 - x0 - 6) * t, y0 + 14 + (y1 - y0 - 20) * (0.5 - 0.38 * (t - 0.5) * 2
                                                                            * (1 if i % 2 else 0.6))))
    rule = "".join(path(f"M{fmt(x0 + 3)},{fmt(y0 + 5 + 2.6 * k)} h{fmt((x1 - x0) * (0.7 if k else 0.45))}",
                        stroke=LINEN_SHADE, stroke_width="0.9") for k in range(2))
    cx = (tl[0] + tr[0]) / 2
    return (poly(board, fill="#8A6A4A", stroke=INK, stroke_width="0.8", stroke_linejoin="round")
            + poly(paper, fill=TEXT, stroke=LINEN_SHADE, stroke_width="0.5") + rule
            + path(polyline(line), fill="none", stroke=ACCENT, stroke_width="1.1",
                   stroke_linejoin="round", stroke_linecap="round")
            + f'<rect x="{fmt(cx - 5)}" y="{fmt(tl[1] - 4.5)}" width="10" height="5.5" rx="1.5" '
            f'fill="{STEEL}" stroke="{INK}" stroke-width="0.6"/>')


def defs():
    return "".join([
        blur("soft", 1.6),
        linear("headPanel", [(0, MINT), (1, MINT_MID)], 0, 0, 0, 1),
        linear("footPanel", [(0, MINT_LIGHT), (0.25, MINT), (1, MINT_MID)], 0, 0, 0, 1),
        linear("mattressSide", [(0, LINEN), (1, LINEN_SHADE)], 0, 0, 0, 1),
        linear("pillow", [(0, "#FFFFFF"), (0.45, LINEN), (1, LINEN_SHADE)], 0, 0, 0.3, 1),
    ])


def svg():
    body = "\n".join([headboard(), base_frame(), deck_and_mattress(), pillow(), blanket(), footboard()])
    return svg_doc(rect("bed"), body, defs())
