#!/usr/bin/env python3
"""Serves the browser build on localhost: the right type for .wasm and .data, the gzip copy when
the browser accepts it, and revalidated caching so a reload downloads nothing that has not changed."""
import argparse
import http.server
import os

TYPES = {".wasm": "application/wasm", ".data": "application/octet-stream", ".js": "text/javascript",
         ".html": "text/html; charset=utf-8"}


class Handler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path.split("?", 1)[0])
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        ext = os.path.splitext(path)[1]
        if ext not in TYPES or not os.path.isfile(path):
            return super().send_head()
        use_gz = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(path + ".gz")
        served = path + ".gz" if use_gz else path
        st = os.stat(served)
        etag = f'"{int(st.st_mtime_ns):x}-{st.st_size:x}{"-gz" if use_gz else ""}"'
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.end_headers()
            return None
        f = open(served, "rb")
        self.send_response(200)
        self.send_header("Content-Type", TYPES[ext])
        if use_gz:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(st.st_size))
        self.send_header("ETag", etag)
        self.send_header("Cache-Control", "no-cache")  # kept, but checked against the ETag each load
        self.send_header("Vary", "Accept-Encoding")
        self.end_headers()
        return f

    def log_message(self, fmt, *args):
        if os.environ.get("SH_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("folder")
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--bind", default="127.0.0.1")
    a = ap.parse_args()
    os.chdir(a.folder)
    server = http.server.ThreadingHTTPServer((a.bind, a.port), Handler)
    print(f"serving {a.folder} on http://{a.bind}:{server.server_address[1]}/", flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
