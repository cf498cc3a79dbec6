#!/usr/bin/env python3
"""mDNS, as LXI instruments announce themselves, through avahi-daemon as
Debian ships it (unpacked, scripts/unpack-daemons.sh) on the namespace's
loopback and a system bus of the test's own, read back with avahi-browse
and lxi discover -m: what is announced, and that it follows avahi-daemon's
life (restarted, or started after orlend) and a second orlend beside.

Run under tests/support/private-network: multicast stays on a loopback of
the test's own.
"""

import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "window"))
from e2e_support import PROGRAM_ENVIRONMENT, Simulator, wait_for  # noqa: E402

from vxi11_support import BINARY, lxi, unpacked, unpacked_environment  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
NAME = "orlend DDS synthesizer ("
# How long avahi-daemon may take to show what orlend asks it to announce,
# from when avahi-browse first answers: its probing takes about a second.
ANNOUNCED_WITHIN = 10


class AnnouncementTest(unittest.TestCase):
    def setUp(self):
        socket = "/run/dbus/system_bus_socket"
        # The next test's bus is waited for by its socket.
        self.addCleanup(lambda: os.path.exists(socket) and os.unlink(socket))
        bus = subprocess.Popen(["dbus-daemon", "--nofork", "--nopidfile",
                                f"--config-file={HERE}/system-bus.conf"],
                               stderr=subprocess.DEVNULL)
        self.addCleanup(bus.wait)
        self.addCleanup(bus.terminate)
        wait_for(lambda: os.path.exists(socket), what="the bus")
        os.makedirs("/run/avahi-daemon", exist_ok=True)
        self.home = tempfile.TemporaryDirectory()
        self.addCleanup(self.home.cleanup)

    def start_avahi(self):
        avahi = subprocess.Popen([unpacked("usr/sbin/avahi-daemon"), "--no-drop-root",
                                  "--no-chroot", "--no-rlimits", "-f", f"{HERE}/avahi-daemon.conf"],
                                 env=unpacked_environment(), stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: avahi.poll() is None and self.stop_avahi(avahi))
        wait_for(lambda: self.browse() is not None, timeout=30, what="avahi-daemon")
        return avahi

    def stop_avahi(self, avahi):
        avahi.terminate()
        avahi.wait(timeout=10)

    def browse(self):
        """What avahi-browse resolves: (type, name, port, TXT) of each service."""
        result = subprocess.run([unpacked("usr/bin/avahi-browse"), "-a", "-r", "-t", "-p"],
                                capture_output=True, text=True, timeout=20,
                                env=unpacked_environment())
        if result.returncode != 0:
            return None

        # avahi-browse -p writes each special character of a name as \DDD.
        def unescaped(name):
            return re.sub(r"\\(\d{3})", lambda digits: chr(int(digits.group(1))), name)
        return sorted((fields[4], unescaped(fields[3]), int(fields[8]), fields[9])
                      for fields in (line.split(";") for line in result.stdout.splitlines())
                      if fields[0] == "=")

    def announced(self, count, within=ANNOUNCED_WITHIN):
        """The services once avahi-browse resolves count of them."""
        return wait_for(lambda: len(services := self.browse() or []) == count and services,
                        timeout=within, what=f"{count} announcements")

    def serve(self, address, scpi_port=5025):
        """orlend on a virtual synthesizer of its own, serving VXI-11 and SCPI
        on the address, once its SCPI server answers."""
        synthesizer = Simulator()
        self.addCleanup(synthesizer.close)
        environment = {**os.environ, **PROGRAM_ENVIRONMENT, "HOME": self.home.name,
                       "XDG_CONFIG_HOME": self.home.name, "XDG_RUNTIME_DIR": self.home.name}
        environment.pop("DISPLAY", None)
        process = subprocess.Popen([BINARY, "--port", synthesizer.device, "--vxi11", address,
                                    "--scpi", f"{address}:{scpi_port}", "--no-window"],
                                   stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   env=environment)
        self.addCleanup(process.wait)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        wait_for(lambda: lxi("scpi", "-a", "127.0.0.1", "-p", str(scpi_port), "-r",
                             "*IDN?").returncode == 0, what="the server")
        return process

    def test_both_services_are_announced_with_their_keys_beyond_the_loopback_alone(self):
        self.start_avahi()
        process = self.serve("0.0.0.0")
        services = self.announced(2, within=30)
        version = subprocess.run([BINARY, "--version"], capture_output=True,
                                 text=True).stdout.split()[1]
        keys = (f'"FirmwareVersion={version}" "SerialNumber=0" '
                '"Model=serial DDS synthesizer" "Manufacturer=orlend" "txtvers=1"')
        (scpi_type, _, scpi_port, scpi_keys), (vxi_type, name, _, vxi_keys) = services
        self.assertEqual((scpi_type, scpi_port), ("_scpi-raw._tcp", 5025))
        self.assertEqual(vxi_type, "_vxi-11._tcp")
        self.assertTrue(name.startswith(NAME), name)
        for found in (scpi_keys, vxi_keys):
            self.assertEqual(sorted(found.split('" "')), sorted(keys.split('" "')))
        discovered = lxi("discover", "-m", "-t", "3").stdout
        self.assertIn("vxi-11 service on port", discovered)
        self.assertIn("scpi-raw service on port 5025", discovered)
        process.send_signal(signal.SIGTERM)
        process.wait(timeout=10)
        wait_for(lambda: self.browse() == [], timeout=30, what="the announcements to go")

    def test_nothing_is_announced_on_the_loopback(self):
        self.start_avahi()
        self.serve("127.0.0.1")
        time.sleep(1)
        self.assertEqual(self.browse(), [])

    def assert_both_announced_again(self, before=None):
        services = self.announced(2)
        self.assertEqual([kind for kind, *_ in services], ["_scpi-raw._tcp", "_vxi-11._tcp"])
        if before:
            self.assertEqual(services, before)

    def test_announced_again_after_avahi_daemon_restarts(self):
        avahi = self.start_avahi()
        self.serve("0.0.0.0")
        before = self.announced(2, within=30)
        self.stop_avahi(avahi)
        self.start_avahi()
        self.assert_both_announced_again(before)

    def test_announced_once_avahi_daemon_starts_after_orlend(self):
        self.serve("0.0.0.0")
        self.start_avahi()
        self.assert_both_announced_again()

    def test_an_avahi_daemon_that_stopped_answering_holds_nothing_up(self):
        avahi = self.start_avahi()
        avahi.send_signal(signal.SIGSTOP)
        self.addCleanup(avahi.send_signal, signal.SIGCONT)
        self.serve("0.0.0.0")
        for _ in range(3):
            started = time.monotonic()
            result = lxi("scpi", "-a", "127.0.0.1", "-p", "5025", "-r", "FREQ?")
            self.assertEqual(result.returncode, 0, result.stderr)
            self.assertLess(time.monotonic() - started, 5)
        avahi.send_signal(signal.SIGCONT)
        self.assert_both_announced_again()

    def test_two_orlends_on_one_machine_are_both_announced_under_names_of_their_own(self):
        self.start_avahi()
        self.serve("0.0.0.0", scpi_port=5025)
        first = self.announced(2, within=30)
        self.serve("0.0.0.0", scpi_port=5026)
        services = self.announced(4, within=30)
        scpi = sorted((port, name) for kind, name, port, _ in services if kind == "_scpi-raw._tcp")
        self.assertEqual([port for port, _ in scpi], [5025, 5026])
        (_, name), (_, second_name) = scpi
        self.assertTrue(name.startswith(NAME), name)
        self.assertEqual(second_name, f"{name} #2")
        vxi11 = sorted(name for kind, name, _, _ in services if kind == "_vxi-11._tcp")
        self.assertEqual(vxi11, [name, f"{name} #2"])
        # The first keeps its names.
        self.assertTrue(set(first) <= set(services), (first, services))


if __name__ == "__main__":
    unittest.main(verbosity=2)
