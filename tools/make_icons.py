#!/usr/bin/env python3
"""Draws the program's icons into packaging/icons: the application icon and the icon of tree
files, each as SVG and as 48, 128 and 256 pixel PNGs rendered from that SVG with rsvg-convert
(package librsvg2-bin).

    tools/make_icons.py

The generated files are committed; the build installs them and embeds the PNGs as the window
icon. Both icons show what the program makes: an outline with a plus/minus box, tree lines and
bullets, on a tile for the program and on a page for its files.
"""
import os
import subprocess
import sys

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging", "icons")
SIZES = (48, 128, 256)
APP = "branchwork"
DOC = "application-x-branchwork-tree"

# The outline, on a 256 unit grid: (depth, row, bullet colour, text width); the first row is an
# opened branch with its minus box.
ROWS = [(0, 0, "#f5a623", 104), (1, 1, "#7ed321", 84), (1, 2, "#7ed321", 100), (1, 3, "#4a90e2", 70)]


def outline(x0, y0, step, line):
    """The tree drawing: lines, the minus box, bullets and text bars, as SVG elements."""
    indent = step * 0.9
    box = step * 0.42
    parts = []
    trunk_x = x0 + box / 2
    last_y = y0 + ROWS[-1][1] * step
    parts.append(f'<path d="M{trunk_x:.1f} {y0 + box:.1f}V{last_y:.1f}" stroke="{line}" stroke-width="{step * 0.07:.1f}" '
                 'stroke-dasharray="4 3" fill="none"/>')
    for depth, row, colour, width in ROWS:
        y = y0 + row * step
        x = x0 + depth * indent
        if depth:
            parts.append(f'<path d="M{trunk_x:.1f} {y:.1f}H{x + box * 0.2:.1f}" stroke="{line}" '
                         f'stroke-width="{step * 0.07:.1f}" stroke-dasharray="4 3" fill="none"/>')
            bullet_x = x + box * 0.55
        else:
            # The minus box of the opened branch.
            parts.append(f'<rect x="{x0:.1f}" y="{y - box / 2:.1f}" width="{box:.1f}" height="{box:.1f}" rx="3" '
                         f'fill="#ffffff" stroke="{line}" stroke-width="{step * 0.07:.1f}"/>')
            parts.append(f'<path d="M{x0 + box * 0.25:.1f} {y:.1f}H{x0 + box * 0.75:.1f}" stroke="{line}" '
                         f'stroke-width="{step * 0.08:.1f}"/>')
            bullet_x = x0 + box * 1.55
        r = step * 0.2
        parts.append(f'<circle cx="{bullet_x + r:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{colour}"/>')
        tx = bullet_x + 2 * r + step * 0.18
        parts.append(f'<rect x="{tx:.1f}" y="{y - step * 0.12:.1f}" width="{width * step / 40:.1f}" '
                     f'height="{step * 0.24:.1f}" rx="{step * 0.12:.1f}" fill="{line}" opacity="0.85"/>')
    return "\n  ".join(parts)


def app_icon():
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <defs>
    <linearGradient id="tile" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#3d7bd9"/>
      <stop offset="1" stop-color="#1f4f9e"/>
    </linearGradient>
  </defs>
  <rect x="12" y="12" width="232" height="232" rx="40" fill="url(#tile)"/>
  <rect x="36" y="44" width="184" height="168" rx="14" fill="#ffffff"/>
  {outline(52, 76, 38, "#2c3e50")}
</svg>
'''


def doc_icon():
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">
  <path d="M52 16H164L212 64V240H52Z" fill="#ffffff" stroke="#5b6b7c" stroke-width="8" stroke-linejoin="round"/>
  <path d="M164 16V64H212" fill="#dfe6ee" stroke="#5b6b7c" stroke-width="8" stroke-linejoin="round"/>
  <rect x="52" y="196" width="160" height="44" fill="#2f66bf"/>
  {outline(72, 84, 30, "#2c3e50")}
</svg>
'''


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, text in ((APP, app_icon()), (DOC, doc_icon())):
        svg = os.path.join(OUT, name + ".svg")
        with open(svg, "w") as f:
            f.write(text)
        for size in SIZES:
            png = os.path.join(OUT, f"{name}-{size}.png")
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", png, svg], check=True)
        print(" ", os.path.relpath(svg))
    return 0


if __name__ == "__main__":
    sys.exit(main())
