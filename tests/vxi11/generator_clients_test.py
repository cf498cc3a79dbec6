#!/usr/bin/env python3
"""The remote clients on a generator's line: rigctl -m 2, lxi-tools and
PyVISA over SCPI's raw socket and over VXI-11, and a Siglent scope's Bode
session, against orlend --generator on the simulator's stand-in of each
model. The stand-in's --json log is the line: the exact commands, in the
order the clients asked, each written only once the reply to the one
before had come (the stand-in's replies are late, so that one written
sooner shows).

Run under tests/support/private-network: port 111 stays on a loopback of
the test's own.
"""

import collections
import decimal
import os
import socket
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "window"))
from e2e_support import PROGRAM_ENVIRONMENT, Simulator, free_port, wait_for  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from server_clients import listening, lxi, started  # noqa: E402
sys.path.insert(0, os.path.dirname(__file__))
from siglent_scope_test import PLOT_START, ScopeClient  # noqa: E402

import pyvisa  # noqa: E402

BINARY = os.path.abspath(os.environ.get("ORLEND_BINARY", "build/orlend"))
SIMULATOR = os.path.abspath(os.environ.get("ORLEND_SIMULATOR", "build/orlend-dds-sim"))
REPLY_DELAY_MS = "20"
MICROHERTZ = 10**6

# One row a model: its family and name, its maximum in hertz, its step as a
# power of ten of a hertz, the exact commands that set and read back 1 kHz,
# 1.5 V peak to peak and the output on, and the one that reads the offset.
Model = collections.namedtuple(
    "Model", "family name maximum resolution kilohertz amplitude output_on offset_read")
MODELS = [
    Model("feeltech", "fy6900", 60_000_000, -6, ("WMF1000.000000", "RMF"),
          ("WMA1.5000", "RMA"), ("WMN1", "RMN"), "RMO"),
    Model("feeltech", "fy6900-100m", 100_000_000, -6, ("WMF1000.000000", "RMF"),
          ("WMA1.5000", "RMA"), ("WMN1", "RMN"), "RMO"),
    Model("feeltech", "fy6800", 60_000_000, -6, ("WMF00001000000000", "RMF"),
          ("WMA1.5000", "RMA"), ("WMN1", "RMN"), "RMO"),
    Model("jds6600", "jds6600", 60_000_000, -2, (":w23=100000,0.", ":r23=0."),
          (":w25=1500.", ":r25=0."), (":w20=1,0.", ":r20=0."), ":r27=0."),
    Model("jds6600", "koolertron80", 80_000_000, -2, (":w13=100000,0.", ":r13=0."),
          (":w15=1500.", ":r15=0."), (":w10=1,0.", ":r10=0."), ":r17=0."),
    Model("jds6600", "psg9080", 80_000_000, -3, (":w13=1000000,0.", ":r13=0."),
          (":w15=1500.", ":r15=0."), (":w10=1,0.", ":r10=0."), ":r17=0."),
]


def at_resolution(hertz, resolution):
    """Micro-hertz rounded to the model's step, halves to even."""
    step = decimal.Decimal(10) ** resolution
    steps = (decimal.Decimal(hertz) / step).quantize(1, rounding=decimal.ROUND_HALF_EVEN)
    return int(steps * step * MICROHERTZ)


class StandIn(Simulator):
    """orlend-dds-sim --json standing in for the model, its replies late;
    its log read as the DDS's frames are."""

    def __init__(self, model, *faults):
        self.process = subprocess.Popen(
            [SIMULATOR, "--json", "--generator", model.family, "--model", model.name,
             "--reply-delay", REPLY_DELAY_MS, *faults], stdout=subprocess.PIPE,
            stderr=subprocess.PIPE, bufsize=0)
        self.device = self.process.stderr.readline().decode().strip()
        assert self.device.startswith("/dev/pts/"), self.device
        self.pending = b""
        assert self.next_frame() == {"device": self.device}

    def taken(self, timeout=5.0):
        """Every command taken until the line has been quiet for a while."""
        found = []
        while (report := self.next_frame(timeout)) is not None:
            found.append(report)
            timeout = 0.5
        return found


