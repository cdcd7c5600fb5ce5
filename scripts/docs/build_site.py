#!/usr/bin/env python3
"""Regenerates every generated part of both help sites and checks them.

Runs, in this order: copy_shared_files.py (the English site's copies of the
style sheets, scripts and small pictures), build_navigation.py (page
furniture and js/tocdata.js), make_placeholders.py (grey pictures for
screenshots not made yet), make_print_pages.py (the *_print.htm twins),
build_search_index.py (search/), make_filelist.py (the list of all site
files) and check_site.py. Exits with the checker's status.

    python3 scripts/docs/build_site.py
"""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
STEPS = ["copy_shared_files.py", "build_navigation.py", "make_placeholders.py", "make_print_pages.py",
         "build_search_index.py", "make_filelist.py", "check_site.py"]


def main():
    for step in STEPS:
        result = subprocess.run([sys.executable, os.path.join(HERE, step)])
        if result.returncode != 0:
            print("%s failed with status %d" % (step, result.returncode), file=sys.stderr)
            return result.returncode
    return 0


if __name__ == "__main__":
    sys.exit(main())
