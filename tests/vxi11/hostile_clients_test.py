#!/usr/bin/env python3
"""RPC clients that do what no lab software does, through a small client of
the test's own: a record of tens of thousands of one-byte fragments, idle
connections by the score, waits as long as VXI-11 lets a client ask, a lock
holder that hangs up mid-call, records left half-way on every program.
Whatever they do, rigctl, SCPI and other VXI-11 clients (PyVISA) go on,
the lock stays with its holder until it goes, and memory stays flat.

Run under tests/support/private-network: port 111 stays on a loopback of
the test's own.
"""

import errno
import os
import resource
import socket
import struct
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vxi11_support import (CORE_PROGRAM, RESOURCES, ProgramTestCase, call, getport,  # noqa: E402
                           read_record, resident_kib, sanitized)

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "window"))
from e2e_support import connect_when_listening, free_port  # noqa: E402

LAST_FRAGMENT = 0x8000_0000
LONGEST_WAIT = 0xFFFF_FFFF  # ms: what PyVISA's timeout=None sends
WAITLOCK = 0x01
END = 0x08
NO_ERROR, OUT_OF_RESOURCES, LOCKED = 0, 9, 11
# Connections a core port holds at once, and links one connection may have.
MOST_CONNECTIONS = 16
MOST_LINKS_PER_CONNECTION = 16
# The round trip rigctl and SCPI keep to while a client misbehaves; what it
# is here is in docs/benchmarks.md, well under a second.
ROUND_TRIP_BOUND = 5.0


def result_words(record):
    """The words of an accepted reply's results."""
    accept_stat = struct.unpack(">I", record[20:24])[0]
    assert accept_stat == 0, accept_stat
    count = (len(record) - 24) // 4
    return struct.unpack(f">{count}I", record[24:24 + 4 * count])


def is_closed_by_the_server(connection):
    """Whether the server has closed or dropped it, without waiting."""
    connection.setblocking(False)
    try:
        return connection.recv(1, socket.MSG_PEEK) == b""
    except BlockingIOError:
        return False
    except OSError:
        return True
    finally:
        connection.setblocking(True)


class Client:
    """One connection to the core program, calls one at a time."""

    def __init__(self, port):
        self.connection = socket.create_connection(("127.0.0.1", port), timeout=10)
        self.xid = 0

    def close(self):
        self.connection.close()

    def send(self, procedure, arguments):
        self.xid += 1
        self.connection.sendall(call(self.xid, CORE_PROGRAM, 1, procedure, arguments))

    def ask(self, procedure, arguments):
        self.send(procedure, arguments)
        return result_words(read_record(self.connection))

    def create_link(self, lock=False):
        words = self.ask(10, struct.pack(">3I", 7, int(lock), 0) + struct.pack(">I", 5) +
                         b"inst0\0\0\0")
        return words[0], words[1]

    def write(self, link, data, flags=END, lock_timeout=0):
        padding = b"\0" * (-len(data) % 4)
        return self.ask(11, struct.pack(">5I", link, 1000, lock_timeout, flags, len(data)) +
                        data + padding)[0]

    def lock(self, link, flags=0, lock_timeout=0):
        return self.ask(18, struct.pack(">3I", link, flags, lock_timeout))[0]

    def unlock(self, link):
        return self.ask(19, struct.pack(">I", link))[0]

    def start_read(self, link, io_timeout):
        """A device_read that waits: its reply is not read here."""
        self.send(12, struct.pack(">6I", link, 1024, io_timeout, 0, 0, 0))


