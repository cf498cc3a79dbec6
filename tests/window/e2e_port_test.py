#!/usr/bin/env python3
"""The real orlend on a port given with --port, as any user runs it: no root,
no namespace. The port is the virtual synthesizer's pseudo-terminal (the
frequency is read back from orlend-dds-sim --json) or one the test owns.
Input is real X input under Xvfb; the screen is read as a screen reader does.
"""

import datetime
import os
import select
import signal
import socket
import subprocess
import sys
import termios
import time
import tty
import unittest

from e2e_support import (LABEL_TITLE, PROGRAM_ENVIRONMENT, SET_BUTTON, TXT_HZ_HUNDREDS, TXT_KHZ,
                         TXT_MHZ, WINDOW_NAME, DesktopTest, Simulator, close_gracefully,
                         keyboard_is_grabbed, open_menu, start_xvfb, visible_windows_of, wait_for,
                         windows_named, xdotool)

BINARY = os.path.abspath(os.environ.get("ORLEND_BINARY", "build/orlend"))


def lock_file(device):
    name = os.path.realpath(device)[len("/dev/"):].replace("/", "_")
    return f"/var/lock/LCK..{name}"


def connect_or_none(port):
    try:
        return socket.create_connection(("127.0.0.1", port), timeout=10)
    except ConnectionRefusedError:
        return None


class Pty:
    """A pseudo-terminal the test owns, with a slave descriptor of its own to
    read the line settings and to stop the output."""

    def __init__(self):
        self.master, self.slave = os.openpty()
        os.set_blocking(self.master, False)
        self.device = os.ttyname(self.slave)
        self.settings = termios.tcgetattr(self.slave)

    def read(self, count, timeout=3.0):
        received = b""
        deadline = time.monotonic() + timeout
        while len(received) < count and time.monotonic() < deadline:
            if select.select([self.master], [], [], 0.05)[0]:
                received += os.read(self.master, 4096)
        return received

    def close(self):
        os.close(self.master)
        os.close(self.slave)


class Program:
    def __init__(self, *arguments):
        self.process = subprocess.Popen([BINARY, *arguments], stdin=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE,
                                        env={**os.environ, **PROGRAM_ENVIRONMENT})
        self.window = wait_for(lambda: next(iter(windows_named(WINDOW_NAME)), None),
                               what="the window")
        xdotool("windowfocus", "--sync", self.window)

    def click(self, at, button=1):
        xdotool("mousemove", "--window", self.window, at[0], at[1], "click", str(button))

    def type_into(self, field, text):
        self.click(field)
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "20", text)

    def press_set(self):
        self.click(SET_BUTTON)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()
        self.process.stderr.close()


