#!/usr/bin/python3
"""FTP server for the updater tests.

Serves --root on 127.0.0.1 on a free port and prints that port as the first
line of stdout. Two accounts: --user/--password may only read (the updater's
client account), --publisher/--publisher-password may also write (the package
maker's). The tests make the update folder Data/download/IEC61850 below --root
themselves. With --drop-after N every download's data connection is cut after
N bytes. With --no-size the server answers no SIZE command. Each --oversize
NAME=BYTES makes a download of NAME serve BYTES bytes, whatever the file holds;
SIZE then answers BYTES. With --fail-store NAME (repeatable) the first upload of
each such file name is refused with a 451 reply. With --command-log FILE each
command the server carries out is appended to FILE as one line: the command and
the base name of its argument (a password is left out). The server ends when
its process is stopped.
"""

import argparse
import logging
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--publisher")
    parser.add_argument("--publisher-password")
    parser.add_argument("--drop-after", type=int, default=-1)
    parser.add_argument("--no-size", action="store_true")
    parser.add_argument("--oversize", action="append", default=[])
    parser.add_argument("--fail-store", action="append", default=[])
    parser.add_argument("--command-log")
    args = parser.parse_args()
    oversize = {}
    for item in args.oversize:
        name, _, count = item.rpartition("=")
        oversize[name] = int(count)

    logging.basicConfig(level=logging.WARNING, stream=sys.stderr)

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elr")
    if args.publisher:
        authorizer.add_user(args.publisher, args.publisher_password, args.root, perm="elradfmw")

    refuse_once = list(args.fail_store)

    class Served:
        """A producer of count bytes."""

        def __init__(self, count):
            self._left = count

        def more(self):
            chunk = min(self._left, 65536)
            self._left -= chunk
            return b"x" * chunk

    class Handler(FTPHandler):
        def process_command(self, cmd, *cmd_args, **kwargs):
            if args.command_log:
                line = cmd
                if cmd_args and cmd != "PASS" and isinstance(cmd_args[0], str):
                    line += " " + os.path.basename(cmd_args[0])
                with open(args.command_log, "a", encoding="utf-8") as log:
                    log.write(line + "\n")
            return super().process_command(cmd, *cmd_args, **kwargs)

        def ftp_SIZE(self, path):
            if args.no_size:
                self.respond("502 SIZE not implemented.")
            elif os.path.basename(path) in oversize:
                self.respond("213 %d" % oversize[os.path.basename(path)])
            else:
                super().ftp_SIZE(path)

        def ftp_RETR(self, file):
            count = oversize.get(os.path.basename(file))
            if count is None:
                return super().ftp_RETR(file)
            self.push_dtp_data(Served(count), isproducer=True, cmd="RETR")
            return file

        def ftp_STOR(self, file, mode="w"):
            name = os.path.basename(file)
            if name in refuse_once:
                refuse_once.remove(name)
                self.respond("451 Upload of %s refused once by the test server." % name)
                return None
            return super().ftp_STOR(file, mode)

    Handler.authorizer = authorizer
    Handler.banner = "test server ready."

    if args.drop_after >= 0:
        class DroppingDTP(DTPHandler):
            def use_sendfile(self):
                return False  # sendfile() would bypass send() below

            def __init__(self, *a, **kw):
                super().__init__(*a, **kw)
                self._left = args.drop_after

            def send(self, data):
                if self._left <= 0:
                    self.close()
                    return 0
                data = data[: self._left]
                sent = super().send(data)
                self._left -= sent
                return sent

        Handler.dtp_handler = DroppingDTP

    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
