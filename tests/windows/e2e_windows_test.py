#!/usr/bin/env python3
"""orlend.exe as a Windows user meets it, under wine on the X server of
scripts/test-windows.sh: real X input, COM1 on a pseudo-terminal the test
owns (scripts/wine-run.sh points it there and checks it before every start),
the bytes read at the master, the boxes read by their text (Ctrl+C in a
message box copies it, as on Windows), and the command line.
"""

import glob
import os
import select
import socket
import subprocess
import sys
import time
import tty
import unittest
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "window"))
from e2e_support import (SET_BUTTON, TEN_MEGAHERTZ, TXT_MHZ, WINDOW_NAME, wait_for,  # noqa: E402
                         windows_named, xdotool)

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_RUN = os.path.join(HERE, "..", "..", "scripts", "wine-run.sh")
EXE = os.path.abspath(os.environ.get("ORLEND_EXE", "build-windows/orlend.exe"))
BUILD = os.path.dirname(EXE)
SETUP = os.path.join(BUILD, "orlend-windows-x64-setup.exe")
ZIP = os.path.join(BUILD, "orlend-windows-x64.zip")
SCREENSHOT = os.environ.get("ORLEND_SCREENSHOT")
PREFIX = os.environ.get("WINEPREFIX", os.path.join(os.path.dirname(EXE), "wine"))

RANGE_TEXT = "16.777216Hz以上は設定できません！"
LOST_TEXT = ("その他の通信エラー\n\nポートの装置が応答しなくなったため、ポートを閉じました。\n"
             "装置をつなぎ直してから、もう一度「DDS設定の実行」を押してください。")


class Com1:
    """A pseudo-terminal as COM1, through a link of the test's own."""

    def __init__(self, directory):
        self.master, slave = os.openpty()
        tty.setraw(slave)
        os.set_blocking(self.master, False)
        self.link = os.path.join(directory, "com1")
        if os.path.lexists(self.link):
            os.remove(self.link)
        os.symlink(os.ttyname(slave), self.link)
        os.close(slave)

    def read(self, count, timeout=10.0):
        """What reaches the line within timeout (EIO until the program opens it)."""
        received = b""
        deadline = time.monotonic() + timeout
        while len(received) < count and time.monotonic() < deadline:
            if select.select([self.master], [], [], 0.05)[0]:
                try:
                    received += os.read(self.master, 4096)
                except OSError:
                    time.sleep(0.05)
        return received

    def leave_unread(self, count):
        """Bytes written towards the test that it has not read yet: past the
        4 KiB it takes in, the rest waits in the kernel's buffer, as a slow
        far end's would, and what comes after waits behind it."""
        filler = bytes(range(256)) * (count // 256)
        far_end = os.open(os.readlink(self.link), os.O_WRONLY | os.O_NOCTTY | os.O_NONBLOCK)
        try:
            os.write(far_end, filler)
        finally:
            os.close(far_end)
        return filler

    def hang_up(self):
        os.close(self.master)
        self.master = -1

    def close(self):
        if self.master >= 0:
            os.close(self.master)


def wine(*arguments, com1=None, **options):
    environment = dict(os.environ)
    if com1:
        environment["ORLEND_COM1"] = com1.link
    return subprocess.run([WINE_RUN, *arguments], env=environment, **options)


def forget_settings():
    """Port 1 as on a new machine: nothing remembered but Japanese picked in
    the menu, so that the texts read are the program's own whatever display
    language wine takes from the machine's locale (C is English to it)."""
    wine("reg", "delete", r"HKCU\Software\orlend", "/f", capture_output=True)
    wine("reg", "add", r"HKCU\Software\orlend\orlend\window", "/v", "language", "/t", "REG_SZ",
         "/d", "ja", "/f", capture_output=True, check=True)


def box_text(box):
    """A message box's text, copied as a Windows user would (Ctrl+C), once it
    is on the clipboard (emptied first, so that an earlier copy never counts)."""
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=b"", timeout=5, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    xdotool("windowfocus", "--sync", box)
    xdotool("key", "ctrl+c")

    def copied():
        text = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                              text=True, timeout=5).stdout
        # ---\nTitle\n---\nText\n---\nButtons\n---
        parts = text.split("---------------------------\n")
        return parts[2].rstrip("\n") if len(parts) > 3 else None
    return wait_for(copied, what="the box's text on the clipboard")