class GeneratorClientsTest(unittest.TestCase):
    def for_each_model(self, check):
        """check(model, stand_in) with the program serving on each model's
        stand-in, a subtest each; both end with it (port 111 is the next
        one's)."""
        for model in MODELS:
            with self.subTest(model=model.name):
                try:
                    check(model, self.serve(model))
                finally:
                    self.doCleanups()

    def serve(self, model, *faults):
        """orlend on the model's stand-in (with the faults asked of it), with
        a home of its own, serving rigctl, SCPI and VXI-11; the stand-in."""
        home = tempfile.TemporaryDirectory()
        self.addCleanup(home.cleanup)
        stand_in = StandIn(model, *faults)
        self.addCleanup(stand_in.close)
        self.rigctl_port, self.scpi_port = free_port(), free_port()
        environment = {**os.environ, **PROGRAM_ENVIRONMENT, "HOME": home.name,
                       "XDG_CONFIG_HOME": home.name, "XDG_RUNTIME_DIR": home.name}
        environment.pop("DISPLAY", None)
        process = started(self, [BINARY, "--port", stand_in.device, "--generator", model.family,
                                 "--listen", f"127.0.0.1:{self.rigctl_port}",
                                 "--scpi", f"127.0.0.1:{self.scpi_port}", "--vxi11",
                                 "--no-window"], stderr=subprocess.DEVNULL, env=environment)
        for port in (self.rigctl_port, self.scpi_port, 111):
            wait_for(lambda: listening(port) or process.poll() is not None, what=f"port {port}")
        self.assertIsNone(process.poll())
        return stand_in

    def assert_line(self, stand_in, expected, after_identification=False):
        """The commands the stand-in took since last asked are the expected
        ones (those after the unit's identification, if asked), each
        answered and awaited."""
        taken = stand_in.taken()
        self.assertTrue(all(report["awaited"] and report["answered"] for report in taken),
                        taken)
        commands = [report["command"] for report in taken]
        if after_identification:
            commands = commands[-len(expected):]
        self.assertEqual(commands, expected)
        return taken

    def raw_scpi(self, command):
        """lxi-tools over SCPI's raw socket: the answer."""
        return lxi("scpi", "-a", "127.0.0.1", "-p", str(self.scpi_port), "-r",
                   command).stdout.strip()

    def rigctl(self, *commands):
        result = subprocess.run(["rigctl", "-m", "2", "-r", f"127.0.0.1:{self.rigctl_port}",
                                 *commands], capture_output=True, text=True, timeout=30)
        return result.stdout + result.stderr

    def rigctl_protocol(self, command, end):
        """What the server answers a command of rigctl's protocol, as
        rigctl -m 2 reads it: up to the end that closes it."""
        with socket.create_connection(("127.0.0.1", self.rigctl_port), timeout=10) as client:
            client.sendall(command.encode() + b"\n")
            received = b""
            while not received.endswith(end):
                chunk = client.recv(65536)
                self.assertTrue(chunk, received)
                received += chunk
        return received.decode()

    def dump_state(self):
        """What rigctl -m 2 asks on opening: the receive range on its fourth
        line."""
        return self.rigctl_protocol("\\dump_state", b"done\n").splitlines()

    def visa(self, resource):
        manager = pyvisa.ResourceManager("@py")
        self.addCleanup(manager.close)
        instrument = manager.open_resource(resource, read_termination="\n",
                                           write_termination="\n", timeout=5000)
        self.addCleanup(instrument.close)
        return instrument

    def test_rigctl_sets_reads_and_learns_the_models_range(self):
        def check(model, stand_in):
            # Answered once the unit has read back what it holds.
            self.assertEqual(self.rigctl("F", "1000", "f").split(), ["1000"])
            self.assert_line(stand_in, list(model.kilohertz), after_identification=True)
            self.assertEqual(self.dump_state()[3].split()[:2],
                             ["0.000000", f"{model.maximum}.000000"])
            # Past the model's range: refused, nothing on the line.
            self.assertIn("Invalid parameter", self.rigctl("F", str(model.maximum + 1)))
            self.assertEqual(stand_in.taken(timeout=0.5), [])
            self.assertEqual(self.rigctl("F", str(model.maximum), "f").split(),
                             [str(model.maximum)])
            stand_in.taken()
        self.for_each_model(check)

    def test_lab_clients_set_the_channel_over_scpi_and_vxi11(self):
        def check(model, stand_in):
            raw = self.raw_scpi
            self.assertEqual(raw("FREQ 1 KHZ;:VOLT 1.5;:OUTP ON;*OPC?"), "1")
            self.assert_line(stand_in, [*model.kilohertz, *model.amplitude, *model.output_on],
                             after_identification=True)
            self.assertEqual(raw("SYST:ERR?"), '0,"No error"')
            self.assertEqual(raw("FREQ? MAX;:VOLT?;:OUTP?"),
                             f"{model.maximum:+.8E};+1.50000000E+00;1")

            # A fraction at the model's step, through PyVISA's socket.
            raw_socket = self.visa(f"TCPIP0::127.0.0.1::{self.scpi_port}::SOCKET")
            self.assertEqual(raw_socket.query("FREQ 1234.5678915;*OPC?"), "1")
            held = at_resolution("1234.5678915", model.resolution)
            taken = stand_in.taken()
            self.assertEqual([(report["kind"], report.get("value")) for report in taken],
                             [("set", held), ("read", None)])
            self.assertEqual(taken[1]["command"], model.kilohertz[1])
            self.assertTrue(all(report["awaited"] for report in taken), taken)
            self.assertEqual(round(float(raw_socket.query("FREQ?")) * MICROHERTZ), held)

            # Over VXI-11: lxi-tools' link per call, PyVISA's INSTR.
            self.assertEqual(lxi("scpi", "-a", "127.0.0.1", "OUTP OFF;*OPC?").stdout.strip(),
                             "1")
            self.assertEqual([report["command"] for report in stand_in.taken()][1:],
                             [model.output_on[1]])
            instrument = self.visa("TCPIP0::127.0.0.1::inst0::INSTR")
            self.assertEqual(instrument.query("VOLT:OFFS -0.5;:FUNC SIN;*OPC?"), "1")
            taken = stand_in.taken()
            self.assertEqual([(report["kind"], report.get("setting")) for report in taken][::2],
                             [("set", "offset"), ("set", "waveform")])
            self.assertEqual([report["kind"] for report in taken][1::2], ["read", "read"])
            self.assertTrue(all(report["awaited"] for report in taken), taken)
            self.assertEqual(instrument.query("VOLT:OFFS?;:SYST:ERR?"),
                             '-5.00000000E-01;0,"No error"')
            # Past the model's amplitude: refused, its reason queued.
            self.assertEqual(instrument.query("VOLT 30;*OPC?;:SYST:ERR?"),
                             '1;-222,"Data out of range"')
            self.assertEqual(stand_in.taken(timeout=0.5), [])
        self.for_each_model(check)

    def test_a_siglent_scopes_bode_session_steps_amplitude_and_frequency_in_order(self):
        def check(model, stand_in):
            scope = ScopeClient(over_udp=True)
            self.assertTrue(scope.command("IDN-SGLT-PRI?").startswith("IDN-SGLT-PRI SDG"))
            scope.command(PLOT_START)
            taken = stand_in.taken()
            self.assertTrue(all(report["awaited"] for report in taken), taken)
            sets = [(report["setting"], report["value"]) for report in taken
                    if report["kind"] == "set"]
            self.assertEqual(sets[-5:], [("waveform", 0), ("frequency", 15000 * MICROHERTZ),
                                         ("amplitude", 2 * MICROHERTZ), ("offset", 0),
                                         ("output", 1)])
            steps = [("0.5", "10"), ("1", "10.8890427"), ("1.5", "1000000")]
            for amplitude, frequency in steps:
                scope.command(f"C1:BSWV AMP,{amplitude},FRQ,{frequency}")
                taken = stand_in.taken()
                self.assertTrue(all(report["awaited"] for report in taken), taken)
                self.assertEqual(
                    [(report["kind"], report["setting" if report["kind"] == "set" else
                                             "command"], report.get("value"))
                     for report in taken],
                    [("set", "amplitude", at_resolution(amplitude, -6)),
                     ("read", model.amplitude[1], None),
                     ("set", "frequency", at_resolution(frequency, model.resolution)),
                     ("read", model.kilohertz[1], None)])
            # Read back from the generator: each of its settings asked.
            self.assertEqual(scope.command("C1:BSWV?").strip(),
                             "C1:BSWV WVTP,SINE,FRQ,1000000HZ,AMP,1.5V,OFST,0V,PHSE,0")
            reads = [model.kilohertz[1], model.amplitude[1], model.offset_read,
                     model.output_on[1]]
            self.assert_line(stand_in, reads)
            scope.command("C1:BSWV AMP,1,FRQ,10.8890427")
            stand_in.taken()
            held = decimal.Decimal(at_resolution("10.8890427", model.resolution)) / MICROHERTZ
            self.assertEqual(scope.command("C1:BSWV?").strip(),
                             f"C1:BSWV WVTP,SINE,FRQ,{held.normalize():f}HZ,AMP,1V,OFST,0V,"
                             "PHSE,0")
            self.assert_line(stand_in, reads)
            scope.command("C1:OUTP OFF")
            self.assertEqual([(report["kind"], report.get("value"))
                              for report in stand_in.taken()], [("set", 0), ("read", None)])
            self.assertEqual(scope.command("SYST:ERR?").strip(), '0,"No error"')
        self.for_each_model(check)

    def test_a_missing_or_garbled_reply_is_each_clients_error(self):
        # After the unit has told its model and its frequency format (four
        # commands), its replies do not come, or come garbled.
        # The fault, its words in the queue, rigctl's report, and the
        # commands written: nothing after a write that got no reply, its
        # read-back after a garbled acknowledgement, whose reply is garbled.
        faults = [("--no-reply-after", "did not answer in time", "RPRT -5",
                   ["WMF1000.000000", "WMA1.0000"]),
                  ("--garble-after", "answered what is no reply to the command", "RPRT -6",
                   ["WMF1000.000000", "RMF", "WMA1.0000", "RMA"])]
        for option, words, rigctl_report, written in faults:
            with self.subTest(fault=option):
                try:
                    stand_in = self.serve(MODELS[0], option, "4")
                    # Hamlib's timeout and I/O error, as rigctl -m 2 reads them.
                    self.assertEqual(self.rigctl_protocol("F 1000", b"\n"), rigctl_report + "\n")
                    self.assertEqual(self.raw_scpi("VOLT 1;*OPC?"), "0")
                    self.assertEqual(self.raw_scpi("SYST:ERR?"),
                                     f'-240,"Hardware error; {stand_in.device} {words}"')
                    commands = [report["command"] for report in stand_in.taken()]
                    self.assertEqual(commands[-len(written):], written)
                finally:
                    self.doCleanups()


if __name__ == "__main__":
    unittest.main(verbosity=2)
