#!/usr/bin/env python3
# Draws the HUD atlas (HUD.png) and writes its sheet (HUD.json): panels, buttons, the joystick's
# ring, knob and arrow, the three balls, the menu, restart and bomb icons, the rating letters and
# the lights the settlement screen shows behind them.
# Pure Python (zlib PNG writer), so it runs anywhere: python3 HUD.gen.py
import json, math, struct, zlib

W, H = 512, 640
px = [[(0, 0, 0, 0)] * W for _ in range(H)]
sprites = []

def blend(x, y, c, a):
    if not (0 <= x < W and 0 <= y < H) or a <= 0: return
    r, g, b, da = px[y][x]
    sa = a * c[3] / 255.0
    oa = sa + da / 255.0 * (1 - sa)
    if oa <= 0: return
    mix = lambda s, d: int((s * sa + d * da / 255.0 * (1 - sa)) / oa)
    px[y][x] = (mix(c[0], r), mix(c[1], g), mix(c[2], b), int(oa * 255))

def disc(cx, cy, r, c, inner=0.0):
    for y in range(int(cy - r - 1), int(cy + r + 2)):
        for x in range(int(cx - r - 1), int(cx + r + 2)):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            a = max(0.0, min(1.0, r - d + 0.5))
            if inner > 0: a = min(a, max(0.0, min(1.0, d - inner + 0.5)))
            blend(x, y, c, a)

def rrect(x0, y0, w, h, r, c):
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            dx = max(x0 + r - (x + 0.5), 0, (x + 0.5) - (x0 + w - r))
            dy = max(y0 + r - (y + 0.5), 0, (y + 0.5) - (y0 + h - r))
            blend(x, y, c, max(0.0, min(1.0, r - math.hypot(dx, dy) + 0.5)))

def add(name, x, y, w, h, border=None):
    s = {"name": name, "x": x, "y": y, "w": w, "h": h}
    if border: s["border"] = border
    sprites.append(s)

WHITE = (255, 255, 255, 255)
# Panels and buttons: white, tinted by the images' colours; sliced with 24 px corners.
rrect(0, 0, 64, 64, 24, WHITE); add("panel", 0, 0, 64, 64, [24, 24, 24, 24])
rrect(68, 0, 64, 64, 30, WHITE); add("button", 68, 0, 64, 64, [30, 30, 30, 30])
rrect(136, 0, 64, 64, 12, (255, 255, 255, 255)); rrect(140, 4, 56, 56, 9, (255, 255, 255, 0))
add("frame", 136, 0, 64, 64, [14, 14, 14, 14])
# An outlined button (the look of a switch that is off): a 5 px rounded ring, white, tinted.
def rcover(x, y, x0, y0, w, h, r):
    dx = max(x0 + r - (x + 0.5), 0, (x + 0.5) - (x0 + w - r))
    dy = max(y0 + r - (y + 0.5), 0, (y + 0.5) - (y0 + h - r))
    return max(0.0, min(1.0, r - math.hypot(dx, dy) + 0.5))
for y in range(204, 268):
    for x in range(260, 324):
        blend(x, y, WHITE, max(0.0, rcover(x, y, 260, 204, 64, 64, 30) - rcover(x, y, 265, 209, 54, 54, 25)))
add("outline", 260, 204, 64, 64, [30, 30, 30, 30])
# Joystick: ring (256), knob (128), arrow (128x64 pointing right).
disc(128, 200, 124, (255, 255, 255, 200), inner=112)
disc(128, 200, 108, (255, 255, 255, 50)); add("ring", 0, 72, 256, 256)
disc(320, 136, 60, (255, 255, 255, 230)); disc(320, 136, 44, (230, 236, 245, 255)); add("knob", 256, 72, 128, 128)
for y in range(64):
    for x in range(128):
        t = abs(y + 0.5 - 32)
        if x < 88: a = 1.0 if t < 10 else max(0.0, 11 - t)
        else: a = max(0.0, min(1.0, (128 - x) * 32 / 40.0 - t + 0.5))
        blend(384 + x - 0 if 384 + x < W else x, 72 + y, WHITE, a)
add("arrow", 384, 72, 128, 64)
# Balls: paper (cream, creased), wood (rings), stone (grey speckled), 96 px each.
def ball(ox, oy, base, dark, pattern):
    cx, cy, r = ox + 48, oy + 48, 44
    for y in range(oy, oy + 96):
        for x in range(ox, ox + 96):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            a = max(0.0, min(1.0, r - d + 0.5))
            if a <= 0: continue
            k = pattern(x - cx, y - cy)
            shade = 1.0 - 0.35 * max(0.0, ((x - cx) + (y - cy)) / (2 * r))
            c = tuple(int((base[i] * (1 - k) + dark[i] * k) * shade) for i in range(3)) + (255,)
            blend(x, y, c, a)
    disc(cx - 14, cy - 16, 10, (255, 255, 255, 110))
