"""The maker's badge: a round token with a wave-topped T that still reads
at 44 pixels."""
from common import rect, svg_doc, path, fmt, radial, PANEL, BACKGROUND, TEXT, ACCENT, INK


def svg():
    x, y, w, h = rect("logo")
    cx, cy = x + w / 2, y + h / 2
    r = w / 2 - 1.2
    top = cy - 7
    wave = (f"M{fmt(cx - 12)},{fmt(top)} C{fmt(cx - 8)},{fmt(top - 4.5)} {fmt(cx - 4)},{fmt(top - 4.5)} "
            f"{fmt(cx)},{fmt(top)} S{fmt(cx + 8)},{fmt(top + 4.5)} {fmt(cx + 12)},{fmt(top)}")
    stem = f"M{fmt(cx)},{fmt(top)} V{fmt(cy + 12)}"
    body = "".join([
        f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}" fill="url(#face)" stroke="{INK}" stroke-width="1.2"/>',
        f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r - 2.2)}" fill="none" stroke="{ACCENT}" stroke-width="2.4"/>',
        path(wave + " " + stem, fill="none", stroke=TEXT, stroke_width="3.6", stroke_linecap="round",
             stroke_linejoin="round"),
        f'<circle cx="{fmt(cx + 7.5)}" cy="{fmt(cy + 10)}" r="2.3" fill="{ACCENT}"/>',
    ])
    defs = radial("face", [(0, "#3C3732"), (0.7, PANEL), (1, BACKGROUND)], 0.4, 0.35, 0.7)
    return svg_doc((x, y, w, h), body, defs)
