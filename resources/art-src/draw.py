#!/usr/bin/env python3
"""Write every picture as an SVG, and a list of the PNGs to render from them.

usage: draw.py OUTDIR

OUTDIR/NAME.svg for the 22 pictures, and OUTDIR/renders.txt with one line per
PNG: svg file, width, height, destination (relative to the repository root),
kind (rgba or rgb). Sizes are the picture's layout rectangle times the scale,
rounded half to even.
"""
import os
import sys

sys.dont_write_bytecode = True   # keep the source folder clean

import bed
import face
import legs
import logo
import panel
import props
from common import rect, pixel_size

# name: (layout rectangle, destination folder, kind, drawing)
PICTURES = {
    "bag": ("bag", "resources", "rgba", props.bag),
    "bed": ("bed", "resources", "rgba", bed.svg),
    **{f"face{i}": ("face", "resources", "rgba", lambda i=i: face.svg(i)) for i in range(6)},
    "hole": ("hole", "resources", "rgba", props.hole),
    **{f"leg{i}": (f"leg{i}", "resources", "rgba", lambda i=i: legs.leg(i)) for i in range(4)},
    **{f"leg{i}Inner": (f"leg{i}Inner", "resources", "rgba", lambda i=i: legs.inner(i)) for i in range(4)},
    "panel": ("content", "resources", "rgb", panel.svg),
    "stand": ("stand", "resources", "rgba", props.stand),
    "tube": ("tube", "resources", "rgba", props.drip_line),
    "wheel": ("wheel", "resources", "rgba", props.wheel),
    "logo": ("logo", "qk/resources", "rgba", logo.svg),
}


def main(out):
    os.makedirs(out, exist_ok=True)
    lines = []
    for name, (rect_name, folder, kind, draw) in PICTURES.items():
        svg = os.path.join(out, f"{name}.svg")
        with open(svg, "w", encoding="utf-8") as f:
            f.write(draw())
        _, _, w, h = rect(rect_name)
        for s in (1, 2, 3):
            lines.append(f"{svg} {pixel_size(w, s)} {pixel_size(h, s)} {folder}/{name}@{s}x.png {kind}")
    with open(os.path.join(out, "renders.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