class PortOptionTest(DesktopTest):
    def start(self, *arguments):
        program = Program(*arguments)
        self.addCleanup(program.close)
        return program

    def simulator(self):
        simulator = Simulator()
        self.addCleanup(simulator.close)
        return simulator

    def test_the_frequency_set_arrives_at_the_synthesizer(self):
        synthesizer = self.simulator()
        program = self.start("--port", synthesizer.device)
        program.type_into(TXT_MHZ, "7")
        program.type_into(TXT_KHZ, "074")
        program.press_set()
        frame = synthesizer.next_frame()
        self.assertEqual(frame["hertz"], 7074000)
        self.assertEqual(frame["bytes"], [7, 12, 0, 13, 0, 15, 11, 6])
        wait_for(lambda: self.reader.status_line(program.process.pid) == "7,074,000Hzを出力中",
                 what="the status line")
        self.assertIn(("DDS設定の実行", f"設定周波数をDDSへ送ります（ポート: {synthesizer.device}）"),
                      self.reader.controls(program.process.pid, "push button"))

    def turn_on_live_tuning(self, program):
        open_menu(program.process.pid, "shift+F10")
        xdotool("key", "l")
        settings = os.path.join(os.environ["XDG_CONFIG_HOME"], "orlend", "orlend.conf")

        def remembered():
            if not os.path.exists(settings):
                return False
            with open(settings) as text:
                return "liveTuning=true" in text.read()
        wait_for(remembered, what="live tuning remembered")

    def test_a_wheel_notch_over_a_digit_sends_only_with_live_tuning(self):
        synthesizer = self.simulator()
        program = self.start("--port", synthesizer.device)
        program.type_into(TXT_MHZ, "10")
        program.click(TXT_HZ_HUNDREDS, button=4)  # one notch up
        wait_for(lambda: self.reader.field_texts(program.process.pid) == ["10", "000", "100"],
                 what="the fields")
        self.assertEqual(synthesizer.frames(timeout=0.5), [])  # off: waits for Set
        program.click(TXT_HZ_HUNDREDS, button=5)  # and back down

        self.turn_on_live_tuning(program)
        program.click(TXT_HZ_HUNDREDS, button=4)
        self.assertEqual(synthesizer.frames(), [10000100])
        wait_for(lambda: self.reader.status_line(program.process.pid) == "10,000,100Hzを出力中",
                 what="the status line")

    def test_a_fast_wheel_is_paced_by_the_line_and_ends_on_its_last_value(self):
        synthesizer = self.simulator()
        program = self.start("--port", synthesizer.device)
        program.type_into(TXT_MHZ, "1")
        self.turn_on_live_tuning(program)
        xdotool("mousemove", "--window", program.window, *TXT_HZ_HUNDREDS)
        xdotool("click", "--repeat", "300", "--delay", "3", "4")  # 300 notches in about a second
        arrivals = []

        def shown():
            mhz, khz, hz = self.reader.field_texts(program.process.pid)
            return int(mhz) * 1000000 + int(khz) * 1000 + int(hz)

        def last_value_on_the_line():
            while (frame := synthesizer.next_frame(timeout=0.3)) is not None:
                # When the synthesizer read it, not when this test did.
                stamp = datetime.datetime.fromisoformat(frame["time"].replace("Z", "+00:00"))
                arrivals.append((stamp.timestamp(), frame["hertz"]))
            return arrivals and arrivals[-1][1] == shown()
        # The X server may merge a few notches; the last frame is what the
        # window ended on, whatever that is.
        wait_for(last_value_on_the_line, timeout=20, what="the window's last value on the line")
        self.assertGreater(shown(), 1000000 + 100 * 100)
        hertz = [value for _, value in arrivals]
        self.assertEqual(hertz, sorted(hertz))  # in order, none stale after a newer one
        busiest = max(sum(1 for other, _ in arrivals if at <= other < at + 1.0)
                      for at, _ in arrivals)
        self.assertLessEqual(busiest, 125)

    def test_a_port_picked_in_the_menu_is_used_and_remembered(self):
        first, second = self.simulator(), self.simulator()
        program = self.start("--port", first.device)
        program.press_set()
        self.assertEqual(first.next_frame()["hertz"], 0)

        # Right-click the window's title label, then シリアルポート > その他….
        before = visible_windows_of(program.process.pid)
        program.click(LABEL_TITLE, button=3)
        wait_for(lambda: visible_windows_of(program.process.pid) - before and keyboard_is_grabbed(),
                 what="the menu")
        open_menu(program.process.pid, "s")
        xdotool("key", "o")
        dialog = wait_for(lambda: next(iter(windows_named("シリアルポート")), None),
                          what="the device dialog")
        xdotool("windowfocus", "--sync", dialog)
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "10", second.device)
        xdotool("key", "Return")
        wait_for(lambda: not windows_named("シリアルポート"), what="the dialog to close")

        program.press_set()
        self.assertEqual(second.next_frame()["hertz"], 0)
        self.assertIsNone(first.next_frame(timeout=0.3))
        # The first device was released at once: another opener gets it.
        probe = os.open(first.device, os.O_RDWR | os.O_NOCTTY)
        os.close(probe)

        close_gracefully(program.window)
        self.assertEqual(program.process.wait(timeout=10), 0)
        settings = os.path.join(os.environ["XDG_CONFIG_HOME"], "orlend", "orlend.conf")
        with open(settings, encoding="utf-8") as file:
            self.assertIn(second.device, file.read())

        # Started again with no --port: the remembered device, never port 1.
        program = self.start()
        program.press_set()
        self.assertEqual(second.next_frame()["hertz"], 0)

    def test_a_settings_file_with_nonsense_is_told_in_a_box_once_the_window_is_up(self):
        settings = os.path.join(os.environ["XDG_CONFIG_HOME"], "orlend", "orlend.conf")
        os.makedirs(os.path.dirname(settings), exist_ok=True)
        with open(settings, "w", encoding="utf-8") as file:
            file.write("[remote]\nenabled=maybe\n[memories]\n1\\name=\n1\\hertz=x\nsize=1\n")
        synthesizer = self.simulator()
        program = self.start("--port", synthesizer.device)
        box = wait_for(lambda: next(iter(self.reader.boxes(program.process.pid)), None),
                       what="a box")
        # Both problems in the one box.
        self.assertIn("リモート制御の設定が正しくありません", box[1])
        self.assertIn("メモリーに読めないものがありました", box[1])

    def test_termination_signals_end_it_as_closing_the_window_does(self):
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=number.name):
                pty = Pty()
                self.addCleanup(pty.close)
                program = self.start("--port", pty.device)
                program.press_set()
                self.assertEqual(len(pty.read(8)), 8)
                self.assertTrue(os.path.exists(lock_file(pty.device)))
                self.assertNotEqual(termios.tcgetattr(pty.slave), pty.settings)

                program.process.send_signal(number)
                self.assertEqual(program.process.wait(timeout=10), 128 + number)
                self.assertFalse(os.path.exists(lock_file(pty.device)))
                self.assertEqual(termios.tcgetattr(pty.slave), pty.settings)

    def test_losing_the_display_releases_the_port(self):
        display = os.environ["DISPLAY"]
        own_server = start_xvfb()
        try:
            pty = Pty()
            self.addCleanup(pty.close)
            program = self.start("--port", pty.device)
            program.press_set()
            self.assertEqual(len(pty.read(8)), 8)
            own_server.kill()
            own_server.wait()
            program.process.wait(timeout=10)
            self.assertFalse(os.path.exists(lock_file(pty.device)))
            self.assertEqual(termios.tcgetattr(pty.slave), pty.settings)
        finally:
            os.environ["DISPLAY"] = display
            if own_server.poll() is None:
                own_server.kill()
                own_server.wait()

    def test_closing_while_the_line_takes_no_data_ends_without_a_box(self):
        pty = Pty()
        self.addCleanup(pty.close)
        program = self.start("--port", pty.device)
        program.press_set()
        self.assertEqual(len(pty.read(8)), 8)
        termios.tcflow(pty.slave, termios.TCOOFF)
        program.press_set()
        time.sleep(0.2)

        close_gracefully(program.window)
        self.assertEqual(program.process.wait(timeout=10), 0)
        self.assertEqual(windows_named("Orlend"), [])
        termios.tcflow(pty.slave, termios.TCOON)
        self.assertEqual(pty.read(1, timeout=0.3), b"")  # no part of the frame later

    def test_set_on_a_line_that_takes_nothing_fails_and_sends_nothing_later(self):
        pty = Pty()
        self.addCleanup(pty.close)
        termios.tcflow(pty.slave, termios.TCOOFF)
        environment = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
        result = subprocess.run([BINARY, "--set", "1000", "--port", pty.device],
                                env=environment, capture_output=True, text=True, timeout=10)
        self.assertEqual(result.returncode, 3)
        self.assertIn(f"シリアルポート {pty.device} がデータを受け取りません", result.stderr)
        termios.tcflow(pty.slave, termios.TCOON)
        self.assertEqual(pty.read(1, timeout=0.3), b"")  # no part of the frame later

    def test_a_fifo_in_the_lock_directory_neither_blocks_nor_outlasts_sigterm(self):
        pty = Pty()
        self.addCleanup(pty.close)
        lock = lock_file(pty.device)
        # A program killed by another test may have left a lock for this
        # pty's number; the pty is ours now.
        if os.path.lexists(lock):
            os.unlink(lock)
        os.mkfifo(lock)  # anyone may put one in /run/lock
        self.addCleanup(os.unlink, lock)
        environment = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
        result = subprocess.run([BINARY, "--set", "1000", "--port", pty.device],
                                env=environment, capture_output=True, text=True, timeout=10)
        self.assertEqual(result.returncode, 3)
        self.assertIn("ほかのプログラムが使用中", result.stderr)

        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        server = subprocess.Popen([BINARY, "--listen", f"127.0.0.1:{port}", "--no-window",
                                   "--port", pty.device], env=environment,
                                  stderr=subprocess.DEVNULL)
        self.addCleanup(server.kill)
        client = wait_for(lambda: connect_or_none(port), what="the server")
        with client:
            client.sendall(b"F 1000\n")
            self.assertEqual(client.makefile().readline(), "RPRT -14\n")
        server.send_signal(signal.SIGTERM)
        self.assertEqual(server.wait(timeout=5), 0)
        self.assertEqual(pty.read(1, timeout=0.3), b"")

    def test_version_names_the_licence(self):
        result = subprocess.run([BINARY, "--version"], capture_output=True, text=True, timeout=10)
        self.assertEqual(result.returncode, 0)
        self.assertEqual(result.stdout.splitlines()[0], "orlend 3.1.0")
        self.assertIn("GPL-3.0-or-later", result.stdout)

    def test_set_on_the_command_line_needs_no_display(self):
        synthesizer = self.simulator()
        environment = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
        result = subprocess.run([BINARY, "--set", "10M", "--port", synthesizer.device],
                                env=environment, capture_output=True, text=True, timeout=10)
        self.assertEqual((result.returncode, result.stderr), (0, ""))
        self.assertEqual(synthesizer.next_frame()["hertz"], 10000000)

        refused = subprocess.run([BINARY, "--set", "17M", "--port", synthesizer.device],
                                 env=environment, capture_output=True, text=True, timeout=10)
        self.assertEqual(refused.returncode, 1)
        self.assertEqual(refused.stderr, "16.777216Hz以上は設定できません！\n")
        self.assertIsNone(synthesizer.next_frame(timeout=0.3))


if __name__ == "__main__":
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        sys.exit("run under dbus-run-session: the screen reader's bus is the test's own")
    sys.exit(0 if unittest.main(exit=False, verbosity=2).result.wasSuccessful() else 1)
