#!/usr/bin/env python3
"""Writes the seed GIFs of the GIF reader's fuzz target into corpus/gif_reader/:
small files that reach every block kind, both code-size extremes,
interlacing, local tables, transparency and each disposal method."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, '..', '..', 'setup', 'resources', 'splash'))
from gif_file import encode  # noqa: E402

OUT = os.path.join(HERE, 'corpus', 'gif_reader')
GREY = [(i * 85, i * 85, i * 85) for i in range(4)]
RAINBOW = [((i * 37) % 256, (i * 91) % 256, (i * 53) % 256) for i in range(256)]


def pattern(w, h, colours, step=1):
    return [((x // step) + (y // step) * 3) % colours for y in range(h) for x in range(w)]


SEEDS = {
    'single_87a.gif': encode(4, 4, GREY, [{'indices': pattern(4, 4, 4)}], version=b'87a'),
    'two_frames.gif': encode(6, 5, GREY, [
        {'indices': pattern(6, 5, 4), 'delay': 20},
        {'indices': [1] * 4, 'left': 2, 'top': 1, 'width': 2, 'height': 2, 'delay': 3, 'disposal': 2},
    ], loop=True, comment='seed'),
    'disposals.gif': encode(8, 8, GREY, [
        {'indices': [0] * 64, 'delay': 5, 'disposal': 1},
        {'indices': pattern(4, 4, 4), 'left': 1, 'top': 1, 'width': 4, 'height': 4, 'delay': 5, 'disposal': 3,
         'transparent': 2},
        {'indices': [3] * 9, 'left': 4, 'top': 4, 'width': 3, 'height': 3, 'delay': 0, 'disposal': 2},
        {'indices': [1] * 64, 'disposal': 0},
    ]),
    'interlaced_local.gif': encode(9, 13, GREY, [
        {'indices': pattern(9, 13, 16), 'interlaced': True, 'palette': RAINBOW[:16], 'delay': 7},
        {'indices': pattern(9, 13, 4, 2), 'interlaced': True},
    ]),
    'full_table.gif': encode(64, 48, RAINBOW, [{'indices': pattern(64, 48, 256), 'delay': 10}]),
    'offscreen.gif': encode(5, 5, GREY, [
        {'indices': pattern(8, 3, 4), 'left': 2, 'top': 3, 'width': 8, 'height': 3, 'delay': 10},
        {'indices': [2] * 4, 'left': 30, 'top': 30, 'width': 2, 'height': 2, 'delay': 10},
    ]),
}

if __name__ == '__main__':
    os.makedirs(OUT, exist_ok=True)
    # The demo's splash, as a package author's picture.
    with open(os.path.join(HERE, '..', '..', 'demo', 'package', 'setup.gif'), 'rb') as f:
        SEEDS['demo_splash.gif'] = f.read()
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(data)
    print('wrote %d seeds to %s' % (len(SEEDS), OUT))
