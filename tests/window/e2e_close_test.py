#!/usr/bin/env python3
"""Closing the window ends the program within a second or so, port closed
and lock removed, on a desktop with an accessibility bus and both cores
busy: opened, its context menu used, closed as a window manager closes it,
twenty times over. The program runs on a virtual synthesizer's
pseudo-terminal.
"""

import os
import subprocess
import sys
import time
import unittest

from e2e_support import (PROGRAM_ENVIRONMENT, SET_BUTTON, WINDOW_NAME, DesktopTest, Simulator,
                         close_gracefully, open_menu, visible_windows_of, wait_for, xdotool)

BINARY = os.path.abspath(os.environ.get("ORLEND_BINARY", "build/orlend"))
ROUNDS = 20
# A lingering D-Bus call waits 25 s; a program that ends as it should takes
# a fraction of a second, and a busy machine may take a little longer.
END_WITHIN = 5.0


class CloseTest(DesktopTest):
    def setUp(self):
        super().setUp()
        self.synthesizer = Simulator()
        self.addCleanup(self.synthesizer.close)
        # Both cores kept busy: one process each, which ends by itself after
        # five minutes at the most, holds none of the test's output open, and
        # goes at once when killed.
        spin = "import time\nend = time.monotonic() + 300\nwhile time.monotonic() < end:\n    pass\n"
        self.busy = [subprocess.Popen([sys.executable, "-c", spin], stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                     for _ in range(2)]
        for loop in self.busy:
            self.addCleanup(loop.wait)
            self.addCleanup(loop.kill)

    def test_closing_the_window_ends_the_program_every_time(self):
        lock = "/run/lock/LCK.." + self.synthesizer.device[len("/dev/"):].replace("/", "_")
        for round_number in range(ROUNDS):
            with self.subTest(round=round_number):
                process = subprocess.Popen(
                    [BINARY, "--port", self.synthesizer.device], stdin=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL, env={**os.environ, **PROGRAM_ENVIRONMENT})
                try:
                    window = wait_for(
                        lambda: next((window for window in visible_windows_of(process.pid)
                                      if xdotool("getwindowname", window).rstrip("\n")
                                      == WINDOW_NAME), None), what="the window")
                    xdotool("windowfocus", "--sync", window)
                    xdotool("mousemove", "--window", str(window), *map(str, SET_BUTTON),
                            "click", "1")
                    self.assertIsNotNone(self.synthesizer.next_frame(5.0), "no frame for Set")
                    # A screen reader reads the window, as on a desktop with one.
                    self.assertTrue(any(name == "DDS設定の実行"
                                        for _, name, _ in self.reader.nodes(process.pid)))
                    open_menu(process.pid, "shift+F10")
                    self.reader.nodes(process.pid)
                    xdotool("key", "Escape")
                    wait_for(lambda: visible_windows_of(process.pid) == {window},
                             what="the menu closed")
                    close_gracefully(window)
                    started = time.monotonic()
                    try:
                        status = process.wait(timeout=END_WITHIN)
                    except subprocess.TimeoutExpired:
                        self.fail(f"still running {END_WITHIN} s after the window was closed")
                    self.assertEqual(status, 0)
                    self.assertFalse(os.path.exists(lock), "the lock is left behind")
                    print(f"round {round_number}: ended in {time.monotonic() - started:.2f} s",
                          file=sys.stderr)
                finally:
                    if process.poll() is None:
                        process.kill()
                        process.wait()


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False, verbosity=2).result.wasSuccessful() else 1)