def painted(window):
    """Whether the window shows more than one colour: wine maps a window
    before the program has painted it."""
    colours = subprocess.run(["import", "-window", str(window), "-format", "%k", "info:"],
                             capture_output=True, text=True, timeout=10).stdout.strip()
    return colours.isdigit() and int(colours) > 1


class WindowsTest(unittest.TestCase):
    def setUp(self):
        forget_settings()
        self.com1 = Com1(os.path.dirname(EXE))
        self.addCleanup(self.com1.close)

    def start(self):
        environment = dict(os.environ, ORLEND_COM1=self.com1.link)
        process = subprocess.Popen([WINE_RUN, EXE], env=environment, stdin=subprocess.DEVNULL)

        def stop():
            if process.poll() is None:
                process.kill()
            process.wait()
            # The program itself runs on under wine: end every process of the prefix.
            subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=dict(os.environ, WINEPREFIX=PREFIX))
            wait_for(lambda: not windows_named(WINDOW_NAME), what="the window to go")
        self.addCleanup(stop)
        self.window = wait_for(lambda: next(iter(windows_named(WINDOW_NAME)), None),
                               timeout=60, what="the window")
        wait_for(lambda: painted(self.window), what="the window's first paint")
        xdotool("windowfocus", "--sync", self.window)
        return process

    def click(self, at):
        xdotool("mousemove", "--window", self.window, at[0], at[1], "click", "1")

    def type_mhz(self, text):
        self.click(TXT_MHZ)
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "30", text)

    def find_box(self, title):
        return wait_for(lambda: next(iter(windows_named(title)), None), timeout=15,
                        what=f"a box titled {title}")

    def dismiss(self, box):
        xdotool("windowfocus", "--sync", box)
        xdotool("key", "Return")
        wait_for(lambda: box not in windows_named(".*"), what="the box to close")

    def test_a_press_puts_the_exact_frame_on_com1(self):
        self.start()
        self.type_mhz("10")
        self.click(SET_BUTTON)
        self.assertEqual(self.com1.read(8), TEN_MEGAHERTZ)
        if SCREENSHOT:
            time.sleep(0.5)
            subprocess.run(["import", "-window", str(self.window), SCREENSHOT], check=True)
        self.click(SET_BUTTON)  # every press sends the whole frame again
        self.assertEqual(self.com1.read(8), TEN_MEGAHERTZ)

    def test_a_refused_press_says_why_and_sends_nothing(self):
        self.start()
        self.type_mhz("17")
        self.click(SET_BUTTON)
        box = self.find_box("DDS周波数設定エラー")
        self.assertEqual(box_text(box), RANGE_TEXT)
        self.assertEqual(self.com1.read(1, timeout=0.5), b"")
        self.dismiss(box)

    def test_a_hang_up_is_reported_once(self):
        self.start()
        self.click(SET_BUTTON)
        self.assertEqual(len(self.com1.read(8)), 8)
        self.com1.hang_up()
        box = self.find_box("Orlend")
        self.assertEqual(box_text(box), LOST_TEXT)
        time.sleep(1)
        self.assertEqual(windows_named("Orlend"), [box])
        self.dismiss(box)

    def test_the_command_line_sets_and_refuses_as_on_linux(self):
        sent = wine(EXE, "--set", "7.074M", com1=self.com1, timeout=60)
        self.assertEqual(sent.returncode, 0)
        self.assertEqual(self.com1.read(8), bytes([7, 12, 0, 13, 0, 15, 11, 6]))

        refused = wine(EXE, "--set", "17M", com1=self.com1, timeout=60)
        self.assertEqual(refused.returncode, 1)
        missing = wine(EXE, "--set", "1M", "--port", "COM9", com1=self.com1, timeout=60)
        self.assertEqual(missing.returncode, 3)
        usage = wine(EXE, "--frobnicate", com1=self.com1, timeout=60)
        self.assertEqual(usage.returncode, 2)
        self.assertEqual(self.com1.read(1, timeout=0.3), b"")

        version = wine(EXE, "--version", capture_output=True, text=True, timeout=60)
        self.assertEqual(version.stdout.splitlines()[0], "orlend 3.1.0")
        self.assertIn("GPL-3.0-or-later", version.stdout)

    def test_lab_software_sets_the_frequency_over_scpi(self):
        with socket.socket() as probe:
            probe.bind(("127.0.0.1", 0))
            port = probe.getsockname()[1]
        environment = dict(os.environ, ORLEND_COM1=self.com1.link)
        server = subprocess.Popen([WINE_RUN, EXE, "--scpi", f"127.0.0.1:{port}", "--no-window"],
                                  env=environment, stdin=subprocess.DEVNULL)

        def stop():
            server.kill()
            server.wait()
            subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=dict(os.environ, WINEPREFIX=PREFIX))
        self.addCleanup(stop)

        def connected():
            try:
                return socket.create_connection(("127.0.0.1", port), timeout=10)
            except ConnectionRefusedError:
                return None
        with wait_for(connected, timeout=60, what="the SCPI server") as client:
            replies = client.makefile("rb")
            client.sendall(b"FREQ 7.074 MHz;*OPC?\n")
            self.assertEqual(replies.readline(), b"1\n")
            self.assertEqual(self.com1.read(8), bytes([7, 12, 0, 13, 0, 15, 11, 6]))
            client.sendall(b"FREQ?;:SYST:ERR?\n")
            self.assertEqual(replies.readline(), b'+7.07400000E+06;0,"No error"\n')

    @unittest.skipUnless(os.environ.get("ORLEND_PRIVATE_NETWORK") == "1",
                         "its portmapper takes port 111: run in a network of its own")
    def test_lab_software_finds_it_and_sets_the_frequency_over_vxi11(self):
        # Its own portmapper on port 111: the test runs in a network of its
        # own (scripts/test-windows.sh). Wine makes a program's sockets in its
        # wineserver, so none may be left from outside that network.
        subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=dict(os.environ, WINEPREFIX=PREFIX))
        subprocess.run(["/usr/lib/wine/wineserver", "-w"], env=dict(os.environ, WINEPREFIX=PREFIX))
        environment = dict(os.environ, ORLEND_COM1=self.com1.link)
        server = subprocess.Popen([WINE_RUN, EXE, "--vxi11", "--no-window"], env=environment,
                                  stdin=subprocess.DEVNULL)

        def stop():
            server.kill()
            server.wait()
            subprocess.run(["/usr/lib/wine/wineserver", "-k"], env=dict(os.environ, WINEPREFIX=PREFIX))
        self.addCleanup(stop)

        def lxi(command):
            return subprocess.run(["lxi", "scpi", "-a", "127.0.0.1", command], capture_output=True,
                                  text=True, timeout=30)
        wait_for(lambda: lxi("*IDN?").stdout.startswith("orlend,"), timeout=60,
                 what="the VXI-11 server")
        self.assertEqual(lxi("FREQ 7074000").returncode, 0)
        self.assertEqual(self.com1.read(8), bytes([7, 12, 0, 13, 0, 15, 11, 6]))
        self.assertEqual(lxi("FREQ?;:SYST:ERR?").stdout.strip(), '+7.07400000E+06;0,"No error"')

    def test_a_frame_written_is_not_taken_back_when_the_port_closes(self):
        unread = self.com1.leave_unread(8192)
        sent = wine(EXE, "--set", "7.074M", com1=self.com1, timeout=60)
        self.assertEqual(sent.returncode, 0)
        frame = bytes([7, 12, 0, 13, 0, 15, 11, 6])
        self.assertEqual(self.com1.read(len(unread) + len(frame)), unread + frame)


