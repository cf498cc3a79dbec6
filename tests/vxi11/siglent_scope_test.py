#!/usr/bin/env python3
"""A Siglent oscilloscope's Bode plot, with orlend as its generator over
VXI-11, and the same SDG commands through lxi-tools and PyVISA.

No scope is at hand: ScopeClient is our own client, written from what the
public projects that stand in for an SDG generator in front of a Siglent
scope report of the scope's traffic (not from any of their code): a GETPORT
for the core program over UDP to port 111 (the SDS800X-HD; the SDS1000X-E
asks over TCP), then one VXI-11 link per command (create_link to inst0,
device_write, a device_read where the command asks something,
destroy_link), at the scope's own pace. Older firmware asks the portmapper
again before each link and expects the generator to have moved to another
port (--vxi11-alternate-ports).

Run under tests/support/private-network: port 111 stays on a loopback of
the test's own.
"""

import os
import socket
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "window"))
from e2e_support import PROGRAM_ENVIRONMENT, Simulator, wait_for  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from server_clients import listening, lxi, started  # noqa: E402
sys.path.insert(0, os.path.dirname(__file__))
from vxi11_support import read_record  # noqa: E402

import pyvisa  # noqa: E402

BINARY = os.path.abspath(os.environ.get("ORLEND_BINARY", "build/orlend"))
CORE = 0x0607AF
PLOT_START = "C1:OUTP LOAD,50;BSWV WVTP,SINE,PHSE,0,FRQ,15000,AMP,2,OFST,0;OUTP ON"


def opaque(data):
    return struct.pack(">I", len(data)) + data + b"\0" * (-len(data) % 4)


class ScopeClient:
    """What a Siglent scope does to its generator, command by command."""

    def __init__(self, over_udp=True):
        self.over_udp = over_udp
        self.xid = 0
        self.port = None
        self.ports_seen = []

    def message(self, program, version, procedure, arguments=b""):
        self.xid += 1
        return struct.pack(">10I", self.xid, 0, 2, program, version, procedure, 0, 0, 0, 0) + \
            arguments

    def getport(self):
        call = self.message(100000, 2, 3, struct.pack(">4I", CORE, 1, 6, 0))
        if self.over_udp:
            with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as udp:
                udp.settimeout(5)
                udp.sendto(call, ("127.0.0.1", 111))
                reply = udp.recv(512)
        else:
            with socket.create_connection(("127.0.0.1", 111), timeout=5) as tcp:
                tcp.sendall(struct.pack(">I", 0x8000_0000 | len(call)) + call)
                reply = read_record(tcp)
        self.port = struct.unpack(">I", reply[-4:])[0]
        self.ports_seen.append(self.port)
        return self.port

    def call(self, connection, procedure, arguments):
        call = self.message(CORE, 1, procedure, arguments)
        connection.sendall(struct.pack(">I", 0x8000_0000 | len(call)) + call)
        reply = read_record(connection)
        # xid, REPLY, accepted, verifier (AUTH_NONE), SUCCESS: results follow.
        assert struct.unpack(">5I", reply[4:24])[4] == 0, reply
        return reply[24:]

    def command(self, text, alternate_ports=False):
        """One link for one command, as the scope makes it; the answer of a
        query."""
        if self.port is None or alternate_ports:
            self.getport()
        with socket.create_connection(("127.0.0.1", self.port), timeout=5) as connection:
            results = self.call(connection, 10, struct.pack(">3I", 0x5C0FE, 0, 0) + opaque(b"inst0"))
            error, link = struct.unpack(">2I", results[:8])
            assert error == 0, error
            data = text.encode()
            results = self.call(connection, 11, struct.pack(">4I", link, 10000, 0, 8) + opaque(data))
            assert struct.unpack(">2I", results[:8]) == (0, len(data)), results
            answer = None
            if "?" in text:
                results = self.call(connection, 12, struct.pack(">6I", link, 1000, 10000, 0, 0, 0))
                error, _reason, length = struct.unpack(">3I", results[:12])
                assert error == 0, error
                answer = results[12:12 + length].decode()
            self.call(connection, 23, struct.pack(">I", link))
        return answer


