#!/usr/bin/env python3
"""Requests a second, orlend beside plain servers, measured side by side in
one run on one machine (loopback; a pseudo-terminal stands for the port):

- SCPI: `lxi benchmark -r` (one connection, `*IDN?` after `*IDN?`) against
  `orlend --scpi`, a minimal blocking C server answering every line the same
  (plain_line_server.c) and a minimal Python one (plain_line_server.py);
- rigctl: `f` after `f` on one connection, and a pipelined stream of `f`
  lines, against `orlend --listen` and Hamlib's `rigctld -m 1`.

Each figure is the median of ROUNDS rounds, the servers taking turns within
a round so that a busy machine slows them alike; a ratio is the median of
each round's ratio to the baseline measured beside it.

    bench/request_rates.py BUILD_DIR [ROUNDS]
"""
import os
import re
import socket
import statistics
import subprocess
import sys
import tempfile
import time

BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 3
HERE = os.path.dirname(os.path.abspath(__file__))
IDENTITY = "orlend,DDS,0,1.0"
SCPI_REQUESTS = 5000
RIGCTL_ROUND_TRIPS = 5000
RIGCTL_STREAM = 50000


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def wait_until_listening(port, process):
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        if process.poll() is not None:
            sys.exit(f"a server ended before it listened: {process.args}")
        with socket.socket() as probe:
            if probe.connect_ex(("127.0.0.1", port)) == 0:
                return
        time.sleep(0.05)
    sys.exit(f"nothing listened on {port}: {process.args}")


class Servers:
    def __init__(self, scratch):
        self.processes = []
        self.scratch = scratch
        # The synthesizer's end: a pseudo-terminal nobody reads but us.
        self.master, slave = os.openpty()
        self.device = os.ttyname(slave)
        os.close(slave)

    def start(self, *command, environment=None):
        port = free_port()
        command = [part.replace("PORT", str(port)) for part in command]
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL, env=environment)
        self.processes.append(process)
        wait_until_listening(port, process)
        return port

    def orlend(self, option):
        environment = {**os.environ, "XDG_CONFIG_HOME": self.scratch, "HOME": self.scratch,
                       "LANG": "C.UTF-8", "LC_ALL": ""}
        environment.pop("DISPLAY", None)
        return self.start(os.path.join(BUILD, "orlend"), "--port", self.device, option,
                          "127.0.0.1:PORT", "--no-window", environment=environment)

    def close(self):
        for process in self.processes:
            process.kill()
            process.wait()
        os.close(self.master)


def lxi_rate(port):
    result = subprocess.run(["lxi", "benchmark", "-a", "127.0.0.1", "-p", str(port), "-r",
                             "-c", str(SCPI_REQUESTS)], capture_output=True, text=True,
                            timeout=300)
    found = re.search(r"Result: ([0-9.]+) requests/second", result.stdout)
    if not found:
        sys.exit(f"lxi benchmark printed no result: {result.stdout[-200:]} {result.stderr}")
    return float(found.group(1))


def read_lines(connection, count):
    pending = b""
    seen = 0
    while seen < count:
        chunk = connection.recv(1 << 16)
        if not chunk:
            sys.exit("the server closed the connection")
        seen += chunk.count(b"\n")
        pending = chunk
    return pending


def rigctl_round_trips(port):
    with socket.create_connection(("127.0.0.1", port)) as connection:
        connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        started = time.perf_counter()
        for _ in range(RIGCTL_ROUND_TRIPS):
            connection.sendall(b"f\n")
            read_lines(connection, 1)
        return RIGCTL_ROUND_TRIPS / (time.perf_counter() - started)


def rigctl_stream(port):
    with socket.create_connection(("127.0.0.1", port)) as connection:
        started = time.perf_counter()
        connection.sendall(b"f\n" * RIGCTL_STREAM)
        read_lines(connection, RIGCTL_STREAM)
        return RIGCTL_STREAM / (time.perf_counter() - started)


def main():
    figures = {}
    with tempfile.TemporaryDirectory() as scratch:
        servers = Servers(scratch)
        try:
            scpi = {
                "orlend --scpi": servers.orlend("--scpi"),
                "plain C server": servers.start(os.path.join(BUILD, "bench", "plain_line_server"),
                                                "PORT", IDENTITY),
                "plain Python server": servers.start("/usr/bin/python3",
                                                     os.path.join(HERE, "plain_line_server.py"),
                                                     "PORT", IDENTITY),
            }
            rigctl = {
                "orlend --listen": servers.orlend("--listen"),
                "rigctld -m 1": servers.start("rigctld", "-m", "1", "-T", "127.0.0.1", "-t",
                                              "PORT"),
            }
            for _ in range(ROUNDS):
                for name, port in scpi.items():
                    figures.setdefault(("SCPI *IDN? round trips (lxi benchmark -r)", name),
                                       []).append(lxi_rate(port))
                for name, port in rigctl.items():
                    figures.setdefault(("rigctl f round trips", name),
                                       []).append(rigctl_round_trips(port))
                    figures.setdefault(("rigctl f pipelined", name), []).append(rigctl_stream(port))
        finally:
            servers.close()
    print(f"requests a second, median of {ROUNDS} rounds (min-max); beside the baseline of the"
          " same round, the median of the rounds' ratios")
    baselines = {"SCPI *IDN? round trips (lxi benchmark -r)": "plain C server",
                 "rigctl f round trips": "rigctld -m 1", "rigctl f pipelined": "rigctld -m 1"}
    for (what, name), rates in figures.items():
        base = figures[(what, baselines[what])]
        ratio = statistics.median(rate / baseline for rate, baseline in zip(rates, base))
        print(f"{what:45} {name:22} {statistics.median(rates):9.0f}"
              f" ({min(rates):.0f}-{max(rates):.0f})  {ratio:5.2f} x {baselines[what]}")

main()
