#!/usr/bin/env python3
# Draws the comic pictures (Comic.png) and writes their sheet (Comic.json): six panels of 480x300,
# four for the prologue (the lathe turns one last ball of oak; the ball wakes on the bench; far off,
# a window shows the sky; the way there runs through every machine) and two for the foreman's key
# (the key on the board; the quarry gate it opens).
# Pure Python (zlib PNG writer), so it runs anywhere: python3 Comic.gen.py
import json, math, struct, zlib

PW, PH = 480, 300
W, H = PW * 2 + 8, PH * 3 + 12
px = [[(0, 0, 0, 0)] * W for _ in range(H)]
sprites = []

def blend(x, y, c, a=1.0):
    if not (0 <= x < W and 0 <= y < H) or a <= 0: return
    r, g, b, da = px[y][x]
    sa = a * c[3] / 255.0
    oa = sa + da / 255.0 * (1 - sa)
    if oa <= 0: return
    mix = lambda s, d: int((s * sa + d * da / 255.0 * (1 - sa)) / oa)
    px[y][x] = (mix(c[0], r), mix(c[1], g), mix(c[2], b), int(oa * 255))

class Panel:
    """Drawing in one panel's coordinates, clipped to it."""
    def __init__(self, ox, oy): self.ox, self.oy = ox, oy
    def put(self, x, y, c, a=1.0):
        if 0 <= x < PW and 0 <= y < PH: blend(self.ox + x, self.oy + y, c, a)
    def rect(self, x0, y0, w, h, c):
        for y in range(int(y0), int(y0 + h)):
            for x in range(int(x0), int(x0 + w)): self.put(x, y, c)
    def vgrad(self, x0, y0, w, h, top, bottom):
        for y in range(int(y0), int(y0 + h)):
            t = (y - y0) / max(1, h - 1)
            c = tuple(int(top[i] + (bottom[i] - top[i]) * t) for i in range(3)) + (255,)
            for x in range(int(x0), int(x0 + w)): self.put(x, y, c)
    def disc(self, cx, cy, r, c, inner=0.0):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                a = max(0.0, min(1.0, r - d + 0.5))
                if inner > 0: a = min(a, max(0.0, min(1.0, d - inner + 0.5)))
                self.put(x, y, c, a)
    def line(self, x0, y0, x1, y1, width, c):
        n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        for i in range(n + 1):
            t = i / n
            self.disc(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width / 2, c)
    def glow(self, cx, cy, r, c, strength=0.6):
        for y in range(int(cy - r), int(cy + r)):
            for x in range(int(cx - r), int(cx + r)):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if d < r: self.put(x, y, c, strength * (1 - d / r) ** 2)
    def frame(self):
        for y in range(PH):
            for x in range(PW):
                if min(x, y, PW - 1 - x, PH - 1 - y) < 6: self.put(x, y, INK)

INK = (33, 41, 61, 255)
PAPER = (247, 242, 230, 255)
OAK, OAK_DARK = (196, 140, 82, 255), (140, 92, 50, 255)
NIGHT_TOP, NIGHT_BOTTOM = (28, 34, 58), (58, 52, 70)
WALL, WALL_DARK = (92, 66, 48, 255), (74, 52, 38, 255)
STEEL, STEEL_DARK = (150, 160, 172, 255), (96, 104, 118, 255)
ACCENT = (245, 140, 56, 255)
GOLD = (240, 196, 72, 255)
STONE, STONE_DARK = (150, 146, 138, 255), (104, 100, 96, 255)

def oak_ball(p, cx, cy, r, eyes=False, look=0):
    p.disc(cx, cy, r, OAK_DARK)
    p.disc(cx - r * 0.08, cy - r * 0.08, r * 0.9, OAK)
    for k in (0.35, 0.55, 0.75):  # the grain
        p.disc(cx + r * 0.15, cy + r * 0.1, r * k, OAK_DARK, inner=r * k - 2)
    p.disc(cx - r * 0.4, cy - r * 0.45, r * 0.18, (255, 236, 200, 160))
    if eyes:
        for ex in (-0.32, 0.32):
            p.disc(cx + r * ex, cy - r * 0.1, r * 0.2, PAPER)
            p.disc(cx + r * ex + look * r * 0.07, cy - r * 0.08, r * 0.1, INK)

