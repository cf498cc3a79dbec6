#!/usr/bin/env python3
"""The same command streams to orlend and to Hamlib's own rigctld with its
dummy rig (-m 1), answers compared by shape: the number of lines, the
extended protocol's headers and labels, and the RPRT codes where both
implement the command. Frequencies and mode names differ, of course. VFO mode
is compared against rigctld -o. Loopback only; every server is the test's
own.
"""

import os
import socket
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "window"))
from e2e_support import free_port, Simulator, wait_for  # noqa: E402

BINARY = os.path.abspath(os.environ.get("ORLEND_BINARY", "build/orlend"))
# Sent after each stream: its answer, a line of its own that both servers
# give ("ChkVFO: 0"), marks the end of the stream's answer.
SENTINEL = "+\\chk_vfo\n"

# name, stream, whether the RPRT codes are compared (both implement it).
PLAIN = [
    ("f", "f\n", True),
    ("extended f", "+f\n", True),
    ("f with ;", ";f\n", True),
    ("f with |", "|f\n", True),
    ("F", "F 7074000\n", True),
    ("extended F", "+F 7074000\n", True),
    ("F with a sign", "F +7074000\n", True),
    ("F as NET rigctl sends it", "F 7074000.000000\n", True),
    ("F padded as gpredict sends it", "F    7074000  \n", True),
    ("a blank line", "\n", True),
    ("two newlines after a command", "f\n\n", True),
    ("a comment", "# tuned by hand\nf\n", True),
    ("CQRLOG's poll", "+f +m +v\n", True),
    ("CQRLOG's older poll", "fmv\n", True),
    ("chk_vfo", "\\chk_vfo\n", True),
    ("extended chk_vfo", "+\\chk_vfo\n", True),
    ("m", "m\n", True),
    ("extended m", "+m\n", True),
    ("M", "M USB 2400\n", True),
    ("M as WSJT-X sends it", "M PKTUSB -1\n", True),
    ("extended M", "+M PKTUSB -1\n", True),
    ("get_lock_mode", "\\get_lock_mode\n", True),
    ("extended get_lock_mode", "+\\get_lock_mode\n", True),
    ("set_lock_mode", "\\set_lock_mode 0\n", True),
    ("v", "v\n", True),
    ("extended v", "+v\n", True),
    ("V VFOA", "V VFOA\n", True),
    ("s", "s\n", True),
    ("extended s", "+s\n", True),
    ("get_powerstat", "\\get_powerstat\n", True),
    ("T: no transmitter here, a PTT the dummy has", "+T 1\n", False),
    ("WSJT-X at start", "v\nm\nf\nF 7074055\nf\nF 7074000\n", True),
    ("a NUL ends a command as a blank does", "f\0\nf\n", True),
    ("good and bad sets in one write", "F 1000000\nF abc\nF 2000000\nF xyz\n", True),
    ("a bad set between good ones, long names", "\\set_freq 1000000\n\\set_freq abc\n"
     "\\set_freq 2000000\n", True),
]

# Batches written at once that end in q: every answer, then the close.
QUIT = [
    ("a set, a read and q", "F 7075000\nf\nq\n"),
    ("a read and q", "f\nq\n"),
]

# In VFO mode: orlend is told with \set_vfo_opt 1, rigctld runs with -o.
VFO_MODE = [
    ("chk_vfo", "\\chk_vfo\n", True),
    ("extended chk_vfo", "+\\chk_vfo\n", True),
    ("f VFOA", "f VFOA\n", True),
    ("extended f VFOA", "+f VFOA\n", True),
    ("F VFOA, as gpredict sends it", "F VFOA 14580000\n", True),
    ("extended F VFOA", "+F VFOA 7074000\n", True),
    ("m VFOA", "m VFOA\n", True),
    ("M VFOA", "M VFOA PKTUSB -1\n", True),
    ("s VFOA", "s VFOA\n", True),
    ("f currVFO", "f currVFO\n", True),
]


def connect(port):
    try:
        return socket.create_connection(("127.0.0.1", port), timeout=10)
    except ConnectionRefusedError:
        return None


class ClosedUnread(Exception):
    """The server closed or reset the connection before sending a byte."""


