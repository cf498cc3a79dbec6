#!/usr/bin/python3
"""--generator on the command line, against the simulator's stand-in
generators on a pseudo-terminal: each model asked before anything is set,
--set and --sweep at the model's range and resolution, each command awaited,
what the unit holds told; a late, a missing and a garbled reply, and another
family's unit, told in words and within the reply's timeout. The settings
are the test's own; no X display is used.
"""

import os
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "window"))
from e2e_support import Simulator  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from server_clients import private_environment  # noqa: E402

BINARY = os.path.abspath(os.environ.get("ORLEND_BINARY", "build/orlend"))
SIMULATOR = os.path.abspath(os.environ.get("ORLEND_SIMULATOR", "build/orlend-dds-sim"))


class StandIn(Simulator):
    """orlend-dds-sim --json --generator ...: a report for every command."""

    def __init__(self, *arguments):
        self.process = subprocess.Popen([SIMULATOR, "--json", "--generator", *arguments],
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                        bufsize=0)
        self.device = self.process.stderr.readline().decode().strip()
        assert self.device.startswith("/dev/pts/"), self.device
        self.pending = b""
        assert self.next_frame() == {"device": self.device}

    def commands(self, timeout=2.0):
        """Every command's report until the line has been quiet for a while."""
        return self.frames(timeout)

    def frames(self, timeout=2.0):
        found = []
        while (report := self.next_frame(timeout)) is not None:
            found.append(report)
            timeout = 0.3
        return found


# family, model, --set, the commands that set it and read it back, what the
# unit holds, the model told (found or named).
MODELS = [
    ("feeltech", "fy6900", "1000.0000005", ["WMF1000.000000", "RMF"], "1,000.000000",
     ": FY6900"),
    ("feeltech", "fy6900-100m", "99.5M", ["WMF99500000.000000", "RMF"], "99,500,000.000000",
     ": FY6900-100M, up to 100 MHz"),
    ("feeltech", "fy6800", "1k", ["WMF00001000000000", "RMF"], "1,000.000000", ": FY6800"),
    ("jds6600", "jds6600", "1000.015", [":w23=100002,0.", ":r23=0."], "1,000.02",
     ": JDS6600, up to 60 MHz"),
    ("jds6600", "koolertron80", "75M", [":w13=7500000000,0.", ":r13=0."], "75,000,000.00",
     ": Koolertron 80 MHz, up to 80 MHz"),
    ("jds6600", "psg9080", "1000.0005", [":w13=1000000,0.", ":r13=0."], "1,000.000",
     ": PSG9080, up to 80 MHz"),
]

# The first command a family's unit is asked: its model.
FIRST_QUESTION = {"feeltech": "UMO", "jds6600": ":r00=0."}
HIGHEST_MEGAHERTZ = {"fy6900": 60, "fy6900-100m": 100, "fy6800": 60, "jds6600": 60,
                     "koolertron80": 80, "psg9080": 80}


