"""Where the editor puts each moving layer for a tilt t in -1..+1.

The same arithmetic as the editor's scene geometry, kept here so that the
preview shows the pictures exactly as the plug-in will move them.
Transforms are (m00, m01, m02, m10, m11, m12): x' = m00 x + m01 y + m02.
"""
import math

from common import LAYOUT

IDENTITY = (1.0, 0.0, 0.0, 0.0, 1.0, 0.0)


def L(name):
    v = LAYOUT.get(name, [0, 0, 0, 0])
    return tuple(float(a) for a in v[:4])


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


def apply(m, p):
    return (m[0] * p[0] + m[1] * p[1] + m[2], m[3] * p[0] + m[4] * p[1] + m[5])


def then(a, b):
    """a followed by b."""
    return (b[0] * a[0] + b[1] * a[3], b[0] * a[1] + b[1] * a[4], b[0] * a[2] + b[1] * a[5] + b[2],
            b[3] * a[0] + b[4] * a[3], b[3] * a[1] + b[4] * a[4], b[3] * a[2] + b[4] * a[5] + b[5])


def shift(dx, dy):
    return (1.0, 0.0, dx, 0.0, 1.0, dy)


def rotation(rad, cx, cy):
    c, s = math.cos(rad), math.sin(rad)
    return (c, -s, cx - c * cx + s * cy, s, c, cy - s * cx - c * cy)


def bed(t):
    p = L("headPivot") if t > 0 else L("pivot")
    a = L("tiltDegrees")[0] * clamp(-t, -1, 1) * 0.017453292
    r = rotation(a, p[0], p[1])
    return then(r, shift(0, -9 * clamp(t, 0, 1))) if t > 0 else r


def bag(angle):
    h = L("hook")
    return rotation(angle * 0.017453292, h[0], h[1])


def tube(t, angle):
    T, E = L("tubeTop"), L("tubeEnd")
    T2, E2 = apply(bag(angle), T), apply(bed(t), E)
    if abs(T[1] - E[1]) < 1:
        return IDENTITY
    dy = T[1] - E[1]
    k = ((T2[0] - E2[0]) - (T[0] - E[0])) / dy
    s = (T2[1] - E2[1]) / dy
    return (1.0, k, E2[0] - (k * E[1] + E[0]), 0.0, s, E2[1] - s * E[1])


def wheel(t):
    if t <= 0:
        return IDENTITY
    p = L("pivot")
    q = apply(bed(t), p)
    return shift(q[0] - p[0], q[1] - p[1])


def hole(t):
    r, f, c = L("wheelRim"), L("holePath")[0], L("holeCentre")
    a = clamp(t, -1, 1) * 135 * 0.017453292
    q = (r[0] + r[2] * 0.5 + math.sin(a) * r[2] * f * 0.5,
         r[1] + r[3] * 0.5 - math.cos(a) * r[3] * f * 0.5)
    return then(shift(q[0] - c[0], q[1] - c[1]), wheel(t))


def _split(i, t):
    s = L(f"leg{i}Split")
    return s, apply(bed(t), s)


def leg(i, t):
    s, s2 = _split(i, t)
    return shift(s2[0] - s[0], 0) if s[1] > s2[1] else bed(t)


def leg_inner(i, t):
    s, s2 = _split(i, t)
    r = L(f"leg{i}Inner")
    k = (s[1] + 1.5 - s2[1]) / max(r[3], 0.01)
    return (0.72, 0.0, s2[0] - 0.72 * s[0], 0.0, k, s2[1] - k * r[1])


def leg_inner_visible(i, t):
    s, s2 = _split(i, t)
    return s[1] - s2[1] > 0.25


def face_index(t):
    """The face for a tilt reached from rest (no hysteresis history)."""
    a, f = abs(t), 0
    for th in (0.075, 0.225, 0.425, 0.625, 0.85):
        if a >= th + 0.015:
            f += 1
    return f
