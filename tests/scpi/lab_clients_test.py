#!/usr/bin/env python3
"""Lab software drives the synthesizer through a running orlend over SCPI:
PyVISA with its pure-Python backend over a SOCKET resource, a pymeasure
instrument, and lxi-tools' raw socket mode, each as the system installs it.
The bytes are read back at the virtual synthesizer. Loopback only; every
server is the test's own.
"""

import os
import socket
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "window"))
from e2e_support import (free_port, PROGRAM_ENVIRONMENT, WINDOW_NAME, DesktopTest,  # noqa: E402
                         Simulator, open_menu, wait_for, windows_named, xdotool)
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from server_clients import listening, lxi, remembered, started  # noqa: E402

import pyvisa  # noqa: E402  the system's python3-pyvisa, with python3-pyvisa-py
from pymeasure.adapters import VISAAdapter  # noqa: E402
from pymeasure.instruments import Instrument  # noqa: E402

BINARY = os.path.abspath(os.environ.get("ORLEND_BINARY", "build/orlend"))


def raw_scpi(port, command):
    """What lxi-tools' raw socket mode prints of the answer."""
    return lxi("scpi", "-a", "127.0.0.1", "-p", str(port), "-r", command).stdout.strip()


class Synthesizer(Instrument):
    """What a pymeasure user writes for it: exact hertz, so %d, not %g."""
    frequency = Instrument.control("FREQ?", "FREQ %d", "The output frequency in hertz.")

    def __init__(self, resource):
        super().__init__(VISAAdapter(resource, visa_library="@py", read_termination="\n",
                                     write_termination="\n"), "orlend")


