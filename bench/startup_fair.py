#!/usr/bin/python3
"""Start-up as a person meets it: orlend and a bare Qt Widgets window showing
the same Japanese text in the same gothic (bench/bare_japanese_window.cpp),
each started on a private Xvfb (96 DPI), timed from exec to the window being
mapped and then painted (the first damage the X server reports after the map),
with resident and private memory read at that moment. The two are
interleaved, each round in the other order, and the medians compared.

usage: startup_fair.py ORLEND BARE_WINDOW [ROUNDS]

Any program may stand in orlend's place: bare_controls_window (built from
bench/bare_japanese_window.cpp), the bare window with orlend's controls and
nothing else, shows what the controls alone cost.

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

from Xlib import X, display
from Xlib.ext import damage

TIMEOUT = 10.0


def memory_kib(pid):
    """Resident and private memory of a process, in KiB."""
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        fields = dict(line.split(":", 1) for line in rollup if ":" in line)
    kib = {key: int(value.split()[0]) for key, value in fields.items()
           if value.strip().endswith("kB")}
    return kib["Rss"], kib["Private_Clean"] + kib["Private_Dirty"]


def start_once(command, environment):
    """Milliseconds to the map and to the first paint, and memory then, on an
    Xvfb of its own."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                             "1024x768x24", "-dpi", "96", "-nolisten", "tcp", "-noreset"],
                            pass_fds=(write_end,), stderr=subprocess.DEVNULL)
    os.close(write_end)
    # Read to the end of the line before closing: a server whose write
    # finds the pipe closed ends there.
    with os.fdopen(read_end, "rb") as numbers:
        number = numbers.readline().decode().strip()
    program = None
    screen = None
    try:
        # The server names its display once it listens there.
        screen = display.Display(f":{number}")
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
    programs = {os.path.basename(orlend): [orlend], os.path.basename(bare): [bare]}
    results = {name: [] for name in programs}
    for round_number in range(rounds):
        order = list(programs) if round_number % 2 == 0 else list(reversed(programs))
        for name in order:
            results[name].append(start_once(programs[name], environment))

    def median(name, column):
        return statistics.median(sample[column] for sample in results[name])

    print(f"Start-up on Xvfb, {rounds} interleaved runs each (median):")
    name, floor_name = programs
    for column, what, unit in ((0, "to the window mapped", "ms"), (1, "to the first paint", "ms"),
                               (2, "resident memory then", "KiB"),
                               (3, "private memory then", "KiB")):
        ours, floor = median(name, column), median(floor_name, column)
        print(f"  {what}: {name} {ours:.1f} {unit}, {floor_name} {floor:.1f} {unit}: "
              f"{ours / floor:.3f} x")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 31)
