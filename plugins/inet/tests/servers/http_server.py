"""HTTP test server on 127.0.0.1 (port 0). Records every request as one JSON
line in the record file. Paths:
  /size/N/...        200 with N bytes of a fixed pattern
  /status/CODE/...   that status with a short body, /status/CODE/long/... a long one
  /redirect/...      302 to /size/10/redirected.txt
  /stall/...         reads the request and never answers
  /endless/...       200 without a length, bytes until the client goes away
  /drip/...          200 with 100 bytes, sent 5 a second
  /file/NAME         the file NAME of the --files directory (for benchmarks)
  anything else      200 "ok:" + method + " " + target
With --proxy it is a forwarding proxy instead: absolute-URI requests are
recorded and passed on to their origin, CONNECT requests are recorded and
tunnelled. With --tls CERT KEY it speaks HTTPS.
"""
import argparse
import http.client
import http.server
import json
import os
import select
import socket
import socketserver
import ssl
import sys
import threading
import time
import urllib.parse

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import announce_and_guard  # noqa: E402

PATTERN = bytes(range(32, 127))
record_lock = threading.Lock()


def pattern_bytes(n):
    reps = n // len(PATTERN) + 1
    return (PATTERN * reps)[:n]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    record_path = None
    proxy = False
    files = None

    def log_message(self, *args):
        pass

    def record(self, body):
        entry = {
            "line": self.requestline,
            "method": self.command,
            "target": self.path,
            "headers": {k: v for k, v in self.headers.items()},
            "body": body.decode("latin-1"),
        }
        with record_lock, open(self.record_path, "a") as f:
            f.write(json.dumps(entry) + "\n")

    def read_body(self):
        length = int(self.headers.get("Content-Length", "0") or 0)
        return self.rfile.read(length) if length else b""

    def send(self, code, body, ctype="text/plain"):
        self.send_response(code)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def handle_any(self):
        body = self.read_body()
        self.record(body)
        if self.proxy:
            return self.forward(body)
        parts = [p for p in urllib.parse.urlsplit(self.path).path.split("/") if p]
        if len(parts) >= 2 and parts[0] == "size":
            return self.send(200, pattern_bytes(int(parts[1])))
        if len(parts) >= 2 and parts[0] == "status":
            code = int(parts[1])
            text = ("error %d " % code).encode()
            if len(parts) >= 3 and parts[2] == "long":
                text = text * 1000
            return self.send(code, text)
        if len(parts) == 2 and parts[0] == "file" and self.files:
            path = os.path.join(self.files, os.path.basename(parts[1]))
            with open(path, "rb") as f:
                size = os.fstat(f.fileno()).st_size
                self.send_response(200)
                self.send_header("Content-Type", "application/octet-stream")
                self.send_header("Content-Length", str(size))
                self.end_headers()
                self.wfile.flush()
                self.connection.sendfile(f)
            return
        if parts and parts[0] == "redirect":
            self.send_response(302)
            self.send_header("Location", "/size/10/redirected.txt")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if parts and parts[0] == "stall":
            time.sleep(3600)
            return
        if parts and parts[0] == "drip":
            body = pattern_bytes(100)
            self.send_response(200)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            try:
                for at in range(0, len(body), 5):
                    self.wfile.write(body[at:at + 5])
                    self.wfile.flush()
                    time.sleep(1)
            except Exception:
                pass
            return
        if parts and parts[0] == "endless":
            self.send_response(200)
            self.send_header("Content-Type", "text/html")
            self.send_header("Connection", "close")
            self.end_headers()
            chunk = pattern_bytes(65536)
            try:
                while True:
                    self.wfile.write(chunk)
            except Exception:
                return
        self.send(200, ("ok:%s %s" % (self.command, self.path)).encode())

    def forward(self, body):
        url = urllib.parse.urlsplit(self.path)
        conn = http.client.HTTPConnection(url.hostname, url.port or 80, timeout=30)
        target = url.path + ("?" + url.query if url.query else "")
        headers = {k: v for k, v in self.headers.items()
                   if k.lower() not in ("proxy-connection", "connection", "host")}
        conn.request(self.command, target or "/", body=body or None, headers=headers)
        resp = conn.getresponse()
        data = resp.read()
        self.send(resp.status, data, resp.getheader("Content-Type", "text/plain"))
        conn.close()

    def do_CONNECT(self):
        self.record(b"")
        host, _, port = self.path.rpartition(":")
        try:
            upstream = socket.create_connection((host, int(port)), timeout=30)
        except OSError:
            return self.send(502, b"cannot connect")
        self.send_response(200, "Connection established")
        self.end_headers()
        self.wfile.flush()
        peers = {self.connection: upstream, upstream: self.connection}
        try:
            while True:
                ready, _, _ = select.select(list(peers), [], [], 60)
                if not ready:
                    break
                for sock in ready:
                    data = sock.recv(65536)
                    if not data:
                        raise EOFError
                    peers[sock].sendall(data)
        except (EOFError, OSError):
            pass
        upstream.close()
        self.close_connection = True

    do_GET = handle_any
    do_POST = handle_any


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("record")
    ap.add_argument("--proxy", action="store_true")
    ap.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    ap.add_argument("--files")
    ap.add_argument("--lifetime", type=float, default=240)
    args = ap.parse_args()
    Handler.record_path = args.record
    Handler.proxy = args.proxy
    Handler.files = args.files
    open(args.record, "a").close()
    server = Server(("127.0.0.1", 0), Handler)
    if args.tls:
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(args.tls[0], args.tls[1])
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    announce_and_guard(server.server_address[1], args.lifetime)
    server.serve_forever()


if __name__ == "__main__":
    main()
