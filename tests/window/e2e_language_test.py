#!/usr/bin/env python3
"""orlend in English and in Japanese, as a person meets it: the desktop's
language, the menu's 表示言語 / Language remembered for the next start, and
--language for one run; the window read as a screen reader reads it, the
command line's texts as a terminal shows them. The program runs on a
virtual synthesizer's pseudo-terminal.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from e2e_support import (PROGRAM_ENVIRONMENT, SET_BUTTON, TXT_MHZ, WINDOW_NAME, DesktopTest,
                         Simulator, open_menu, visible_windows_of, wait_for, xdotool)

BINARY = os.path.abspath(os.environ.get("ORLEND_BINARY", "build/orlend"))
ENGLISH_WINDOW = "DDS Control Program Ver3.1"
ENGLISH_DESKTOP = {"LANG": "en_US.UTF-8"}
SCREENSHOT = os.environ.get("ORLEND_SCREENSHOT")  # where to save a picture of the English window


class LanguageTest(DesktopTest):
    def setUp(self):
        super().setUp()
        self.synthesizer = Simulator()
        self.addCleanup(self.synthesizer.close)

    def start(self, *arguments, desktop=None, title=WINDOW_NAME):
        environment = {**os.environ, **PROGRAM_ENVIRONMENT, **(desktop or {})}
        process = subprocess.Popen([BINARY, "--port", self.synthesizer.device, *arguments],
                                   stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   env=environment)

        def stop():
            if process.poll() is None:
                process.kill()
            process.wait()
        self.addCleanup(stop)
        # By its title as the window manager shows it (_NET_WM_NAME): the
        # older WM_NAME, which "xdotool search" reads, holds only what the
        # program's C library locale can encode, and en_US.UTF-8 need not be
        # installed for Qt to speak English.
        self.window = wait_for(
            lambda: next((window for window in visible_windows_of(process.pid)
                          if xdotool("getwindowname", window).rstrip("\n") == title), None),
            what=f"the window {title}")
        xdotool("windowfocus", "--sync", self.window)
        return process

    def set_megahertz(self, text):
        xdotool("mousemove", "--window", self.window, TXT_MHZ[0], TXT_MHZ[1], "click", "1")
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "20", text)
        xdotool("mousemove", "--window", self.window, SET_BUTTON[0], SET_BUTTON[1], "click", "1")

    def test_an_english_desktop_gets_the_window_in_english(self):
        program = self.start(desktop=ENGLISH_DESKTOP, title=ENGLISH_WINDOW)
        # The window is on screen before its controls reach the
        # accessibility bus: waited for, by the button's English name.
        wait_for(lambda: "Set DDS" in [name for name, _ in
                                       self.reader.controls(program.pid, "push button")],
                 what="the Set DDS button on the accessibility bus")
        self.set_megahertz("10")
        wait_for(lambda: self.reader.status_line(program.pid) == "Outputting 10,000,000 Hz",
                 what="the status line")
        self.assertEqual(self.synthesizer.frames(), [10000000])
        if SCREENSHOT:
            subprocess.run(["import", "-window", str(self.window), SCREENSHOT], check=True)

        self.set_megahertz("17")
        box = wait_for(lambda: next(iter(self.reader.boxes(program.pid)), None), what="the box")
        self.assertEqual(box, ("DDS frequency setting error",
                               "Frequencies of 16.777216 MHz or more cannot be set!"))
        self.assertEqual(self.synthesizer.frames(timeout=0.5), [])

    def test_english_picked_in_the_menu_is_remembered_for_the_next_start(self):
        program = self.start()
        buttons = [name for name, _ in self.reader.controls(program.pid, "push button")]
        self.assertIn("DDS設定の実行", buttons)
        open_menu(program.pid, "shift+F10")
        open_menu(program.pid, "g")
        xdotool("key", "e")
        box = wait_for(lambda: next(iter(self.reader.boxes(program.pid)), None), what="the box")
        self.assertIn("The language changes the next time orlend starts.", box[1])
        program.kill()
        program.wait()

        self.start(title=ENGLISH_WINDOW)
        settings = os.path.join(os.environ["XDG_CONFIG_HOME"], "orlend", "orlend.conf")
        with open(settings) as remembered:
            self.assertIn("language=en", remembered.read())

    def test_language_ja_wins_over_an_english_desktop(self):
        program = self.start("--language", "ja", desktop=ENGLISH_DESKTOP)
        buttons = [name for name, _ in self.reader.controls(program.pid, "push button")]
        self.assertIn("DDS設定の実行", buttons)


class CommandLineLanguageTest(unittest.TestCase):
    def run_orlend(self, *arguments, desktop):
        environment = {**os.environ, **PROGRAM_ENVIRONMENT, **desktop}
        environment.pop("DISPLAY", None)
        return subprocess.run([BINARY, *arguments], capture_output=True, text=True,
                              env=environment, timeout=30)

    def test_help_and_a_refused_set_in_either_language(self):
        synthesizer = Simulator()
        self.addCleanup(synthesizer.close)
        for desktop, help_line, refusal in (
                (ENGLISH_DESKTOP, "Shows this help.",
                 "Frequencies of 16.777216 MHz or more cannot be set!"),
                ({"LANG": "C.UTF-8"}, "このヘルプを表示します。", "16.777216Hz以上は設定できません！"),
                ({"LANG": "ja_JP.UTF-8"}, "このヘルプを表示します。",
                 "16.777216Hz以上は設定できません！")):
            with self.subTest(desktop=desktop):
                shown = self.run_orlend("--help", desktop=desktop)
                self.assertEqual(shown.returncode, 0)
                self.assertIn(help_line, shown.stdout)
                refused = self.run_orlend("--set", "17M", "--port", synthesizer.device,
                                          desktop=desktop)
                self.assertEqual(refused.returncode, 1)
                self.assertIn(refusal, refused.stderr)
        self.assertEqual(synthesizer.frames(timeout=0.5), [])

    def test_the_parsers_own_complaints_and_headings_in_either_language(self):
        for desktop, unknown, missing, heading in (
                ({"LANG": "C.UTF-8"}, "不明なオプションです: --bogus",
                 "--set の後に値がありません。", "オプション:"),
                (ENGLISH_DESKTOP, "Unknown option: --bogus", "Missing value after --set.",
                 "Options:")):
            with self.subTest(desktop=desktop):
                refused = self.run_orlend("--bogus", desktop=desktop)
                self.assertEqual(refused.returncode, 2)
                self.assertIn(unknown, refused.stderr)
                refused = self.run_orlend("--set", desktop=desktop)
                self.assertEqual(refused.returncode, 2)
                self.assertIn(missing, refused.stderr)
                shown = self.run_orlend("--help", desktop=desktop)
                self.assertIn("\n" + heading + "\n", shown.stdout)
                if heading != "Options:":
                    self.assertNotIn("\nOptions:\n", shown.stdout)

    def test_a_missing_translation_is_said_once_in_english_then_japanese(self):
        # A copy of the program with no translation beside it or installed.
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        program = os.path.join(folder, "orlend")
        shutil.copy(BINARY, program)
        environment = {**os.environ, **PROGRAM_ENVIRONMENT, **ENGLISH_DESKTOP}
        environment.pop("DISPLAY", None)
        synthesizer = Simulator()
        self.addCleanup(synthesizer.close)
        refused = subprocess.run([program, "--language", "en", "--set", "17M", "--port",
                                  synthesizer.device], capture_output=True, text=True,
                                 env=environment, timeout=30)
        self.assertEqual(refused.stderr.count("orlend_en.qm"), 1, refused.stderr)
        self.assertIn("is not installed; going on in Japanese.", refused.stderr)
        self.assertIn("16.777216Hz以上は設定できません！", refused.stderr)
        self.assertEqual(refused.returncode, 1)

    def test_language_for_one_run_and_a_wrong_one(self):
        english = self.run_orlend("--language", "en", "--help", desktop={"LANG": "C.UTF-8"})
        self.assertIn("Shows this help.", english.stdout)
        wrong = self.run_orlend("--language", "fr", "--help", desktop=ENGLISH_DESKTOP)
        self.assertEqual(wrong.returncode, 2)
        self.assertIn('"fr" given to --language is neither ja nor en.', wrong.stderr)


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False, verbosity=2).result.wasSuccessful() else 1)
