"""What the servers' tests do as their clients do: see whether a server
listens, ask it through lxi-tools' command, start the program (or a client
program) for the length of a test in a home of its own, and read what a switch left in the
program's settings.
"""

import os
import socket
import subprocess
import tempfile


def listening(port, host="127.0.0.1"):
    """Whether a server accepts connections on the port."""
    with socket.socket() as probe:
        return probe.connect_ex((host, port)) == 0


def lxi(*arguments):
    """lxi-tools' command, as a user types it: its whole result."""
    return subprocess.run(["lxi", *arguments], capture_output=True, text=True, timeout=30)


def private_environment(test, **extra):
    """The test's environment for the program, without a display, with a
    home, settings and runtime folder of the test's own (removed at its
    end), and extra beside."""
    home = tempfile.TemporaryDirectory()
    test.addCleanup(home.cleanup)
    environment = {key: value for key, value in os.environ.items() if key != "DISPLAY"}
    environment.update(XDG_CONFIG_HOME=os.path.join(home.name, "config"),
                       XDG_RUNTIME_DIR=home.name, HOME=home.name, **extra)
    return environment


def started(test, command, **options):
    """The command, with no input, killed at the test's end if it still
    runs, its pipes closed then."""
    process = subprocess.Popen(command, stdin=subprocess.DEVNULL, **options)

    def stop():
        if process.poll() is None:
            process.kill()
        process.wait()
        for pipe in (process.stdout, process.stderr):
            if pipe:
                pipe.close()
    test.addCleanup(stop)
    return process


def remembered(text):
    """Whether the program's settings, in the test's XDG_CONFIG_HOME, hold
    the text (a section's lines)."""
    settings = os.path.join(os.environ["XDG_CONFIG_HOME"], "orlend", "orlend.conf")
    try:
        with open(settings) as file:
            return text in file.read()
    except FileNotFoundError:
        return False
