#!/usr/bin/python3
"""A Siglent scope's 200-step Bode sweep led over VXI-11 against
`orlend --generator` on the simulator's stand-ins, each step a link of its
own as the scope makes them (found through the portmapper on port 111),
`C1:BSWV FRQ,f;*OPC?`: answered once the unit has acknowledged the
frequency and read it back, two replies a step. Beside it, the same links
with `*OPC?` alone, which the line takes no part in. Port 111 makes it run
in a network namespace of its own (tests/support/private-network; as root).

    bench/scope_bode.py BUILD_DIR
"""
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BUILD = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
STEPS = 200
MODELS = [("feeltech", "fy6900"), ("jds6600", "jds6600")]
REPLY_DELAYS_MS = [5, 20, 50]

if os.environ.get("ORLEND_PRIVATE_NETWORK") != "1":
    os.execvpe(os.path.join(HERE, "..", "tests", "support", "private-network"),
               ["private-network", sys.executable, *sys.argv],
               {**os.environ, "ORLEND_PRIVATE_NETWORK": "1"})

sys.path.insert(0, os.path.join(HERE, "..", "tests", "window"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "vxi11"))
from e2e_support import PROGRAM_ENVIRONMENT, wait_for  # noqa: E402
from server_clients import listening  # noqa: E402
from siglent_scope_test import PLOT_START, ScopeClient  # noqa: E402


def per_step(scope, command_of):
    """Milliseconds a step, over the sweep's frequencies, 10 Hz up."""
    started = time.monotonic()
    for step in range(STEPS):
        assert scope.command(command_of(10 * 1.035 ** step)).strip() == "1"
    return (time.monotonic() - started) / STEPS * 1000


def run(family, model, delay_ms):
    stand_in = subprocess.Popen(
        [os.path.join(BUILD, "orlend-dds-sim"), "--json", "--generator", family, "--model", model,
         "--reply-delay", str(delay_ms)], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    device = stand_in.stderr.readline().decode().strip()
    home = tempfile.TemporaryDirectory()
    environment = {**os.environ, **PROGRAM_ENVIRONMENT, "HOME": home.name,
                   "XDG_CONFIG_HOME": home.name, "XDG_RUNTIME_DIR": home.name}
    environment.pop("DISPLAY", None)
    program = subprocess.Popen(
        [os.path.join(BUILD, "orlend"), "--port", device, "--generator", family, "--vxi11",
         "--no-window"], stderr=subprocess.DEVNULL, env=environment)
    try:
        wait_for(lambda: listening(111), what="the portmapper")
        scope = ScopeClient(over_udp=True)
        # The plot's start, the unit identified first: not timed.
        scope.command(PLOT_START + ";*OPC?")
        step = per_step(scope, lambda hertz: f"C1:BSWV FRQ,{hertz:.4f};*OPC?")
        links = per_step(scope, lambda hertz: "*OPC?")
    finally:
        for process in (program, stand_in):
            process.terminate()
            process.wait()
        home.cleanup()
    replies = 2 * delay_ms
    print(f"{model:8} replies {delay_ms:2} ms late: {step:7.2f} ms a step beside its "
          f"{replies} ms of replies, {step / replies:.3f} x ({(step - links) / replies:.3f} x "
          f"without the links' own {links:.2f} ms); the sweep in {step * STEPS / 1000:.1f} s")


for delay in REPLY_DELAYS_MS:
    for family, model in MODELS:
        run(family, model, delay)
