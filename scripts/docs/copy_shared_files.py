#!/usr/bin/env python3
"""Copies the files both help sites use from the Russian site into the English one.

Style sheets, scripts and the small pictures without words (sitekit.SHARED_*)
are written once, in resources/docs; the English site in resources/docs/en
carries identical copies so that it is whole by itself. The scripts pick
their texts by the page's language (<html lang>). A copy is rewritten only
when it differs; check_site.py fails on a stale one.

    python3 scripts/docs/copy_shared_files.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sitekit as kit  # noqa: E402


def shared_files():
    """The shared files, relative to the Russian site's folder."""
    source = kit.SITES["ru"]
    return [f for f in kit.site_files(source) if kit.is_shared(f)]


def main():
    source, target = kit.SITES["ru"], kit.SITES["en"]
    changed = 0
    files = shared_files()
    for relative in files:
        data = kit.read_bytes(source.path(relative))
        path = target.path(relative)
        if os.path.exists(path) and kit.read_bytes(path) == data:
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        changed += 1
    # A shared file removed from the Russian site goes from the English one too.
    removed = 0
    for relative in kit.site_files(target):
        if kit.is_shared(relative) and relative not in files:
            os.remove(target.path(relative))
            removed += 1
    print("shared files: %d copied to %s, %d updated, %d removed" % (len(files), target.prefix, changed, removed))


if __name__ == "__main__":
    main()
