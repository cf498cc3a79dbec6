#!/usr/bin/python3
"""Ending the program while its clients wait: rigctl and SCPI clients whose
sets wait on a line that takes nothing, and others half-way through a
message, when a termination signal comes, with and without the window. The
servers end before the line they serve: the exit is clean (in the sanitizer
build, with no report), the port's lock is gone and every client is
disconnected. Loopback only; the settings are the test's own.
"""

import os
import signal
import socket
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "window"))
from e2e_support import free_port, lock_file, lock_holder, stalled_line, wait_for  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from server_clients import listening, private_environment  # noqa: E402

BINARY = os.path.abspath(os.environ.get("ORLEND_BINARY", "build/orlend"))
SANITIZER_REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")


def connect(port):
    client = socket.create_connection(("127.0.0.1", port), timeout=5)
    client.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    return client


class ShutdownTest(unittest.TestCase):
    def setUp(self):
        self.environment = private_environment(self, QT_QPA_PLATFORM="offscreen")

    def check_ends_cleanly(self, window):
        _, device = stalled_line(self)
        lock = lock_file(device)
        rigctl_port, scpi_port = free_port(), free_port()
        arguments = [BINARY, "--port", device, "--listen", f"127.0.0.1:{rigctl_port}",
                     "--scpi", f"127.0.0.1:{scpi_port}"]
        if not window:
            arguments.append("--no-window")
        program = subprocess.Popen(arguments, env=self.environment, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.addCleanup(program.stderr.close)
        self.addCleanup(lambda: program.poll() is None and program.kill())
        wait_for(lambda: listening(rigctl_port) and listening(scpi_port), timeout=30,
                 what="both servers")

        clients = []
        for port, message in ((rigctl_port, b"F 7074000\n"), (scpi_port, b"FREQ 7e6;*OPC?\n"),
                              (rigctl_port, b"F 70"), (scpi_port, b"FREQ 7e")):
            client = connect(port)
            self.addCleanup(client.close)
            client.sendall(message)
            clients.append(client)
        # The first set has opened the port and waits on the stalled line.
        wait_for(lambda: lock_holder(lock) == program.pid, what="the port opened")
        for waiting in clients[:2]:
            waiting.settimeout(0.1)
            with self.assertRaises(TimeoutError):
                waiting.recv(1)  # no answer: the frame has not left

        program.send_signal(signal.SIGTERM)
        status = program.wait(timeout=30)
        errors = program.stderr.read()
        self.assertIn(status, (0, 128 + signal.SIGTERM), errors)
        for report in SANITIZER_REPORTS:
            self.assertNotIn(report, errors)
        self.assertFalse(os.path.exists(lock))
        for client in clients:
            client.settimeout(5)
            try:
                while client.recv(4096):
                    pass  # what it was told before the end, then the end
            except ConnectionResetError:
                pass

    def test_a_signal_ends_the_servers_then_the_line_without_a_window(self):
        self.check_ends_cleanly(window=False)

    def test_a_signal_ends_the_servers_then_the_line_with_the_window(self):
        self.check_ends_cleanly(window=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
