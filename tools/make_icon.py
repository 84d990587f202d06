#!/usr/bin/env python3
"""Draws the tool's icon and writes it as a Windows .ico file, and the same
pictures as PNG files for a Linux desktop's icon theme:

    tools/make_icon.py app/velkart736.ico app/icons

app/icons/48x48.png and app/icons/256x256.png are the .ico's 48 and 256
pixel images; the .deb installs them under share/icons/hicolor/.

A table on a black tile, as the tool turns a save into CSV tables: a green
header row (the menu's green, 0,200,0) over white ruled rows, with a white
ring in the corner for the dohyo. 16, 24, 32 and 48 pixel images as 32-bit
BMPs, and a 256 pixel one as PNG, as Windows expects them. Each pixel is
the mean of 4x4 samples, so the edges are smooth. Standard library only.
"""
import os
import struct
import sys
import zlib

SAMPLES = 4
BLACK, WHITE, GREEN = (16, 16, 16), (255, 255, 255), (0, 200, 0)


def colour_at(x, y):
    """The design at (x, y) in a unit square; None outside the tile."""
    # A tile with rounded corners.
    r = 0.16
    cx, cy = min(max(x, r), 1 - r), min(max(y, r), 1 - r)
    if (x - cx) ** 2 + (y - cy) ** 2 > r * r:
        return None
    # The ring, top right.
    d = ((x - 0.74) ** 2 + (y - 0.25) ** 2) ** 0.5
    if 0.10 <= d <= 0.15:
        return WHITE
    # The table: a header row and three ruled rows, three columns.
    left, right, top = 0.14, 0.86, 0.46
    if left <= x <= right and top <= y <= 0.88:
        if y <= top + 0.11:
            return GREEN
        line = 0.035
        rows = [top + 0.11 + k * (0.86 - top - 0.11) / 3 for k in range(1, 4)]
        cols = [left + k * (right - left) / 3 for k in range(1, 3)]
        if any(abs(y - ry) <= line / 2 for ry in rows) or any(abs(x - cx) <= line / 2 for cx in cols) \
                or x <= left + line or x >= right - line:
            return WHITE
    # A short title line over the table.
    if 0.14 <= x <= 0.52 and 0.20 <= y <= 0.28:
        return GREEN
    return BLACK


def render(size):
    """Rows of (r, g, b, a), top row first."""
    rows = []
    n = SAMPLES * SAMPLES
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = colour_at((px + (sx + 0.5) / SAMPLES) / size, (py + (sy + 0.5) / SAMPLES) / size)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 1
            a = acc[3]
            row.append((acc[0] // a, acc[1] // a, acc[2] // a, 255 * a // n) if a else (0, 0, 0, 0))
        rows.append(row)
    return rows


def bmp_image(size, rows):
    """A 32-bit DIB as an .ico holds it: double height, bottom row first, then the AND mask."""
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask_row = ((size + 31) // 32) * 4
    return header + pixels + bytes(mask_row * size)


def png_image(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


PNG_SIZES = (48, 256)


def main(path, png_folder):
    sizes = (16, 24, 32, 48, 256)
    pictures = {s: render(s) for s in sizes}
    images = [png_image(s, pictures[s]) if s == 256 else bmp_image(s, pictures[s]) for s in sizes]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, data in zip(sizes, images):
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(out + b"".join(images))
    for size in PNG_SIZES:
        with open(os.path.join(png_folder, "%dx%d.png" % (size, size)), "wb") as f:
            f.write(png_image(size, pictures[size]))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make_icon.py OUTPUT.ico PNG_FOLDER")
    main(sys.argv[1], sys.argv[2])
