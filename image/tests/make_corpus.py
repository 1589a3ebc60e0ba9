#!/usr/bin/env python3
"""Writes the fuzzing seed corpus: one tiny TGA file per accepted kind, plus a
few that the reader refuses. Usage: make_corpus.py OUTDIR"""
import os
import struct
import sys


def tga(image_type, depth, width, height, data, descriptor=0, image_id=b"", cmap=None):
    cmap_type, first, length, bits, entries = 0, 0, 0, 0, b""
    if cmap:
        cmap_type, first, length, bits = 1, cmap[0], cmap[1], cmap[2]
        entries = bytes(length * ((bits + 7) // 8))
    header = struct.pack("<BBBHHBHHHHBB", len(image_id), cmap_type, image_type, first, length, bits,
                         0, 0, width, height, depth, descriptor)
    return header + image_id + entries + data


FILES = {
    "raw16_3x2.tga": tga(2, 16, 3, 2, struct.pack("<6H", 0x7FFF, 0x8000, 0x7C00, 0x03E0, 0x001F, 0x0421)),
    "raw24_3x2_top.tga": tga(2, 24, 3, 2, bytes(range(18)), descriptor=0x20),
    "raw32_2x2.tga": tga(2, 32, 2, 2, bytes(range(16)), descriptor=0x08),
    "type3_24_1x1.tga": tga(3, 24, 1, 1, b"\x0a\x14\x1e"),
    "rle24_4x2.tga": tga(10, 24, 4, 2, b"\x82\x01\x02\x03\x04\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f"),
    "rle32_3x3_top.tga": tga(10, 32, 3, 3, b"\x88\x01\x02\x03\x04", descriptor=0x28),
    "rle24_run_past_end.tga": tga(10, 24, 2, 1, b"\x85\x01\x02\x03"),
    "id_and_colour_map.tga": tga(2, 24, 1, 1, b"\x0a\x14\x1e", image_id=b"seed", cmap=(0, 2, 15)),
    "height0.tga": tga(2, 24, 4, 0, b""),
    "grey8.tga": tga(3, 8, 2, 1, b"\x00\xff"),
    "rle16.tga": tga(10, 16, 1, 1, b"\x80\xff\x7f"),
    "truncated24.tga": tga(2, 24, 2, 2, bytes(5)),
}


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for name, data in FILES.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
