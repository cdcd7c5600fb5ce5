#!/usr/bin/env python3
"""Creates grey placeholder pictures for program screenshots that do not exist yet.

The pages show the program through the pictures listed in sitekit.SCREENSHOTS
(under img/ of each site, in the site's language). They are made by the
screenshot tool; until then a plain light-grey 400x300 PNG stands in so every
picture reference resolves. An existing file is never touched, so real
screenshots are safe.

    python3 scripts/docs/make_placeholders.py [ru] [en]
"""
import os
import struct
import sys
import zlib

sys.dont_write_bytecode = True  # keep the source folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sitekit as kit  # noqa: E402

WIDTH, HEIGHT = 400, 300
GREY = (0xE0, 0xE4, 0xE8)


def png(width, height, rgb):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    row = b"\x00" + bytes(rgb) * width
    raw = row * height
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    for site in kit.sites_from_args(sys.argv):
        made = 0
        for name, _ in site.screenshots():
            path = site.path(name)
            if os.path.exists(path):
                continue
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(png(WIDTH, HEIGHT, GREY))
            made += 1
        print("placeholders (%s): %d created" % (site.lang, made))


if __name__ == "__main__":
    main()
