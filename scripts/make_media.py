#!/usr/bin/env python3
"""Generate the pictures and sound templates that ship with Tresko.

Writes, relative to the repository root:

    resources/Media/NotFound.gif      shown in place of a photo whose file is missing
    resources/Media/WaterMark2.gif    faint tile used behind web-album and export pages
    resources/Media/MarkerIcon.ico    mouse cursor used while marking people on a photo
    resources/Media/Btn_*.jpg         button faces (grey, orange, brown, red, green, yellow)
    resources/Media/Tresko.png        the program's icon (windows, about box, desktop file)
    resources/Media/BGpaper.jpg       paper behind the year and place of an info panel
    resources/Media/InfoBorder.png    the outline drawn round an info panel
    resources/Media/BgFilm.jpg        film strip behind the search window's thumbnails
    resources/Audio/8Bit.wav          recording template, 11025 Hz, 8 bit, mono
    resources/Audio/16Bit.wav         recording template, 22050 Hz, 16 bit, stereo

Only the Python standard library is used, so the GIF (LZW), ICO, baseline
JPEG and WAV encoders are written out below.

Usage:  python3 scripts/make_media.py [--out DIR] [--preview DIR]

--out      resources folder to write into (default: <repo>/resources)
--preview  also write PNG copies of the drawings into DIR, for checking by eye
"""

import argparse
import math
import os
import struct
import zlib

# ---------------------------------------------------------------------------
# A tiny RGBA canvas
# ---------------------------------------------------------------------------


