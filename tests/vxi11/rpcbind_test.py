#!/usr/bin/env python3
"""Where lab software finds the instrument beside Debian's rpcbind
(unpacked), as a machine's life goes: rpcbind stopped (SIGSTOP) holds
neither the other servers nor the end; a second orlend leaves the first's
mapping alone, and the first stays findable while the second runs and
after it ends; the mapping of a run that ended is replaced, or, where this
user may not remove it, named.

Run under tests/support/private-network: port 111 and rpcbind stay on a
network of the test's own.
"""

import os
import re
import signal
import socket
import struct
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from vxi11_support import (ProgramTestCase, Simulator, ToldLines, create_link_call,  # noqa: E402
                           lxi, read_record, rpcinfo, wait_for)

SCPI_PORT, RIGCTL_PORT = 5025, 4532
# What "the other servers answer" means while rpcbind is stopped.
ANSWER_WITHIN = 1.0
# systemd waits 90 s; a stop is to take a few seconds at most.
ENDS_WITHIN = 10


def registered_port():
    found = re.search(r"395183\s+1\s+tcp\s+(\d+)", rpcinfo("-p", "127.0.0.1").stdout)
    return int(found.group(1)) if found else None


def link_error(port):
    """create_link's error on the core program at port (0: linked)."""
    with socket.create_connection(("127.0.0.1", port), timeout=5) as connection:
        connection.sendall(create_link_call(1))
        reply = read_record(connection)
    # xid, REPLY, MSG_ACCEPTED, the verifier (two words), SUCCESS, then error.
    return struct.unpack(">I", reply[24:28])[0]


def answer(port, line):
    """A text server's answer to a line, and how long it took."""
    started = time.monotonic()
    with socket.create_connection(("127.0.0.1", port), timeout=2 * ENDS_WITHIN) as connection:
        connection.sendall(line)
        reply = connection.recv(4096)
    return reply, time.monotonic() - started


class RpcbindTest(ProgramTestCase):
    def assert_others_answer(self):
        identity, took = answer(SCPI_PORT, b"*IDN?\n")
        self.assertTrue(identity.startswith(b"orlend,"), identity)
        self.assertLess(took, ANSWER_WITHIN)
        frequency, took = answer(RIGCTL_PORT, b"f\n")
        self.assertRegex(frequency, rb"^\d+\n")
        self.assertLess(took, ANSWER_WITHIN)

    def assert_ends_soon(self, process):
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(timeout=ENDS_WITHIN), 0)

    def stop(self, rpcbind):
        rpcbind.send_signal(signal.SIGSTOP)
        self.addCleanup(rpcbind.send_signal, signal.SIGCONT)

    def test_rpcbind_stopped_holds_neither_the_other_servers_nor_the_end(self):
        rpcbind = self.start_rpcbind()
        process = self.start("--vxi11", "--vxi11-alternate-ports", "--scpi", str(SCPI_PORT),
                             "--listen", str(RIGCTL_PORT))
        ToldLines(process).find("rpcbind")
        first = wait_for(registered_port, what="the mapping")
        self.stop(rpcbind)
        # Each link sends clients to the other port, which rpcbind is told.
        for _ in range(3):
            self.assertEqual(link_error(first), 0)
            self.assert_others_answer()
        self.assert_ends_soon(process)

    def test_rpcbind_stopped_before_the_start_is_told_and_holds_nothing(self):
        self.stop(self.start_rpcbind())
        process = self.start("--vxi11", "--scpi", str(SCPI_PORT), "--listen", str(RIGCTL_PORT))
        told = ToldLines(process)
        told.find("SCPI")
        self.assert_others_answer()
        self.assertIn("/run/rpcbind.sock", told.find("rpcbind.sock"))
        self.assert_others_answer()
        self.assert_ends_soon(process)

    def test_a_second_orlend_leaves_the_first_registered_and_findable_during_and_after(self):
        self.start_rpcbind()
        first, _ = self.start_serving()
        port = wait_for(registered_port, what="the first's mapping")
        other = Simulator()
        self.addCleanup(other.close)
        second = self.start("--vxi11", "--scpi", str(SCPI_PORT), synthesizer=other)
        told = ToldLines(second).find(rf"\b{port}\b")
        # It says how it is reached: its own port, where it serves VXI-11.
        own = [int(each) for each in re.findall(r"\b\d{4,5}\b", told) if int(each) != port]
        self.assertEqual(len(own), 1, told)
        self.assertEqual(link_error(own[0]), 0)
        self.assertTrue(answer(SCPI_PORT, b"*IDN?\n")[0].startswith(b"orlend,"))

        self.assertEqual(registered_port(), port)
        self.assertEqual(lxi("scpi", "-a", "127.0.0.1", "FREQ 1000").returncode, 0)
        self.assertEqual(self.synthesizer.frames(), [1000])
        self.assert_ends_soon(second)
        self.assertEqual(registered_port(), port)
        self.assertEqual(lxi("scpi", "-a", "127.0.0.1", "FREQ 2000").returncode, 0)
        self.assertEqual(self.synthesizer.frames(), [2000])
        self.assertEqual(other.frames(timeout=0.5), [])
        self.assert_ends_soon(first)
        self.assertIsNone(registered_port())

    def mapping_left_behind(self):
        """rpcbind beside a run as root that registered and was killed: the
        port its mapping still names."""
        self.start_rpcbind()
        ended, _ = self.start_serving()
        port = wait_for(registered_port, what="the first run's mapping")
        ended.kill()
        ended.wait()
        self.assertEqual(registered_port(), port)
        return port

    def test_the_mapping_of_a_run_that_ended_is_replaced(self):
        port = self.mapping_left_behind()
        _, told = self.start_serving()
        self.assertIn("rpcbind", told)
        self.assertNotIn(registered_port(), (None, port))
        self.assertEqual(lxi("scpi", "-a", "127.0.0.1", "FREQ 3000").returncode, 0)
        self.assertEqual(self.synthesizer.frames(), [3000])

    def test_roots_mapping_left_behind_that_a_user_may_not_remove_is_named(self):
        port = self.mapping_left_behind()
        process = self.start("--vxi11", "--scpi", str(SCPI_PORT), "--listen", str(RIGCTL_PORT),
                             user=65534)
        told = ToldLines(process).find("rpcinfo -d 395183 1")
        self.assertIn(str(port), told)
        self.assertIn("superuser", told)
        self.assert_others_answer()
        self.assertEqual(registered_port(), port)


if __name__ == "__main__":
    unittest.main(verbosity=2)