def in_console(command, **options):
    """A command typed at cmd.exe's prompt in the build folder: the bare name
    "orlend" is found as cmd.exe finds it."""
    return wine("cmd", "/c", command, cwd=BUILD, capture_output=True, timeout=60, **options)


class ConsoleTest(unittest.TestCase):
    """orlend.com: the console waits for orlend, shows what it prints and
    gets its exit status."""

    def setUp(self):
        forget_settings()
        self.com1 = Com1(BUILD)
        self.addCleanup(self.com1.close)

    def test_the_bare_name_prints_and_returns_its_status(self):
        shown = in_console("orlend --help")
        self.assertEqual(shown.returncode, 0)
        self.assertIn("--set", shown.stdout.decode())

        version = in_console("orlend --version")
        self.assertIn("orlend 3.1.0", version.stdout.decode())

        refused = in_console("orlend --set 17M 2>&1", com1=self.com1)
        self.assertEqual(refused.returncode, 1)
        self.assertIn(RANGE_TEXT, refused.stdout.decode())

        sent = in_console("orlend --set 7.074M", com1=self.com1)
        self.assertEqual(sent.returncode, 0)
        self.assertEqual(self.com1.read(8), bytes([7, 12, 0, 13, 0, 15, 11, 6]))

        usage = in_console("orlend --frobnicate 2>&1")
        self.assertEqual(usage.returncode, 2)
        self.assertIn("frobnicate", usage.stdout.decode())


    def test_english_picked_in_the_menu_is_spoken_by_both_programs(self):
        wine("reg", "add", r"HKCU\Software\orlend\orlend\window", "/v", "language", "/t",
             "REG_SZ", "/d", "en", "/f", capture_output=True, check=True)
        refused = in_console("orlend --set 17M 2>&1", com1=self.com1)
        self.assertEqual(refused.returncode, 1)
        self.assertIn("Frequencies of 16.777216 MHz or more cannot be set!",
                      refused.stdout.decode())
        self.assertIn("Shows this help.", in_console("orlend --help").stdout.decode())