def converse(port, stream, until_closed=False):
    """The answer to stream: up to the sentinel's answer (or, with
    until_closed, until the server closes the connection: None if it never
    does)."""
    with wait_for(lambda: connect(port), what=f"a server on port {port}") as client:
        client.sendall((stream if until_closed else stream + SENTINEL).encode())
        client.settimeout(10)
        marks = stream.count(SENTINEL.strip()) + 1
        received = b""
        try:
            while until_closed or received.count(b"ChkVFO: ") < marks or \
                    not received.endswith(b"\n"):
                chunk = client.recv(65536)
                if not chunk:
                    break
                received += chunk
        except TimeoutError:
            return None
        except ConnectionResetError:
            pass  # closed, as rigctld closes after q: what came before the reset is the answer
    if not received:
        raise ClosedUnread()
    answer = received.decode(errors="replace")
    return answer if until_closed else answer[:answer.rfind("ChkVFO: ")]


def converse_with_rigctld(port, stream, until_closed=False):
    """rigctld now and then closes or resets a connection made just after
    another closed, before sending a byte of an answer (about one in ten on
    loopback): such a connection is tried again."""
    for _ in range(9):
        try:
            return converse(port, stream, until_closed)
        except ClosedUnread:
            pass
    return converse(port, stream, until_closed)


def shape(answer, codes):
    """What must agree: a line's kind, a label or header, an RPRT code."""
    shaped = []
    for line in answer.split("\n")[:-1]:
        if line.startswith("RPRT "):
            shaped.append(line if codes else "RPRT")
        elif ":" in line:
            shaped.append(line.split(":")[0] + ":")
        else:
            shaped.append("value")
    return shaped


class DifferentialTest(unittest.TestCase):
    def start(self, arguments):
        process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def stop():
            process.terminate()
            process.wait(timeout=10)
        self.addCleanup(stop)

    def servers(self, vfo_mode):
        synthesizer = Simulator()
        self.addCleanup(synthesizer.close)
        ours, reference = free_port(), free_port()
        self.start([BINARY, "--listen", f"127.0.0.1:{ours}", "--no-window",
                    "--port", synthesizer.device])
        self.start(["rigctld", "-m", "1", "-T", "127.0.0.1", "-t", str(reference),
                    *(["-o"] if vfo_mode else [])])
        return ours, reference

    def compare(self, table, vfo_mode):
        ours, reference = self.servers(vfo_mode)
        for name, stream, codes in table:
            with self.subTest(name):
                # orlend is asked for VFO mode on each connection; its own
                # answer to that is not part of the comparison.
                prefix = "\\set_vfo_opt 1\n" if vfo_mode else ""
                answer = converse(ours, prefix + stream)
                if vfo_mode:
                    self.assertTrue(answer.startswith("RPRT 0\n"), answer)
                    answer = answer[len("RPRT 0\n"):]
                expected = converse_with_rigctld(reference, stream)
                self.assertEqual(shape(answer, codes), shape(expected, codes),
                                 f"orlend: {answer!r}\nrigctld: {expected!r}")

    def test_plain_and_extended_answers_have_rigctlds_shape(self):
        self.compare(PLAIN, vfo_mode=False)

    def test_vfo_mode_answers_have_rigctld_os_shape(self):
        self.compare(VFO_MODE, vfo_mode=True)

    def test_a_batch_ending_in_q_gets_every_answer_then_the_close(self):
        ours, reference = self.servers(vfo_mode=False)
        for name, stream in QUIT:
            with self.subTest(name):
                answer = converse(ours, stream, until_closed=True)
                # rigctld closes after q with the rest of the batch unread,
                # which resets the connection: what it sent last may be lost
                # on the way, and on a loaded machine it has also answered a
                # line more than the batch holds, or kept the connection open
                # past the wait. orlend's answer must have the shape of one
                # of rigctld's five.
                tries = [converse_with_rigctld(reference, stream, until_closed=True)
                         for _ in range(5)]
                self.assertIsNotNone(answer, "orlend did not close the connection")
                tries = [seen for seen in tries if seen is not None]
                self.assertTrue(tries, "rigctld never closed the connection")
                self.assertIn(shape(answer, True), [shape(seen, True) for seen in tries],
                              f"orlend: {answer!r}\nrigctld: {tries!r}")

    def test_dump_state_and_dump_caps_begin_and_end_as_rigctlds_do(self):
        ours, reference = self.servers(vfo_mode=False)
        state = [converse(ours, "\\dump_state\n").split("\n"),
                 converse_with_rigctld(reference, "\\dump_state\n").split("\n")]
        self.assertEqual(state[0][0], state[1][0])  # the protocol version
        caps = [converse(ours, "+\\dump_caps\n").split("\n"),
                converse_with_rigctld(reference, "+\\dump_caps\n").split("\n")]
        self.assertEqual(caps[0][:1] + caps[0][-2:], caps[1][:1] + caps[1][-2:])


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False, verbosity=2).result.wasSuccessful() else 1)
