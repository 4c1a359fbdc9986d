#!/usr/bin/env python3
# Draws the chapter screen's atlas (Choose.png) and writes its sheet (Choose.json): for each of the
# three chapters a picture (its ball in its workshop: paper, timber, stone) and a background.
# Pure Python (zlib PNG writer), so it runs anywhere: python3 Choose.gen.py
import json, math, struct, zlib

W, H = 768, 352
px = [[(0, 0, 0, 0)] * W for _ in range(H)]
sprites = []

def put(x, y, c):
    if 0 <= x < W and 0 <= y < H: px[y][x] = c

def mix(a, b, t):
    return tuple(int(a[i] * (1 - t) + b[i] * t) for i in range(3)) + (255,)

def picture(ox, sky, ground, ball, dark, stripes):
    for y in range(256):
        for x in range(256):
            t = y / 255.0
            c = mix(sky, ground, max(0.0, min(1.0, (t - 0.55) * 6))) if t > 0.55 else mix(sky, (255, 255, 255), 0.25 * (1 - t))
            if t > 0.6 and stripes(x, y): c = mix(c, dark, 0.35)
            # the ball, lit from the top left
            d = math.hypot(x - 128, y - 150)
            if d < 62:
                k = max(0.0, ((x - 128) + (y - 150)) / 124.0)
                c = mix(ball, dark, 0.15 + 0.5 * k)
                if math.hypot(x - 108, y - 128) < 14: c = mix(c, (255, 255, 255), 0.5)
            # rounded corners
            cx, cy = min(x, 255 - x), min(y, 255 - y)
            if cx < 24 and cy < 24 and math.hypot(24 - cx, 24 - cy) > 24: continue
            put(ox + x, y, c)
    sprites.append(None)

def background(ox, oy, top, bottom):
    for y in range(64):
        for x in range(64):
            put(ox + x, oy + y, mix(top, bottom, y / 63.0))

picture(0, (236, 226, 200), (200, 184, 150), (244, 238, 222), (150, 138, 112), lambda x, y: (x + 2 * y) % 40 < 3)
picture(256, (214, 178, 128), (150, 104, 60), (196, 136, 78), (96, 60, 28), lambda x, y: (y // 12) % 2 == 0 and x % 64 < 60)
picture(512, (176, 184, 196), (112, 116, 124), (150, 150, 156), (70, 70, 78), lambda x, y: ((x // 32) + (y // 16)) % 2 == 0)
background(0, 272, (52, 62, 84), (24, 28, 40))
background(80, 272, (70, 48, 30), (30, 20, 14))
background(160, 272, (56, 60, 70), (22, 24, 30))
sprites = [
    {"name": "chapter_paper", "x": 0, "y": 0, "w": 256, "h": 256},
    {"name": "chapter_wood", "x": 256, "y": 0, "w": 256, "h": 256},
    {"name": "chapter_stone", "x": 512, "y": 0, "w": 256, "h": 256},
    {"name": "background_paper", "x": 2, "y": 274, "w": 60, "h": 60},
    {"name": "background_wood", "x": 82, "y": 274, "w": 60, "h": 60},
    {"name": "background_stone", "x": 162, "y": 274, "w": 60, "h": 60},
]

raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in px)
def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) + \
      chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
open("Choose.png", "wb").write(png)
json.dump({"texture": "Choose.png", "sprites": sprites}, open("Choose.json", "w"), indent=1)