class HostileClientsTest(ProgramTestCase):
    def setUp(self):
        super().setUp()
        self.rigctl_port = free_port()
        self.scpi_port = free_port()
        self.process = self.start("--vxi11", "--listen", f"127.0.0.1:{self.rigctl_port}",
                                  "--scpi", f"127.0.0.1:{self.scpi_port}")
        self.rigctl = connect_when_listening(self.rigctl_port, "rigctl")
        self.addCleanup(self.rigctl.close)
        self.scpi = connect_when_listening(self.scpi_port, "SCPI")
        self.addCleanup(self.scpi.close)
        connect_when_listening(111, "the portmapper").close()
        self.core_port = getport()

    def client(self):
        client = Client(self.core_port)
        self.addCleanup(client.close)
        return client

    def round_trips(self):
        """The time of a rigctl and an SCPI round trip, the longer."""
        started = time.monotonic()
        self.rigctl.sendall(b"f\n")
        self.assertTrue(self.rigctl.recv(100).endswith(b"\n"))
        self.scpi.sendall(b"*IDN?\n")
        self.assertTrue(self.scpi.recv(200).startswith(b"orlend,"))
        return time.monotonic() - started

    def longest_round_trip_while(self, send):
        """The longest round trip while send() runs beside, and once after."""
        sender = threading.Thread(target=send)
        sender.start()
        longest = 0.0
        while sender.is_alive():
            longest = max(longest, self.round_trips())
        sender.join()
        return max(longest, self.round_trips())

    def test_a_record_of_one_byte_fragments_leaves_rigctl_and_scpi_answering(self):
        # 60,000 fragments, 300 KB, each a newline, where a reader of lines
        # would cut: dropped at the core program's bound.
        endless = Client(self.core_port)
        self.addCleanup(endless.close)
        ended = []

        def send_fragments():
            try:
                endless.connection.sendall((struct.pack(">I", 1) + b"\n") * 60_000)
                ended.append(endless.connection.recv(1))
            except OSError as dropped:
                ended.append(dropped.errno)
        longest = self.longest_round_trip_while(send_fragments)
        print(f"longest rigctl and SCPI round trip beside 60,000 one-byte fragments: "
              f"{longest * 1000:.1f} ms", file=sys.stderr)
        self.assertLess(longest, ROUND_TRIP_BOUND)
        self.assertIn(ended[0], (b"", errno.ECONNRESET, errno.EPIPE))

        # A write of 13,000 bytes in one-byte fragments, within the bound,
        # is answered.
        writer = self.client()
        _, link = writer.create_link()
        data = b" " * 13_000
        message = struct.pack(">10I", 99, 0, 2, CORE_PROGRAM, 1, 11, 0, 0, 0, 0)
        message += struct.pack(">5I", link, 1000, 0, END, len(data)) + data
        record = b"".join(struct.pack(">I", 1) + message[i:i + 1]
                          for i in range(len(message) - 1))
        record += struct.pack(">I", LAST_FRAGMENT | 1) + message[-1:]
        longest = self.longest_round_trip_while(lambda: writer.connection.sendall(record))
        print(f"longest rigctl and SCPI round trip beside a write of {len(data):,} bytes in "
              f"one-byte fragments: {longest * 1000:.1f} ms", file=sys.stderr)
        self.assertLess(longest, ROUND_TRIP_BOUND)
        self.assertEqual(result_words(read_record(writer.connection))[:2], (NO_ERROR, len(data)))
        self.assertEqual(writer.write(link, b"FREQ 1234"), NO_ERROR)
        self.assertEqual(self.synthesizer.frames(), [1234])

    def test_idle_newcomers_leave_the_lock_with_its_holder(self):
        holder = self.client()
        _, held = holder.create_link()
        self.assertEqual(holder.lock(held), NO_ERROR)
        for _ in range(20):
            self.client()
        other = self.client()
        _, link = other.create_link()
        self.assertEqual(other.write(link, b"FREQ 1000"), LOCKED)
        self.assertEqual(holder.unlock(held), NO_ERROR)
        self.assertEqual(other.write(link, b"FREQ 1000"), NO_ERROR)
        self.assertEqual(self.synthesizer.frames(), [1000])

    def test_a_holder_that_hangs_up_while_its_read_waits_frees_the_lock_at_once(self):
        for io_timeout in (600_000, LONGEST_WAIT):
            with self.subTest(io_timeout=io_timeout):
                holder = Client(self.core_port)
                _, held = holder.create_link(lock=True)
                holder.start_read(held, io_timeout)
                time.sleep(0.3)  # the read waits
                holder.close()
                other = Client(self.core_port)
                self.addCleanup(other.close)
                _, link = other.create_link()
                started = time.monotonic()
                self.assertEqual(other.lock(link, WAITLOCK, lock_timeout=3000), NO_ERROR)
                self.assertLess(time.monotonic() - started, 3.0)
                self.assertEqual(other.unlock(link), NO_ERROR)
        self.process.terminate()
        self.process.wait(timeout=10)
        self.assertNotIn("Timers cannot", self.process.stderr.read())

    def test_waits_without_end_and_a_connection_full_of_links_leave_pyvisa_able_to_connect(self):
        waiting = []
        for _ in range(16):
            waiter = self.client()
            _, link = waiter.create_link()
            waiter.start_read(link, LONGEST_WAIT)
            waiting.append(waiter)
        time.sleep(0.3)
        # A wait of 2^32 - 1 ms waits: no answer, no error.
        self.assertFalse(any(is_closed_by_the_server(w.connection) for w in waiting))
        greedy = self.client()
        links = 0
        while greedy.create_link()[0] == NO_ERROR:
            links += 1
        self.assertGreater(links, 0)
        instrument = self.visa(RESOURCES[0])
        self.assertTrue(instrument.query("*IDN?").startswith("orlend,"))
        instrument.write("FREQ 2000")
        self.assertEqual(self.synthesizer.frames(), [2000])
        # Those that gave way were as few as could be: one each for the
        # greedy client and PyVISA.
        still_waiting = [w for w in waiting if not is_closed_by_the_server(w.connection)]
        self.assertGreaterEqual(len(still_waiting), 14)

    def test_records_left_half_way_on_every_program_add_little_memory(self):
        self.assertTrue(self.round_trips() < ROUND_TRIP_BOUND)
        before = resident_kib(self.process.pid)
        abort_port = self.abort_port()
        held = []

        def leave_half_way(port, promised, sent):
            connection = socket.create_connection(("127.0.0.1", port), timeout=10)
            self.addCleanup(connection.close)
            held.append(connection)
            try:
                connection.sendall(struct.pack(">I", promised) + b"\0" * sent)
            except OSError as dropped:
                self.assertIn(dropped.errno, (errno.ECONNRESET, errno.EPIPE))
        # The core program's longest call: a write of maxRecvSize with the
        # longest credentials and verifier, one byte short.
        longest_write = 40 + 2 * 400 + 20 + 65536
        for _ in range(16):
            leave_half_way(self.core_port, LAST_FRAGMENT | longest_write, longest_write - 1)
        # Records of 960 KiB, one byte short, where calls need a few bytes.
        for port in (abort_port, 111):
            for _ in range(16):
                leave_half_way(port, LAST_FRAGMENT | 960 * 1024, 960 * 1024 - 1)
        self.assertLess(self.round_trips(), ROUND_TRIP_BOUND)
        growth = resident_kib(self.process.pid) - before
        print(f"resident growth, 48 records left half-way: {growth} KiB", file=sys.stderr)
        self.assertLess(growth, 8 * 1024, f"{growth} KiB")
        # The core program's held whole, none dropped.
        self.assertFalse(any(is_closed_by_the_server(c) for c in held[:16]))

    def abort_port(self):
        client = self.client()
        made = client.ask(10, struct.pack(">3I", 7, 0, 0) + struct.pack(">I", 5) + b"inst0\0\0\0")
        return made[2]


