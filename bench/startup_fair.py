#!/usr/bin/python3
"""Start-up as a person meets it: orlend and a bare Qt Widgets window showing
the same Japanese text in the same gothic (bench/bare_japanese_window.cpp),
each started on a private Xvfb (96 DPI), timed from exec to the window being
mapped and then painted (the first damage the X server reports after the map),
with resident and private memory read at that moment. The two are
interleaved, each round in the other order, and the medians compared.

usage: startup_fair.py ORLEND BARE_WINDOW [ROUNDS]

orlend runs with everything that is on at a normal start: its remembered
settings (a port that does not exist, so that it can never reach the
machine's port 1), Qt's Japanese texts and the window's menu. It never opens
a port at start.
"""

import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display, error
from Xlib.ext import damage

TIMEOUT = 10.0
# Now and then an Xvfb names a display it never listens on; another is
# started in its place.
CONNECT_TIMEOUT = 2.0
XVFB_ATTEMPTS = 3


def memory_kib(pid):
    """Resident and private memory of a process, in KiB."""
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        fields = dict(line.split(":", 1) for line in rollup if ":" in line)
    kib = {key: int(value.split()[0]) for key, value in fields.items()
           if value.strip().endswith("kB")}
    return kib["Rss"], kib["Private_Clean"] + kib["Private_Dirty"]


def connect(name):
    """The X server, once it takes connections (a server just ended may still
    hold the name for a moment); nothing when it never does."""
    deadline = time.monotonic() + CONNECT_TIMEOUT
    while True:
        try:
            return display.Display(name)
        except (error.DisplayError, error.ConnectionClosedError):
            if time.monotonic() > deadline:
                return None
            time.sleep(0.05)


def start_once(command, environment):
    """Milliseconds to the map and to the first paint, and memory then."""
    for _ in range(XVFB_ATTEMPTS):
        result = start_on_new_server(command, environment)
        if result:
            return result
    raise RuntimeError(f"no Xvfb took connections in {XVFB_ATTEMPTS} attempts")


def start_on_new_server(command, environment):
    """start_once on an Xvfb of its own; nothing when the server cannot be
    reached."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                             "1024x768x24", "-dpi", "96", "-nolisten", "tcp", "-noreset"],
                            pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    number = os.read(read_end, 16).decode().strip()
    os.close(read_end)
    program = None
    screen = None
    try:
        screen = connect(f":{number}")
        if screen is None:
            return None
        root = screen.screen().root
        screen.damage_query_version()
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        root.damage_create(damage.DamageReportRawRectangles)
        screen.sync()
        started = time.monotonic()
        program = subprocess.Popen(command, env={**environment, "DISPLAY": f":{number}"},
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        mapped = None
        while time.monotonic() - started < TIMEOUT:
            if not screen.pending_events():
                time.sleep(0.0002)
                continue
            event = screen.next_event()
            now = time.monotonic()
            if event.type == X.MapNotify and not event.override and mapped is None:
                mapped = (now - started) * 1000
            elif mapped is not None and event.type == screen.extension_event.DamageNotify:
                # Stopped where it stands, so that what it does after its
                # first paint is not counted: memory at that moment.
                program.send_signal(signal.SIGSTOP)
                resident, private = memory_kib(program.pid)
                return mapped, (now - started) * 1000, resident, private
        raise RuntimeError(f"{command[0]} showed no painted window within {TIMEOUT} s")
    finally:
        if program:
            program.kill()
            program.wait()
        if screen:
            screen.close()
        # Terminated, not killed, so that it takes its socket and lock along.
        xvfb.terminate()
        xvfb.wait()


def main(orlend, bare, rounds):
    home = tempfile.TemporaryDirectory()
    config = os.path.join(home.name, "config", "orlend")
    os.makedirs(config)
    with open(os.path.join(config, "orlend.conf"), "w") as settings:
        settings.write(f"[serial]\nport={home.name}/no-such-port\n")
    environment = {key: value for key, value in os.environ.items()
                   if not key.startswith("QT_")}
    environment.update(XDG_CONFIG_HOME=os.path.join(home.name, "config"),
                       XDG_RUNTIME_DIR=home.name, HOME=home.name, LANG="ja_JP.UTF-8")
    programs = {"orlend": [orlend], "bare": [bare]}
    results = {name: [] for name in programs}
    for round_number in range(rounds):
        order = list(programs) if round_number % 2 == 0 else list(reversed(programs))
        for name in order:
            results[name].append(start_once(programs[name], environment))

    def median(name, column):
        return statistics.median(sample[column] for sample in results[name])

    print(f"Start-up on Xvfb, {rounds} interleaved runs each (median):")
    for column, what, unit in ((0, "to the window mapped", "ms"), (1, "to the first paint", "ms"),
                               (2, "resident memory then", "KiB"),
                               (3, "private memory then", "KiB")):
        ours, floor = median("orlend", column), median("bare", column)
        print(f"  {what}: orlend {ours:.1f} {unit}, bare Japanese window {floor:.1f} {unit}: "
              f"{ours / floor:.3f} x")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 15)
