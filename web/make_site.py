#!/usr/bin/env python3
"""Gathers the page beside the linked game: copies web/page, writes the web app manifest and the
service worker (its cache named after a hash of every file it serves), and the .gz (and .br,
where Debian's brotli is installed) copies that web/serve.py hands to browsers that take them."""
import argparse
import gzip
import hashlib
import json
import shutil
import subprocess
from pathlib import Path

GAME_FILES = ["rovanta.js", "rovanta.wasm", "rovanta.data"]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--page", required=True, type=Path)
    ap.add_argument("--site", required=True, type=Path)
    a = ap.parse_args()
    site = a.site
    for f in ["index.html", "rovanta.css", "page.js"] + [p.name for p in a.page.glob("icon-*.png")]:
        shutil.copyfile(a.page / f, site / f)
    icons = sorted(p.name for p in a.page.glob("icon-*.png"))
    manifest = {
        "name": "Rovanta",
        "short_name": "Rovanta",
        "description": "An idle racetrack with five physics mini-games",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "portrait",
        "background_color": "#1b2a4a",
        "theme_color": "#1b2a4a",
        "icons": [{"src": n, "sizes": n[len("icon-"):-len(".png")] + "x" + n[len("icon-"):-len(".png")],
                   "type": "image/png", "purpose": "any maskable"} for n in icons],
    }
    (site / "manifest.webmanifest").write_text(json.dumps(manifest, indent=2) + "\n")
    served = ["./", "index.html", "rovanta.css", "page.js", "manifest.webmanifest"] + icons + GAME_FILES
    digest = hashlib.sha256()
    for name in served[1:]:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    sw = (a.page / "sw.js").read_text()
    sw = sw.replace("@VERSION@", digest.hexdigest()[:12]).replace("@FILES@", json.dumps(served))
    (site / "sw.js").write_text(sw)
    brotli = shutil.which("brotli")
    for name in served[1:] + ["sw.js"]:
        path = site / name
        data = path.read_bytes()
        gz = site / (name + ".gz")
        if not gz.exists() or gz.stat().st_mtime < path.stat().st_mtime:
            with gzip.GzipFile(gz, "wb", compresslevel=9, mtime=0) as out:
                out.write(data)
        br = site / (name + ".br")
        if brotli and (not br.exists() or br.stat().st_mtime < path.stat().st_mtime):
            subprocess.run([brotli, "-f", "-q", "11", "-o", str(br), str(path)], check=True)
            br.touch()  # brotli copies the source's time, which the server would take as stale


if __name__ == "__main__":
    main()
