#!/usr/bin/env python3
"""Draws docs/layers.svg from ORVANE_LAYERS in src/CMakeLists.txt.

Usage: layers_picture.py [--check]. With --check it exits 1 when the picture is out of date.
"""
import html
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
CMAKE = ROOT / "src" / "CMakeLists.txt"
PICTURE = ROOT / "docs" / "layers.svg"

WIDTH, ROW, GAP, MARGIN, LABEL = 960, 30, 6, 12, 44


def layers():
    text = CMAKE.read_text(encoding="utf-8")
    block = re.search(r"set\(ORVANE_LAYERS(.*?)\)", text, re.S).group(1)
    return [entry.split() for entry in re.findall(r'"([^"]*)"', block)]


def colour(name):
    for prefix, fill in (("platform", "#dbe8f5"), ("ui_", "#f6e3cf"), ("interview", "#e3f0da"),
                         ("app", "#f2d4d4")):
        if name.startswith(prefix):
            return fill
    return "#ececec"


def picture():
    rows = layers()
    height = MARGIN * 2 + len(rows) * (ROW + GAP) - GAP
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{height}" '
           f'font-family="sans-serif" font-size="12">',
           f'<rect width="{WIDTH}" height="{height}" fill="#ffffff"/>']
    for index, names in enumerate(rows):
        y = height - MARGIN - (index + 1) * ROW - index * GAP
        out.append(f'<text x="{MARGIN}" y="{y + ROW / 2 + 4}" fill="#555555">{index + 1}</text>')
        span = (WIDTH - LABEL - MARGIN) / len(names)
        for column, name in enumerate(names):
            x = LABEL + column * span
            out.append(f'<rect x="{x:.1f}" y="{y}" width="{span - 4:.1f}" height="{ROW}" rx="4" '
                       f'fill="{colour(name)}" stroke="#888888"/>')
            centre = x + (span - 4) / 2
            prefix, _, rest = name.partition("_")
            if len(names) > 4 and rest:
                # A crowded row names its libraries on two lines: "platform_" over "audio".
                out.append(f'<text x="{centre:.1f}" y="{y + 12}" text-anchor="middle" '
                           f'font-size="9" fill="#555555">{html.escape(prefix)}_</text>')
                out.append(f'<text x="{centre:.1f}" y="{y + 25}" text-anchor="middle" '
                           f'fill="#222222">{html.escape(rest)}</text>')
            else:
                out.append(f'<text x="{centre:.1f}" y="{y + ROW / 2 + 4}" '
                           f'text-anchor="middle" fill="#222222">{html.escape(name)}</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    wanted = picture()
    if "--check" in sys.argv[1:]:
        if not PICTURE.exists() or PICTURE.read_text(encoding="utf-8") != wanted:
            print(f"{PICTURE} is out of date: run tools/layers_picture.py", file=sys.stderr)
            return 1
        return 0
    PICTURE.write_text(wanted, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
