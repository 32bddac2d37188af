"""Lifetime rules shared by the test servers: print the port, then serve
until the parent closes our standard input or the lifetime runs out."""
import os
import sys
import threading


def announce_and_guard(port, lifetime):
    sys.stdout.write("PORT %d\n" % port)
    sys.stdout.flush()

    def watch_stdin():
        try:
            while sys.stdin.buffer.read(4096):
                pass
        except Exception:
            pass
        os._exit(0)

    threading.Thread(target=watch_stdin, daemon=True).start()
    timer = threading.Timer(lifetime, lambda: os._exit(0))
    timer.daemon = True
    timer.start()
