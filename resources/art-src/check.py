#!/usr/bin/env python3
"""Check the 66 rendered PNGs against the sizes and kinds the product needs.

usage: check.py REPO_ROOT   (exits 1 and names every wrong file)

The table is written out here on purpose rather than computed from art.json,
so that a changed layout rectangle cannot silently change a picture's size.
"""
import os
import struct
import sys

RGBA, RGB = 6, 2
SIZES = {   # name: ((w, h) at @1x, @2x, @3x), colour type
    "bag": (((23, 62), (47, 125), (70, 188)), RGBA),
    "bed": (((438, 215), (877, 430), (1315, 645)), RGBA),
    **{f"face{i}": (((152, 116), (304, 232), (456, 348)), RGBA) for i in range(6)},
    "hole": (((12, 12), (24, 24), (36, 36)), RGBA),
    "leg0": (((16, 30), (33, 61), (49, 91)), RGBA),
    "leg1": (((14, 26), (29, 52), (43, 77)), RGBA),
    "leg2": (((21, 46), (43, 92), (64, 138)), RGBA),
    "leg3": (((20, 25), (39, 51), (59, 76)), RGBA),
    "leg0Inner": (((9, 2), (19, 5), (28, 7)), RGBA),
    "leg1Inner": (((9, 2), (18, 5), (27, 7)), RGBA),
    "leg2Inner": (((13, 2), (26, 5), (39, 7)), RGBA),
    "leg3Inner": (((14, 2), (28, 5), (42, 7)), RGBA),
    "panel": (((600, 400), (1200, 800), (1800, 1200)), RGB),
    "stand": (((70, 38), (139, 76), (209, 114)), RGBA),
    "tube": (((19, 99), (38, 198), (57, 298)), RGBA),
    "wheel": (((96, 110), (192, 220), (288, 330)), RGBA),
    "logo": (((44, 44), (88, 88), (132, 132)), RGBA),
}


def header(path):
    """(width, height, bit depth, colour type) from a PNG's IHDR chunk."""
    with open(path, "rb") as f:
        head = f.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">IIBB", head[16:26])


def main(root):
    bad = 0
    for name, (sizes, kind) in SIZES.items():
        folder = "qk/resources" if name == "logo" else "resources"
        for scale, (w, h) in enumerate(sizes, start=1):
            path = os.path.join(root, folder, f"{name}@{scale}x.png")
            got = header(path) if os.path.exists(path) else None
            if got != (w, h, 8, kind):
                print(f"wrong: {path}: {got}, want {(w, h, 8, kind)}")
                bad += 1
    print(f"{66 - bad} of 66 pictures right")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
