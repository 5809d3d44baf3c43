#!/usr/bin/env python3
"""Writes the seed cabinets of the cabinet reader's fuzz target into
corpus/cabinet_reader/: small cabinets with stored and MSZIP folders, several
folders, reserved areas, an empty entry, a UTF-8 name, and one each with a
damaged block and a declined compression."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, 'corpus', 'cabinet_reader')


def checksum(data, seed):
    s = seed
    whole = len(data) // 4 * 4
    for i in range(0, whole, 4):
        s ^= struct.unpack_from('<I', data, i)[0]
    tail = 0
    for b in data[whole:]:
        tail = (tail << 8) | b
    return s ^ tail


def cabinet(folders, entries, block=32768, header_reserve=0, folder_reserve=0, block_reserve=0, flags=0):
    """folders: compression of each; entries: (name bytes, content, folder, attributes)."""
    reserve = header_reserve or folder_reserve or block_reserve
    head_len = 36 + (4 + header_reserve if reserve else 0)
    folders_at = head_len
    entries_at = folders_at + len(folders) * (8 + folder_reserve)
    data = [b''] * len(folders)
    table = b''
    for name, content, folder, attributes in entries:
        table += struct.pack('<IIHHHH', len(content), len(data[folder]), folder, 0x52CF, 0x6DAA, attributes)
        table += name + b'\0'
        data[folder] += content
    at = entries_at + len(table)
    folder_table = b''
    blocks = b''
    for f, compression in enumerate(folders):
        history = b''
        count = 0
        first = at + len(blocks)
        for i in range(0, len(data[f]), block):
            plain = data[f][i:i + block]
            if compression == 1:
                z = zlib.compressobj(9, zlib.DEFLATED, -15, zdict=history) if history else \
                    zlib.compressobj(9, zlib.DEFLATED, -15)
                packed = b'CK' + z.compress(plain) + z.flush()
            else:
                packed = plain
            history = (history + plain)[-32768:]
            fields = struct.pack('<HH', len(packed), len(plain)) + b'r' * block_reserve
            blocks += struct.pack('<I', checksum(fields, checksum(packed, 0))) + fields + packed
            count += 1
        folder_table += struct.pack('<IHH', first, count, compression) + b'f' * folder_reserve
    total = at + len(blocks)
    head = b'MSCF' + struct.pack('<IIIII', 0, total, 0, entries_at, 0) + bytes([3, 1])
    head += struct.pack('<HHHHH', len(folders), len(entries), flags | (4 if reserve else 0), 0x1234, 0)
    if reserve:
        head += struct.pack('<HBB', header_reserve, folder_reserve, block_reserve) + b'h' * header_reserve
    return head + folder_table + table + blocks


TEXT = b'alpha beta gamma delta envelope address\n' * 40

SEEDS = {
    'stored.cab': cabinet([0], [(b'a.txt', b'alpha', 0, 0x20), (b'F1_b.txt', b'bee' * 30, 0, 0x21)]),
    'mszip_small_blocks.cab': cabinet([1], [(b'F0_app.exe', TEXT, 0, 0x20), (b'F1_e', b'', 0, 0x20),
                                            (b'F2_c', TEXT[:300], 0, 0x27)], block=400),
    'folders.cab': cabinet([1, 0, 1], [(b'a', TEXT[:500], 0, 0x20), (b'b', b'stored', 1, 0x20),
                                       (b'c', TEXT[:700], 2, 0x20)]),
    'reserve_utf8.cab': cabinet([1], [('F0_\u0161ipka.txt'.encode(), TEXT[:200], 0, 0xA0)],
                                header_reserve=6, folder_reserve=3, block_reserve=5),
    'lzx_declined.cab': cabinet([0x1503], [(b'a', b'xyz', 0, 0x20)]),
}

# One with a block whose checksum no longer holds.
damaged = bytearray(cabinet([1], [(b'a', TEXT, 0, 0x20)], block=500))
damaged[-10] ^= 0x20
SEEDS['bad_checksum.cab'] = bytes(damaged)

if __name__ == '__main__':
    os.makedirs(OUT, exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(data)
