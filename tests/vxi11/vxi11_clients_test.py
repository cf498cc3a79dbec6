#!/usr/bin/env python3
"""Lab software finds and drives the synthesizer over VXI-11 by itself:
lxi-tools (its scpi and discover commands), PyVISA with pyvisa-py on both
forms of an INSTR resource, pymeasure, rpcinfo and Debian's rpcbind, each
as Debian ships it (rpcbind unpacked, scripts/unpack-daemons.sh). The
bytes are read back at the virtual synthesizer; mDNS is
announcement_test.py's.

Run under tests/support/private-network: port 111 and the discovery
broadcast stay on a loopback of the test's own.
"""

import errno
import os
import re
import resource
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "window"))
from e2e_support import (PROGRAM_ENVIRONMENT, WINDOW_NAME, DesktopTest, Simulator,  # noqa: E402
                         open_menu, wait_for, windows_named, xdotool)

import pyvisa  # noqa: E402
from pymeasure.adapters import VISAAdapter  # noqa: E402
from vxi11_support import (BINARY, CORE_PROGRAM, RESOURCES, ProgramTestCase, call,  # noqa: E402
                           add_peer_network, create_link_call, lxi, resident_kib, rpcinfo)
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from server_clients import remembered, started  # noqa: E402


class Vxi11ClientsTest(ProgramTestCase):
    def test_lxi_sets_reads_back_and_discovers_through_the_own_portmapper(self):
        _, told = self.start_serving()
        self.assertIn("111", told)
        self.assertEqual(lxi("scpi", "-a", "127.0.0.1", "FREQ 7074000").returncode, 0)
        self.assertEqual(self.synthesizer.frames(), [7074000])
        self.assertEqual(lxi("scpi", "-a", "127.0.0.1", "FREQ?").stdout.strip(),
                         "+7.07400000E+06")
        discovered = lxi("discover", "-t", "2")
        self.assertIn('Found "orlend,serial DDS synthesizer', discovered.stdout)
        self.assertIn("127.0.0.1", discovered.stdout)
        # rpcinfo asks versions 4 and 3 first, which are refused so that it
        # falls back to 2.
        listed = rpcinfo("-p", "127.0.0.1")
        self.assertEqual(listed.returncode, 0, listed.stderr)
        self.assertRegex(listed.stdout, r"395183\s+1\s+tcp\s+\d+")
        self.assertRegex(listed.stdout, r"100000\s+2\s+udp\s+111")

    def test_with_rpcbind_the_core_program_is_registered_until_the_end(self):
        self.start_rpcbind()
        process, told = self.start_serving()
        self.assertIn("rpcbind", told)
        self.assertRegex(rpcinfo("-p", "127.0.0.1").stdout, r"395183\s+1\s+tcp")
        self.assertEqual(lxi("scpi", "-a", "127.0.0.1", "FREQ 10000000").returncode, 0)
        self.assertEqual(self.synthesizer.frames(), [10000000])
        self.assertIn('Found "orlend', lxi("discover", "-t", "2").stdout)
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(timeout=10), 0)
        self.assertNotIn("395183", rpcinfo("-p", "127.0.0.1").stdout)

    def test_with_rpcbind_alternating_ports_are_registered_link_by_link(self):
        self.start_rpcbind()
        self.start_serving("--vxi11-alternate-ports")

        def registered():
            found = re.search(r"395183\s+1\s+tcp\s+(\d+)", rpcinfo("-p", "127.0.0.1").stdout)
            return int(found.group(1))
        first = registered()
        self.assertEqual(lxi("scpi", "-a", "127.0.0.1", "FREQ 1000").returncode, 0)
        second = wait_for(lambda: registered() != first and registered(), what="the other port")
        self.assertEqual(lxi("scpi", "-a", "127.0.0.1", "FREQ 2000").returncode, 0)
        wait_for(lambda: registered() == first, what="the first port again")
        self.assertNotEqual(first, second)
        self.assertEqual(self.synthesizer.frames(), [1000, 2000])

    def test_pyvisa_queries_reads_the_status_byte_and_clears_on_both_resource_forms(self):
        self.start_serving()
        for resource_name in RESOURCES:
            with self.subTest(resource_name):
                instrument = self.visa(resource_name)
                self.assertTrue(instrument.query("*IDN?").startswith("orlend,"))
                self.assertEqual(instrument.query("FREQ 7.074 MHz;*OPC?"), "1")
                self.assertEqual(self.synthesizer.frames(), [7074000])
                instrument.write("*IDN?")
                # An answer waits: MAV.
                self.assertEqual(instrument.read_stb() & 0x10, 0x10)
                instrument.clear()
                self.assertEqual(instrument.read_stb() & 0x10, 0)
                instrument.write("FREQ 20 MHz")
                self.assertEqual(instrument.query("SYST:ERR?"), '-222,"Data out of range"')
                self.assertEqual(self.synthesizer.frames(timeout=0.5), [])

    def test_a_lock_keeps_another_session_out_until_it_is_given_up_or_its_owner_dies(self):
        self.start_serving()
        holder = self.visa(RESOURCES[0])
        other = self.visa(RESOURCES[0], timeout=1000)
        holder.lock_excl()
        with self.assertRaises(pyvisa.errors.VisaIOError) as refused:
            other.lock_excl(timeout=200)
        self.assertEqual(refused.exception.error_code, pyvisa.constants.VI_ERROR_RSRC_LOCKED)
        with self.assertRaises(pyvisa.errors.VisaIOError):
            other.write("FREQ 1000")
        self.assertEqual(self.synthesizer.frames(timeout=0.5), [])
        holder.unlock()
        other.write("FREQ 2000")
        self.assertEqual(self.synthesizer.frames(), [2000])

        # A client killed while it holds the lock takes the lock along.
        script = ("import pyvisa, sys, time\n"
                  f"i = pyvisa.ResourceManager('@py').open_resource('{RESOURCES[0]}')\n"
                  "i.lock_excl(); print('locked', flush=True); time.sleep(60)\n")
        killed = subprocess.Popen(["/usr/bin/python3", "-c", script], stdout=subprocess.PIPE,
                                  text=True)
        self.addCleanup(killed.wait)
        self.assertEqual(killed.stdout.readline().strip(), "locked")
        with self.assertRaises(pyvisa.errors.VisaIOError):
            other.write("FREQ 3000")
        killed.kill()
        killed.stdout.close()

        def set_once_free():
            try:
                other.write("FREQ 4000")
                return True
            except pyvisa.errors.VisaIOError:
                return False
        wait_for(set_once_free, what="the dead client's lock to go")
        self.assertEqual(self.synthesizer.frames(), [4000])

    def test_a_read_with_nothing_to_read_times_out_and_the_link_goes_on(self):
        self.start_serving()
        instrument = self.visa(RESOURCES[1], timeout=500)
        with self.assertRaises(pyvisa.errors.VisaIOError) as timedOut:
            instrument.read()
        self.assertEqual(timedOut.exception.error_code, pyvisa.constants.VI_ERROR_TMO)
        self.assertTrue(instrument.query("*IDN?").startswith("orlend,"))

    def test_after_a_read_timed_out_on_a_stalled_line_each_query_gets_its_own_answer(self):
        self.start_serving()
        instrument = self.visa(RESOURCES[0], timeout=500)
        instrument.write("FREQ 1000")
        self.assertEqual(instrument.query("*OPC?"), "1")
        self.assertEqual(self.synthesizer.frames(), [1000])
        # The far end stops taking data: *OPC? waits past the read's timeout
        # for the line's fate (a second), then answers 0, unread.
        self.synthesizer.stop_taking()
        instrument.write("FREQ 2000;*OPC?")
        with self.assertRaises(pyvisa.errors.VisaIOError) as timed_out:
            instrument.read()
        self.assertEqual(timed_out.exception.error_code, pyvisa.constants.VI_ERROR_TMO)
        # Time enough for the next write to wait for the stalled *OPC?.
        instrument.timeout = 5000
        self.assertEqual(instrument.query("FREQ?"), "+1.00000000E+03")
        self.assertTrue(instrument.query("*IDN?").startswith("orlend,"))
        self.assertTrue(instrument.query("SYST:ERR?").startswith('-240,"Hardware error; '))
        self.assertEqual(instrument.query("SYST:ERR?"), '-410,"Query INTERRUPTED"')
        self.assertEqual(instrument.query("SYST:ERR?"), '0,"No error"')
        self.synthesizer.take_again()
        self.assertEqual(self.synthesizer.frames(timeout=0.5), [])  # nothing of it later

    def test_pymeasure_sets_through_the_visa_adapter(self):
        self.start_serving()
        adapter = VISAAdapter(RESOURCES[0], visa_library="@py", read_termination="\n",
                              write_termination="\n")
        self.addCleanup(adapter.connection.close)
        adapter.write("FREQ 14074123")
        self.assertEqual(adapter.ask("*OPC?").strip(), "1")
        self.assertEqual(adapter.ask("FREQ?").strip(), "+1.40741230E+07")
        self.assertEqual(self.synthesizer.frames(), [14074123])

    def test_abandoned_links_and_garbage_leave_it_serving_in_flat_memory(self):
        process, _ = self.start_serving()
        core_port = int(rpcinfo("-p", "127.0.0.1").stdout.split("395183")[1].split()[2])
        self.assert_still_serving()
        before = resident_kib(process.pid)
        for xid in range(300):
            with socket.create_connection(("127.0.0.1", core_port), timeout=5) as client:
                client.sendall(create_link_call(xid))
                self.assertTrue(client.recv(64))
        garbage = [os.urandom(size) for size in (1, 3, 4, 100, 4096, 65000)]
        garbage += [struct.pack(">I", 0xFFFF_FFFF) + b"x" * 1000,  # a mark promising 2 GB
                    struct.pack(">I", 0x8000_0000 | 40) + b"\0" * 12,  # a call cut short
                    call(1, 100000, 2, 3)[:30]]
        for port in (111, core_port):
            for bytes_ in garbage:
                with socket.create_connection(("127.0.0.1", port), timeout=5) as client:
                    try:
                        client.sendall(bytes_)
                        client.shutdown(socket.SHUT_WR)
                        while client.recv(65536):
                            pass
                    except OSError as dropped:
                        # Dropped with the garbage unread, at whatever step
                        # the drop overtook.
                        if dropped.errno not in (errno.ECONNRESET, errno.EPIPE, errno.ENOTCONN):
                            raise
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as datagrams:
            for bytes_ in garbage + [os.urandom(65507)]:
                datagrams.sendto(bytes_, ("127.0.0.1", 111))
        self.assert_still_serving()
        # A datagram GETPORT is still answered.
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as asker:
            asker.settimeout(5)
            asker.sendto(call(9, 100000, 2, 3, struct.pack(">4I", CORE_PROGRAM, 1, 6, 0))[4:],
                         ("127.0.0.1", 111))
            reply = asker.recv(100)
        self.assertEqual(struct.unpack(">I", reply[-4:])[0], core_port)
        self.assertLess(resident_kib(process.pid) - before, 4096)
        self.assertIsNone(process.poll())

    def test_without_port_111_it_says_both_ways_out_and_the_other_servers_go_on(self):
        scpi_port = 5999
        process = self.start("--vxi11", "--scpi", str(scpi_port), user=65534)
        told = "".join(process.stderr.readline() for _ in range(4))
        self.assertIn("CAP_NET_BIND_SERVICE", told)
        self.assertIn("rpcbind", told)
        result = lxi("scpi", "-a", "127.0.0.1", "-p", str(scpi_port), "-r", "*IDN?")
        self.assertTrue(result.stdout.startswith("orlend,"), result.stdout + result.stderr)
        self.assertIsNone(process.poll())