class PackagesTest(unittest.TestCase):
    """The zip and the installer, as a user gets them."""

    NOTICES = ["LICENSE.txt", "licences/qt/qtbase/LGPL-3.0-only.txt",
               "licences/qt/qtbase/GPL-3.0-only.txt", "licences/qt/zlib/LICENSE",
               "licences/qt/pcre2/LICENCE", "licences/qt/libpng/LICENSE",
               "licences/qt/libjpeg/LICENSE", "licences/qt/harfbuzz-ng/COPYING",
               "licences/qt/freetype/docs/FTL.TXT"]

    def test_the_zip_carries_both_programs_and_every_notice(self):
        with zipfile.ZipFile(ZIP) as archive:
            names = set(archive.namelist())
        for name in ["orlend.exe", "orlend.com", "README.txt", *self.NOTICES]:
            self.assertIn(f"orlend/{name}", names)

    def test_a_silent_install_works_and_a_silent_uninstall_leaves_nothing(self):
        wineserver = ["/usr/lib/wine/wineserver", "-w"]
        environment = dict(os.environ, WINEPREFIX=PREFIX)
        programs = os.path.join(PREFIX, "drive_c", "users", "*", "AppData")
        uninstall_key = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\orlend"

        self.assertEqual(wine(SETUP, "/S", timeout=120).returncode, 0)
        subprocess.run(wineserver, env=environment, timeout=120)
        installed, = glob.glob(os.path.join(programs, "Local", "Programs", "orlend"))
        for name in ["orlend.exe", "orlend.com", "README.txt", "uninstall.exe", *self.NOTICES]:
            self.assertTrue(os.path.isfile(os.path.join(installed, name)), name)
        self.assertTrue(glob.glob(os.path.join(
            programs, "Roaming", "Microsoft", "Windows", "Start Menu", "Programs", "orlend.lnk")))
        entry = wine("reg", "query", uninstall_key, capture_output=True, text=True, timeout=60)
        self.assertIn("orlend 3.1.0", entry.stdout)
        self.assertIn("uninstall.exe", entry.stdout)

        # The installed program starts (and says what it is).
        started = wine(os.path.join(installed, "orlend.exe"), "--version",
                       capture_output=True, text=True, timeout=60)
        self.assertEqual(started.stdout.splitlines()[0], "orlend 3.1.0")

        uninstall = wine(os.path.join(installed, "uninstall.exe"), "/S", timeout=120)
        self.assertEqual(uninstall.returncode, 0)
        subprocess.run(wineserver, env=environment, timeout=120)
        self.assertFalse(os.path.exists(installed))
        self.assertEqual(glob.glob(os.path.join(programs, "**", "orlend*"), recursive=True), [])
        gone = wine("reg", "query", uninstall_key, capture_output=True, text=True, timeout=60)
        self.assertNotEqual(gone.returncode, 0)


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False, verbosity=2).result.wasSuccessful() else 1)