class LabClientsTest(DesktopTest):
    def setUp(self):
        super().setUp()
        self.synthesizer = Simulator()
        self.addCleanup(self.synthesizer.close)
        self.port = free_port()
        self.resource = f"TCPIP0::127.0.0.1::{self.port}::SOCKET"

    def start(self, *arguments, window=False):
        environment = {**os.environ, **PROGRAM_ENVIRONMENT}
        if not window:
            environment.pop("DISPLAY", None)
            arguments = (*arguments, "--no-window")
        return started(self, [BINARY, "--port", self.synthesizer.device, *arguments],
                       stderr=subprocess.DEVNULL, env=environment)

    def wait_for_server(self):
        wait_for(lambda: listening(self.port), what="the server")

    def visa(self):
        manager = pyvisa.ResourceManager("@py")
        self.addCleanup(manager.close)
        instrument = manager.open_resource(self.resource, read_termination="\n",
                                           write_termination="\n", timeout=10000)
        self.addCleanup(instrument.close)
        return instrument

    def test_pyvisa_identifies_sets_reads_back_and_reads_the_queue(self):
        self.start("--scpi", str(self.port))
        self.wait_for_server()
        instrument = self.visa()
        maker, model, serial, version = instrument.query("*IDN?").split(",")
        self.assertEqual((maker, serial), ("orlend", "0"))
        self.assertIn("DDS", model)
        self.assertEqual(version, subprocess.run([BINARY, "--version"], capture_output=True,
                                                 text=True).stdout.split()[1])

        instrument.write("FREQ 7.074 MHz")
        self.assertEqual(instrument.query("*OPC?"), "1")
        self.assertEqual(self.synthesizer.frames(), [7074000])
        self.assertEqual(instrument.query("FREQ?"), "+7.07400000E+06")
        self.assertEqual(instrument.query("SYST:ERR?"), '0,"No error"')

        # Several units in one message, one reply line.
        self.assertEqual(instrument.query("FREQ 7074123;*OPC?;:FREQ?"), "1;+7.07412300E+06")
        self.assertEqual(self.synthesizer.frames(), [7074123])

        # Out of range: into the queue, nothing on the line.
        instrument.write("FREQ 20 MHz")
        self.assertEqual(instrument.query("SYST:ERR?"), '-222,"Data out of range"')
        self.assertEqual(instrument.query("SYST:ERR?"), '0,"No error"')
        self.assertEqual(self.synthesizer.frames(timeout=0.5), [])

    def test_pymeasure_controls_the_frequency_exactly(self):
        self.start("--scpi", str(self.port))
        self.wait_for_server()
        synthesizer = Synthesizer(self.resource)
        self.addCleanup(synthesizer.shutdown)
        self.assertTrue(synthesizer.id.startswith("orlend,"))
        synthesizer.frequency = 14074123
        # pymeasure 0.9 makes .complete a property of the instance, which
        # Python does not call: its query, asked directly.
        self.assertEqual(synthesizer.ask("*OPC?").strip(), "1")
        self.assertEqual(self.synthesizer.frames(), [14074123])
        self.assertEqual(synthesizer.frequency, 14074123.0)
        self.assertEqual(synthesizer.ask("SYST:ERR?").strip(), '0,"No error"')
        synthesizer.write("FREQ 1E9")
        synthesizer.clear()
        self.assertEqual(synthesizer.values("*STB?"), [0])

    def test_lxi_sets_and_reads_and_every_connection_sees_one_queue(self):
        self.start("--scpi", f"127.0.0.1:{self.port}")
        self.wait_for_server()
        self.assertEqual(raw_scpi(self.port, "FREQ 1MHZ"), "")
        self.assertEqual(self.synthesizer.frames(), [1000000])
        self.assertEqual(raw_scpi(self.port, "FREQ?"), "+1.00000000E+06")
        # Each lxi call is a connection of its own: the queue is the instrument's.
        self.assertEqual(raw_scpi(self.port, "VOLT 1"), "")
        self.assertEqual(raw_scpi(self.port, "SYST:ERR?"), '-113,"Undefined header"')
        self.assertEqual(raw_scpi(self.port, "SYST:ERR?"), '0,"No error"')

    def test_a_script_for_a_siglent_sdg_drives_it_over_the_raw_socket(self):
        # As scripts written for an SDG generator reach it on port 5025: a
        # socket of their own, a line a command.
        self.start("--scpi", str(self.port))
        self.wait_for_server()
        with socket.create_connection(("127.0.0.1", self.port), timeout=10) as connection:
            replies = connection.makefile("r", encoding="ascii", newline="\n")

            def ask(line):
                connection.sendall(line.encode() + b"\n")
                return replies.readline().rstrip("\n")
            self.assertEqual(ask("IDN-SGLT-PRI?"), "IDN-SGLT-PRI SDG1062X")
            connection.sendall(b"C1:BSWV FRQ,4321\n")
            self.assertEqual(self.synthesizer.frames(), [4321])
            connection.sendall(b"C1:OUTP LOAD,50;BSWV AMP,1.5,OFST,-0.25;OUTP ON\n")
            self.assertEqual(ask("C1:BSWV?;OUTP?"),
                             "C1:BSWV WVTP,SINE,FRQ,4321HZ,AMP,1.5V,OFST,-0.25V,PHSE,0;"
                             "C1:OUTP ON,LOAD,50")
            self.assertEqual(ask("SYST:ERR?"), '0,"No error"')
        # lxi's raw mode, a connection of its own: the same instrument's wave.
        self.assertEqual(raw_scpi(self.port, "C1:BSWV?"),
                         "C1:BSWV WVTP,SINE,FRQ,4321HZ,AMP,1.5V,OFST,-0.25V,PHSE,0")
        raw_scpi(self.port, "C2:BSWV FRQ,1000")
        self.assertEqual(raw_scpi(self.port, "SYST:ERR?"),
                         '-114,"Header suffix out of range; the synthesizer has channel 1 alone"')
        self.assertEqual(self.synthesizer.frames(timeout=0.5), [])

    def test_opc_on_a_stalled_line_tells_the_truth(self):
        self.start("--scpi", str(self.port))
        self.wait_for_server()
        instrument = self.visa()
        instrument.write("FREQ 1000000")
        self.assertEqual(instrument.query("*OPC?"), "1")
        self.assertEqual(self.synthesizer.frames(), [1000000])

        # The far end stops taking data, as a stalled adapter does.
        self.synthesizer.stop_taking()
        instrument.write("FREQ 2000000")
        self.assertEqual(instrument.query("*OPC?"), "0")
        self.assertEqual(instrument.query("*ESR?"), str(8 + 16))  # device and execution errors
        error = instrument.query("SYST:ERR?")
        self.assertTrue(error.startswith('-240,"Hardware error; '), error)
        self.assertIn(self.synthesizer.device, error)
        self.assertEqual(instrument.query("FREQ?"), "+1.00000000E+06")
        self.synthesizer.take_again()
        self.assertEqual(self.synthesizer.frames(timeout=0.5), [])  # nothing of it later

    def test_a_sweep_puts_exactly_its_frames_on_the_line_and_abort_ends_it(self):
        self.start("--scpi", str(self.port))
        self.wait_for_server()
        instrument = self.visa()
        instrument.write("FREQ:STAR 1 MHz;STOP 1.004 MHz;:SWE:STEP 1 kHz;DWEL 1 ms;"
                         ":FREQ:MODE SWE")
        self.assertEqual(instrument.query("SWE:POIN?"), "5")
        self.assertEqual(instrument.query("INIT;*OPC?"), "1")
        self.assertEqual(self.synthesizer.frames(), [1000000, 1001000, 1002000, 1003000, 1004000])

        # Continuous: pass after pass until ABORt, which ends it at once.
        instrument.write("SWE:DWEL 1 s;:INIT:CONT ON")
        self.assertEqual([self.synthesizer.next_frame()["hertz"] for _ in range(2)],
                         [1000000, 1001000])
        self.assertEqual(instrument.query("ABOR;*OPC?"), "1")
        self.assertEqual(self.synthesizer.frames(timeout=1.5), [])
        self.assertEqual(instrument.query("SYST:ERR?"), '0,"No error"')

    def test_the_window_follows_and_its_menu_switches_the_server(self):
        program = self.start("--scpi", str(self.port), window=True)
        window = wait_for(lambda: next(iter(windows_named(WINDOW_NAME)), None), what="the window")
        self.wait_for_server()
        instrument = self.visa()
        instrument.write("FREQ 7074000")
        wait_for(lambda: self.reader.status_line(program.pid) == "7,074,000Hzを出力中",
                 what="the status line")
        self.assertEqual(self.synthesizer.frames(), [7074000])
        instrument.close()

        xdotool("windowfocus", "--sync", window)
        open_menu(program.pid, "shift+F10")
        xdotool("key", "i")

        wait_for(lambda: not listening(self.port), what="the server to stop")
        wait_for(lambda: remembered("[scpi]\nenabled=false"), what="the choice remembered")


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False, verbosity=2).result.wasSuccessful() else 1)
