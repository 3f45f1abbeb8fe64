#!/usr/bin/env python3
"""A promotion feed server on 127.0.0.1 that answers badly at random.

Serves the files of one folder (the demo feed that build/make_feed writes), but each request
draws one way of answering: the file as it is, a wrong status, a truncated or garbage body, an
empty body, a length that lies, a slow reply or a slow trickle, or a reset connection. The game
must take every one of them as a failed step and play on.

  bad_feed_server.py --dir DIR [--port 0] [--seed 1] [--max-pause 3] [--documents random|good]
                     [--stats FILE]

With --documents good the three feed documents (*.plist) are always answered well and only the
pictures draw their answer: a long run, which reads the documents once at start-up, then meets
bad answers all along as the banner asks for its next picture.

Prints "port N" on standard output once it listens. On SIGTERM or SIGINT it writes how often
each answer was given to --stats (one "name count" line each) and exits.
"""

import argparse
import http.server
import os
import random
import signal
import socket
import socketserver
import struct
import sys
import threading
import time
from collections import Counter

# How often each answer is drawn. Good answers stay common enough that the chain of documents
# and pictures does get through now and then, so the promotions also show and rotate.
ANSWERS = [
    ("good", 30),
    ("status", 10),      # 404, 500, 503, 403 or 204, with a small body
    ("truncated", 10),   # the right length announced, the body cut short, connection closed
    ("garbage", 10),     # 200 with random bytes (sometimes plist-looking text)
    ("empty", 4),        # 200 with no body
    ("long-lie", 4),     # announces far more than it sends, then closes
    ("wrong-type", 6),   # another file of the feed: a picture for a document and so on
    ("slow", 8),         # a good or bad answer after a pause of up to a few seconds
    ("trickle", 6),      # a good body a few bytes at a time
    ("reset", 8),        # the connection reset without an answer
    ("reset-mid", 4),    # headers and part of the body, then reset
]

stats = Counter()
stats_lock = threading.Lock()


def count(name):
    with stats_lock:
        stats[name] += 1


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "bad-feed/1"

    def log_message(self, *args):  # quiet: the soak reads the counts, not the lines
        pass

    def rng(self):
        return self.server.rng_for_request()

    def reset(self):
        # SO_LINGER with a zero timeout makes close() send a RST instead of a FIN.
        try:
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.connection.close()
        except OSError:
            pass
        self.close_connection = True

    def send(self, status, body, ctype="application/octet-stream", length=None):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()
        self.close_connection = True

    def file_body(self):
        name = os.path.basename(self.path.split("?", 1)[0])
        path = os.path.join(self.server.folder, name)
        if not name or not os.path.isfile(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def ctype(self):
        return "image/png" if self.path.endswith(".png") else "application/xml"

    def do_GET(self):
        r = self.rng()
        kind = r.choices([a for a, _ in ANSWERS], [w for _, w in ANSWERS])[0]
        if self.server.good_documents and self.path.endswith(".plist"):
            kind = "good"
        count(kind)
        body = self.file_body()
        try:
            self.answer(kind, r, body)
        except (BrokenPipeError, ConnectionResetError, OSError):
            count("client-gone")
            self.close_connection = True

    def answer(self, kind, r, body):
        if body is None and kind in ("good", "truncated", "slow", "trickle", "reset-mid", "long-lie"):
            self.send(404, b"not here\n", "text/plain")
            return
        if kind == "good":
            self.send(200, body, self.ctype())
        elif kind == "status":
            code = r.choice([404, 500, 503, 403, 204])
            self.send(code, b"" if code == 204 else b"<html>no</html>\n", "text/html")
        elif kind == "truncated":
            cut = r.randrange(0, max(1, len(body)))
            self.send(200, body[:cut], self.ctype(), length=len(body))
        elif kind == "garbage":
            n = r.randrange(1, 65536)
            if r.random() < 0.4:
                junk = b"<?xml version=\"1.0\"?><plist><dict><key>" + os.urandom(n) + b"</key>"
            else:
                junk = os.urandom(n)
            self.send(200, junk, self.ctype())
        elif kind == "empty":
            self.send(200, b"", self.ctype())
        elif kind == "long-lie":
            self.send(200, body[: len(body) // 2], self.ctype(), length=len(body) * 100 + 1_000_000)
        elif kind == "wrong-type":
            names = sorted(os.listdir(self.server.folder))
            with open(os.path.join(self.server.folder, r.choice(names)), "rb") as f:
                other = f.read()
            self.send(200, other, self.ctype())
        elif kind == "slow":
            time.sleep(r.uniform(0.2, self.server.max_pause))
            if r.random() < 0.5:
                self.send(200, body, self.ctype())
            else:
                self.send(r.choice([500, 404]), b"late and wrong\n", "text/plain")
        elif kind == "trickle":
            self.send_response(200)
            self.send_header("Content-Type", self.ctype())
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Connection", "close")
            self.end_headers()
            deadline = time.monotonic() + self.server.max_pause
            step = max(1, len(body) // 20)
            for at in range(0, len(body), step):
                self.wfile.write(body[at : at + step])
                self.wfile.flush()
                time.sleep(r.uniform(0.0, 0.15))
                if time.monotonic() > deadline:  # gives up part way: a stalled sender
                    break
            self.close_connection = True
        elif kind == "reset":
            self.reset()
        elif kind == "reset-mid":
            self.send_response(200)
            self.send_header("Content-Type", self.ctype())
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body[: len(body) // 3])
            self.wfile.flush()
            self.reset()

    def finish(self):
        try:
            super().finish()
        except OSError:
            pass


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True
    request_queue_size = 128

    def __init__(self, address, folder, seed, max_pause, good_documents):
        super().__init__(address, Handler)
        self.good_documents = good_documents
        self.folder = folder
        self.max_pause = max_pause
        self._seed = random.Random(seed)
        self._lock = threading.Lock()

    def rng_for_request(self):
        # One generator per request, drawn from a seeded one: the sequence of answers is the same
        # from run to run for the same order of requests.
        with self._lock:
            return random.Random(self._seed.getrandbits(64))

    def handle_error(self, request, client_address):
        count("server-error")


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--dir", required=True)
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--seed", type=int, default=1)
    p.add_argument("--max-pause", type=float, default=3.0)
    p.add_argument("--documents", choices=["random", "good"], default="random")
    p.add_argument("--stats")
    a = p.parse_args()
    server = Server(("127.0.0.1", a.port), a.dir, a.seed, a.max_pause, a.documents == "good")

    def stop(*_):
        raise SystemExit(0)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    print(f"port {server.server_address[1]}", flush=True)
    try:
        server.serve_forever()
    finally:
        # Without waiting for the threads of replies still under way (slow ones may be asleep).
        if a.stats:
            with stats_lock:
                counts = dict(stats)
            with open(a.stats, "w") as f:
                for name, n in sorted(counts.items()):
                    f.write(f"{name} {n}\n")
        os._exit(0)


if __name__ == "__main__":
    sys.exit(main())
