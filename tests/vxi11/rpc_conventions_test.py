#!/usr/bin/env python3
"""ONC RPC's conventions on each of the program's RPC programs, as rpcinfo
(Debian's, unpacked) and a raw client of our own see them: NULL answered
by the core program, the abort program and the portmapper; GETPORT of
another version answered as rpcbind answers it; credentials longer than
RPC allows refused with AUTH_ERROR, over TCP and UDP, and the connection
goes on.

Run under tests/support/private-network: port 111 stays on a loopback of
the test's own.
"""

import os
import socket
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from vxi11_support import (CORE_PROGRAM, PORTMAPPER, UDP, ProgramTestCase, call,  # noqa: E402
                           create_link_call, getport, read_record, rpcinfo)

ABORT_PROGRAM = 0x0607B0


def overlong_credentials(xid, program, version, procedure):
    """A call whose credentials (AUTH_SYS) are longer than RPC's 400 bytes."""
    message = struct.pack(">8I", xid, 0, 2, program, version, procedure, 1, 404)
    return message + b"\0" * 404 + struct.pack(">2I", 0, 0)


def marked(message):
    return struct.pack(">I", 0x8000_0000 | len(message)) + message


# MSG_DENIED, AUTH_ERROR, AUTH_BADCRED, after the call's xid and REPLY.
BAD_CREDENTIALS = struct.pack(">4I", 1, 1, 1, 1)


class RpcConventionsTest(ProgramTestCase):
    def abort_port(self, core_port):
        with socket.create_connection(("127.0.0.1", core_port), timeout=5) as connection:
            connection.sendall(create_link_call(1))
            reply = read_record(connection)
        # xid, REPLY, accepted, the verifier, SUCCESS; error, link, abort port.
        error, _link, port = struct.unpack(">3I", reply[24:36])
        self.assertEqual(error, 0)
        return port

    def test_rpcinfo_finds_every_program_ready_and_waiting(self):
        self.start_serving()
        core_port = getport(CORE_PROGRAM, 1)
        asked = {
            "the core program, through the portmapper": ("-t", "127.0.0.1", "395183", "1"),
            # Not mapped: asked at its universal address, the port's two
            # bytes after the host's.
            "the abort program, on its port": ("-a", "127.0.0.1.%d.%d" % divmod(
                self.abort_port(core_port), 256), "-T", "tcp", str(ABORT_PROGRAM), "1"),
            "the portmapper over TCP": ("-t", "127.0.0.1", "100000", "2"),
            "the portmapper over UDP": ("-u", "127.0.0.1", "100000", "2"),
        }
        for what, arguments in asked.items():
            with self.subTest(what):
                result = rpcinfo(*arguments)
                self.assertIn("ready and waiting", result.stdout, result.stdout + result.stderr)
                self.assertEqual(result.returncode, 0)

    def assert_getport_answers_as_a_classic_portmapper(self):
        core_port = getport(CORE_PROGRAM, 1)
        self.assertNotEqual(core_port, 0)
        # Another version: the program's port all the same, whose
        # PROG_MISMATCH tells the versions served.
        self.assertEqual(getport(CORE_PROGRAM, 2), core_port)
        self.assertEqual(getport(CORE_PROGRAM, 1, UDP), 0)
        self.assertEqual(getport(0x2000_0123, 1), 0)

    def test_getport_of_another_version_is_answered_as_by_rpcbind(self):
        self.start_rpcbind()
        self.start_serving()
        self.assert_getport_answers_as_a_classic_portmapper()

    def test_getport_of_another_version_is_answered_by_the_own_portmapper_as_by_rpcbind(self):
        self.start_serving()
        self.assert_getport_answers_as_a_classic_portmapper()

    def test_overlong_credentials_are_refused_with_auth_error_and_the_connection_goes_on(self):
        self.start_serving()
        core_port = getport(CORE_PROGRAM, 1)
        for program, version, port in ((CORE_PROGRAM, 1, core_port), (PORTMAPPER, 2, 111)):
            with self.subTest(program=program):
                with socket.create_connection(("127.0.0.1", port), timeout=5) as connection:
                    connection.sendall(marked(overlong_credentials(7, program, version, 0)))
                    self.assertEqual(read_record(connection),
                                     struct.pack(">I", 7) + BAD_CREDENTIALS)
                    connection.sendall(call(8, program, version, 0))
                    self.assertEqual(struct.unpack(">I", read_record(connection)[:4])[0], 8)
        with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as datagrams:
            datagrams.settimeout(5)
            datagrams.sendto(overlong_credentials(9, PORTMAPPER, 2, 3), ("127.0.0.1", 111))
            self.assertEqual(datagrams.recv(512), struct.pack(">I", 9) + BAD_CREDENTIALS)


if __name__ == "__main__":
    unittest.main()