class SiglentScopeTest(unittest.TestCase):
    def setUp(self):
        self.home = tempfile.TemporaryDirectory()
        self.addCleanup(self.home.cleanup)
        self.synthesizer = Simulator()
        self.addCleanup(self.synthesizer.close)

    def serve(self, *arguments):
        environment = {**os.environ, **PROGRAM_ENVIRONMENT, "HOME": self.home.name,
                       "XDG_CONFIG_HOME": self.home.name, "XDG_RUNTIME_DIR": self.home.name}
        environment.pop("DISPLAY", None)
        started(self, [BINARY, "--port", self.synthesizer.device, "--vxi11", *arguments,
                       "--no-window"], stderr=subprocess.DEVNULL, env=environment)
        wait_for(lambda: listening(111), what="the portmapper")

    def plot(self, scope, alternate_ports=False):
        """A short plot: its start, steps (a fraction among them, and one
        past the dial), its end; each step's frame awaited, as the scope
        waits for its measurement."""
        command = lambda text: scope.command(text, alternate_ports)  # noqa: E731
        self.assertTrue(command("IDN-SGLT-PRI?").startswith("IDN-SGLT-PRI SDG"))
        command(PLOT_START)
        self.assertEqual(self.synthesizer.frames(), [15000])
        self.assertEqual(command("C1:BSWV?").strip(),
                         "C1:BSWV WVTP,SINE,FRQ,15000HZ,AMP,2V,OFST,0V,PHSE,0")
        for step, hertz in (("10", 10), ("20", 20), ("10.8890427", 11), ("1000000", 1000000)):
            command(f"C1:BSWV FRQ,{step}")
            self.assertEqual(self.synthesizer.frames(), [hertz], step)
        command("C1:BSWV FRQ,20000000")
        self.assertEqual(self.synthesizer.frames(timeout=0.5), [])
        self.assertEqual(command("SYST:ERR?").strip(), '-222,"Data out of range"')
        self.assertEqual(command("FREQ?").strip(), "+1.00000000E+06")
        command("C1:OUTP OFF")
        self.assertEqual(command("SYST:ERR?").strip(), '0,"No error"')

    def test_a_plot_as_the_sds800x_hd_makes_it_over_udp(self):
        self.serve()
        scope = ScopeClient(over_udp=True)
        self.plot(scope)
        self.assertEqual(len(set(scope.ports_seen)), 1)

    def test_a_plot_as_the_sds1000x_e_makes_it_over_tcp(self):
        self.serve()
        self.plot(ScopeClient(over_udp=False))

    def test_older_firmware_finds_the_generator_on_the_other_port_after_each_link(self):
        self.serve("--vxi11-alternate-ports")
        scope = ScopeClient(over_udp=True)
        self.plot(scope, alternate_ports=True)
        first, second = scope.ports_seen[0], scope.ports_seen[1]
        self.assertNotEqual(first, second)
        self.assertEqual(scope.ports_seen[:6], [first, second] * 3)

    def test_lxi_and_pyvisa_speak_the_same_commands(self):
        self.serve()

        def lxi_scpi(command):
            return lxi("scpi", "-a", "127.0.0.1", command).stdout.strip()
        self.assertTrue(lxi_scpi("IDN-SGLT-PRI?").startswith("IDN-SGLT-PRI SDG"))
        lxi_scpi(PLOT_START)
        self.assertEqual(self.synthesizer.frames(), [15000])
        lxi_scpi("C1:BSWV FRQ,2500.5")
        self.assertEqual(self.synthesizer.frames(), [2500])

        manager = pyvisa.ResourceManager("@py")
        self.addCleanup(manager.close)
        generator = manager.open_resource("TCPIP0::127.0.0.1::inst0::INSTR",
                                          read_termination="\n", write_termination="\n")
        self.addCleanup(generator.close)
        self.assertTrue(generator.query("IDN-SGLT-PRI?").startswith("IDN-SGLT-PRI SDG"))
        generator.write("C1:BSWV FRQ,7074000")
        self.assertEqual(self.synthesizer.frames(), [7074000])
        self.assertEqual(generator.query("C1:BSWV?"),
                         "C1:BSWV WVTP,SINE,FRQ,7074000HZ,AMP,2V,OFST,0V,PHSE,0")
        generator.write("C2:BSWV FRQ,1000")
        generator.write("C1:BSWV WVTP,SQUARE")
        self.assertEqual(generator.query("SYST:ERR?;:SYST:ERR?"),
                         '-114,"Header suffix out of range; the synthesizer has channel 1 alone";'
                         '-224,"Illegal parameter value; the synthesizer makes a sine alone"')
        self.assertEqual(self.synthesizer.frames(timeout=0.5), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
