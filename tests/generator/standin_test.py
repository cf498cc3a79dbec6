#!/usr/bin/python3
"""The simulator's stand-in generators over a real pseudo-terminal, as a
program drives them: each model's answers to the reads that identify it, a
set printed as taken, the line's settings checked, and the faults asked for
(a late, missing or garbled reply). Every wait is bounded.
"""

import os
import select
import subprocess
import sys
import termios
import time
import tty
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "window"))
from e2e_support import Simulator  # noqa: E402

SIMULATOR = os.path.abspath(os.environ.get("ORLEND_SIMULATOR", "build/orlend-dds-sim"))
MEGAHERTZ = 10**12  # in micro-hertz


class StandIn(Simulator):
    """orlend-dds-sim --json with a generator, its reports read as the DDS's
    frames are; its pty opened as a program would."""

    def __init__(self, *arguments, speed=termios.B115200):
        self.process = subprocess.Popen([SIMULATOR, "--json", *arguments], stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, bufsize=0)
        self.device = self.process.stderr.readline().decode().strip()
        assert self.device.startswith("/dev/pts/"), self.device
        self.pending = b""
        assert self.next_frame() == {"device": self.device}
        self.line = os.open(self.device, os.O_RDWR | os.O_NOCTTY)
        tty.setraw(self.line)
        settings = termios.tcgetattr(self.line)
        settings[4] = settings[5] = speed
        termios.tcsetattr(self.line, termios.TCSANOW, settings)
        self.replies = b""

    def reply(self, timeout=3.0):
        """The next reply line with its end, or None when none came in time."""
        deadline = time.monotonic() + timeout
        while b"\n" not in self.replies:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.line], [], [], left)[0]:
                return None
            self.replies += os.read(self.line, 4096)
        line, self.replies = self.replies.split(b"\n", 1)
        return line + b"\n"

    def ask(self, command, timeout=3.0):
        os.write(self.line, command)
        return self.reply(timeout)

    def close(self):
        os.close(self.line)
        self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stdout.close()
        error = self.process.stderr.read().decode()
        self.process.stderr.close()
        return error


