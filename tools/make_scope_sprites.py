#!/usr/bin/env python3
"""Draws the scope pictures of data/sprites (scope_post.png, scope_cross.png, scope_ladder.png):
black outside the lens, a soft dark rim, clear glass and a reticle. Run from the project root;
the pictures are checked in, so this is only needed to change them."""
import math
import struct
import zlib

SIZE = 512


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        out.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        out.write(chunk(b"IEND", b""))


def draw(reticle):
    rows = []
    c = (SIZE - 1) / 2
    lens = SIZE * 0.47
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx, dy = x - c, y - c
            r = math.hypot(dx, dy)
            if r > lens:
                alpha = 255
            else:
                # The glass darkens toward its rim.
                alpha = int(255 * max(0.0, (r / lens - 0.82) / 0.18) ** 2)
            if r <= lens and reticle(dx, dy, lens):
                alpha = 235
            row += [8, 8, 6, alpha]
        rows.append(row)
    return rows


def thin(d, w=1.2):
    return abs(d) <= w


def post(dx, dy, lens):
    # A pointed post from below and a bar from each side, the aim at the post's tip.
    if dy > 0 and abs(dx) <= 3 + dy * 0.03:
        return True
    return thin(dy, 2.0) and abs(dx) > lens * 0.18


def cross(dx, dy, lens):
    # Fine cross hairs, thick toward the rim.
    near = math.hypot(dx, dy) < lens * 0.55
    w = 0.9 if near else 3.0
    return thin(dx, w) or thin(dy, w)


def ladder(dx, dy, lens):
    # Cross hairs with range marks below the centre.
    if thin(dx, 1.0) or thin(dy, 1.0):
        return True
    for k in range(1, 5):
        if thin(dy - k * lens * 0.12, 1.0) and abs(dx) < lens * (0.12 - 0.02 * k):
            return True
    return False


if __name__ == "__main__":
    for name, reticle in (("scope_post", post), ("scope_cross", cross), ("scope_ladder", ladder)):
        png("data/sprites/%s.png" % name, draw(reticle))
