#!/usr/bin/env python3
"""Writes the damaged and hostile image files of tests/fixtures/gfx (small, made by hand here).

Run from anywhere: python3 tools/make_image_fixtures.py
"""
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "gfx")


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


def bmp(width, height, bits=24, compression=0, offset=54, pixels=b""):
    row = (width * bits + 31) // 32 * 4 if width > 0 else 0
    file_header = b"BM" + struct.pack("<IHHI", (54 + row * abs(height)) & 0xFFFFFFFF, 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, 0, 0, 0, 0, 0)
    return file_header + info + pixels


def tga(image_type, width, height, bits=24, body=b""):
    return struct.pack("<BBBHHBHHHHBB", 0, 0, image_type, 0, 0, 0, 0, 0, width, height, bits, 0) + body


def chunk(kind, data, crc=None):
    if crc is None:
        crc = zlib.crc32(kind + data)
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png(width, height, colour_type=2, depth=8, idat=None, ihdr_crc=None):
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 0)
    if idat is None:
        idat = zlib.compress(b"".join(b"\x00" + bytes(range(3 * width)) for _ in range(height)))
    return (PNG_SIGNATURE + chunk(b"IHDR", ihdr, ihdr_crc) + chunk(b"IDAT", idat) + chunk(b"IEND", b""))


def segment(marker, payload):
    return b"\xff" + bytes([marker]) + struct.pack(">H", len(payload) + 2) + payload


def jpeg(width, height, scan=b"\x00\x00", scan_component=1):
    """A baseline greyscale JPEG whose every 8x8 block is flat mid-grey: one Huffman code of one bit
    for a DC difference of 0 and one for end-of-block, two bits a block."""
    quant = segment(0xDB, b"\x00" + bytes([1] * 64))
    frame = segment(0xC0, struct.pack(">BHHB", 8, height, width, 1) + b"\x01\x11\x00")
    tables = segment(0xC4, b"\x00" + bytes([1] + [0] * 15) + b"\x00") + segment(0xC4, b"\x10" + bytes([1] + [0] * 15) + b"\x00")
    start_of_scan = segment(0xDA, bytes([1, scan_component]) + b"\x00\x00\x3f\x00")
    return b"\xff\xd8" + quant + frame + tables + start_of_scan + scan + b"\xff\xd9"


def main():
    os.makedirs(OUT, exist_ok=True)
    row = bytes(range(12))

    write("bmp_header_cut.bmp", bmp(4, 4)[:30])
    write("bmp_rows_cut.bmp", bmp(4, 4, pixels=row + row[:6]))
    write("bmp_top_down.bmp", bmp(4, -4, pixels=row * 4))
    write("bmp_negative_width.bmp", bmp(-4, 4, pixels=row * 4))
    write("bmp_zero_height.bmp", bmp(4, 0))
    write("bmp_huge.bmp", bmp(32768, 32768, pixels=row))
    write("bmp_wide_row.bmp", bmp(0x7FFFFFFF, 1, pixels=row))
    write("bmp_offset_past_end.bmp", bmp(4, 4, offset=0x7FFFFFF0, pixels=row * 4))
    write("bmp_bitfields.bmp", bmp(2, 2, bits=32, compression=3, pixels=bytes(16)))
    write("bmp_8bit.bmp", bmp(4, 4, bits=8, pixels=bytes(16)))

    pixel = b"\x10\x20\x30"
    write("tga_run_past_end.tga", tga(10, 2, 2, body=b"\xff" + pixel))
    write("tga_raw_packet_past_end.tga", tga(10, 2, 2, body=b"\x7f" + pixel * 128))
    write("tga_run_cut.tga", tga(10, 2, 2, body=b"\x83" + pixel[:2]))
    write("tga_packets_stop.tga", tga(10, 2, 2, body=b"\x81" + pixel))
    write("tga_rows_cut.tga", tga(2, 4, 4, body=pixel * 7))
    write("tga_negative_size.tga", tga(2, 0x9000, 4, body=pixel * 4))
    write("tga_huge.tga", tga(2, 32767, 32767, body=pixel * 4))
    write("tga_large_short_data.tga", tga(2, 16000, 16000, body=pixel * 4))
    write("tga_header_cut.tga", tga(2, 2, 2)[:10])

    good = png(4, 4)
    write("png_signature_only.png", PNG_SIGNATURE)
    write("png_not_png.png", b"GIF89a not a png at all")
    write("png_cut_in_data.png", good[: len(good) - 20])
    write("png_bad_header_crc.png", png(4, 4, ihdr_crc=0x12345678))
    write("png_huge.png", png(100000, 100000, idat=zlib.compress(b"\x00" * 64)))
    write("png_bad_deflate.png", png(4, 4, idat=b"\x78\x9c" + bytes([0xFF] * 16)))
    write("png_rows_missing.png", png(4, 4, idat=zlib.compress(b"\x00" + bytes(12))))
    write("png_bad_colour_type.png", png(4, 4, colour_type=5))
    write("png_zero_width.png", png(0, 4, idat=zlib.compress(b"\x00" * 4)))

    write("jpeg_grey_16x16.jpg", jpeg(16, 16))
    write("jpeg_cut_after_scan_header.jpg", jpeg(16, 16)[:-4])
    write("jpeg_huge.jpg", jpeg(65000, 65000))
    write("jpeg_zero_width.jpg", jpeg(0, 16))
    write("jpeg_scan_of_unknown_component.jpg", jpeg(16, 16, scan_component=2))
    write("jpeg_garbage_after_start.jpg", b"\xff\xd8" + bytes(range(1, 200)))


if __name__ == "__main__":
    main()