class StandInTest(unittest.TestCase):
    def start(self, *arguments, **keywords):
        stand_in = StandIn(*arguments, **keywords)
        self.addCleanup(stand_in.close)
        return stand_in

    def test_each_model_answers_the_reads_that_identify_it(self):
        cases = [
            ("feeltech", "fy6900", b"UMO\n", b"FY6900-60M\n"),
            ("feeltech", "fy6900-100m", b"UMO\n", b"FY6900-100M\n"),
            ("feeltech", "fy6900-old-firmware", b"UMO\n", b"FY6900-60M\n"),
            ("feeltech", "fy6800", b"UMO\n", b"FY6800-60M\n"),
            ("feeltech", "fy6600", b"UMO\n", b"FY6600-60M\n"),
            ("feeltech", "fy2300", b"UMO\n", b"FY2350H\n"),
            ("feeltech", "fy6300", b"UMO\n", b"FY6300-50M\n"),
            ("feeltech", "fy8300", b"UMO\n", b"FY8300S-20M\n"),
            ("jds6600", "jds6600", b":r20=0.\r\n", b":r20=0,0.\r\n"),
            ("jds6600", "koolertron80", b":r20=0.\r\n", b":r20=500.\r\n"),
            ("jds6600", "psg9080", b":r13=0.\r\n", b":r13=000001000000,0.\r\n"),
        ]
        for family, model, command, answer in cases:
            with self.subTest(model=model):
                stand_in = StandIn("--generator", family, "--model", model)
                try:
                    self.assertEqual(stand_in.ask(command), answer)
                    report = stand_in.next_frame()
                    self.assertEqual(report["command"], command.decode().rstrip("\r\n"))
                    self.assertEqual(report["kind"], "read")
                    self.assertTrue(report["answered"])
                finally:
                    self.assertNotIn("warning", stand_in.close())

    def test_a_set_is_printed_as_the_unit_took_it(self):
        stand_in = self.start("--generator", "feeltech", "--model", "fy6900")
        self.assertEqual(stand_in.ask(b"WMF7074000.000001\n"), b"\n")
        report = stand_in.next_frame()
        self.assertEqual((report["kind"], report["setting"], report["value"]),
                         ("set", "frequency", 7_074_000_000_001))
        self.assertEqual(stand_in.ask(b"RMF\n"), b"07074000.000001\n")
        # The 14 digits on a unit that takes a point are hertz: it jumps to
        # its maximum, as reported.
        self.assertEqual(stand_in.ask(b"WMF00001234000000\n"), b"\n")
        stand_in.next_frame()
        self.assertEqual(stand_in.next_frame()["value"], 60 * MEGAHERTZ)

    def test_a_command_the_unit_does_not_know_gets_no_reply(self):
        stand_in = self.start("--generator", "jds6600", "--model", "psg9080")
        self.assertIsNone(stand_in.ask(b":r5=0.\r\n", timeout=0.5))
        self.assertEqual(stand_in.next_frame()["kind"], "ignored")
        self.assertEqual(stand_in.ask(b":w13=1000000,0.\r\n"), b":ok\r\n")
        report = stand_in.next_frame()
        self.assertEqual((report["setting"], report["value"]), ("frequency", 1_000_000_000))

    def test_a_late_reply_comes_no_sooner_than_asked(self):
        stand_in = self.start("--generator", "feeltech", "--reply-delay", "300")
        started = time.monotonic()
        self.assertEqual(stand_in.ask(b"UMO\n"), b"FY6900-60M\n")
        self.assertGreaterEqual(time.monotonic() - started, 0.25)

    def test_a_command_before_the_late_reply_is_told_unawaited(self):
        stand_in = self.start("--generator", "feeltech", "--reply-delay", "300")
        os.write(stand_in.line, b"UMO\n")
        self.assertTrue(stand_in.next_frame()["awaited"])
        os.write(stand_in.line, b"RMF\n")
        self.assertFalse(stand_in.next_frame()["awaited"])
        self.assertEqual(stand_in.reply(), b"FY6900-60M\n")
        self.assertIsNotNone(stand_in.reply())
        self.assertEqual(stand_in.ask(b"RMN\n"), b"0\n")
        self.assertTrue(stand_in.next_frame()["awaited"])

    def test_a_missing_reply_after_the_commands_answered(self):
        stand_in = self.start("--generator", "jds6600", "--no-reply-after", "1")
        self.assertEqual(stand_in.ask(b":r00=0.\r\n"), b":r00=60.\r\n")
        self.assertTrue(stand_in.next_frame()["answered"])
        self.assertIsNone(stand_in.ask(b":w23=100000,0.\r\n", timeout=1.0))
        report = stand_in.next_frame()
        self.assertFalse(report["answered"])
        self.assertEqual(report["value"], 1_000_000_000)  # taken all the same

    def test_a_garbled_reply_is_a_whole_line_that_is_no_reply(self):
        for family, command, clean in [("feeltech", b"WMN1\n", b"\n"),
                                       ("jds6600", b":r00=0.\r\n", b":r00=60.\r\n")]:
            with self.subTest(family=family):
                stand_in = StandIn("--generator", family, "--garble-after", "1")
                try:
                    self.assertEqual(stand_in.ask(command), clean)
                    garbled = stand_in.ask(command)
                    self.assertIsNotNone(garbled)
                    self.assertNotEqual(garbled, clean)
                    self.assertTrue(garbled.endswith(clean[-1:]))
                    self.assertTrue(any(byte >= 0x80 for byte in garbled))
                    stand_in.next_frame()
                    self.assertTrue(stand_in.next_frame()["garbled"])
                finally:
                    stand_in.close()

    def test_another_bit_rate_is_told(self):
        stand_in = StandIn("--generator", "feeltech", speed=termios.B9600)
        try:
            self.assertEqual(stand_in.ask(b"UMO\n"), b"FY6900-60M\n")
        finally:
            error = stand_in.close()
        self.assertIn("not 115200 bit/s 8N1 raw", error)
        self.assertIn("the program set 9600 bit/s", error)

    def test_hangs_up_after_its_commands(self):
        stand_in = StandIn("--generator", "feeltech", "--hangup-after", "2")
        stand_in.ask(b"UMO\n")
        stand_in.ask(b"RMF\n")
        self.assertEqual(stand_in.process.wait(timeout=10), 0)
        self.assertIn("hanging up after 2 commands", stand_in.close())

    def test_usage_errors(self):
        for arguments in [["--reply-delay", "5"], ["--generator", "fy6900"],
                          ["--generator", "jds6600", "--model", "fy6900"],
                          ["--model", "psg9080"], ["--generator", "feeltech", "--garble-after", "x"],
                          ["--generator", "feeltech", "--reply-delay", "-1"]]:
            with self.subTest(arguments=arguments):
                finished = subprocess.run([SIMULATOR, *arguments], capture_output=True,
                                          timeout=10)
                self.assertEqual(finished.returncode, 2, finished.stderr)


if __name__ == "__main__":
    unittest.main()
