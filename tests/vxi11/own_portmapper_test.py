#!/usr/bin/env python3
"""The portmapper of the program's own, where no rpcbind runs: only port
111 of the address served is bound (and of its interface's broadcast
address, beyond the loopback), and the interface is found with netlink
refused, as a systemd unit's RestrictAddressFamilies= refuses it (the
no-netlink wrapper, ORLEND_NO_NETLINK): found by rpcinfo and lxi discover
on the loopback, and by discovery's broadcast from another machine.

Run under tests/support/private-network: port 111 and the broadcast stay
on a network of the test's own.
"""

import errno
import os
import socket
import subprocess
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from vxi11_support import (ProgramTestCase, ToldLines, add_peer_network, lxi,  # noqa: E402
                           rpcinfo)

NO_NETLINK = os.environ.get("ORLEND_NO_NETLINK", "build/tests/vxi11/orlend-no-netlink")


def take_port_111(address):
    """Port 111 of an address taken over UDP and TCP, and let go, as
    another program (rpcbind) would take it: raises where it is bound."""
    for kind in (socket.SOCK_DGRAM, socket.SOCK_STREAM):
        with socket.socket(socket.AF_INET, kind) as other:
            other.bind((address, 111))


class OwnPortmapperTest(ProgramTestCase):
    def assert_found_by_itself(self):
        listed = rpcinfo("-p", "127.0.0.1")
        self.assertRegex(listed.stdout, r"395183\s+1\s+tcp\s+\d+", listed.stderr)
        self.assertIn('Found "orlend', lxi("discover", "-t", "2").stdout)

    def test_port_111_of_the_address_served_is_bound_alone(self):
        _, told = self.start_serving()
        self.assertIn("111", told)
        take_port_111("127.0.0.2")
        self.assert_found_by_itself()

    def test_the_wrapper_refuses_netlink_alone(self):
        probe = ("import socket\n"
                 "socket.socket(socket.AF_INET, socket.SOCK_DGRAM).close()\n"
                 "socket.socket(socket.AF_NETLINK, socket.SOCK_RAW)\n")
        result = subprocess.run([NO_NETLINK, sys.executable, "-c", probe], capture_output=True,
                                text=True, timeout=10)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn(f"[Errno {errno.EAFNOSUPPORT}]", result.stderr)

    def test_with_netlink_refused_it_is_found_by_itself_on_the_loopback(self):
        process = self.start("--vxi11", wrapper=[NO_NETLINK])
        self.assertIn("111", ToldLines(process).find("111"))
        self.assert_found_by_itself()


class BeyondTheLoopbackTest(ProgramTestCase):
    """The portmapper of its own on 10.9.0.1, a veth pair's end, the other
    end (10.9.0.2) in a namespace of its own: discovery's broadcast from
    there is answered with netlink refused, and port 111 of the loopback
    stays free."""

    def setUp(self):
        super().setUp()
        add_peer_network(self)

    def test_with_netlink_refused_the_broadcast_is_answered_and_111_bound_on_its_address(self):
        process = self.start("--vxi11", "10.9.0.1", wrapper=[NO_NETLINK])
        self.assertIn("111", ToldLines(process).find("111"))
        discovered = subprocess.run(["ip", "netns", "exec", "peer", "lxi", "discover", "-t", "2"],
                                    capture_output=True, text=True, timeout=30).stdout
        self.assertIn('Found "orlend,serial DDS synthesizer', discovered)
        self.assertIn("10.9.0.1", discovered)
        self.assertNotIn("10.9.0.255", discovered)
        take_port_111("127.0.0.1")


if __name__ == "__main__":
    unittest.main(verbosity=2)
