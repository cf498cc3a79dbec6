"""What the VXI-11 tests share: the unpacked daemons and their clients, a
raw ONC RPC call and the reading of a reply's record, another machine on a
veth pair, the program's standard error read as it comes, and a test case
that starts the program on a virtual synthesizer and stops what it
started."""

import os
import re
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "window"))
from e2e_support import PROGRAM_ENVIRONMENT, Simulator, wait_for  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from server_clients import lxi, started  # noqa: E402

import pyvisa  # noqa: E402

BINARY = os.path.abspath(os.environ.get("ORLEND_BINARY", "build/orlend"))
# Where scripts/unpack-daemons.sh unpacked them (scripts/cache-dir.sh).
UNPACKED = os.path.join(os.environ.get("ORLEND_CACHE_DIR") or os.path.join(
    os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "orlend"), "unpacked")
CORE_PROGRAM = 0x0607AF
PORTMAPPER = 100000
TCP, UDP = 6, 17
RESOURCES = ("TCPIP0::127.0.0.1::inst0::INSTR", "TCPIP::127.0.0.1::INSTR")


def unpacked(path):
    return os.path.join(UNPACKED, path)


def unpacked_environment():
    return {**os.environ, "LD_LIBRARY_PATH": unpacked("usr/lib/x86_64-linux-gnu")}


def rpcinfo(*arguments):
    return subprocess.run([unpacked("usr/bin/rpcinfo"), *arguments], capture_output=True,
                          text=True, timeout=10, env=unpacked_environment())


def call(xid, program, version, procedure, arguments=b""):
    """An ONC RPC call with AUTH_NONE, as a record of one fragment."""
    message = struct.pack(">10I", xid, 0, 2, program, version, procedure, 0, 0, 0, 0)
    message += arguments
    return struct.pack(">I", 0x8000_0000 | len(message)) + message


def read_record(connection):
    """The next record a server sends over TCP, its fragments joined."""
    def exactly(count):
        data = b""
        while len(data) < count:
            chunk = connection.recv(count - len(data))
            if not chunk:
                raise ConnectionError("closed mid-record")
            data += chunk
        return data
    body = b""
    while True:
        mark = struct.unpack(">I", exactly(4))[0]
        body += exactly(mark & 0x7FFF_FFFF)
        if mark & 0x8000_0000:
            return body


def getport(program=CORE_PROGRAM, version=1, protocol=TCP):
    """The port the portmapper on 127.0.0.1 answers over TCP for a
    program's version (0: none)."""
    with socket.create_connection(("127.0.0.1", 111), timeout=10) as connection:
        connection.sendall(call(1, PORTMAPPER, 2, 3, struct.pack(">4I", program, version,
                                                                   protocol, 0)))
        reply = read_record(connection)
    # xid, REPLY, accepted, verifier (AUTH_NONE), SUCCESS, then the port.
    assert struct.unpack(">I", reply[20:24])[0] == 0, reply
    return struct.unpack(">I", reply[-4:])[0]


def create_link_call(xid):
    return call(xid, CORE_PROGRAM, 1, 10, struct.pack(">3I", 7, 0, 0) +
                struct.pack(">I", 5) + b"inst0\0\0\0")


def add_peer_network(test):
    """Another machine on a veth pair: its end 10.9.0.2 in a namespace of
    its own ("peer", for ip netns exec), ours 10.9.0.1, broadcast
    10.9.0.255; gone at the test's end."""
    def ip(*arguments):
        subprocess.run(["ip", *arguments], check=True)
    ip("netns", "add", "peer")
    test.addCleanup(subprocess.run, ["ip", "netns", "del", "peer"])
    ip("link", "add", "veth0", "type", "veth", "peer", "name", "veth1")
    ip("link", "set", "veth1", "netns", "peer")
    ip("addr", "add", "10.9.0.1/24", "broadcast", "10.9.0.255", "dev", "veth0")
    ip("link", "set", "veth0", "up")
    for command in (("addr", "add", "10.9.0.2/24", "broadcast", "10.9.0.255", "dev", "veth1"),
                    ("link", "set", "veth1", "up"), ("link", "set", "lo", "up")):
        ip("netns", "exec", "peer", "ip", *command)


class ToldLines:
    """What a program tells on standard error, line by line, read as it
    comes."""

    def __init__(self, process):
        self.lines = []
        self.thread = threading.Thread(target=self._read, args=(process.stderr,), daemon=True)
        self.thread.start()

    def _read(self, stream):
        try:
            for line in stream:
                self.lines.append(line)
        except (OSError, ValueError):
            pass  # closed by the test's end

    def find(self, pattern, timeout=10):
        return wait_for(lambda: next((line for line in self.lines if re.search(pattern, line)),
                                     None), timeout=timeout, what=f"a line with {pattern!r}")


def sanitized():
    """Whether the program is built with AddressSanitizer, whose red zones
    and quarantine of freed memory make resident figures say nothing of
    the program's own."""
    with open(BINARY, "rb") as binary:
        return b"__asan_init" in binary.read()


def resident_kib(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError("no VmRSS")


class ProgramTestCase(unittest.TestCase):
    """Starts the program beside a virtual synthesizer of its own, with a
    home of its own, and ends both."""

    def setUp(self):
        self.home = tempfile.TemporaryDirectory()
        self.addCleanup(self.home.cleanup)
        self.synthesizer = Simulator()
        self.addCleanup(self.synthesizer.close)

    def start(self, *arguments, user=None, synthesizer=None, wrapper=()):
        """The program on the test's synthesizer (or another), as user if
        given, under a wrapper command if given."""
        synthesizer = synthesizer or self.synthesizer
        environment = {**os.environ, **PROGRAM_ENVIRONMENT, "HOME": self.home.name,
                       "XDG_CONFIG_HOME": self.home.name, "XDG_RUNTIME_DIR": self.home.name}
        environment.pop("DISPLAY", None)
        command = [*wrapper, BINARY, "--port", synthesizer.device, *arguments, "--no-window"]
        if user:
            os.chmod(self.home.name, 0o777)
            os.chmod(synthesizer.device, 0o666)
            command = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups",
                       "--inh-caps=-all", *command]
        return started(self, command, stderr=subprocess.PIPE, text=True, env=environment)

    def start_serving(self, *arguments):
        process = self.start("--vxi11", *arguments)
        told = process.stderr.readline() + process.stderr.readline()
        self.assertIn("VXI-11", told)
        return process, told

    def start_rpcbind(self):
        rpcbind = subprocess.Popen([unpacked("sbin/rpcbind"), "-f", "-w"],
                                   env=unpacked_environment(), stderr=subprocess.DEVNULL)

        def stop():
            rpcbind.terminate()
            rpcbind.wait()
        self.addCleanup(stop)
        wait_for(lambda: os.path.exists("/run/rpcbind.sock"), what="rpcbind")
        self.addCleanup(lambda: os.path.exists("/run/rpcbind.sock") and
                        os.unlink("/run/rpcbind.sock"))
        return rpcbind

    def visa(self, resource_name, timeout=5000):
        manager = pyvisa.ResourceManager("@py")
        self.addCleanup(manager.close)
        instrument = manager.open_resource(resource_name, read_termination="\n",
                                           write_termination="\n", timeout=timeout)
        self.addCleanup(instrument.close)
        return instrument

    def assert_still_serving(self):
        result = lxi("scpi", "-a", "127.0.0.1", "*IDN?")
        self.assertTrue(result.stdout.startswith("orlend,"), result.stdout + result.stderr)