class BroadcastTest(unittest.TestCase):
    """Discovery's broadcast from another machine: a second namespace on a
    veth pair, its end 10.9.0.2, ours 10.9.0.1. It is answered on the
    interface of the address orlend listens on, and on no other."""

    def setUp(self):
        add_peer_network(self)
        self.home = tempfile.TemporaryDirectory()
        self.addCleanup(self.home.cleanup)
        self.synthesizer = Simulator()
        self.addCleanup(self.synthesizer.close)

    def discovered_from_the_peer(self, address):
        environment = {**os.environ, **PROGRAM_ENVIRONMENT, "HOME": self.home.name,
                       "XDG_CONFIG_HOME": self.home.name, "XDG_RUNTIME_DIR": self.home.name}
        process = subprocess.Popen([BINARY, "--port", self.synthesizer.device, "--vxi11", address,
                                    "--no-window"], stdin=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, env=environment)
        try:
            wait_for(lambda: lxi("scpi", "-a", address, "*IDN?").returncode == 0,
                     what="the server")
            return subprocess.run(["ip", "netns", "exec", "peer", "lxi", "discover", "-t", "2"],
                                  capture_output=True, text=True, timeout=30).stdout
        finally:
            process.terminate()
            process.wait()

    def test_the_broadcast_is_answered_on_the_listening_addresss_interface_alone(self):
        self.assertIn('Found "orlend,serial DDS synthesizer',
                      self.discovered_from_the_peer("10.9.0.1"))
        self.assertNotIn("orlend", self.discovered_from_the_peer("127.0.0.1"))


