#!/usr/bin/python3
"""VXI-11 requests a second: `lxi benchmark -a 127.0.0.1` (VXI-11, `*IDN?`
after `*IDN?` on one link, found through the portmapper on port 111)
against `orlend --vxi11` and a minimal blocking C server
(plain_vxi11_server.cpp), taking turns within each round, side by side in
one run. Both need port 111, so the run is in a network namespace of its
own (tests/support/private-network; as root), one server at a time. A
pseudo-terminal stands for orlend's port.

    bench/vxi11_rates.py BUILD_DIR [ROUNDS]
"""
import os
import pty
import re
import socket
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 7
REQUESTS = 5000
IDENTITY = "orlend,serial DDS synthesizer,0,3.1.0"

if os.environ.get("ORLEND_PRIVATE_NETWORK") != "1":
    os.execvpe(os.path.join(HERE, "..", "tests", "support", "private-network"),
               ["private-network", sys.executable, *sys.argv],
               {**os.environ, "ORLEND_PRIVATE_NETWORK": "1"})


def wait_for_portmapper():
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        with socket.socket() as probe:
            if probe.connect_ex(("127.0.0.1", 111)) == 0:
                return
        time.sleep(0.05)
    sys.exit("no portmapper on port 111")


def benchmark():
    result = subprocess.run(["lxi", "benchmark", "-a", "127.0.0.1", "-c", str(REQUESTS)],
                            capture_output=True, text=True, timeout=300)
    found = re.search(r"Result: ([0-9.]+) requests/second", result.stdout)
    if not found:
        sys.exit(f"lxi benchmark printed no result: {result.stdout[-200:]} {result.stderr}")
    return float(found.group(1))


def measure(command, environment=None):
    server = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, env=environment)
    try:
        wait_for_portmapper()
        return benchmark()
    finally:
        server.terminate()
        server.wait()


def main():
    # Held open for the run: orlend writes nothing to it for *IDN?.
    _controller, terminal = pty.openpty()
    scratch = tempfile.mkdtemp()
    environment = {**os.environ, "XDG_CONFIG_HOME": scratch, "HOME": scratch,
                   "XDG_RUNTIME_DIR": scratch, "LANG": "C.UTF-8"}
    environment.pop("DISPLAY", None)
    servers = {
        "orlend --vxi11": ([os.path.join(BUILD, "orlend"), "--port", os.ttyname(terminal),
                            "--vxi11", "--no-window"], environment),
        "plain C server": ([os.path.join(BUILD, "bench", "plain_vxi11_server"), "40000",
                            IDENTITY + "\n"], None),
    }
    rates = {name: [] for name in servers}
    for round_number in range(ROUNDS):
        order = list(servers) if round_number % 2 == 0 else list(reversed(servers))
        for name in order:
            rates[name].append(measure(*servers[name]))
    ratios = [ours / floor for ours, floor in zip(rates["orlend --vxi11"],
                                                    rates["plain C server"])]
    print(f"VXI-11 *IDN? round trips (lxi benchmark, {REQUESTS} requests), "
          f"median of {ROUNDS} rounds (min-max):")
    for name, found in rates.items():
        print(f"  {name}: {statistics.median(found):.0f} a second "
              f"({min(found):.0f}-{max(found):.0f})")
    print(f"  ratio, the median of each round's: {statistics.median(ratios):.2f} x the C server")


if __name__ == "__main__":
    main()