class ConnectionsFullOfLinksTest(ProgramTestCase):
    """Both core ports' connections, each with every link it may have: a
    few of them never keep the others' links out."""

    def test_every_connection_of_both_core_ports_has_its_share_of_links(self):
        self.start("--vxi11", "--vxi11-alternate-ports")
        connect_when_listening(111, "the portmapper").close()

        def client(port):
            made = Client(port)
            self.addCleanup(made.close)
            return made
        first = getport()
        opener = client(first)
        self.assertEqual(opener.create_link()[0], NO_ERROR)
        # After each link, clients are sent to the other port.
        second = getport()
        self.assertNotEqual(second, first)
        clients = [opener, *(client(first) for _ in range(MOST_CONNECTIONS - 1)),
                   *(client(second) for _ in range(MOST_CONNECTIONS))]
        for number, each in enumerate(clients):
            for _ in range(MOST_LINKS_PER_CONNECTION - (each is opener)):
                self.assertEqual(each.create_link()[0], NO_ERROR, f"connection {number}")
            # One connection takes no more than its share.
            self.assertEqual(each.create_link()[0], OUT_OF_RESOURCES)
        # A newcomer takes an idle connection's place, and its links.
        instrument = self.visa(RESOURCES[0])
        self.assertTrue(instrument.query("*IDN?").startswith("orlend,"))

    def test_every_link_left_with_its_answers_unread_adds_little_memory(self):
        process = self.start("--vxi11", "--vxi11-alternate-ports")
        connect_when_listening(111, "the portmapper").close()
        ports = [getport()]
        opener = Client(ports[0])
        self.addCleanup(opener.close)
        opener_link = opener.create_link()
        ports.append(getport())
        before = resident_kib(process.pid)
        # A message as full of queries as a message may be, on every link
        # there may be, its answers never read: each link holds its answers,
        # and no more than they take.
        queries = b";".join([b"*IDN?"] * 682)
        for port in ports:
            for _ in range(MOST_CONNECTIONS - (port == ports[0])):
                each = Client(port)
                self.addCleanup(each.close)
                for _ in range(MOST_LINKS_PER_CONNECTION):
                    error, link = each.create_link()
                    self.assertEqual(error, NO_ERROR)
                    self.assertEqual(each.write(link, queries), NO_ERROR)
        growth = resident_kib(process.pid) - before
        print(f"resident growth, 496 links' answers unread: {growth} KiB", file=sys.stderr)
        if not sanitized():
            self.assertLess(growth, 24 * 1024, f"{growth} KiB")
        self.assertEqual(opener.write(opener_link[1], b"*IDN?"), NO_ERROR)


if __name__ == "__main__":
    resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
    unittest.main(verbosity=2)
