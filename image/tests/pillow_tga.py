#!/usr/bin/env python3
"""Writes TGA files of every kind the viewer reads with Pillow, together with
the pixels Pillow reports when it reads them back.

Usage: pillow_tga.py OUTDIR
For each file NAME.tga it writes NAME.pixels (Pillow's pixels, top row first)
and a line "NAME MODE WIDTH HEIGHT ORIGIN" in OUTDIR/manifest.txt, where ORIGIN
is the row order of the file ("top" or "bottom"). Exits 77 when Pillow is
missing.
"""
import os
import struct
import sys

try:
    from PIL import Image
except ImportError:
    sys.exit(77)

WIDTH, HEIGHT = 7, 5


def pixel(x, y, alpha):
    # Runs of two equal pixels along a row, so run-length files get both
    # packet kinds.
    base = ((x // 2) * 37 + y * 53) % 256
    rgb = (base, (base * 3 + 17) % 256, (255 - base) % 256)
    return rgb + ((x * 40 + y * 7) % 256,) if alpha else rgb


def picture(mode):
    im = Image.new(mode, (WIDTH, HEIGHT))
    im.putdata([pixel(x, y, mode == "RGBA") for y in range(HEIGHT) for x in range(WIDTH)])
    return im


def sixteen_bit_file(path, top_down):
    # Pillow cannot write 16-bit TGA: the file is built by hand and Pillow
    # only decodes it.
    header = bytes([0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0]) + struct.pack(
        "<HHBB", WIDTH, HEIGHT, 16, 0x20 if top_down else 0)
    data = b"".join(
        struct.pack("<H", ((x * 5 + y * 3) % 32) << 10 | ((x * 7 + 11) % 32) << 5 | ((y * 9 + x) % 32)
                    | (0x8000 if (x + y) % 2 else 0))
        for y in range(HEIGHT) for x in range(WIDTH))
    with open(path, "wb") as f:
        f.write(header + data)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    names = []
    for mode in ("RGB", "RGBA"):
        for rle in (False, True):
            for top in (False, True):
                name = "%s_%s_%s" % (mode.lower(), "rle" if rle else "raw", "top" if top else "bottom")
                options = {"orientation": 1 if top else -1}
                if rle:
                    options["compression"] = "tga_rle"
                picture(mode).save(os.path.join(out, name + ".tga"), format="TGA", **options)
                names.append(name)
    for top in (False, True):
        name = "rgb16_raw_%s" % ("top" if top else "bottom")
        sixteen_bit_file(os.path.join(out, name + ".tga"), top)
        names.append(name)
    with open(os.path.join(out, "manifest.txt"), "w") as manifest:
        for name in names:
            with open(os.path.join(out, name + ".tga"), "rb") as f:
                top = bool(f.read(18)[17] & 0x20)  # the row order the file declares
            with Image.open(os.path.join(out, name + ".tga")) as im:
                im.load()
                with open(os.path.join(out, name + ".pixels"), "wb") as f:
                    f.write(im.tobytes())
                manifest.write("%s %s %d %d %s\n" % (name, im.mode, im.width, im.height,
                                                     "top" if top else "bottom"))


if __name__ == "__main__":
    main()
