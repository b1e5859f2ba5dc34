#!/usr/bin/env python3
"""Writes the picture bombs kept beside this script: tiny PNG and JPEG files that declare
16384 x 16384 pixels (a gigabyte once decoded) but hold next to no image data.

    python3 make_picture_bombs.py [FOLDER]
"""
import os
import struct
import sys
import zlib

SIDE = 16384


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png_header(colour_type, depth=8):
    ihdr = struct.pack(">IIBBBBB", SIDE, SIDE, depth, colour_type, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", ihdr)


def png_cut():
    """An IDAT whose length runs past the end of the file (the data was cut)."""
    stream = zlib.compress(b"\0" * 64)
    return png_header(6) + struct.pack(">I", 1 << 20) + b"IDAT" + stream[:12]


def png_short_stream():
    """Whole chunks, but the compressed stream ends after a few rows."""
    rows = b"".join(b"\0" + b"\0" * (SIDE * 4) for _ in range(2))
    return png_header(6) + png_chunk(b"IDAT", zlib.compress(rows, 9)) + png_chunk(b"IEND", b"")


def jpeg_segment(marker, body):
    return b"\xff" + bytes([marker]) + struct.pack(">H", len(body) + 2) + body


def jpeg_header(sof_marker, components, side=SIDE):
    out = b"\xff\xd8"
    out += jpeg_segment(0xDB, b"\x00" + b"\x01" * 64)  # one table, every step 1
    sof = struct.pack(">BHHB", 8, side, side, len(components))
    for ident in components:
        sof += bytes([ident, 0x11, 0])
    out += jpeg_segment(sof_marker, sof)
    # One code of one bit in each table: DC difference 0, and end of block.
    out += jpeg_segment(0xC4, b"\x00" + b"\x01" + b"\x00" * 15 + b"\x00")
    out += jpeg_segment(0xC4, b"\x10" + b"\x01" + b"\x00" * 15 + b"\x00")
    return out


def jpeg_scan(components, spectral_end):
    body = bytes([len(components)])
    for ident in components:
        body += bytes([ident, 0x00])
    body += bytes([0, spectral_end, 0])
    return jpeg_segment(0xDA, body)


def jpeg_grey_no_data():
    """A baseline grey picture whose file ends right after the scan header."""
    return jpeg_header(0xC0, [1]) + jpeg_scan([1], 63)


def jpeg_colour_no_data():
    """A baseline colour picture: scan header, then straight to the end marker."""
    return jpeg_header(0xC0, [1, 2, 3]) + jpeg_scan([1, 2, 3], 63) + b"\xff\xd9"


def jpeg_progressive_no_data():
    """A progressive grey picture with an empty first scan and a comment to pad it out."""
    comment = jpeg_segment(0xFE, b"x" * 600)
    return jpeg_header(0xC2, [1]) + comment + jpeg_scan([1], 0) + b"\xff\xd9"


def jpeg_padded_no_data():
    """4096 x 4096 grey pixels and no image data, padded with comments to 33 kB: as long as a
    file that does hold that picture must be at the least."""
    comment = jpeg_segment(0xFE, b"x" * 16500)
    return jpeg_header(0xC0, [1], 4096) + comment + comment + jpeg_scan([1], 63) + b"\xff\xd9"


BOMBS = {
    "bomb-cut.png": png_cut,
    "bomb-short-stream.png": png_short_stream,
    "bomb-grey-no-data.jpg": jpeg_grey_no_data,
    "bomb-colour-no-data.jpg": jpeg_colour_no_data,
    "bomb-progressive-no-data.jpg": jpeg_progressive_no_data,
    "bomb-padded-no-data.jpg": jpeg_padded_no_data,
}

if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, make in BOMBS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(make())
