"""The bed's perspective and its blanket, shared by the bed and the faces.

The bed is seen from its foot, a little to the left and from above. Bed
coordinates: u across the bed (0 at the near, left side; 1 at the far side),
w along it (0 at the foot, 1 at the head), z upwards in pixels at the scale
of the near foot corner, 0 at the underside of the base frame where the legs
meet it. The four corners of that frame are the leg split points of the
layout, which fixes the perspective.
"""
import math

from common import point, fmt


def _solve(a, b):
    n = len(b)
    m = [row[:] + [v] for row, v in zip(a, b)]
    for i in range(n):
        p = max(range(i, n), key=lambda r: abs(m[r][i]))
        m[i], m[p] = m[p], m[i]
        for r in range(n):
            if r != i:
                f = m[r][i] / m[i][i]
                m[r] = [x - f * y for x, y in zip(m[r], m[i])]
    return [m[i][n] / m[i][i] for i in range(n)]


def _homography():
    corners = {(0, 0): point("leg2Split"), (1, 0): point("leg3Split"),
               (1, 1): point("leg1Split"), (0, 1): point("leg0Split")}
    a, b = [], []
    for (u, w), (x, y) in corners.items():
        a.append([u, w, 1, 0, 0, 0, -u * x, -w * x])
        b.append(x)
        a.append([0, 0, 0, u, w, 1, -u * y, -w * y])
        b.append(y)
    return _solve(a, b)


_H = _homography()


def depth_scale(u, w):
    """Pixels per bed unit of height at (u, w): 1 at the near foot corner."""
    return 1.0 / (_H[6] * u + _H[7] * w + 1.0)


def P(u, w, z=0.0):
    """Design coordinates of the bed point (u, w, z)."""
    k = depth_scale(u, w)
    x = (_H[0] * u + _H[1] * w + _H[2]) * k
    y = (_H[3] * u + _H[4] * w + _H[5]) * k
    return (x, y - z * k)


# Heights of the bed's layers, in bed units.
DECK_BOTTOM, DECK_TOP = 30.0, 38.0
MATTRESS_TOP = 62.0
BLANKET_TOP_W = 0.74        # where the turned-down sheet ends, at the chest
BED_WIDTH, BED_LENGTH = 149.0, 340.0   # bed units, for surface normals


def pillow_ring():
    """Outline of the pillow at the head end, in design coordinates."""
    z0 = MATTRESS_TOP
    return [P(-0.01, 0.84, z0 + 4), P(-0.02, 0.93, z0 + 26), P(0.2, 0.97, z0 + 38),
            P(0.5, 0.98, z0 + 40), P(0.8, 0.97, z0 + 38), P(1.0, 0.94, z0 + 26), P(1.0, 0.84, z0 + 5),
            P(0.75, 0.79, z0 + 1), P(0.5, 0.78, z0), P(0.25, 0.79, z0 + 1)]


def body(u, w):
    """Height of the patient's shape under the blanket above the mattress."""
    # torso and legs: a ridge along the middle of the bed
    along = [(0.0, 8), (0.05, 12), (0.15, 16), (0.28, 38), (0.4, 24),
             (0.48, 27), (0.58, 31), (0.66, 29), (0.735, 34), (0.8, 0)]
    h = _interp(along, w)
    ridge = max(0.0, math.cos(min(1.0, abs(u - 0.5) / 0.48) * math.pi / 2)) ** 1.4
    z = h * ridge
    # two feet standing up under the blanket at the foot end
    for fu in (0.37, 0.63):
        d = ((u - fu) / 0.12) ** 2 + ((w - 0.08) / 0.06) ** 2
        if d < 1:
            z = max(z, 28 * (1 - d) ** 0.6)
    return z


def _interp(table, x):
    if x <= table[0][0]:
        return table[0][1]
    for (x0, y0), (x1, y1) in zip(table, table[1:]):
        if x <= x1:
            t = (x - x0) / (x1 - x0)
            t = t * t * (3 - 2 * t)
            return y0 + (y1 - y0) * t
    return table[-1][1]