class GeneratorCommandLineTest(unittest.TestCase):
    def setUp(self):
        self.environment = private_environment(self)

    def stand_in(self, *arguments):
        stand_in = StandIn(*arguments)
        self.addCleanup(stand_in.close)
        return stand_in

    def orlend(self, stand_in, generator, *arguments):
        return subprocess.run([BINARY, "--language", "en", "--generator", generator, "--port",
                               stand_in.device, *arguments], env=self.environment,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                              timeout=60)

    def assert_every_command_awaited(self, reports):
        self.assertTrue(all(report["awaited"] for report in reports), reports)

    def test_each_model_is_asked_first_then_set_at_its_resolution_and_told_as_it_holds(self):
        for family, model, frequency, commands, held, told in MODELS:
            for generator in (family, f"{family}:{model}"):
                with self.subTest(model=model, generator=generator):
                    stand_in = self.stand_in(family, "--model", model)
                    result = self.orlend(stand_in, generator, "--set", frequency)
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertIn(told, result.stderr)
                    self.assertIn(f"Outputting {held} Hz", result.stderr)
                    reports = stand_in.commands()
                    # Asked for its model, or a model named only checked:
                    # a read before any write.
                    if generator == family:
                        self.assertEqual(reports[0]["command"], FIRST_QUESTION[family])
                    self.assertEqual(reports[0]["kind"], "read")
                    self.assertEqual([report["command"] for report in reports[-2:]], commands)
                    self.assert_every_command_awaited(reports)

    def test_above_the_models_maximum_nothing_is_set_and_its_limit_is_told(self):
        for family, model, *_ in MODELS:
            with self.subTest(model=model):
                stand_in = self.stand_in(family, "--model", model)
                highest = HIGHEST_MEGAHERTZ[model]
                result = self.orlend(stand_in, family, "--set", f"{highest}.000001M")
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(f"Frequencies above {highest} MHz cannot be set!",
                              result.stderr)
                sets = [report for report in stand_in.commands()
                        if report["kind"] == "set" and report["setting"] == "frequency"]
                # FeelTech's format probe writes back the unit's own frequency.
                self.assertTrue(all(report["value"] < highest * 10**12 for report in sets),
                                sets)

    def test_a_sweep_sets_each_step_in_order_each_awaited(self):
        for family, model, *_ in MODELS:
            with self.subTest(model=model):
                stand_in = self.stand_in(family, "--model", model)
                result = self.orlend(stand_in, family, "--sweep", "1k", "1.003k", "1",
                                     "--dwell", "0ms")
                self.assertEqual(result.returncode, 0, result.stderr)
                reports = stand_in.commands()
                self.assert_every_command_awaited(reports)
                # The sweep's own sets, after identification's.
                sets = [report["value"] for report in reports
                        if report["kind"] == "set" and report["setting"] == "frequency"][-4:]
                self.assertEqual(sets, [hertz * 10**6 for hertz in range(1000, 1004)])

    def test_a_late_reply_is_waited_for(self):
        stand_in = self.stand_in("jds6600", "--reply-delay", "300")
        started = time.monotonic()
        result = self.orlend(stand_in, "jds6600", "--set", "1k")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Outputting 1,000.00 Hz", result.stderr)
        # Two reads to identify, a set and its read-back, each 0.3 s late.
        self.assertGreaterEqual(time.monotonic() - started, 4 * 0.3)
        self.assert_every_command_awaited(stand_in.commands())

    def commands_of_a_clean_set(self, family):
        stand_in = self.stand_in(family)
        result = self.orlend(stand_in, family, "--set", "1k")
        self.assertEqual(result.returncode, 0, result.stderr)
        return len(stand_in.commands())

    def test_a_missing_or_garbled_read_back_is_told_in_words(self):
        cases = [("--no-reply-after", "did not answer in time"),
                 ("--garble-after", "cannot be read")]
        for family in ("feeltech", "jds6600"):
            # Everything answered up to the set's read-back.
            answered = self.commands_of_a_clean_set(family) - 1
            for fault, told in cases:
                with self.subTest(family=family, fault=fault):
                    stand_in = self.stand_in(family, fault, str(answered))
                    started = time.monotonic()
                    result = self.orlend(stand_in, family, "--set", "1k")
                    self.assertEqual(result.returncode, 3, result.stderr)
                    self.assertIn(told, result.stderr)
                    self.assertNotIn("Outputting", result.stderr)
                    self.assertLess(time.monotonic() - started, 15)

    def test_a_unit_of_another_family_is_told_and_never_written_to(self):
        for unit, chosen, told in [("feeltech", "jds6600", "No JDS6600 answer"),
                                   ("jds6600", "feeltech", "No FeelTech answer")]:
            with self.subTest(unit=unit, chosen=chosen):
                stand_in = self.stand_in(unit)
                result = self.orlend(stand_in, chosen, "--set", "1k")
                self.assertEqual(result.returncode, 3, result.stderr)
                self.assertIn(f"{told} on {stand_in.device}", result.stderr)
                reports = stand_in.commands()
                self.assertTrue(reports)
                self.assertFalse([report for report in reports if report["kind"] == "set"])

    def test_the_synthesizers_setup_is_a_usage_error_on_a_generator(self):
        stand_in = self.stand_in("feeltech")
        for option in (["--ppm", "20"], ["--offset", "9M"], ["--multiplier", "2"]):
            with self.subTest(option=option[0]):
                result = self.orlend(stand_in, "feeltech", "--set", "1k", *option)
                self.assertEqual(result.returncode, 2)
                self.assertIn("are for the DDS alone", result.stderr)
        self.assertEqual(stand_in.commands(timeout=0.5), [])

    def test_a_choice_that_is_none_is_a_usage_error_naming_the_models(self):
        stand_in = self.stand_in("feeltech")
        for choice in ("fy6900", "feeltech:fy9999"):
            with self.subTest(choice=choice):
                result = self.orlend(stand_in, choice, "--set", "1k")
                self.assertEqual(result.returncode, 2)
                self.assertIn(f'"{choice}" given to --generator', result.stderr)
                self.assertIn("jds6600:psg9080", result.stderr)
        self.assertEqual(stand_in.commands(timeout=0.5), [])


if __name__ == "__main__":
    unittest.main()