def workshop_wall(p):
    p.rect(0, 0, PW, PH, WALL)
    for x in range(0, PW, 60): p.rect(x, 0, 4, PH, WALL_DARK)

def bench(p, y, h=40):
    p.rect(0, y, PW, h, OAK_DARK)
    p.rect(0, y, PW, 10, OAK)
    for x in range(30, PW, 120): p.rect(x, y + h, 20, PH - y - h, WALL_DARK)

def panel(index, name, draw):
    ox, oy = (index % 2) * (PW + 8), (index // 2) * (PH + 6)
    p = Panel(ox, oy)
    draw(p)
    p.frame()
    sprites.append({"name": name, "x": ox, "y": oy, "w": PW, "h": PH})

def lathe(p):  # night; the lamp lights the lathe turning one last ball of oak
    workshop_wall(p)
    p.glow(240, 40, 220, (255, 214, 140, 255), 0.45)
    p.rect(232, 0, 16, 34, INK); p.disc(240, 44, 16, (255, 226, 160, 255))
    bench(p, 220)
    p.rect(70, 150, 300, 70, STEEL_DARK); p.rect(80, 160, 280, 50, STEEL)  # the lathe's bed
    p.rect(70, 110, 70, 110, STEEL_DARK); p.rect(300, 130, 70, 90, STEEL_DARK)  # headstock, tailstock
    p.rect(140, 140, 160, 8, STEEL_DARK)  # spindle
    oak_ball(p, 220, 128, 46)
    for i, (sx, sy) in enumerate(((150, 90), (300, 84), (270, 60), (170, 66))):  # shavings fly
        p.disc(sx, sy, 9, ACCENT, inner=6)
    for a in range(0, 360, 45):  # it spins
        t = math.radians(a)
        p.line(220 + math.cos(t) * 56, 128 + math.sin(t) * 56, 220 + math.cos(t) * 64,
               128 + math.sin(t) * 64, 3, PAPER)

def wake(p):  # the ball wakes up on the long bench
    workshop_wall(p)
    p.glow(360, 60, 260, (255, 214, 140, 255), 0.35)
    bench(p, 200, 50)
    for x in range(0, PW, 36): p.rect(x, 200, 2, 10, OAK_DARK)
    oak_ball(p, 150, 160, 42, eyes=True, look=1)
    p.line(206, 96, 214, 124, 7, PAPER); p.disc(219, 140, 4, PAPER)  # "!"
    p.rect(300, 150, 140, 50, (120, 120, 130, 255))  # a toolbox at the bench's end
    p.rect(300, 150, 140, 12, (160, 60, 50, 255))

def window(p):  # far beyond the shelves, a window shows the sky
    p.rect(0, 0, PW, PH, WALL_DARK)
    for row in (70, 150, 230):  # shelves in silhouette
        p.rect(0, row, 150, 10, INK); p.rect(330, row, 150, 10, INK)
        for x in range(10, 140, 34): p.rect(x, row - 28, 22, 28, (50, 40, 44, 255))
        for x in range(340, 470, 34): p.rect(x, row - 22, 26, 22, (50, 40, 44, 255))
    p.rect(176, 40, 128, 200, INK)
    p.vgrad(184, 48, 112, 184, (120, 186, 236), (214, 236, 250))
    p.disc(262, 92, 18, (255, 236, 150, 255)); p.glow(262, 92, 46, (255, 240, 190, 255), 0.5)
    for cx, cy, r in ((210, 150, 14), (226, 146, 18), (244, 152, 12), (270, 196, 10), (284, 192, 14)):
        p.disc(cx, cy, r, (255, 255, 255, 235))
    p.rect(238, 48, 4, 184, INK); p.rect(184, 138, 112, 4, INK)
    oak_ball(p, 240, 276, 22, eyes=True, look=0)

def road(p):  # the way there runs through every machine
    p.vgrad(0, 0, PW, PH, NIGHT_TOP, NIGHT_BOTTOM)
    pts = [(40, 270), (160, 230), (110, 170), (260, 140), (210, 80), (420, 50)]
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]): p.line(x0, y0, x1, y1, 16, OAK)
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]): p.line(x0, y0 - 6, x1, y1 - 6, 3, (230, 190, 130, 255))
    # machines along it: a gear, a fan, a button, a door
    p.disc(200, 200, 24, STEEL_DARK)
    for a in range(0, 360, 40):
        t = math.radians(a); p.disc(200 + math.cos(t) * 24, 200 + math.sin(t) * 24, 7, STEEL_DARK)
    p.disc(200, 200, 9, STEEL)
    p.disc(330, 150, 22, STEEL, inner=18)
    for a in (0, 120, 240):
        t = math.radians(a + 20); p.line(330, 150, 330 + math.cos(t) * 18, 150 + math.sin(t) * 18, 8, STEEL)
    p.rect(150, 140, 26, 10, (200, 60, 60, 255)); p.rect(144, 150, 38, 6, STEEL_DARK)
    p.rect(410, 20, 40, 40, INK); p.vgrad(414, 24, 32, 32, (120, 186, 236), (214, 236, 250))
    oak_ball(p, 56, 250, 20, eyes=True, look=1)
    for k in range(3): p.line(20 - k * 2, 236 + k * 12, 32 - k * 2, 236 + k * 12, 3, PAPER)  # it rolls