ball(0, 336, (240, 232, 210), (170, 160, 140), lambda x, y: 1.0 if abs((x * 0.7 + y) % 23) < 1.5 or abs((x - y * 0.5) % 31) < 1.5 else 0.0)
ball(96, 336, (196, 136, 78), (120, 72, 36), lambda x, y: 0.8 if int(math.hypot(x + 10, y + 6) / 6) % 2 else 0.0)
ball(192, 336, (150, 150, 155), (90, 90, 96), lambda x, y: 1.0 if (int(x * 7 + y * 13) * 2654435761) % 97 < 9 else 0.0)
add("ball_paper", 0, 336, 96, 96); add("ball_wood", 96, 336, 96, 96); add("ball_stone", 192, 336, 96, 96)
# Icons, 64 px: menu (three bars), restart (open ring with a head), bomb.
for i in range(3): rrect(296, 350 + i * 18, 48, 10, 5, WHITE)
add("icon_menu", 288, 336, 64, 64)
for y in range(336, 400):
    for x in range(352, 416):
        d = math.hypot(x + 0.5 - 384, y + 0.5 - 368); ang = math.degrees(math.atan2(y + 0.5 - 368, x + 0.5 - 384))
        if -40 < ang < 10: continue
        blend(x, y, WHITE, max(0.0, min(1.0, 4.5 - abs(d - 22))))
for y in range(340, 372):
    for x in range(396, 416):
        if abs(x - 406) <= (y - 344) * 0.6 and y < 362: blend(x, y, WHITE, 1.0)
add("icon_restart", 352, 336, 64, 64)
disc(446, 372, 24, (40, 40, 48, 255)); rrect(442, 340, 10, 12, 2, (200, 120, 40, 255)); disc(454, 338, 5, (255, 200, 60, 255))
add("icon_bomb", 416, 336, 64, 64)
# Rating letters C B A S SS SSS as 5x7 pixel glyphs on round badges, 80 px each.
GLYPH = {"C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
         "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
         "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
         "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"]}
COLORS = {"C": (120, 160, 200, 255), "B": (110, 190, 120, 255), "A": (240, 170, 60, 255), "S": (230, 80, 80, 255),
          "SS": (200, 70, 160, 255), "SSS": (150, 80, 220, 255)}
for i, name in enumerate(["C", "B", "A", "S", "SS", "SSS"]):
    ox, oy = i * 84, 436
    disc(ox + 40, oy + 38, 36, COLORS[name])
    letters = list(name); n = len(letters); cell = 7 if n == 1 else (5 if n == 2 else 3)
    total = n * 5 * cell + (n - 1) * cell
    sx = ox + 40 - total // 2; sy = oy + 38 - 7 * cell // 2
    for li, ch in enumerate(letters):
        for gy, row in enumerate(GLYPH[ch]):
            for gx, bit in enumerate(row):
                if bit == "1":
                    for yy in range(cell):
                        for xx in range(cell):
                            blend(sx + li * 6 * cell + gx * cell + xx, sy + gy * cell + yy, WHITE, 1.0)
    add("rating_" + name, ox, oy, 80, 76)
    add(name, ox, oy, 80, 76)  # the settlement screen names the letters alone
# Lights behind the rating, 128 px: a soft glow with rays; the brighter the rating, the more rays.
def light(ox, oy, color, rays):
    cx, cy = ox + 64, oy + 64
    for y in range(oy, oy + 128):
        for x in range(ox, ox + 128):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            d = math.hypot(dx, dy)
            if d > 63: continue
            glow = max(0.0, 1.0 - d / 63.0) ** 1.6
            ray = 0.0
            if rays:
                ray = max(0.0, math.cos(math.atan2(dy, dx) * rays)) ** 6 * max(0.0, 1.0 - d / 63.0)
            blend(x, y, color, min(1.0, 0.75 * glow + 0.6 * ray))
light(0, 512, (255, 214, 90, 255), 8); add("S3D", 0, 512, 128, 128)
light(128, 512, (255, 190, 120, 255), 6); add("S2D", 128, 512, 128, 128)
light(256, 512, (255, 200, 140, 255), 0); add("A_bg", 256, 512, 128, 128)
light(384, 512, (170, 225, 170, 255), 0); add("B_bg", 384, 512, 128, 128)

raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in px)
def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) + \
      chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
open("HUD.png", "wb").write(png)
json.dump({"texture": "HUD.png", "sprites": sprites}, open("HUD.json", "w"), indent=1)