class Canvas:
    """width x height pixels, each an (r, g, b, a) tuple of 0..255 ints."""

    def __init__(self, width, height, colour=(255, 255, 255, 255)):
        self.width = width
        self.height = height
        self.px = [list(colour) for _ in range(width * height)]

    def get(self, x, y):
        return tuple(self.px[y * self.width + x])

    def set(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            c = tuple(colour)
            if len(c) == 3:
                c = c + (255,)
            self.px[y * self.width + x] = list(c)

    def fill_rect(self, x0, y0, x1, y1, colour):
        """Fill the pixels x0 <= x < x1, y0 <= y < y1."""
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                self.set(x, y, colour)

    def frame(self, x0, y0, x1, y1, thickness, colour):
        """Rectangle outline inside the box x0..x1-1, y0..y1-1."""
        t = thickness
        self.fill_rect(x0, y0, x1, y0 + t, colour)
        self.fill_rect(x0, y1 - t, x1, y1, colour)
        self.fill_rect(x0, y0, x0 + t, y1, colour)
        self.fill_rect(x1 - t, y0, x1, y1, colour)

    def fill_where(self, test, colour, box=None):
        """Set every pixel whose centre (x + 0.5, y + 0.5) passes test."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                if test(x + 0.5, y + 0.5):
                    self.set(x, y, colour)

    def rgb_rows(self):
        return [[tuple(self.px[y * self.width + x][:3]) for x in range(self.width)]
                for y in range(self.height)]


def seg_distance(px, py, ax, ay, bx, by):
    """Distance from point p to the segment a-b."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    qx, qy = ax + t * dx, ay + t * dy
    return math.hypot(px - qx, py - qy)


def in_polygon(px, py, pts):
    """Even-odd rule point-in-polygon test."""
    inside = False
    n = len(pts)
    for i in range(n):
        (ax, ay), (bx, by) = pts[i], pts[(i + 1) % n]
        if (ay > py) != (by > py):
            xc = ax + (py - ay) * (bx - ax) / (by - ay)
            if px < xc:
                inside = not inside
    return inside


def polygon_edge_distance(px, py, pts):
    n = len(pts)
    return min(seg_distance(px, py, *pts[i], *pts[(i + 1) % n]) for i in range(n))


# ---------------------------------------------------------------------------
# GIF89a writer (variable-width LZW)
# ---------------------------------------------------------------------------


class _LsbBitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.nbits = 0

    def write(self, code, width):
        self.acc |= code << self.nbits
        self.nbits += width
        while self.nbits >= 8:
            self.out.append(self.acc & 0xFF)
            self.acc >>= 8
            self.nbits -= 8

    def flush(self):
        if self.nbits:
            self.out.append(self.acc & 0xFF)
            self.acc = 0
            self.nbits = 0
        return bytes(self.out)


def lzw_encode(indices, min_code_size):
    """GIF flavour of LZW: LSB-first codes, 12-bit limit, clear when the table is full."""
    clear = 1 << min_code_size
    eoi = clear + 1
    bits = _LsbBitWriter()
    code_size = min_code_size + 1
    table = {}
    next_code = eoi + 1
    bits.write(clear, code_size)
    if not indices:
        bits.write(eoi, code_size)
        return bits.flush()
    prefix = indices[0]
    for k in indices[1:]:
        key = (prefix, k)
        code = table.get(key)
        if code is not None:
            prefix = code
            continue
        bits.write(prefix, code_size)
        table[key] = next_code
        next_code += 1
        if next_code == 4096:
            # The table is full: start afresh.
            bits.write(clear, code_size)
            table.clear()
            next_code = eoi + 1
            code_size = min_code_size + 1
        elif next_code > (1 << code_size):
            code_size += 1
        prefix = k
    bits.write(prefix, code_size)
    bits.write(eoi, code_size)
    return bits.flush()


def encode_gif(rows, transparent=None):
    """rows: list of lists of (r, g, b). At most 256 distinct colours. Pixels of the colour
    `transparent`, when given, are see-through."""
    height = len(rows)
    width = len(rows[0])
    palette = []
    lookup = {}
    indices = []
    for row in rows:
        for c in row:
            i = lookup.get(c)
            if i is None:
                i = len(palette)
                if i >= 256:
                    raise ValueError("more than 256 colours in GIF image")
                lookup[c] = i
                palette.append(c)
            indices.append(i)
    depth = 1
    while (1 << depth) < len(palette):
        depth += 1
    table_size = 1 << depth
    palette = palette + [(0, 0, 0)] * (table_size - len(palette))
    min_code_size = max(2, depth)

    out = bytearray(b"GIF89a")
    # Logical screen: global colour table present, colour resolution = depth.
    packed = 0x80 | ((depth - 1) << 4) | (depth - 1)
    out += struct.pack("<HHBBB", width, height, packed, 0, 0)
    for r, g, b in palette:
        out += bytes((r, g, b))
    if transparent is not None:
        # Graphic control extension: no disposal, no delay, the transparent colour's index.
        out += b"\x21\xF9\x04\x01\x00\x00" + bytes((lookup[tuple(transparent)],)) + b"\x00"
    # Image descriptor, no local table, not interlaced.
    out += b"\x2C" + struct.pack("<HHHHB", 0, 0, width, height, 0)
    out.append(min_code_size)
    data = lzw_encode(indices, min_code_size)
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)      # block terminator
    out.append(0x3B)   # trailer
    return bytes(out)


# ---------------------------------------------------------------------------
# ICO writer (one 32-bit BGRA image with its AND mask)
# ---------------------------------------------------------------------------


