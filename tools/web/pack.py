#!/usr/bin/env python3
"""Writes gzip copies of the browser build's files (served when the browser accepts them) and prints
the download sizes: raw, gzip and, where Debian's brotli is installed, brotli."""
import gzip
import os
import shutil
import subprocess
import sys

FILES = ["shatterhouse.wasm", "shatterhouse.js", "shatterhouse.data", "index.html"]


def main():
    folder = sys.argv[1]
    rows = []
    for name in FILES:
        path = os.path.join(folder, name)
        raw = open(path, "rb").read()
        gz = gzip.compress(raw, compresslevel=9, mtime=0)
        with open(path + ".gz", "wb") as f:
            f.write(gz)
        br = None
        if shutil.which("brotli"):
            br = len(subprocess.run(["brotli", "-c", "-q", "11", path], check=True, capture_output=True).stdout)
        rows.append((name, len(raw), len(gz), br))
    mb = lambda n: f"{n / 1048576:.2f} MB" if n is not None else "-"
    print(f"{'file':<20}{'raw':>12}{'gzip':>12}{'brotli':>12}")
    for name, raw, gz, br in rows:
        print(f"{name:<20}{mb(raw):>12}{mb(gz):>12}{mb(br):>12}")
    total = lambda i: sum(r[i] for r in rows) if all(r[i] is not None for r in rows) else None
    print(f"{'total':<20}{mb(total(1)):>12}{mb(total(2)):>12}{mb(total(3)):>12}")


if __name__ == "__main__":
    main()
