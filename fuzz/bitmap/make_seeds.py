#!/usr/bin/env python3
"""Writes the fuzzer's seed corpus: one small bitmap file of each kind the loader decodes.

Run from anywhere; the files land in corpus/ beside this script.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def bitmap(width, height, bpp, compression, pixel_data, palette=b"", header_size=40,
           extra_header=b""):
    info = struct.pack("<IiiHHIIiiII", header_size, width, height, 1, bpp, compression,
                       len(pixel_data), 2835, 2835, 0, 0)
    info += extra_header
    info = info.ljust(header_size, b"\0") if header_size >= len(info) else info
    offset = 14 + len(info) + len(palette)
    head = struct.pack("<2sIII", b"BM", offset + len(pixel_data), 0, offset)
    return head + info + palette + pixel_data


def gray_palette(n):
    return b"".join(bytes((i * 255 // max(n - 1, 1),) * 3 + (0,)) for i in range(n))


def rows(width, height, bpp, pixel):
    stride = (width * bpp + 31) // 32 * 4
    out = b""
    for y in range(height):
        row = b"".join(pixel(x, y) for x in range(width * bpp // 8 if bpp >= 8 else 0))
        if bpp < 8:
            row = bytes((x * 37 + y * 11) & 0xFF for x in range((width * bpp + 7) // 8))
        out += row.ljust(stride, b"\0")
    return out


seeds = {
    "bpp1_3x2.bmp": bitmap(3, 2, 1, 0, rows(3, 2, 1, None), gray_palette(2)),
    "bpp4_25x2.bmp": bitmap(25, 2, 4, 0, rows(25, 2, 4, None), gray_palette(16)),
    "bpp8_4x3.bmp": bitmap(4, 3, 8, 0, rows(4, 3, 8, lambda x, y: bytes((x * 60 + y,))),
                           gray_palette(256)),
    "bpp16_3x2.bmp": bitmap(3, 2, 16, 0, struct.pack("<6H", 0x7FFF, 0x001F, 0x03E0, 0x7C00,
                                                     0, 0x8000).ljust(16, b"\0")),
    "bpp24_2x2.bmp": bitmap(2, 2, 24, 0, bytes(range(1, 7)) + b"\0\0" + bytes(range(7, 13)) +
                            b"\0\0"),
    "bpp24_topdown_2x2.bmp": bitmap(2, -2, 24, 0, bytes(range(1, 7)) + b"\0\0" +
                                    bytes(range(7, 13)) + b"\0\0"),
    "bpp32_alpha_2x2.bmp": bitmap(2, 2, 32, 0, bytes(range(16))),
    "bpp32_noalpha_2x1.bmp": bitmap(2, 1, 32, 0, bytes((1, 2, 3, 0, 4, 5, 6, 0))),
    "bitfields32_v4_2x1.bmp": bitmap(2, 1, 32, 3, bytes((1, 2, 3, 4, 5, 6, 7, 8)), header_size=108,
                                     extra_header=struct.pack("<4I", 0xFF0000, 0xFF00, 0xFF,
                                                              0xFF000000)),
    "rle8_4x2.bmp": bitmap(4, 2, 8, 1, bytes((3, 5, 0, 0, 2, 7, 0, 1)), gray_palette(256)),
    "rle8_delta_absolute_8x4.bmp": bitmap(
        8, 4, 8, 1,
        bytes((0, 3, 1, 2, 3, 0,  0, 4, 4, 5, 6, 7,  0, 2, 2, 1,  2, 9,  0, 0,  1, 8,  0, 1)),
        gray_palette(256)),
    "rle8_in_4bit_file_4x1.bmp": bitmap(4, 1, 4, 1, bytes((2, 3, 2, 200, 0, 1)),
                                        gray_palette(16)),
    "rle4_not_decoded_2x1.bmp": bitmap(2, 1, 4, 2, bytes((2, 0x12, 0, 1)), gray_palette(16)),
    "bpp24_truncated_3x3.bmp": bitmap(3, 3, 24, 0, bytes(range(36)))[:54 + 20],
}

# The 5-6-5 seed is built by hand: a 40-byte header followed by its three masks, with the
# pixel data after them.
info = struct.pack("<IiiHHIIiiII", 40, 2, 1, 1, 16, 3, 4, 0, 0, 0, 0)
masks = struct.pack("<3I", 0xF800, 0x07E0, 0x001F)
data = struct.pack("<2H", 0xFFFF, 0x0821)
offset = 14 + len(info) + len(masks)
seeds["bitfields565_2x1.bmp"] = (struct.pack("<2sIII", b"BM", offset + len(data), 0, offset) +
                                 info + masks + data)

os.makedirs(os.path.join(HERE, "corpus"), exist_ok=True)
for name, content in seeds.items():
    with open(os.path.join(HERE, "corpus", name), "wb") as f:
        f.write(content)
