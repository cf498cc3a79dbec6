#!/usr/bin/env python3
"""The SDG dialect over VXI-11 and the raw SCPI socket at once: one
instrument, so one wave and one error queue, whichever way a client came;
and a message whose END falls inside block data ends there, where a newline
was once added that the block took.

Run under tests/support/private-network: port 111 stays on a loopback of
the test's own.
"""

import os
import socket
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "window"))
from e2e_support import free_port, wait_for  # noqa: E402
from vxi11_support import RESOURCES, ProgramTestCase  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from server_clients import listening  # noqa: E402


class SdgTransportsTest(ProgramTestCase):
    def setUp(self):
        super().setUp()
        self.port = free_port()
        self.start_serving("--scpi", str(self.port))
        wait_for(lambda: listening(self.port), what="the SCPI server")
        self.socket = socket.create_connection(("127.0.0.1", self.port), timeout=10)
        self.addCleanup(self.socket.close)
        self.replies = self.socket.makefile("r", encoding="ascii", newline="\n")
        self.addCleanup(self.replies.close)

    def ask(self, line):
        self.socket.sendall(line.encode() + b"\n")
        return self.replies.readline().rstrip("\n")

    def test_one_wave_and_one_queue_whichever_way_a_client_came(self):
        generator = self.visa(RESOURCES[0])
        generator.write("C1:OUTP LOAD,50;BSWV AMP,2.5")
        self.assertEqual(self.ask("C1:OUTP?;BSWV?"),
                         "C1:OUTP OFF,LOAD,50;C1:BSWV WVTP,SINE,FRQ,0HZ,AMP,2.5V,OFST,0V,PHSE,0")
        self.socket.sendall(b"C1:BSWV FRQ,4321;OUTP ON\n")
        self.assertEqual(self.synthesizer.frames(), [4321])
        self.assertEqual(generator.query("C1:OUTP?;BSWV?"),
                         "C1:OUTP ON,LOAD,50;C1:BSWV WVTP,SINE,FRQ,4321HZ,AMP,2.5V,OFST,0V,PHSE,0")
        generator.write("C2:OUTP ON")
        self.assertEqual(self.ask("SYST:ERR?"),
                         '-114,"Header suffix out of range; the synthesizer has channel 1 alone"')

    def test_end_ends_a_message_inside_block_data(self):
        generator = self.visa(RESOURCES[0])
        generator.write_termination = ""
        generator.write("FREQ #19ab")
        self.assertEqual(generator.query("IDN-SGLT-PRI?"), "IDN-SGLT-PRI SDG1062X")
        self.assertEqual(self.ask("SYST:ERR?"), '-168,"Block data not allowed"')
        self.assertEqual(self.synthesizer.frames(timeout=0.5), [])


if __name__ == "__main__":
    unittest.main(verbosity=2)