def blanket_z(u, w):
    return MATTRESS_TOP + 2.0 + body(u, w)


def hem_z(w):
    """Lower edge of the blanket where it hangs over the near side."""
    return DECK_TOP + 4.0 + 2.5 * math.sin(w * 31.0) + 1.5 * math.sin(w * 13.0 + 1.0)


def _shade(u, w):
    """Light on the blanket at (u, w), 0 dark .. 1 bright."""
    e = 0.004
    dzdu = (blanket_z(u + e, w) - blanket_z(u - e, w)) / (2 * e * BED_WIDTH)
    dzdw = (blanket_z(u, w + e) - blanket_z(u, w - e)) / (2 * e * BED_LENGTH)
    n = (-dzdu, -dzdw, 1.0)
    light = (-0.62, -0.3, 0.72)
    dot = sum(a * b for a, b in zip(n, light)) / math.sqrt(sum(a * a for a in n))
    return max(0.0, min(1.0, dot))


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02X}" for x, y in zip(a, b))


BLANKET = ("#6A5A48", "#E6CFA8")     # dark and lit ends of each material
STRIPE = ("#2F6352", "#92D9BB")
SHEET = ("#8E877E", "#FFFDF8")
FOLD_W = BLANKET_TOP_W - 0.05        # where the sheet is turned down over it
STRIPES = ((0.13, 0.16), (0.19, 0.22))


def _material(w):
    if w > FOLD_W:
        return SHEET
    if any(a <= w < b for a, b in STRIPES):
        return STRIPE
    return BLANKET


def _colour(u, w):
    dark, light = _material(w)
    return mix(dark, light, 0.2 + 0.8 * _shade(u, w))


def _quad(points, colour):
    d = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)
    return (f'<polygon points="{d}" fill="{colour}" stroke="{colour}" '
            'stroke-width="0.35" stroke-linejoin="round"/>')


def blanket(nu=30, nw=84):
    """The blanket over the patient as SVG: drape first, then the top, far to near."""
    ws = [BLANKET_TOP_W * (1 - i / nw) for i in range(nw + 1)]      # head to foot
    us = [1.0 - i / nu for i in range(nu + 1)]                       # far to near
    out = []
    # the drape hanging over the near side, shaded as a side in the shadow
    for w0, w1 in zip(ws, ws[1:]):
        top0, top1 = blanket_z(0.0, w0), blanket_z(0.0, w1)
        out.append(_quad([P(-0.012, w0, top0), P(-0.012, w1, top1),
                          P(-0.012, w1, hem_z(w1)), P(-0.012, w0, hem_z(w0))],
                         mix(*_material((w0 + w1) / 2), 0.55)))
    for w0, w1 in zip(ws, ws[1:]):
        for u0, u1 in zip(us, us[1:]):
            c = _colour((u0 + u1) / 2, (w0 + w1) / 2)
            out.append(_quad([P(u0, w0, blanket_z(u0, w0)), P(u1, w0, blanket_z(u1, w0)),
                              P(u1, w1, blanket_z(u1, w1)), P(u0, w1, blanket_z(u0, w1))], c))
    # the rounded edge where the blanket turns down over the side
    edge = [P(-0.006, w, blanket_z(0.0, w) - 1.0) for w in ws]
    d = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in edge)
    out.append(f'<path d="{d}" fill="none" stroke="#FFFFFF" '
               'stroke-opacity="0.35" stroke-width="1.2" stroke-linecap="round"/>')
    # the hem along the drape
    hem = [P(-0.012, w, hem_z(w)) for w in ws]
    d = "M" + " L".join(f"{fmt(x)},{fmt(y)}" for x, y in hem)
    out.append(f'<path d="{d}" fill="none" stroke="{BLANKET[0]}" stroke-width="0.9" '
               'stroke-linecap="round" stroke-linejoin="round"/>')
    return "\n".join(out)
