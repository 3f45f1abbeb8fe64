#!/usr/bin/env python3
"""Writes the seed corpora of the picture_decoder and feed_chain fuzz targets.

    fuzz/make_seeds.py

Every picture is made here, byte by byte (PNG, GIF, BMP) or by libjpeg through a few lines of C
(JPEG; needs cc and libjpeg's headers), so the seeds are small and their content is known. Run
it again after changing it; the files it writes are committed.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def png(w, h, colour_type, rows, palette=None, extra_chunks=()):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + r for r in rows)  # filter type 0 on every row
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour_type, 0, 0, 0))
    if palette:
        out += chunk(b"PLTE", palette)
    for kind, body in extra_chunks:
        out += chunk(kind, body)
    return out + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def gif_lzw(indices, min_code_size):
    """LZW data of literal codes only, with a clear code before the table would grow."""
    clear = 1 << min_code_size
    size = min_code_size + 1
    codes, run = [clear], 0
    for i in indices:
        codes.append(i)
        run += 1
        if run >= (1 << size) - clear - 3:
            codes.append(clear)
            run = 0
    codes.append(clear + 1)
    bits = nbits = 0
    data = bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += size
        while nbits >= 8:
            data.append(bits & 255)
            bits >>= 8
            nbits -= 8
    if nbits:
        data.append(bits & 255)
    blocks = bytearray([min_code_size])
    for k in range(0, len(data), 255):
        blocks.append(len(data[k:k + 255]))
        blocks += data[k:k + 255]
    return bytes(blocks) + b"\x00"


def gif(version, screen, frames, extensions=b""):
    """frames: (left, top, w, h) each, drawn in a two-colour checker."""
    out = version + struct.pack("<HHBBB", screen[0], screen[1], 0x80, 0, 0) + bytes([200, 30, 30, 20, 40, 220])
    out += extensions
    for left, top, w, h in frames:
        out += b"," + struct.pack("<HHHHB", left, top, w, h, 0)
        out += gif_lzw([(x + y) % 2 for y in range(h) for x in range(w)], 2)
    return out + b";"


def bmp_info(w, h, top_down=False, bpp=24):
    stride = (w * bpp // 8 + 3) & ~3
    rows = []
    for y in range(h):
        row = bytearray()
        for x in range(w):
            px = bytes([x * 40 % 256, y * 60 % 256, 128]) + (b"\xff" if bpp == 32 else b"")
            row += px
        rows.append(bytes(row) + b"\x00" * (stride - len(row)))
    pixels = b"".join(rows if top_down else reversed(rows))
    header = struct.pack("<IiiHHIIiiII", 40, w, -h if top_down else h, 1, bpp, 0, len(pixels), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(pixels), 0, 0, 54) + header + pixels


def bmp_core(w, h):
    """The oldest bitmap header: 12 bytes, 16-bit width and height, 24 bits a pixel."""
    stride = (w * 3 + 3) & ~3
    pixels = b"".join(bytes([0, 90, 200]) * w + b"\x00" * (stride - w * 3) for _ in range(h))
    header = struct.pack("<IHHHH", 12, w, h, 1, 24)
    return b"BM" + struct.pack("<IHHI", 14 + 12 + len(pixels), 0, 0, 26) + header + pixels


JPEG_SOURCE = r"""
#include <stdio.h>
#include <stdlib.h>
#include <jpeglib.h>
/* jpeg OUT W H COMPONENTS PROGRESSIVE QUALITY */
int main(int argc, char** argv) {
  struct jpeg_compress_struct c; struct jpeg_error_mgr e;
  FILE* f = fopen(argv[1], "wb");
  int w = atoi(argv[2]), h = atoi(argv[3]), n = atoi(argv[4]);
  c.err = jpeg_std_error(&e); jpeg_create_compress(&c); jpeg_stdio_dest(&c, f);
  c.image_width = w; c.image_height = h; c.input_components = n;
  c.in_color_space = n == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c); jpeg_set_quality(&c, atoi(argv[6]), TRUE);
  if (atoi(argv[5])) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  JSAMPLE* row = malloc((size_t)w * n);
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < w * n; ++x) row[x] = (JSAMPLE)((x * 37 + c.next_scanline * 23) & 255);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c); jpeg_destroy_compress(&c); fclose(f); free(row);
  return 0;
}
"""


def jpegs(tmp):
    src, exe = os.path.join(tmp, "jpeg.c"), os.path.join(tmp, "jpeg")
    with open(src, "w") as f:
        f.write(JPEG_SOURCE)
    subprocess.run(["cc", "-O1", src, "-o", exe, "-ljpeg"], check=True)
    made = {}
    for name, args in {
        "baseline_rgb.jpg": ("8", "8", "3", "0", "60"),
        "progressive_rgb.jpg": ("16", "8", "3", "1", "50"),
        "grey.jpg": ("9", "7", "1", "0", "40"),
    }.items():
        out = os.path.join(tmp, name)
        subprocess.run([exe, out, *args], check=True)
        with open(out, "rb") as f:
            made[name] = f.read()
    return made


def plist(entries):
    body = "".join(f"<key>{k}</key><string>{v}</string>\n" for k, v in entries)
    return f"<plist><dict>\n{body}</dict></plist>\n".encode()


def write(folder, name, data):
    path = os.path.join(HERE, "corpus", folder)
    os.makedirs(path, exist_ok=True)
    with open(os.path.join(path, name), "wb") as f:
        f.write(data)


def main():
    rgba_rows = [b"".join(bytes([x * 80, y * 120, 60, 255 - x * 60]) for x in range(3)) for y in range(2)]
    pictures = {
        "rgba.png": png(3, 2, 6, rgba_rows),
        "grey.png": png(4, 4, 0, [bytes([x * 60 + y for x in range(4)]) for y in range(4)]),
        "palette_transparent.png": png(2, 2, 3, [b"\x00\x01", b"\x01\x00"], palette=b"\xff\x00\x00\x00\x00\xff",
                                       extra_chunks=[(b"tRNS", b"\x00")]),
        "screen_only.gif": gif(b"GIF87a", (3, 3), [(0, 0, 3, 3)]),
        "frame_smaller_than_screen.gif": gif(b"GIF89a", (10, 10), [(2, 1, 4, 3)]),
        # A graphic control extension (transparent colour 0) and an application extension
        # before the first of two frames.
        "extensions_two_frames.gif": gif(
            b"GIF89a", (4, 4), [(0, 0, 4, 4), (1, 1, 2, 2)],
            extensions=b"!\xf9\x04\x01\x0a\x00\x00\x00" + b"!\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"),
        "bottom_up.bmp": bmp_info(3, 2),
        "top_down_32bit.bmp": bmp_info(2, 3, top_down=True, bpp=32),
        "core_header.bmp": bmp_core(3, 2),
    }
    with tempfile.TemporaryDirectory() as tmp:
        pictures.update(jpegs(tmp))
    # A progressive JPEG whose last scan is repeated until it has 150 scans: more than the
    # decoder accepts (each scan is one more pass over the picture).
    jpeg = pictures["progressive_rgb.jpg"]
    last, end = jpeg.rfind(b"\xff\xda"), jpeg.rfind(b"\xff\xd9")
    scans = jpeg.count(b"\xff\xda")
    pictures["progressive_many_scans.jpg"] = jpeg[:end] + jpeg[last:end] * (150 - scans) + jpeg[end:]
    for name, data in pictures.items():
        write("picture_decoder", name, data)

    # Documents whose reading once cost the square of their length: one opening tag followed by
    # closing tags only, and a value of nothing but '&' (a reference's ';' looked for to the end).
    hostile = {
        "repeated_closing_keys": b"<key>" + b"</key>" * 2700,
        "repeated_closing_strings": b"<key>a</key><string>" + b"</string>" * 1800,
        "repeated_closing_integers": b"<key>a</key><integer>" + b"</integer>" * 1600,
        "ampersands_without_semicolons": b"<dict><key>a</key><string>" + b"&" * 16000 + b"</string></dict>",
    }
    for name, data in hostile.items():
        write("feed_parser", name, data)

    # The fetch chain: main feed, banner feed, interstitial feed, then pictures in request order.
    sep = b"\n~~~~\n"
    main = plist([("InterstitialLinks", "https://feeds.example.org/int.plist"),
                  ("BannerLinks", "https://feeds.example.org/banner.plist")])
    banner = plist([("NumberOfGames", "3"), ("BannerRefreshTime", "2"),
                    ("Game0", "org.example.alpha"), ("Category0", "board"),
                    ("PortBannerImage0", "https://pics.example.org/a_port.png"),
                    ("landBannerImage0", "https://pics.example.org/a_land.png"),
                    ("Game1", "org.installed.game"), ("Category1", "board"),
                    ("landBannerImage1", "https://pics.example.org/i_land.png"),
                    ("Game2", "org.example.beta"), ("Category2", "board"),
                    ("PortBannerImage2", "https://pics.example.org/b_port.gif"),
                    ("landBannerImage2", "https://pics.example.org/b_land.gif")])
    inter = plist([("IntCrossPromoFirst", "true"), ("Repeat", "true"), ("NumberOfGames", "3"),
                   ("Game0", "org.example.alpha"), ("Category0", "board"), ("BgColor0", "#204060"),
                   ("PortIntImage0", "https://pics.example.org/c_port.png"),
                   ("landIntImage0", "https://pics.example.org/c_land.png"),
                   ("Game1", "org.example.kart"), ("Category1", "racing"),
                   ("Game2", "org.example.gamma"), ("Category2", "board"), ("BgColor2", "0x20406080"),
                   ("PortIntImage2", "http://pics.example.org/d_port.bmp"),
                   ("landIntImage2", "http://pics.example.org/d_land.bmp")])
    png_small, gif_small, bmp_small = pictures["rgba.png"], pictures["screen_only.gif"], pictures["bottom_up.bmp"]
    write("feed_chain", "three_feeds_and_pictures", sep.join([main, banner, inter, png_small, png_small, gif_small,
                                                              bmp_small]))
    write("feed_chain", "three_feeds_portrait",
          sep.join([main.replace(b"<plist>", b"<plist><!-- Portrait -->"), banner, inter, png_small, b"not a picture"]))
    write("feed_chain", "main_feed_only", main)
    write("feed_chain", "hostile_main_feed", hostile["repeated_closing_keys"])
    # Many games: the banner's and the walk's entries are read a slice a frame.
    many = 600
    write("feed_chain", "many_games", sep.join([
        main,
        plist([("NumberOfGames", str(many)), ("BannerRefreshTime", "2")] +
              [kv for i in range(many) for kv in (("Game%d" % i, "org.example.g%d" % i), ("Category%d" % i, "board"),
                                                  ("landBannerImage%d" % i, "https://pics.example.org/b%d.png" % i))]),
        plist([("IntCrossPromoFirst", "true"), ("Repeat", "true"), ("NumberOfGames", str(many))] +
              [kv for i in range(many) for kv in (("Game%d" % i, "org.example.g%d" % i),
                                                  ("Category%d" % i, "board" if i % 100 == 99 else "racing"),
                                                  ("BgColor%d" % i, "#123456"),
                                                  ("landIntImage%d" % i, "https://pics.example.org/i%d.png" % i))]),
        png_small, png_small, png_small, png_small, png_small, png_small]))
    write("feed_chain", "main_feed_fails_to_parse", b"<key>BannerLinks</key><true/>")
    write("feed_chain", "no_banner_feed_address", sep.join([
        plist([("InterstitialLinks", "https://feeds.example.org/int.plist")]), b"", inter, png_small]))
    write("feed_chain", "addresses_not_http", sep.join([
        plist([("InterstitialLinks", "file:///etc/passwd"), ("BannerLinks", "market://details?id=x")]), banner, inter]))
    write("feed_chain", "picture_addresses_not_http", sep.join([
        main, plist([("NumberOfGames", "1"), ("Game0", "org.example.alpha"), ("Category0", "board"),
                     ("landBannerImage0", "ftp://pics.example.org/a.png")]),
        plist([("NumberOfGames", "1"), ("Game0", "org.example.alpha"), ("Category0", "board"),
               ("BgColor0", "#FFFFFF"), ("landIntImage0", "javascript:alert(1)")])]))
    write("feed_chain", "huge_game_counts", sep.join([
        main, plist([("NumberOfGames", "2147483647"), ("Game5", "org.example.alpha"), ("Category5", "board"),
                     ("landBannerImage5", "https://pics.example.org/a.png")]),
        plist([("NumberOfGames", "2147483647"), ("Category0", "board"), ("Game0", "org.example.alpha")]), png_small]))
    write("feed_chain", "negative_counts_and_bad_colour", sep.join([
        main, plist([("NumberOfGames", "-3"), ("BannerRefreshTime", "0")]),
        plist([("NumberOfGames", "-1"), ("Game0", "org.example.alpha"), ("Category0", "board"),
               ("BgColor0", "#zz"), ("landIntImage0", "https://pics.example.org/z.png")]), b""]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
