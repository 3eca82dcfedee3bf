#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compares the edge pixels of two line drawings of the same mesh.

Usage: compare_lines.py A.png B.png

The pictures are rasterised SVG files (rsvg-convert) of two programs whose
framing differs, so each is cut to the box around its edge pixels (those
darker than mid-grey) and the two boxes are laid one on the other at their
centres. Printed: each picture's edge pixels and box, the difference of the
counts in per cent of the first, and for each picture the share of its edge
pixels that have an edge pixel of the other within one pixel. Exit 1 when
the counts differ by more than 2 per cent.
"""
import sys

import numpy
from PIL import Image


def edges(path):
    grey = numpy.asarray(Image.open(path).convert("L"))
    ink = grey < 128
    rows = numpy.flatnonzero(ink.any(axis=1))
    columns = numpy.flatnonzero(ink.any(axis=0))
    return ink[rows[0]:rows[-1] + 1, columns[0]:columns[-1] + 1]


def centred(ink, height, width):
    """The box laid at the centre of a height x width field."""
    field = numpy.zeros((height, width), dtype=bool)
    top = (height - ink.shape[0]) // 2
    left = (width - ink.shape[1]) // 2
    field[top:top + ink.shape[0], left:left + ink.shape[1]] = ink
    return field


def grown(ink):
    """Every pixel within one pixel (8-neighbourhood) of an edge pixel."""
    out = ink.copy()
    padded = numpy.pad(ink, 1)
    for dy in (-1, 0, 1):
        for dx in (-1, 0, 1):
            out |= padded[1 + dy:1 + dy + ink.shape[0], 1 + dx:1 + dx + ink.shape[1]]
    return out


def main():
    first, second = edges(sys.argv[1]), edges(sys.argv[2])
    height = max(first.shape[0], second.shape[0]) + 2
    width = max(first.shape[1], second.shape[1]) + 2
    a, b = centred(first, height, width), centred(second, height, width)
    count_a, count_b = int(a.sum()), int(b.sum())
    difference = 100.0 * (count_b - count_a) / count_a
    print(f"{sys.argv[1]}: {count_a} edge pixels in a {first.shape[1]} x {first.shape[0]} box")
    print(f"{sys.argv[2]}: {count_b} edge pixels in a {second.shape[1]} x {second.shape[0]} box")
    print(f"edge pixel counts differ by {difference:+.2f} %")
    print(f"edge pixels of the first within 1 px of the second's: {100.0 * (a & grown(b)).sum() / count_a:.1f} %")
    print(f"edge pixels of the second within 1 px of the first's: {100.0 * (b & grown(a)).sum() / count_b:.1f} %")
    return 0 if abs(difference) <= 2.0 else 1


if __name__ == "__main__":
    sys.exit(main())
