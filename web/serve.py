#!/usr/bin/env python3
"""Serves the web build on 127.0.0.1 (scripts/web --serve, and the browser tests): the right
types for .wasm and the manifest, the pre-compressed .br/.gz copy where the browser takes it,
and no caching by the browser's HTTP cache (the service worker keeps the offline copy)."""
import argparse
import http.server
import os
import sys
from functools import partial

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
         ".webmanifest": "application/manifest+json", ".scn": "text/plain", ".html": "text/html",
         ".css": "text/css", ".png": "image/png"}


class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, fmt, *args):
        if os.environ.get("ROVANTA_SERVE_LOG"):
            super().log_message(fmt, *args)

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            return super().send_head()
        ext = os.path.splitext(path)[1]
        accept = self.headers.get("Accept-Encoding", "")
        body, encoding = path, None
        for enc, suffix in (("br", ".br"), ("gzip", ".gz")):
            if enc in accept and os.path.isfile(path + suffix) and \
                    os.path.getmtime(path + suffix) >= os.path.getmtime(path):
                body, encoding = path + suffix, enc
                break
        f = open(body, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return f


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--port", type=int, default=8026)
    ap.add_argument("--extra", action="append", default=[], help="NAME=DIR: serve DIR under /NAME/")
    a = ap.parse_args()
    extra = dict(e.split("=", 1) for e in a.extra)

    class Rooted(Handler):
        def translate_path(self, path):
            clean = path.split("?", 1)[0].split("#", 1)[0]
            for name, folder in extra.items():
                if clean.startswith("/" + name + "/"):
                    return os.path.join(folder, clean[len(name) + 2:])
            return super().translate_path(path)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), partial(Rooted, directory=a.root))
    print(f"http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        sys.exit(0)


if __name__ == "__main__":
    main()