class Vxi11WindowTest(DesktopTest):
    """The window's menu switches the server, and the window follows it."""

    def test_the_window_follows_and_its_menu_switches_the_server_off_for_good(self):
        synthesizer = Simulator()
        self.addCleanup(synthesizer.close)
        environment = {**os.environ, **PROGRAM_ENVIRONMENT}
        program = started(self, [BINARY, "--port", synthesizer.device, "--vxi11"],
                          stderr=subprocess.DEVNULL, env=environment)
        window = wait_for(lambda: next(iter(windows_named(WINDOW_NAME)), None), what="the window")
        wait_for(lambda: lxi("scpi", "-a", "127.0.0.1", "FREQ 7074000").returncode == 0,
                 what="the server")
        wait_for(lambda: self.reader.status_line(program.pid) == "7,074,000Hzを出力中",
                 what="the status line")
        self.assertEqual(synthesizer.frames(), [7074000])

        xdotool("windowfocus", "--sync", window)
        open_menu(program.pid, "shift+F10")
        xdotool("key", "v")
        wait_for(lambda: lxi("scpi", "-a", "127.0.0.1", "*IDN?").returncode != 0,
                 what="the server to stop")
        wait_for(lambda: remembered("[vxi11]\nenabled=false"), what="the choice remembered")


if __name__ == "__main__":
    # Memory is read from outside; a core dump of a crash is of no use here.
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    unittest.main(verbosity=2)
