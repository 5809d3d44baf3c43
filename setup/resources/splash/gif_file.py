"""Writes GIF 89a files: a global colour table, a loop-once animation of
frames with their delays and disposal methods, and real LZW compression.
Shared by the splash generator and the fuzz seed generator."""
import struct


def _sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def lzw(indices, min_code_size):
    """The LZW code stream of the indices, code width growing with the table
    and a clear code whenever the table is full."""
    clear, end = 1 << min_code_size, (1 << min_code_size) + 1
    out = bytearray()
    state = {'buffer': 0, 'bits': 0, 'width': min_code_size + 1, 'next': clear + 2, 'fresh': True}

    def emit(code):
        state['buffer'] |= code << state['bits']
        state['bits'] += state['width']
        while state['bits'] >= 8:
            out.append(state['buffer'] & 0xFF)
            state['buffer'] >>= 8
            state['bits'] -= 8
        if code == clear:
            state.update(width=min_code_size + 1, next=clear + 2, fresh=True)
            return
        if code == end:
            return
        # Follow the decoder's table, which is one entry behind the encoder's.
        if not state['fresh'] and state['next'] < 4096:
            state['next'] += 1
            if state['next'] == 1 << state['width'] and state['width'] < 12:
                state['width'] += 1
        state['fresh'] = False

    table, next_code = {}, clear + 2
    emit(clear)
    prefix = None
    for index in indices:
        if prefix is None:
            prefix = index
            continue
        key = (prefix, index)
        if key in table:
            prefix = table[key]
            continue
        emit(prefix)
        table[key] = next_code
        next_code += 1
        if next_code == 4096:
            emit(clear)
            table, next_code = {}, clear + 2
        prefix = index
    if prefix is not None:
        emit(prefix)
    emit(end)
    if state['bits']:
        out.append(state['buffer'] & 0xFF)
    return bytes(out)


def table_bits(entries):
    n = 0
    while (2 << n) < entries and n < 7:
        n += 1
    return n


def encode(width, height, palette, frames, background=0, loop=False, comment=None, version=b'89a'):
    """palette: list of (r, g, b); frames: dicts with 'indices' (row by row),
    optional 'left', 'top', 'width', 'height', 'delay' (hundredths),
    'disposal', 'transparent', 'interlaced', 'palette' (a local table)."""
    bits = table_bits(len(palette))
    out = bytearray(b'GIF' + version)
    out += struct.pack('<HHBBB', width, height, 0x80 | 0x70 | bits, background, 0)
    for i in range(2 << bits):
        out += bytes(palette[i] if i < len(palette) else (0, 0, 0))
    if loop:
        out += b'\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00'
    if comment:
        out += b'\x21\xFE' + _sub_blocks(comment.encode('ascii'))
    for f in frames:
        fw, fh = f.get('width', width), f.get('height', height)
        if 'delay' in f:
            packed = (f.get('disposal', 0) & 7) << 2 | (1 if 'transparent' in f else 0)
            out += struct.pack('<BBBBHBB', 0x21, 0xF9, 4, packed, f['delay'], f.get('transparent', 0), 0)
        local = f.get('palette')
        flags = 0x40 if f.get('interlaced') else 0
        if local:
            flags |= 0x80 | table_bits(len(local))
        out += struct.pack('<BHHHHB', 0x2C, f.get('left', 0), f.get('top', 0), fw, fh, flags)
        if local:
            for i in range(2 << table_bits(len(local))):
                out += bytes(local[i] if i < len(local) else (0, 0, 0))
        indices = f['indices']
        if f.get('interlaced'):
            rows = [indices[y * fw:(y + 1) * fw] for y in range(fh)]
            order = list(range(0, fh, 8)) + list(range(4, fh, 8)) + list(range(2, fh, 4)) + list(range(1, fh, 2))
            indices = [i for y in order for i in rows[y]]
        code_size = max(2, table_bits(len(local or palette)) + 1)
        out.append(code_size)
        out += _sub_blocks(lzw(indices, code_size))
    out.append(0x3B)
    return bytes(out)


def median_cut(colours, size):
    """A palette of at most `size` colours for the (r, g, b) -> count map:
    boxes of colours are split at the median of their widest channel."""
    boxes = [list(colours.items())]
    while len(boxes) < size:
        def spread(box):
            return max(max(c[0][k] for c in box) - min(c[0][k] for c in box) for k in range(3))
        box = max((b for b in boxes if len(b) > 1), key=spread, default=None)
        if box is None:
            break
        k = max(range(3), key=lambda k: max(c[0][k] for c in box) - min(c[0][k] for c in box))
        box.sort(key=lambda c: c[0][k])
        total, half, cut = sum(c[1] for c in box), 0, 1
        for i, c in enumerate(box):
            half += c[1]
            if half * 2 >= total:
                cut = max(1, min(len(box) - 1, i))
                break
        boxes.remove(box)
        boxes += [box[:cut], box[cut:]]
    palette = []
    for box in boxes:
        n = sum(c[1] for c in box)
        palette.append(tuple(round(sum(c[0][k] * c[1] for c in box) / n) for k in range(3)))
    return palette


def nearest(palette):
    """A function mapping a colour to the index of its nearest palette entry."""
    cache = {}

    def index(rgb):
        if rgb not in cache:
            cache[rgb] = min(range(len(palette)),
                             key=lambda i: sum((palette[i][k] - rgb[k]) ** 2 for k in range(3)))
        return cache[rgb]
    return index
