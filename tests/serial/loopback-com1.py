#!/usr/bin/env python3
"""Runs a command with COM1 on a pseudo-terminal whose far end sends back
whatever it receives, as a loopback plug does: ORLEND_COM1 names it, as
scripts/wine-run.sh takes it. Bounded: it sends back a few MiB at the most
and stops with the command.

    loopback-com1.py COMMAND [ARGUMENT...]
"""

import os
import select
import subprocess
import sys
import tempfile
import threading
import time
import tty

MOST_SENT_BACK = 4 << 20


def send_back(master, stop):
    sent = 0
    while not stop.is_set() and sent < MOST_SENT_BACK:
        if not select.select([master], [], [], 0.05)[0]:
            continue
        try:
            received = os.read(master, 4096)
        except OSError:
            time.sleep(0.05)  # EIO while nobody has the line open
            continue
        view = memoryview(received)
        while view and not stop.is_set():
            if select.select([], [master], [], 0.05)[1]:
                view = view[os.write(master, view):]
        sent += len(received)


def main():
    master, slave = os.openpty()
    tty.setraw(slave)
    os.set_blocking(master, False)
    with tempfile.TemporaryDirectory() as directory:
        link = os.path.join(directory, "com1")
        os.symlink(os.ttyname(slave), link)
        os.close(slave)
        stop = threading.Event()
        far_end = threading.Thread(target=send_back, args=(master, stop))
        far_end.start()
        try:
            status = subprocess.run(sys.argv[1:], env=dict(os.environ, ORLEND_COM1=link)).returncode
        finally:
            stop.set()
            far_end.join()
            os.close(master)
    return status


if __name__ == "__main__":
    sys.exit(main())
