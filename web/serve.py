#!/usr/bin/python3
"""A static server of one folder on 127.0.0.1, for the site and for a demo promotion feed.

    web/serve.py [--port N] [--cors] FOLDER

Like `python3 -m http.server --bind 127.0.0.1`, plus the two things a page needs from a server:
.wasm files go out as application/wasm (so that the browser compiles them while they arrive),
and with --cors every reply carries Access-Control-Allow-Origin: *, without which a page on
another origin (the game's, on another port) may not read a feed served here.
"""
import argparse
import functools
import http.server


class Handler(http.server.SimpleHTTPRequestHandler):
    cors = False
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                          **{".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                             ".plist": "application/xml", ".data": "application/octet-stream"})

    def end_headers(self):
        if self.cors:
            self.send_header("Access-Control-Allow-Origin", "*")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--cors", action="store_true")
    ap.add_argument("folder")
    a = ap.parse_args()
    Handler.cors = a.cors
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), functools.partial(Handler, directory=a.folder))
    print("serving %s at http://127.0.0.1:%d/" % (a.folder, a.port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
