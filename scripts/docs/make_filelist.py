#!/usr/bin/env python3
"""Writes resources/docs/filelist: every file of the compiled-in help, one per line.

Both sites are listed: the Russian one at the top, the English one under
"en/". Paths are relative to resources/docs, with "/" separators, sorted; the
list names itself too. It tells at a glance what the compiled-in help consists of,
and check_site.py compares it with the folder. Run it last, after the other
generators.

    python3 scripts/docs/make_filelist.py
"""
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sitekit as kit  # noqa: E402

NAME = "filelist"


def listing():
    files = {NAME}
    for base, _, names in os.walk(kit.DOCS):
        for name in names:
            files.add(os.path.relpath(os.path.join(base, name), kit.DOCS).replace(os.sep, "/"))
    return "".join(f + "\n" for f in sorted(files))


def main():
    text = listing()
    changed = kit.write_if_changed(os.path.join(kit.DOCS, NAME), text)
    print("file list: %d files%s" % (text.count("\n"), ", updated" if changed else ""))


if __name__ == "__main__":
    main()
