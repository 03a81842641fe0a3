#!/usr/bin/env python3
"""Compose the whole scene from the rendered pictures, as the editor draws it.

usage: preview.py [--scale 1|2|3] [--zoom Z] [--bag DEG] [--out DIR] TILT...

Every picture is stretched into its layout rectangle under the layer's
transform for the tilt, in the editor's paint order, the hole clipped to the
rim; the result is rendered with rsvg-convert to DIR/vellamor-t<TILT>.png.
"""
import argparse
import base64
import os
import subprocess
import sys

sys.dont_write_bytecode = True   # keep the source folder clean

import scene
from common import HERE

RESOURCES = os.path.normpath(os.path.join(HERE, ".."))


def image(name, scale, m, rect_name=None):
    x, y, w, h = scene.L(rect_name or name)
    with open(os.path.join(RESOURCES, f"{name}@{scale}x.png"), "rb") as f:
        data = base64.b64encode(f.read()).decode()
    mat = f"matrix({m[0]} {m[3]} {m[1]} {m[4]} {m[2]} {m[5]})"
    return (f'<image transform="{mat}" x="{x}" y="{y}" width="{w}" height="{h}" '
            f'preserveAspectRatio="none" href="data:image/png;base64,{data}"/>')


def compose(t, angle, scale):
    layers = [image("panel", scale, scene.IDENTITY, "content"),
              image("tube", scale, scene.tube(t, angle)),
              image("bag", scale, scene.bag(angle))]
    layers += [image(f"leg{i}Inner", scale, scene.leg_inner(i, t))
               for i in range(4) if scene.leg_inner_visible(i, t)]
    b = scene.bed(t)
    layers += [image("bed", scale, b),
               image(f"face{scene.face_index(t)}", scale, b, "face")]
    layers += [image(f"leg{i}", scale, scene.leg(i, t)) for i in range(4)]
    layers += [image("stand", scale, scene.IDENTITY),
               image("wheel", scale, scene.wheel(t))]
    rx, ry, rw, rh = scene.L("wheelRim")
    w = scene.wheel(t)
    clip = (f'<clipPath id="rim"><ellipse transform="matrix({w[0]} {w[3]} {w[1]} {w[4]} {w[2]} {w[5]})" '
            f'cx="{rx + rw / 2}" cy="{ry + rh / 2}" rx="{rw / 2}" ry="{rh / 2}"/></clipPath>')
    layers.append(f'<g clip-path="url(#rim)">{image("hole", scale, scene.hole(t))}</g>')
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="600" height="400" '
            f'viewBox="0 0 600 400"><defs>{clip}</defs>' + "\n".join(layers) + "</svg>")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("tilts", nargs="+", type=float)
    ap.add_argument("--scale", type=int, default=2)
    ap.add_argument("--zoom", type=float, default=2.0)
    ap.add_argument("--bag", type=float, default=0.0)
    ap.add_argument("--out", default="/tmp")
    a = ap.parse_args()
    for t in a.tilts:
        svg = os.path.join(a.out, f"vellamor-t{t:+.2f}.svg")
        png = svg[:-4] + ".png"
        with open(svg, "w") as f:
            f.write(compose(t, a.bag, a.scale))
        subprocess.run(["rsvg-convert", "-w", str(round(600 * a.zoom)),
                        "-h", str(round(400 * a.zoom)), "-o", png, svg], check=True)
        print(png)


if __name__ == "__main__":
    main()
