#!/usr/bin/env python3
"""Draws the demo package's splash and billboards: the animated splash
picture (setup.gif, an envelope flying over the product's colours), its
chime (setup.wav) and three billboard pictures (payload/billboard1.bmp to
billboard3.bmp, which travel in file1.cab and are unpacked into the work
folder, where the billboards look first). Run from anywhere; writes into demo/package."""
import math
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, '..', 'pages'))
from gif_file import encode, median_cut, nearest  # noqa: E402
from make_page_icons import Canvas, circle, line, polygon, rect  # noqa: E402
from make_theme_pictures import envelope, write_bmp  # noqa: E402

PACKAGE = os.path.normpath(os.path.join(HERE, '..', '..', '..', 'demo', 'package'))
W, H = 200, 120
TRANSPARENT = 255  # the palette has 255 colours; the last index shows through


def background(w, h, top, bottom):
    c = Canvas(w, h)
    c.fill(lambda x, y: True, lambda x, y: tuple(round(top[k] + (bottom[k] - top[k]) * y / h) for k in range(3)))
    return c


def splash_background():
    c = background(W, H, (0, 70, 150), (0, 140, 150))
    for cx, cy, r, a in [(170, 20, 50, 30), (20, 110, 60, 26), (100, 60, 18, 14)]:
        c.fill(circle(cx, cy, r), (255, 255, 255, a))
    # A dotted flight path the envelope follows.
    for i in range(12):
        x = 14 + i * 15
        c.fill(circle(x, path_y(x) + 16, 1.3), (255, 255, 255, 150))
    return c


def path_y(x):
    return 70 - 40 * math.sin(math.pi * (x - 10) / 180)


def flying_envelope():
    c = Canvas(40, 28)
    envelope(c, 1, 1, 38, 26, (255, 255, 255), (226, 236, 246), (150, 180, 210))
    c.fill(rect(28, 4, 36, 12, 1), (255, 170, 0))
    return c


def flatten(canvas, base=None, ox=0, oy=0):
    """The canvas's colours, row by row; over `base` pixels are blended with
    what lies below and fully clear ones are None (shown through)."""
    out = []
    for y in range(canvas.h):
        for x in range(canvas.w):
            r, g, b, a = canvas.px[y][x]
            if base is None:
                out.append((r, g, b))
            elif a == 0:
                out.append(None)
            else:
                br, bg, bb, _ = base.px[oy + y][ox + x]
                f = a / 255
                out.append((round(r * f + br * (1 - f)), round(g * f + bg * (1 - f)), round(b * f + bb * (1 - f))))
    return out


def splash():
    back = splash_background()
    env = flying_envelope()
    frames = [{'colours': flatten(back), 'delay': 50, 'disposal': 1}]
    xs = [12, 48, 84, 120, 150]
    for n, x in enumerate(xs):
        y = round(path_y(x + 20)) - 2
        last = n == len(xs) - 1
        frames.append({'colours': flatten(env, back, x, y), 'left': x, 'top': y, 'width': env.w,
                       'height': env.h, 'delay': 40, 'disposal': 1 if last else 3, 'transparent': TRANSPARENT})
    counts = {}
    for f in frames:
        for c in f['colours']:
            if c is not None:
                counts[c] = counts.get(c, 0) + 1
    palette = median_cut(counts, 255)
    index = nearest(palette)
    for f in frames:
        f['indices'] = [TRANSPARENT if c is None else index(c) for c in f.pop('colours')]
    return encode(W, H, palette + [(0, 0, 0)], frames, comment='Trombela 2.0 splash')


def billboard(kind):
    w, h = 220, 150
    if kind == 1:
        c = background(w, h, (0, 86, 170), (0, 150, 160))
        envelope(c, 40, 40, 140, 90, (255, 255, 255), (226, 236, 246), (150, 180, 210))
        c.fill(rect(150, 48, 170, 72, 2), (255, 170, 0))
        for k in range(3):
            c.fill(rect(60, 100 + k * 10, 140 - k * 20, 104 + k * 10, 2), (120, 150, 190))
    elif kind == 2:
        c = background(w, h, (120, 40, 110), (200, 90, 80))
        # A printer with an envelope coming out.
        c.fill(rect(50, 70, 170, 120, 8), (235, 235, 240))
        c.fill(rect(70, 40, 150, 72, 3), (250, 250, 250))
        c.fill(rect(62, 100, 158, 106, 2), (90, 90, 100))
        envelope(c, 76, 104, 68, 40, (255, 255, 255), (246, 230, 226), (200, 150, 140))
        c.fill(circle(156, 82, 4), (60, 200, 90))
    else:
        c = background(w, h, (20, 110, 60), (110, 170, 40))
        # A stack of addressed envelopes and a check mark.
        for k in range(3):
            envelope(c, 30 + k * 14, 30 + k * 16, 110, 64, (255, 255, 255), (232, 244, 226), (140, 190, 130))
        c.fill(circle(170, 54, 26), (255, 255, 255, 230))
        c.fill(line(157, 55, 167, 66, 6), (30, 150, 70))
        c.fill(line(167, 66, 185, 42, 6), (30, 150, 70))
    return c


def chime():
    rate, seconds = 22050, 0.7
    samples = bytearray()
    for i in range(int(rate * seconds)):
        t = i / rate
        v = 0.0
        for freq, start in [(880, 0.0), (1318.5, 0.18)]:
            if t >= start:
                v += 0.4 * math.sin(2 * math.pi * freq * (t - start)) * math.exp(-5 * (t - start))
        samples.append(max(0, min(255, round(128 + 127 * v))))
    fmt = struct.pack('<HHIIHH', 1, 1, rate, rate, 1, 8)
    data = b'RIFF' + struct.pack('<I', 4 + 8 + len(fmt) + 8 + len(samples)) + b'WAVE'
    data += b'fmt ' + struct.pack('<I', len(fmt)) + fmt + b'data' + struct.pack('<I', len(samples)) + samples
    return data


if __name__ == '__main__':
    with open(os.path.join(PACKAGE, 'setup.gif'), 'wb') as f:
        f.write(splash())
    with open(os.path.join(PACKAGE, 'setup.wav'), 'wb') as f:
        f.write(chime())
    images = os.path.join(PACKAGE, 'payload')
    os.makedirs(images, exist_ok=True)
    for k in (1, 2, 3):
        write_bmp(os.path.join(images, 'billboard%d.bmp' % k), billboard(k), (255, 255, 255))
    print('wrote the splash and billboards to', PACKAGE)
