"""A TCP server on 127.0.0.1 (port 0) that accepts connections and never
says a word, for the timeout tests."""
import os
import socket
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import announce_and_guard  # noqa: E402

sock = socket.socket()
sock.bind(("127.0.0.1", 0))
sock.listen(16)
announce_and_guard(sock.getsockname()[1], float(sys.argv[1]) if len(sys.argv) > 1 else 120)
held = []
while True:
    conn, _ = sock.accept()
    held.append(conn)
    time.sleep(0.01)
