#!/usr/bin/env python3
"""Hamlib's own clients tune the synthesizer through a running orlend:
rigctl (-m 2, NET rigctl) and Hamlib's Python module, against orlend with
its window (which must follow) and without one. The bytes are read back at
the virtual synthesizer. Loopback only; every server is the test's own.
"""

import os
import select
import signal
import socket
import subprocess
import sys
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "window"))
from e2e_support import (free_port, PROGRAM_ENVIRONMENT, TXT_MHZ, WINDOW_NAME, DesktopTest,  # noqa: E402
                         Simulator, open_menu, wait_for, windows_named, xdotool)
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from server_clients import listening, started  # noqa: E402

BINARY = os.path.abspath(os.environ.get("ORLEND_BINARY", "build/orlend"))


def start_process(test, arguments):
    process = subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)

    def stop():
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
    test.addCleanup(stop)
    return process


def rigctl(port, *commands):
    """rigctl exits 0 even when a command fails: its output tells."""
    result = subprocess.run(["rigctl", "-m", "2", "-r", f"127.0.0.1:{port}", *commands],
                            capture_output=True, text=True, timeout=30)
    return result.stdout + result.stderr


class RealClientsTest(DesktopTest):
    def setUp(self):
        super().setUp()
        self.synthesizer = Simulator()
        self.addCleanup(self.synthesizer.close)
        self.port = free_port()

    def start(self, *arguments, window=True):
        environment = {**os.environ, **PROGRAM_ENVIRONMENT}
        if not window:
            environment.pop("DISPLAY", None)
        return started(self, [BINARY, "--port", self.synthesizer.device, *arguments],
                       stderr=subprocess.PIPE, text=True, env=environment)

    def wait_for_server(self):
        wait_for(lambda: listening(self.port), what="the server")

    def test_rigctl_and_python_tune_it_and_the_window_follows(self):
        program = self.start("--listen", str(self.port))
        wait_for(lambda: windows_named(WINDOW_NAME), what="the window")
        self.wait_for_server()

        self.assertEqual(rigctl(self.port, "F", "7074000", "f").split(), ["7074000"])
        self.assertEqual(self.synthesizer.frames(), [7074000])
        wait_for(lambda: self.reader.status_line(program.pid) == "7,074,000Hzを出力中",
                 what="the status line")
        self.assertEqual(self.reader.field_texts(program.pid), ["7", "074", "000"])

        import Hamlib  # the system's python3-hamlib
        Hamlib.rig_set_debug(Hamlib.RIG_DEBUG_NONE)
        rig = Hamlib.Rig(Hamlib.RIG_MODEL_NETRIGCTL)
        rig.set_conf("rig_pathname", f"127.0.0.1:{self.port}")
        rig.open()
        self.assertEqual(rig.error_status, 0)
        rig.set_freq(Hamlib.RIG_VFO_CURR, 10000000.5)  # halves to even
        self.assertEqual(rig.error_status, 0)
        rig.close()
        self.assertEqual(self.synthesizer.frames(), [10000000])
        # Hamlib answers get_freq from its own cache; a new client asks orlend.
        self.assertEqual(rigctl(self.port, "f").split(), ["10000000"])
        wait_for(lambda: self.reader.field_texts(program.pid) == ["10", "000", "000"],
                 what="the fields")

        # Out of range: an error for the client, nothing on the line, no box.
        self.assertIn("Invalid parameter", rigctl(self.port, "F", "16777216"))
        self.assertEqual(self.synthesizer.frames(timeout=0.5), [])
        self.assertEqual(self.reader.boxes(program.pid), [])

    def test_the_server_switched_on_in_the_menu_serves_without_qt_network(self):
        def network_loaded(pid):
            with open(f"/proc/{pid}/maps") as maps:
                return "libQt6Network" in maps.read()

        if listening(4532):
            self.skipTest("something else listens on rigctld's port 4532")
        program = self.start()
        window = wait_for(lambda: next(iter(windows_named(WINDOW_NAME)), None), what="the window")
        self.assertFalse(network_loaded(program.pid))

        xdotool("windowfocus", "--sync", window)
        open_menu(program.pid, "shift+F10")
        xdotool("key", "r")
        self.port = 4532
        self.wait_for_server()
        self.assertEqual(rigctl(self.port, "F", "7074000", "f").split(), ["7074000"])
        self.assertEqual(self.synthesizer.frames(), [7074000])
        self.assertFalse(network_loaded(program.pid))

    def test_without_a_window_it_serves_until_told_to_stop(self):
        program = self.start("--listen", f"127.0.0.1:{self.port}", "--no-window", window=False)
        self.wait_for_server()
        self.assertEqual(rigctl(self.port, "F", "3500000", "f").split(), ["3500000"])
        self.assertEqual(self.synthesizer.frames(), [3500000])
        program.send_signal(signal.SIGTERM)
        self.assertEqual(program.wait(timeout=10), 0)
        # The port was closed: the device can be opened exclusively again.
        probe = os.open(self.synthesizer.device, os.O_RDWR | os.O_NOCTTY)
        os.close(probe)

    def test_a_set_is_answered_only_once_the_line_has_taken_it(self):
        self.start("--listen", str(self.port), "--no-window", window=False)
        self.wait_for_server()
        self.assertEqual(rigctl(self.port, "F", "1000000", "f").split(), ["1000000"])
        self.assertEqual(self.synthesizer.frames(), [1000000])

        # The far end stops taking data, as a stalled adapter does.
        self.synthesizer.stop_taking()
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as client:
            client.sendall(b"F 2000000\nf\n")
            reader = client.makefile()
            replies = reader.readline(), reader.readline()
        self.assertEqual(replies, ("RPRT -5\n", "1000000\n"))
        self.synthesizer.take_again()
        self.assertEqual(self.synthesizer.frames(timeout=0.5), [])  # nothing of it later

    def test_before_anything_is_set_clients_read_what_the_fields_say(self):
        program = self.start("--listen", str(self.port))
        window = wait_for(lambda: next(iter(windows_named(WINDOW_NAME)), None), what="the window")
        self.wait_for_server()
        xdotool("windowfocus", "--sync", window)
        xdotool("mousemove", "--window", window, TXT_MHZ[0], TXT_MHZ[1], "click", "1")
        xdotool("key", "ctrl+a")
        xdotool("type", "--delay", "20", "7.074")
        wait_for(lambda: self.reader.field_texts(program.pid)[0] == "7.074", what="the field")
        # fldigi and others take 0 for a rig that does not answer.
        self.assertEqual(rigctl(self.port, "f").split(), ["7074000"])
        self.assertEqual(self.synthesizer.frames(timeout=0.5), [])

    def test_the_frequency_is_read_from_the_start_as_the_last_run_left_the_line(self):
        program = self.start("--listen", str(self.port), "--no-window", window=False)
        self.wait_for_server()
        self.assertEqual(rigctl(self.port, "F", "3573000").split(), [])
        self.assertEqual(self.synthesizer.frames(), [3573000])
        program.send_signal(signal.SIGTERM)
        self.assertEqual(program.wait(timeout=10), 0)

        self.start("--listen", str(self.port), "--no-window", window=False)
        self.wait_for_server()
        # fldigi and others take 0 for a rig that does not answer.
        self.assertEqual(rigctl(self.port, "f").split(), ["3573000"])
        self.assertEqual(self.synthesizer.frames(timeout=0.5), [])

    def test_the_synthesizer_gets_the_wire_frequency_and_everyone_sees_the_dial(self):
        environment = {**os.environ, **PROGRAM_ENVIRONMENT}
        environment.pop("DISPLAY", None)
        for options, dial, wire in ((["--offset", "9M"], "7.074M", 16074000),
                                    (["--ppm", "20"], "10M", 9999800),
                                    (["--multiplier", "4"], "3.5M", 14000000)):
            with self.subTest(options=options):
                result = subprocess.run([BINARY, "--set", dial, "--port", self.synthesizer.device,
                                         *options], env=environment, capture_output=True,
                                        text=True, timeout=10)
                self.assertEqual((result.returncode, result.stderr), (0, ""))
                self.assertEqual(self.synthesizer.frames(), [wire])

        self.start("--listen", str(self.port), "--no-window", "--offset", "9M", window=False)
        self.wait_for_server()
        # Clients take any difference for a turn of the dial: f reads back
        # exactly what was set.
        self.assertEqual(rigctl(self.port, "F", "7074000", "f").split(), ["7074000"])
        self.assertEqual(self.synthesizer.frames(), [16074000])
        # The dial range the setup allows: 0 … 16,777,215 - 9 MHz.
        self.assertIn("Invalid parameter", rigctl(self.port, "F", "7777216"))
        self.assertEqual(self.synthesizer.frames(timeout=0.5), [])

    def test_a_digital_mode_programs_session_through_hamlibs_python_module(self):
        self.start("--listen", str(self.port), "--no-window", window=False)
        self.wait_for_server()
        import Hamlib  # the system's python3-hamlib
        Hamlib.rig_set_debug(Hamlib.RIG_DEBUG_NONE)
        rig = Hamlib.Rig(Hamlib.RIG_MODEL_NETRIGCTL)
        rig.set_conf("rig_pathname", f"127.0.0.1:{self.port}")
        rig.open()
        self.assertEqual(rig.error_status, 0)
        # What WSJT-X and fldigi poll, then a band change in a data mode.
        for _ in range(3):
            rig.get_vfo()
            self.assertEqual(rig.error_status, 0)
            rig.get_freq(Hamlib.RIG_VFO_CURR)
            self.assertEqual(rig.error_status, 0)
            rig.get_mode(Hamlib.RIG_VFO_CURR)
            self.assertEqual(rig.error_status, 0)
        rig.set_freq(Hamlib.RIG_VFO_CURR, 7074000.0)
        self.assertEqual(rig.error_status, 0)
        rig.set_mode(Hamlib.RIG_MODE_PKTUSB, -1)  # the passband unchanged, as WSJT-X asks
        self.assertEqual(rig.error_status, 0)
        rig.close()
        self.assertEqual(self.synthesizer.frames(), [7074000])
        # A new client reads the mode back from orlend.
        self.assertEqual(rigctl(self.port, "m").split()[0], "PKTUSB")

    def test_rigctld_as_a_proxy_in_front_of_it_with_and_without_vfo_mode(self):
        self.start("--listen", str(self.port), "--no-window", window=False)
        self.wait_for_server()
        # With -o the proxy is in VFO mode, and its clients name the VFO.
        for options, vfo, hertz in (([], [], 7074000), (["-o"], ["VFOA"], 10136000)):
            with self.subTest(options=options):
                proxy = free_port()
                start_process(self, ["rigctld", "-m", "2", "-r", f"127.0.0.1:{self.port}",
                                     "-T", "127.0.0.1", "-t", str(proxy), *options])
                wait_for(lambda: listening(proxy), what=f"rigctld on port {proxy}")
                self.assertEqual(rigctl(proxy, "F", *vfo, str(hertz), "f", *vfo).split(),
                                 [str(hertz)])
                self.assertEqual(self.synthesizer.frames(), [hertz])

    def test_rigctlcom_presents_it_as_a_ts2000_on_a_serial_port(self):
        self.start("--listen", str(self.port), "--no-window", window=False)
        self.wait_for_server()
        master, slave = os.openpty()
        self.addCleanup(os.close, master)
        device = os.ttyname(slave)
        os.close(slave)
        rigctlcom = start_process(self, ["rigctlcom", "-m", "2", "-r", f"127.0.0.1:{self.port}",
                                         "-R", device, "-S", "9600"])

        def has_opened_its_port():
            descriptors = f"/proc/{rigctlcom.pid}/fd"
            try:
                return any(os.readlink(os.path.join(descriptors, fd)) == device
                           for fd in os.listdir(descriptors))
            except OSError:
                return False
        wait_for(has_opened_its_port, timeout=20, what="rigctlcom to open its port")

        def ask(command, timeout=10.0):
            os.write(master, command)
            reply = b""
            deadline = time.monotonic() + timeout
            while not reply.endswith(b";") and time.monotonic() < deadline:
                if select.select([master], [], [], 0.1)[0]:
                    try:
                        reply += os.read(master, 256)
                    except OSError:  # EIO until rigctlcom has opened its side
                        time.sleep(0.1)
            return reply

        def first_answer(command):
            """rigctlcom flushes its port's input as it sets the port up,
            after opening it: a command sent in between is lost. So it is
            sent again until answered, and the answers to the copies are
            let come and dropped before the test goes on."""
            for _ in range(20):
                if reply := ask(command, timeout=1.0):
                    while select.select([master], [], [], 1.0)[0]:
                        os.read(master, 256)
                    return reply
            return b""

        self.assertEqual(first_answer(b"FA;"), b"FA00000000000;")  # nothing set yet, no window
        # A frequency no other test leaves remembered: Hamlib does not set
        # one that it believes the rig already has.
        os.write(master, b"FA00014080000;")
        self.assertEqual(self.synthesizer.frames(), [14080000])
        self.assertEqual(ask(b"FA;"), b"FA00014080000;")

    def test_a_port_in_use_is_said_and_only_the_window_goes_on_without_the_server(self):
        with socket.socket() as squatter:
            squatter.bind(("127.0.0.1", self.port))
            squatter.listen()
            headless = self.start("--listen", str(self.port), "--no-window", window=False)
            # Its own exit status, not the serial port's, and no word of going on.
            self.assertEqual(headless.wait(timeout=10), 4)
            told = headless.stderr.read()
            self.assertIn(f"127.0.0.1:{self.port} で受け付けられないため、終了します", told)
            self.assertNotIn("続けます", told)

            program = self.start("--listen", str(self.port))
            wait_for(lambda: self.reader.boxes(program.pid), what="the box")
            (title, text), = self.reader.boxes(program.pid)
            self.assertEqual(title, "Orlend")
            self.assertIn(f"127.0.0.1:{self.port} で受け付けられません", text)
            self.assertIn("リモート制御なしで続けます", text)
            self.assertIsNone(program.poll())


if __name__ == "__main__":
    if not os.environ.get("DBUS_SESSION_BUS_ADDRESS"):
        sys.exit("run under dbus-run-session: the screen reader's bus is the test's own")
    sys.exit(0 if unittest.main(exit=False, verbosity=2).result.wasSuccessful() else 1)
