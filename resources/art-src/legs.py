"""The bed's four legs (a collar, a tube and a castor) and their telescopic
inner tubes, which the editor stretches over the gap when the bed rises."""
from common import rect, point, svg_doc, fmt, linear, STEEL, STEEL_DARK, INK

CHROME = [(0, STEEL_DARK), (0.25, "#F4EEE6"), (0.55, STEEL), (1, STEEL_DARK)]


def leg(i):
    x, y, w, h = rect(f"leg{i}")
    sx, sy = point(f"leg{i}Split")
    iw = rect(f"leg{i}Inner")[2]
    bottom = y + h
    r = max(2.6, w * 0.28)                    # castor wheel
    wheel_y = bottom - r - 0.6
    tube_w = iw * 0.8
    collar_w = iw * 1.08
    grad = linear(f"chrome{i}", CHROME, sx - collar_w / 2, 0, sx + collar_w / 2, 0, "userSpaceOnUse")
    body = [
        # tube from the collar down to the castor's fork
        f'<rect x="{fmt(sx - tube_w / 2)}" y="{fmt(sy)}" width="{fmt(tube_w)}" '
        f'height="{fmt(wheel_y - r * 0.9 - sy)}" fill="url(#chrome{i})" stroke="{INK}" stroke-width="0.6"/>',
        # fork
        f'<path d="M{fmt(sx - tube_w * 0.6)},{fmt(wheel_y - r * 1.0)} h{fmt(tube_w * 1.2)} '
        f'l{fmt(r * 0.5)},{fmt(r)} h{fmt(-tube_w * 1.2 - r * 0.5)} Z" fill="{STEEL_DARK}" '
        f'stroke="{INK}" stroke-width="0.6" stroke-linejoin="round"/>',
        # castor wheel, with its tread and hub
        f'<circle cx="{fmt(sx + r * 0.35)}" cy="{fmt(wheel_y)}" r="{fmt(r)}" fill="#3A3633" '
        f'stroke="{INK}" stroke-width="0.7"/>',
        f'<circle cx="{fmt(sx + r * 0.35)}" cy="{fmt(wheel_y)}" r="{fmt(r * 0.42)}" fill="{STEEL}" '
        f'stroke="{INK}" stroke-width="0.4"/>',
        # collar clamped round the frame's socket
        f'<rect x="{fmt(sx - collar_w / 2)}" y="{fmt(y + 0.3)}" width="{fmt(collar_w)}" '
        f'height="{fmt(sy + 4.2 - y)}" rx="1.2" fill="url(#chrome{i})" stroke="{INK}" stroke-width="0.6"/>',
        f'<rect x="{fmt(sx - collar_w / 2)}" y="{fmt(sy + 1.8)}" width="{fmt(collar_w)}" height="1" '
        f'fill="{STEEL_DARK}" fill-opacity="0.7"/>',
    ]
    return svg_doc((x, y, w, h), "".join(body), grad)


def inner(i):
    """Uniform down its height: the editor stretches it to any length."""
    x, y, w, h = rect(f"leg{i}Inner")
    grad = linear(f"inner{i}", CHROME, x, 0, x + w, 0, "userSpaceOnUse")
    edge = max(0.5, w * 0.07)
    body = (f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}" fill="url(#inner{i})"/>'
            f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(edge)}" height="{fmt(h)}" fill="{INK}"/>'
            f'<rect x="{fmt(x + w - edge)}" y="{fmt(y)}" width="{fmt(edge)}" height="{fmt(h)}" fill="{INK}"/>')
    return svg_doc((x, y, w, h), body, grad)
