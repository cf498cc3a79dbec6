#!/usr/bin/env python3
"""Requests a second, orlend beside plain servers, measured side by side in
one run on one machine (loopback; a pseudo-terminal stands for the port):

- SCPI: `lxi benchmark -r` (one connection, `*IDN?` after `*IDN?`) against
  `orlend --scpi`, a minimal blocking C server answering every line the same
  (plain_line_server.c) and a minimal Python one (plain_line_server.py);
  and `FREQ?` after `FREQ?`, a query that reads the line, whose answer
  orlend fetches from the event loop's thread;
- rigctl: `f` after `f` on one connection, and a pipelined stream of `f`
  lines, against `orlend --listen` and Hamlib's `rigctld -m 1`.

Each figure is the median of ROUNDS rounds, the servers taking turns within
a round so that a busy machine slows them alike; a ratio is the median of
each round's ratio to the baseline measured beside it. Beside each rate is
the processor time the server spent a request over all the rounds (user and
system, all its threads: clock ticks, so a few rounds of the fastest
figures are too short to tell), which moves less from run to run than the
rate.

Where a server runs beside its client decides much of a round trip's time,
most of all on a virtual machine: on one processor the client hands over to
the server directly, on two every request wakes the other processor, and
where the system puts them can change from run to run. So on two
processors or more each figure is measured three ways: as the system places
them, apart (every server on the last processor, the clients on the first)
and together (all on the first).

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
ROUND_TRIPS = 5000
RIGCTL_STREAM = 50000


def anywhere_or(processor):
    return set(range(os.cpu_count())) if processor is None else {processor}


def processor_seconds(process):
    # utime and stime after the command's name, in clock ticks, threads that
    # have ended included.
    fields = open(f"/proc/{process.pid}/stat").read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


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
        return port, process

    def orlend(self, option):
        environment = {**os.environ, "XDG_CONFIG_HOME": self.scratch, "HOME": self.scratch,
                       "LANG": "C.UTF-8", "LC_ALL": ""}
        environment.pop("DISPLAY", None)
        return self.start(os.path.join(BUILD, "orlend"), "--port", self.device, option,
                          "127.0.0.1:PORT", "--no-window", environment=environment)

    def pin(self, processor):
        """Every thread of every server onto one processor, or anywhere (None)."""
        for process in self.processes:
            for thread in os.listdir(f"/proc/{process.pid}/task"):
                try:
                    os.sched_setaffinity(int(thread), anywhere_or(processor))
                except ProcessLookupError:
                    pass  # a thread that ended since it was listed

    def close(self):
        for process in self.processes:
            process.kill()
            process.wait()
        os.close(self.master)


def lxi_rate(port):
    """SCPI requests a second, and how many were made."""
    result = subprocess.run(["lxi", "benchmark", "-a", "127.0.0.1", "-p", str(port), "-r",
                             "-c", str(SCPI_REQUESTS)], capture_output=True, text=True,
                            timeout=300)
    found = re.search(r"Result: ([0-9.]+) requests/second", result.stdout)
    if not found:
        sys.exit(f"lxi benchmark printed no result: {result.stdout[-200:]} {result.stderr}")
    return float(found.group(1)), SCPI_REQUESTS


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


def round_trips(line):
    """Requests a second of one line after another, each answer awaited."""
    def measure(port):
        with socket.create_connection(("127.0.0.1", port)) as connection:
            connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            started = time.perf_counter()
            for _ in range(ROUND_TRIPS):
                connection.sendall(line)
                read_lines(connection, 1)
            return ROUND_TRIPS / (time.perf_counter() - started), ROUND_TRIPS
    return measure


def rigctl_stream(port):
    with socket.create_connection(("127.0.0.1", port)) as connection:
        started = time.perf_counter()
        connection.sendall(b"f\n" * RIGCTL_STREAM)
        read_lines(connection, RIGCTL_STREAM)
        return RIGCTL_STREAM / (time.perf_counter() - started), RIGCTL_STREAM


def main():
    # what is measured: (figure, server, its port and process, the client)
    measures = []
    rates = {}
    processor_times = {}
    placements = [("as placed", None, None)]
    if os.cpu_count() >= 2:
        placements += [("apart", os.cpu_count() - 1, 0), ("together", 0, 0)]
    with tempfile.TemporaryDirectory() as scratch:
        servers = Servers(scratch)
        try:
            scpi = "SCPI *IDN? round trips (lxi benchmark -r)"
            scpi_reading = "SCPI FREQ? round trips"
            for name, server in [
                ("orlend --scpi", servers.orlend("--scpi")),
                ("plain C server", servers.start(os.path.join(BUILD, "bench", "plain_line_server"),
                                                 "PORT", IDENTITY)),
                ("plain Python server", servers.start("/usr/bin/python3",
                                                      os.path.join(HERE, "plain_line_server.py"),
                                                      "PORT", IDENTITY)),
            ]:
                measures.append((scpi, name, server, lxi_rate))
                if name != "plain Python server":
                    measures.append((scpi_reading, name, server, round_trips(b"FREQ?\n")))
            for name, server in [
                ("orlend --listen", servers.orlend("--listen")),
                ("rigctld -m 1", servers.start("rigctld", "-m", "1", "-T", "127.0.0.1", "-t",
                                               "PORT")),
            ]:
                measures.append(("rigctl f round trips", name, server, round_trips(b"f\n")))
                measures.append(("rigctl f pipelined", name, server, rigctl_stream))
            for placement, server_processor, client_processor in placements:
                servers.pin(server_processor)
                # lxi inherits it; the rigctl client is this script.
                os.sched_setaffinity(0, anywhere_or(client_processor))
                for _ in range(ROUNDS):
                    for what, name, (port, process), client in measures:
                        before = processor_seconds(process)
                        rate, requests = client(port)
                        spent = processor_seconds(process) - before
                        key = (placement, what, name)
                        rates.setdefault(key, []).append(rate)
                        spent_before, requests_before = processor_times.get(key, (0, 0))
                        processor_times[key] = (spent_before + spent, requests_before + requests)
        finally:
            servers.close()
    print(f"requests a second, median of {ROUNDS} rounds (min-max); beside the baseline of the"
          " same round, the median of the rounds' ratios; the server's processor time a request")
    print("placed    figure                                     server                   rate"
          " (min-max)   ratio x baseline    processor")
    baselines = {"SCPI *IDN? round trips (lxi benchmark -r)": "plain C server",
                 "SCPI FREQ? round trips": "plain C server",
                 "rigctl f round trips": "rigctld -m 1", "rigctl f pipelined": "rigctld -m 1"}
    for (placement, what, name), figures in rates.items():
        base = rates[(placement, what, baselines[what])]
        spent, requests = processor_times[(placement, what, name)]
        ratio = statistics.median(rate / baseline for rate, baseline in zip(figures, base))
        print(f"{placement:9} {what:42} {name:20} {statistics.median(figures):9.0f}"
              f" ({min(figures):.0f}-{max(figures):.0f})  {ratio:5.2f} x {baselines[what]:14}"
              f" {spent / requests * 1e6:6.1f} us")


main()