def encode_ico(canvas):
    w, h = canvas.width, canvas.height
    xor = bytearray()
    for y in range(h - 1, -1, -1):           # DIB rows run bottom-up
        for x in range(w):
            r, g, b, a = canvas.get(x, y)
            xor += bytes((b, g, r, a))
    mask_stride = ((w + 31) // 32) * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(mask_stride)
        for x in range(w):
            if canvas.get(x, y)[3] < 128:    # 1 = transparent
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    header = struct.pack("<IiiHHIIiiII", 40, w, h * 2, 1, 32, 0,
                         len(xor) + len(mask), 0, 0, 0, 0)
    image = header + bytes(xor) + bytes(mask)
    icondir = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", w % 256, h % 256, 0, 0, 1, 32, len(image), 6 + 16)
    return icondir + entry + image


# ---------------------------------------------------------------------------
# Baseline JPEG writer (4:4:4, standard Huffman tables)
# ---------------------------------------------------------------------------

_ZIGZAG = [
    0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
]

_LUMA_Q = [
    16, 11, 10, 16, 24, 40, 51, 61,
    12, 12, 14, 19, 26, 58, 60, 55,
    14, 13, 16, 24, 40, 57, 69, 56,
    14, 17, 22, 29, 51, 87, 80, 62,
    18, 22, 37, 56, 68, 109, 103, 77,
    24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101,
    72, 92, 95, 98, 112, 100, 103, 99,
]

_CHROMA_Q = [
    17, 18, 24, 47, 99, 99, 99, 99,
    18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99,
    47, 66, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99,
]

# Typical Huffman tables (ITU T.81 annex K.3): code counts per length 1..16, then symbols.
_DC_LUMA_BITS = [0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]
_DC_LUMA_VALS = list(range(12))
_DC_CHROMA_BITS = [0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0]
_DC_CHROMA_VALS = list(range(12))
_AC_LUMA_BITS = [0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7D]
_AC_LUMA_VALS = [
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07,
    0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xA1, 0x08, 0x23, 0x42, 0xB1, 0xC1, 0x15, 0x52, 0xD1, 0xF0,
    0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0A, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x25, 0x26, 0x27, 0x28,
    0x29, 0x2A, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49,
    0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
    0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89,
    0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7,
    0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3, 0xC4, 0xC5,
    0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA, 0xE1, 0xE2,
    0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF1, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8,
    0xF9, 0xFA,
]
_AC_CHROMA_BITS = [0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77]
_AC_CHROMA_VALS = [
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71,
    0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xA1, 0xB1, 0xC1, 0x09, 0x23, 0x33, 0x52, 0xF0,
    0x15, 0x62, 0x72, 0xD1, 0x0A, 0x16, 0x24, 0x34, 0xE1, 0x25, 0xF1, 0x17, 0x18, 0x19, 0x1A, 0x26,
    0x27, 0x28, 0x29, 0x2A, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48,
    0x49, 0x4A, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68,
    0x69, 0x6A, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7A, 0x82, 0x83, 0x84, 0x85, 0x86, 0x87,
    0x88, 0x89, 0x8A, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9A, 0xA2, 0xA3, 0xA4, 0xA5,
    0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7, 0xB8, 0xB9, 0xBA, 0xC2, 0xC3,
    0xC4, 0xC5, 0xC6, 0xC7, 0xC8, 0xC9, 0xCA, 0xD2, 0xD3, 0xD4, 0xD5, 0xD6, 0xD7, 0xD8, 0xD9, 0xDA,
    0xE2, 0xE3, 0xE4, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF8,
    0xF9, 0xFA,
]


def _huffman_codes(bits, vals):
    """Canonical codes: symbol -> (code, length)."""
    codes = {}
    code = 0
    k = 0
    for length in range(1, 17):
        for _ in range(bits[length - 1]):
            codes[vals[k]] = (code, length)
            code += 1
            k += 1
        code <<= 1
    return codes


def _scaled_qtable(base, quality):
    quality = max(1, min(100, quality))
    scale = 5000 // quality if quality < 50 else 200 - 2 * quality
    return [max(1, min(255, (q * scale + 50) // 100)) for q in base]


_DCT_COS = [[(math.sqrt(0.5) if u == 0 else 1.0) * math.cos((2 * x + 1) * u * math.pi / 16) / 2
             for x in range(8)] for u in range(8)]


def _fdct(block):
    """2-D DCT-II of an 8x8 block (row-major list of 64 floats)."""
    tmp = [0.0] * 64
    for y in range(8):
        row = block[y * 8:y * 8 + 8]
        for u in range(8):
            cu = _DCT_COS[u]
            tmp[y * 8 + u] = sum(cu[x] * row[x] for x in range(8))
    out = [0.0] * 64
    for u in range(8):
        for v in range(8):
            cv = _DCT_COS[v]
            out[v * 8 + u] = sum(cv[y] * tmp[y * 8 + u] for y in range(8))
    return out


class _MsbBitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.nbits = 0

    def write(self, value, length):
        if length == 0:
            return
        self.acc = (self.acc << length) | (value & ((1 << length) - 1))
        self.nbits += length
        while self.nbits >= 8:
            self.nbits -= 8
            byte = (self.acc >> self.nbits) & 0xFF
            self.out.append(byte)
            if byte == 0xFF:
                self.out.append(0x00)   # byte stuffing
        self.acc &= (1 << self.nbits) - 1

    def flush(self):
        if self.nbits:
            self.write((1 << (8 - self.nbits)) - 1, 8 - self.nbits)   # pad with 1 bits
        return bytes(self.out)


def _category(value):
    value = abs(value)
    n = 0
    while value:
        n += 1
        value >>= 1
    return n


def _encode_block(bits, coeffs, qtable, prev_dc, dc_codes, ac_codes):
    quant = [0] * 64
    for k in range(64):
        i = _ZIGZAG[k]
        quant[k] = int(round(coeffs[i] / qtable[k]))
    # DC
    diff = quant[0] - prev_dc
    size = _category(diff)
    code, length = dc_codes[size]
    bits.write(code, length)
    if size:
        bits.write(diff if diff > 0 else diff + (1 << size) - 1, size)
    # AC
    run = 0
    for k in range(1, 64):
        v = quant[k]
        if v == 0:
            run += 1
            continue
        while run > 15:
            code, length = ac_codes[0xF0]
            bits.write(code, length)
            run -= 16
        size = _category(v)
        code, length = ac_codes[(run << 4) | size]
        bits.write(code, length)
        bits.write(v if v > 0 else v + (1 << size) - 1, size)
        run = 0
    if run:
        code, length = ac_codes[0x00]
        bits.write(code, length)
    return quant[0]


def encode_jpeg(rows, quality=90):
    """rows: list of lists of (r, g, b). Baseline, 4:4:4, one interleaved scan."""
    height = len(rows)
    width = len(rows[0])
    qy = _scaled_qtable(_LUMA_Q, quality)
    qc = _scaled_qtable(_CHROMA_Q, quality)
    qy_zz = [qy[i] for i in _ZIGZAG]
    qc_zz = [qc[i] for i in _ZIGZAG]

    planes = ([], [], [])
    for y in range(height):
        for x in range(width):
            r, g, b = rows[y][x]
            planes[0].append(0.299 * r + 0.587 * g + 0.114 * b - 128)
            planes[1].append(-0.168736 * r - 0.331264 * g + 0.5 * b)
            planes[2].append(0.5 * r - 0.418688 * g - 0.081312 * b)

    def block(plane, bx, by):
        out = []
        for j in range(8):
            yy = min(by * 8 + j, height - 1)      # repeat the edge pixels
            for i in range(8):
                xx = min(bx * 8 + i, width - 1)
                out.append(plane[yy * width + xx])
        return out

    dc_l = _huffman_codes(_DC_LUMA_BITS, _DC_LUMA_VALS)
    ac_l = _huffman_codes(_AC_LUMA_BITS, _AC_LUMA_VALS)
    dc_c = _huffman_codes(_DC_CHROMA_BITS, _DC_CHROMA_VALS)
    ac_c = _huffman_codes(_AC_CHROMA_BITS, _AC_CHROMA_VALS)

    bits = _MsbBitWriter()
    prev = [0, 0, 0]
    for by in range((height + 7) // 8):
        for bx in range((width + 7) // 8):
            prev[0] = _encode_block(bits, _fdct(block(planes[0], bx, by)), qy_zz, prev[0], dc_l, ac_l)
            prev[1] = _encode_block(bits, _fdct(block(planes[1], bx, by)), qc_zz, prev[1], dc_c, ac_c)
            prev[2] = _encode_block(bits, _fdct(block(planes[2], bx, by)), qc_zz, prev[2], dc_c, ac_c)
    scan = bits.flush()

    def segment(marker, payload):
        return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload

    out = bytearray(b"\xFF\xD8")                                           # SOI
    out += segment(0xE0, b"JFIF\x00" + struct.pack(">BBBHHBB", 1, 1, 0, 1, 1, 0, 0))
    out += segment(0xDB, bytes([0x00] + qy_zz) + bytes([0x01] + qc_zz))  # DQT
    out += segment(0xC0, struct.pack(">BHHB", 8, height, width, 3)      # SOF0
                   + bytes((1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1)))
    dht = bytearray()
    for cls_id, bits_, vals in ((0x00, _DC_LUMA_BITS, _DC_LUMA_VALS),
                                (0x10, _AC_LUMA_BITS, _AC_LUMA_VALS),
                                (0x01, _DC_CHROMA_BITS, _DC_CHROMA_VALS),
                                (0x11, _AC_CHROMA_BITS, _AC_CHROMA_VALS)):
        dht += bytes([cls_id] + bits_ + vals)
    out += segment(0xC4, bytes(dht))                                      # DHT
    out += segment(0xDA, bytes((3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0)))  # SOS
    out += scan
    out += b"\xFF\xD9"                                                     # EOI
    return bytes(out)


# ---------------------------------------------------------------------------
# WAV and PNG writers
# ---------------------------------------------------------------------------


def encode_wav(rate, channels, bits_per_sample, seconds):
    frames = int(rate * seconds)
    block_align = channels * bits_per_sample // 8
    silence = b"\x80" if bits_per_sample == 8 else b"\x00" * (bits_per_sample // 8)
    if (frames * block_align) % 2:
        frames -= 1  # RIFF chunks are word-aligned; keep the data length even
    data = silence * (frames * channels)
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * block_align, block_align, bits_per_sample)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


def encode_png(canvas):
    raw = bytearray()
    for y in range(canvas.height):
        raw.append(0)
        for x in range(canvas.width):
            raw += bytes(canvas.get(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", canvas.width, canvas.height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


# ---------------------------------------------------------------------------
# The drawings
# ---------------------------------------------------------------------------


def draw_not_found():
    """Light grey card, dark frame, a picture icon (mountains and sun) crossed out in red."""
    w, h = 300, 225
    bg = (214, 214, 214)
    dark = (64, 64, 64)
    c = Canvas(w, h, bg + (255,))
    c.frame(0, 0, w, h, 6, dark)
    c.frame(10, 10, w - 10, h - 10, 1, (170, 170, 170))

    # The picture icon.
    x0, y0, x1, y1 = 70, 52, 230, 172
    c.fill_rect(x0, y0, x1, y1, (244, 244, 244))
    sky_bottom = 150
    # Sun.
    sx, sy, sr = 188, 84, 14
    c.fill_where(lambda x, y: math.hypot(x - sx, y - sy) <= sr, (150, 150, 150), (x0, y0, x1, y1))
    # Two mountains and the ground line.
    big = [(x0 + 6, sky_bottom), (x0 + 62, 86), (x0 + 118, sky_bottom)]
    small = [(x0 + 86, sky_bottom), (x0 + 122, 108), (x1 - 6, sky_bottom)]
    for tri, shade in ((small, (150, 150, 150)), (big, (118, 118, 118))):
        c.fill_where(lambda x, y, t=tri: in_polygon(x, y, t), shade, (x0, y0, x1, y1))
        c.fill_where(lambda x, y, t=tri: in_polygon(x, y, t) and polygon_edge_distance(x, y, t) < 2.0,
                     dark, (x0, y0, x1, y1))
    c.fill_rect(x0 + 4, sky_bottom, x1 - 4, sky_bottom + 3, dark)
    c.fill_where(lambda x, y: sr - 2.0 <= math.hypot(x - sx, y - sy) <= sr, dark, (x0, y0, x1, y1))
    # Icon border.
    c.frame(x0, y0, x1, y1, 5, dark)

    # Red cross over the icon.
    red = (200, 28, 28)
    m = 14
    a1, b1 = (x0 - m, y0 - m), (x1 + m, y1 + m)
    a2, b2 = (x1 + m, y0 - m), (x0 - m, y1 + m)
    c.fill_where(lambda x, y: seg_distance(x, y, *a1, *b1) <= 6.5 or seg_distance(x, y, *a2, *b2) <= 6.5,
                 red, (x0 - m - 8, y0 - m - 8, x1 + m + 8, y1 + m + 8))
    return c


def draw_watermark():
    """A soft, seamless diamond lattice in near-white tones (period 50 px, tile 200 x 200)."""
    w = h = 200
    light = (255, 255, 255)
    tint = (236, 233, 224)
    levels = 8
    c = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            v = (math.cos(2 * math.pi * (x + y) / 50) + math.cos(2 * math.pi * (x - y) / 50)) / 2
            v = (v + 1) / 2                      # 0..1
            v = v ** 3                           # fine lines, mostly background
            q = round(v * (levels - 1)) / (levels - 1)
            c.set(x, y, tuple(round(light[i] + (tint[i] - light[i]) * q) for i in range(3)))
    return c


def draw_marker_icon():
    """32 x 32 red map pin whose tip is at the bottom centre; transparent elsewhere."""
    size = 32
    cx, cy, r = 16.0, 11.0, 10.0
    tip = (16.0, 31.5)
    d = math.hypot(tip[0] - cx, tip[1] - cy)
    theta = math.acos(r / d)
    base = math.atan2(tip[1] - cy, tip[0] - cx)
    p1 = (cx + r * math.cos(base - theta), cy + r * math.sin(base - theta))
    p2 = (cx + r * math.cos(base + theta), cy + r * math.sin(base + theta))
    cone = [p1, tip, p2]

    def sdf(x, y):
        dc = math.hypot(x - cx, y - cy) - r
        edge = polygon_edge_distance(x, y, cone)
        dt = -edge if in_polygon(x, y, cone) else edge
        return min(dc, dt)

    red = (222, 32, 32)
    outline = (110, 0, 0)
    white = (255, 255, 255)

    def colour_at(x, y):
        dist = sdf(x, y)
        if dist > 0:
            return None
        if dist > -1.4:
            return outline
        if math.hypot(x - cx, y - cy) <= 4.0:
            return white
        # a little shading: lighter towards the upper left
        shade = 1.0 + 0.18 * max(0.0, 1 - math.hypot(x - (cx - 4), y - (cy - 4)) / 9)
        return tuple(min(255, round(v * shade)) for v in red)

    return supersampled(size, 4, colour_at)


def supersampled(size, n, colour_at):
    """A size x size canvas, clear where colour_at gives None, from n x n samples a pixel."""
    c = Canvas(size, size, (0, 0, 0, 0))
    for py in range(size):
        for px in range(size):
            acc = [0, 0, 0]
            cover = 0
            for j in range(n):
                for i in range(n):
                    col = colour_at(px + (i + 0.5) / n, py + (j + 0.5) / n)
                    if col is None:
                        continue
                    cover += 1
                    for k in range(3):
                        acc[k] += col[k]
            if cover:
                c.set(px, py, tuple(round(acc[k] / cover) for k in range(3)) + (round(255 * cover / (n * n)),))
    return c


BUTTON_COLOURS = {
    "Btn_Gry.jpg": (168, 168, 168),
    "Btn_Org.jpg": (240, 144, 40),
    "Btn_Brn.jpg": (150, 98, 56),
    "Btn_Red.jpg": (208, 48, 44),
    "Btn_Grn.jpg": (72, 176, 72),
    "Btn_Ylw.jpg": (240, 212, 60),
}


def draw_button(base, w=120, h=32):
    """A rounded, glossy-looking face: lit upper half, shaded lower half, dark rim."""
    radius = 8.0
    c = Canvas(w, h)
    rim = tuple(round(v * 0.55) for v in base)
    corner = tuple(round(v * 0.75) for v in base)

    def rounded_box_sdf(x, y):
        # distance to the rounded rectangle 0..w, 0..h (negative inside)
        qx = abs(x - w / 2) - (w / 2 - radius)
        qy = abs(y - h / 2) - (h / 2 - radius)
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        inside = min(max(qx, qy), 0.0)
        return outside + inside - radius

    for y in range(h):
        t = (y + 0.5) / h
        if t < 0.5:
            f = 1.38 - 0.36 * (t / 0.5)            # bright highlight fading down
        else:
            f = 0.98 - 0.30 * ((t - 0.5) / 0.5)    # body darkening to the bottom
        for x in range(w):
            d = rounded_box_sdf(x + 0.5, y + 0.5)
            face = tuple(min(255, round(v * f)) for v in base)
            if d > 0:
                col = corner
            elif d > -1.6:
                col = rim
            elif d > -3.0:
                k = (d + 3.0) / 1.4                   # soft inner edge
                col = tuple(round(face[i] * (1 - 0.35 * k) + rim[i] * 0.35 * k) for i in range(3))
            else:
                col = face
            c.set(x, y, col)
    return c


def rounded_rect_sdf(x, y, x0, y0, x1, y1, radius):
    """Signed distance to a rounded rectangle (negative inside)."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    qx = abs(x - cx) - ((x1 - x0) / 2 - radius)
    qy = abs(y - cy) - ((y1 - y0) / 2 - radius)
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - radius


def draw_program_icon():
    """128 x 128: a green leather album with a gold spine and a photo mounted on its cover."""
    size = 128
    leather = (38, 96, 62)
    gold = (222, 184, 84)
    dark = (18, 48, 30)

    def colour_at(x, y):
        d = rounded_rect_sdf(x, y, 10, 6, 122, 122, 10)
        if d > 0:
            return None
        if d > -2.5:
            return dark
        # photo: white mount, sky, sun, two hills
        if 40 <= x <= 110 and 30 <= y <= 98:
            if x < 45 or x > 105 or y < 35 or y > 93:
                return (250, 248, 240)
            if math.hypot(x - 90, y - 50) <= 7:
                return (250, 210, 60)
            if y > 88 - 22 * math.exp(-((x - 62) / 16) ** 2) or y > 90 - 14 * math.exp(-((x - 90) / 12) ** 2):
                return (70, 150, 70)
            return (120, 180, 235)
        if 22 <= x <= 26:
            return gold
        shade = 1.0 + 0.12 * (1 - y / size)
        return tuple(min(255, round(v * shade)) for v in leather)

    return supersampled(size, 3, colour_at)


def grain(x, y, seed):
    """A repeatable pseudo-random value in 0..1 for a pixel."""
    h = (x * 374761393 + y * 668265263 + seed * 982451653) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFF) / 0xFFFF


def shaded(w, h, base, factor):
    """A w x h canvas of the colour base, each pixel's channels scaled by factor(x, y)."""
    c = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            f = factor(x, y)
            c.set(x, y, tuple(max(0, min(255, round(v * f))) for v in base))
    return c


def draw_paper():
    """164 x 76: warm writing paper with faint fibres, darker towards its edges."""
    w, h = 164, 76

    def factor(x, y):
        edge = min(x, w - 1 - x, y, h - 1 - y)
        vignette = 1.0 - 0.10 * max(0.0, 1 - edge / 10)
        fibre = 0.035 * math.sin(x * 0.9 + 3 * math.sin(y * 0.35)) + 0.04 * (grain(x, y, 1) - 0.5)
        return vignette + fibre

    return shaded(w, h, (247, 240, 196), factor)


def draw_info_border():
    """145 x 225: a dark brown outline with a gold line inside it; clear in the middle."""
    w, h = 145, 225
    c = Canvas(w, h, (0, 0, 0, 0))
    c.frame(0, 0, w, h, 2, (92, 52, 24))
    c.frame(3, 3, w - 3, h - 3, 1, (212, 172, 80))
    return c


def draw_film():
    """744 x 272: a black film strip, sprocket holes along both edges, a dim frame round
    each of the 24 thumbnail places (8 x 3, 88 pixels apart, from 16, 8)."""
    w, h = 744, 272
    c = Canvas(w, h, (14, 12, 10, 255))
    for y in range(h):
        for x in range(w):
            if grain(x, y, 2) > 0.985:
                c.set(x, y, (34, 30, 26))
    hole = (206, 200, 186)
    for x0 in range(6, w - 10, 18):
        for top in (0, h - 8):
            c.fill_where(lambda x, y, a=x0, b=top: rounded_rect_sdf(x, y, a, b, a + 9, b + 7, 2.0) <= 0, hole,
                         (x0 - 1, top - 1, x0 + 11, top + 9))
    for row in range(3):
        for col in range(8):
            x0, y0 = 16 + 88 * col - 3, 8 + 88 * row - 2
            c.frame(x0, y0, x0 + 79, y0 + 78, 1, (64, 56, 44))
    return c


# ---------------------------------------------------------------------------


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=os.path.join(os.path.dirname(here), "resources"))
    parser.add_argument("--preview", default=None)
    args = parser.parse_args()

    media = os.path.join(args.out, "Media")
    audio = os.path.join(args.out, "Audio")
    os.makedirs(media, exist_ok=True)
    os.makedirs(audio, exist_ok=True)
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)

    written = []

    def save(path, data):
        with open(path, "wb") as f:
            f.write(data)
        written.append((path, len(data)))

    def preview(name, canvas):
        if args.preview:
            save(os.path.join(args.preview, name), encode_png(canvas))

    not_found = draw_not_found()
    save(os.path.join(media, "NotFound.gif"), encode_gif(not_found.rgb_rows()))
    preview("NotFound.png", not_found)

    watermark = draw_watermark()
    save(os.path.join(media, "WaterMark2.gif"), encode_gif(watermark.rgb_rows()))
    preview("WaterMark2.png", watermark)

    marker = draw_marker_icon()
    save(os.path.join(media, "MarkerIcon.ico"), encode_ico(marker))
    preview("MarkerIcon.png", marker)

    for name, colour in BUTTON_COLOURS.items():
        face = draw_button(colour)
        save(os.path.join(media, name), encode_jpeg(face.rgb_rows(), quality=90))
        preview(name.replace(".jpg", ".png"), face)

    icon = draw_program_icon()
    save(os.path.join(media, "Tresko.png"), encode_png(icon))

    paper = draw_paper()
    save(os.path.join(media, "BGpaper.jpg"), encode_jpeg(paper.rgb_rows(), quality=90))
    preview("BGpaper.png", paper)

    save(os.path.join(media, "InfoBorder.png"), encode_png(draw_info_border()))

    film = draw_film()
    save(os.path.join(media, "BgFilm.jpg"), encode_jpeg(film.rgb_rows(), quality=90))
    preview("BgFilm.png", film)

    save(os.path.join(audio, "8Bit.wav"), encode_wav(11025, 1, 8, 0.1))
    save(os.path.join(audio, "16Bit.wav"), encode_wav(22050, 2, 16, 0.1))

    for path, size in written:
        print(f"{size:8d}  {os.path.relpath(path)}")


if __name__ == "__main__":
    main()