def key(p):  # the foreman's key on the board
    workshop_wall(p)
    p.rect(110, 30, 260, 220, OAK_DARK); p.rect(118, 38, 244, 204, (176, 132, 90, 255))
    for x in (160, 240, 320): p.disc(x, 70, 5, STEEL_DARK)
    p.rect(150, 72, 20, 40, (120, 120, 130, 255))  # a hammer
    p.rect(140, 64, 40, 12, STEEL_DARK)
    p.disc(320, 110, 22, GOLD, inner=13)  # the key, apart from the tools
    p.line(320, 132, 320, 210, 9, GOLD)
    p.rect(320, 186, 18, 7, GOLD); p.rect(320, 200, 12, 7, GOLD)
    p.glow(320, 150, 80, (255, 226, 120, 255), 0.35)
    p.line(320, 70, 320, 88, 3, INK)
    oak_ball(p, 60, 262, 24, eyes=True, look=1)

def gate(p):  # the quarry gate waits below
    p.vgrad(0, 0, PW, PH, (70, 72, 80), (40, 40, 48))
    for y in range(0, PH, 40):
        for x in range((y // 40) % 2 * 30, PW, 60): p.rect(x + 2, y + 2, 56, 36, STONE_DARK)
    p.rect(140, 60, 200, 240, STONE); p.disc(240, 60, 100, STONE)
    p.rect(160, 80, 160, 220, (30, 30, 36, 255)); p.disc(240, 80, 80, (30, 30, 36, 255))
    for x in range(170, 320, 26): p.rect(x, 70, 8, 230, STEEL_DARK)  # the bars
    p.rect(226, 180, 28, 36, GOLD); p.disc(240, 192, 5, INK); p.rect(238, 194, 4, 14, INK)
    for i in range(4): p.rect(60 + i * 20, 250 + i * 12, 120, 12, STONE)  # stairs going down
    oak_ball(p, 90, 232, 18, eyes=True, look=1)

for i, (name, draw) in enumerate((("prologue_lathe", lathe), ("prologue_wake", wake), ("prologue_window", window),
                                  ("prologue_road", road), ("key_board", key), ("key_gate", gate))):
    panel(i, name, draw)

raw = b"".join(b"\0" + bytes(v for p in row for v in p) for row in px)
def chunk(t, d): return struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xffffffff)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", W, H, 8, 6, 0, 0, 0)) + \
      chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
open("Comic.png", "wb").write(png)
json.dump({"texture": "Comic.png", "sprites": sprites}, open("Comic.json", "w"), indent=1)
