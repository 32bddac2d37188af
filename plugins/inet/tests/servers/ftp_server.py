"""FTP test server on 127.0.0.1 (port 0) serving ROOT to user "alice"
(password "secret") with full rights. Every command line is recorded in the
record file (the password as "****"). --no-mlsd makes it an old server that
only knows LIST and lists a missing directory as an empty one. A directory named "hostile" lists names that try to leave
the client's directory, beside one ordinary file "good.txt"; a directory
named "broken" breaks off its listing half way. A file named "drip.bin" is
sent at 5 bytes a second, 100 bytes in all.
"""
import argparse
import os
import sys
import time

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, proto_cmds
from pyftpdlib.servers import FTPServer

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from common import announce_and_guard  # noqa: E402

HOSTILE_NAMES = ["..", "../escaped.txt", "/tmp/absolute.txt", "sub/../../up.txt",
                 "bad\x01name.txt"]


class BreakingProducer(object):
    """Gives one block of a listing, then fails like a lost connection."""

    def __init__(self, first):
        self.first = first

    def more(self):
        if self.first is None:
            raise OSError("listing broke off")
        data, self.first = self.first, None
        return data


class DripProducer(object):
    """Gives 5 bytes a second (the whole server waits meanwhile)."""

    def __init__(self, data):
        self.data = data

    def more(self):
        if not self.data:
            return b""
        time.sleep(1)
        chunk, self.data = self.data[:5], self.data[5:]
        return chunk


class RecordingHandler(FTPHandler):
    record_path = None
    old_server = False

    def pre_process_command(self, line, cmd, arg):
        shown = "PASS ****" if cmd == "PASS" else line
        with open(self.record_path, "a", encoding="utf-8", errors="replace") as f:
            f.write(shown + "\n")
        return super().pre_process_command(line, cmd, arg)

    def _hostile(self, path):
        return os.path.basename(path.rstrip("/")) == "hostile"

    def _broken(self, path):
        return os.path.basename(path.rstrip("/")) == "broken"

    def ftp_MLSD(self, path):
        if self._broken(path):
            self.push_dtp_data(BreakingProducer(b"type=file;size=1; one.txt\r\n" * 50),
                               isproducer=True, cmd="MLSD")
            return path
        if self._hostile(path):
            lines = ["type=file;size=3; %s\r\n" % n for n in HOSTILE_NAMES]
            lines.append("type=dir; ..\r\n")
            lines.append("type=file;size=4; good.txt\r\n")
            self.push_dtp_data("".join(lines).encode("latin-1"), cmd="MLSD")
            return path
        return super().ftp_MLSD(path)

    def ftp_RETR(self, file):
        if os.path.basename(file) == "drip.bin":
            self.push_dtp_data(DripProducer(b"d" * 100), isproducer=True, cmd="RETR")
            return file
        return super().ftp_RETR(file)

    def ftp_LIST(self, path):
        if self.old_server and not self.fs.isdir(path):
            self.push_dtp_data(b"", cmd="LIST")
            return path
        if self._hostile(path):
            lines = ["-rw-r--r--   1 u g 3 Jan 01 00:00 %s\r\n" % n for n in HOSTILE_NAMES]
            lines.append("-rw-r--r--   1 u g 4 Jan 01 00:00 good.txt\r\n")
            self.push_dtp_data("".join(lines).encode("latin-1"), cmd="LIST")
            return path
        return super().ftp_LIST(path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("root")
    ap.add_argument("record")
    ap.add_argument("--no-mlsd", action="store_true")
    ap.add_argument("--lifetime", type=float, default=240)
    args = ap.parse_args()
    auth = DummyAuthorizer()
    auth.add_user("alice", "secret", args.root, perm="elradfmwMT")
    RecordingHandler.authorizer = auth
    RecordingHandler.record_path = args.record
    RecordingHandler.passive_ports = None
    RecordingHandler.banner = "test server ready"
    if args.no_mlsd:
        RecordingHandler.old_server = True
        RecordingHandler.proto_cmds = {k: v for k, v in proto_cmds.items() if k not in ("MLSD", "MLST")}
    open(args.record, "a").close()
    server = FTPServer(("127.0.0.1", 0), RecordingHandler)
    announce_and_guard(server.address[1], args.lifetime)
    server.serve_forever(timeout=0.5)


if __name__ == "__main__":
    main()
