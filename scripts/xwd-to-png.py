#!/usr/bin/env python3
"""Converts the screen file a virtual X server keeps (Xvfb -fbdir, XWD format, 24/32 bits a
pixel) into a PNG picture, with nothing but the standard library."""
import struct
import sys
import zlib


def convert(xwd_path, png_path):
    with open(xwd_path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, version = fields[0], fields[1]
    width, height = fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    ncolors = fields[19]
    if version != 7 or bits_per_pixel != 32:
        raise SystemExit(f"{xwd_path}: not a 32-bit XWD screen")
    pixels = data[header_size + 12 * ncolors:]
    # Pixels are 0x00RRGGBB words in the server's byte order.
    red, green, blue = (2, 1, 0) if byte_order == 0 else (1, 2, 3)
    rows = bytearray()
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + 4 * width]
        rows.append(0)
        rgb = bytearray(3 * width)
        rgb[0::3] = line[red::4]
        rgb[1::3] = line[green::4]
        rgb[2::3] = line[blue::4]
        rows += rgb

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b"")
    with open(png_path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    convert(sys.argv[1], sys.argv[2])
