#!/usr/bin/env python3
"""A complete ham radio application from Debian's archive tunes orlend end to
end: tlf, the contest logger, with Hamlib's NET rigctl as its radio. It runs
in a terminal (tmux) where a person would type a frequency into its call
field, and in a private mount namespace where every /dev/ttyS* is /dev/null,
so that it can reach no real serial port. Needs root for the namespace.
"""

import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "window"))
from e2e_support import free_port, Simulator, wait_for  # noqa: E402
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from server_clients import listening  # noqa: E402

BINARY = os.path.abspath(os.environ.get("ORLEND_BINARY", "build/orlend"))
TMUX = ["tmux", "-L", f"orlend-test-{os.getpid()}"]
COVERED_PORTS = ('for port in /dev/ttyS*; do [ -e "$port" ] && mount --bind /dev/null "$port"; '
                 'done; exec "$@"')


def screen():
    return subprocess.run([*TMUX, "capture-pane", "-p", "-t", "tlf"], capture_output=True,
                          text=True).stdout


@unittest.skipUnless(os.geteuid() == 0, "the mount namespace needs root")
class ApplicationTest(unittest.TestCase):
    def test_tlf_tunes_the_synthesizer_from_its_call_field(self):
        synthesizer = Simulator()
        self.addCleanup(synthesizer.close)
        home = tempfile.TemporaryDirectory()
        self.addCleanup(home.cleanup)
        port = free_port()
        environment = {**os.environ, "HOME": home.name,
                       "XDG_CONFIG_HOME": os.path.join(home.name, "config")}
        environment.pop("DISPLAY", None)
        server = subprocess.Popen([BINARY, "--listen", f"127.0.0.1:{port}", "--no-window",
                                   "--port", synthesizer.device], env=environment,
                                  stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(server.wait)
        self.addCleanup(server.terminate)
        wait_for(lambda: listening(port), what="orlend's server")

        with open(os.path.join(home.name, "logcfg.dat"), "w") as config:
            config.write(f"CALL=N0CALL\nCONTEST=qso\nRADIO_CONTROL\nRIGMODEL=2\n"
                         f"RIGPORT=127.0.0.1:{port}\n")
        subprocess.run([*TMUX, "new-session", "-d", "-s", "tlf", "-x", "100", "-y", "30",
                        "-c", home.name, "unshare", "-m", "--propagation", "private",
                        "sh", "-c", COVERED_PORTS, "sh", "tlf"],
                       env=environment, check=True)
        self.addCleanup(subprocess.run, [*TMUX, "kill-server"])

        wait_for(lambda: "Press any key" in screen(), timeout=30, what="tlf's start")
        subprocess.run([*TMUX, "send-keys", "-t", "tlf", " "], check=True)
        wait_for(lambda: "== qso ==" in screen(), timeout=30, what="tlf's log screen")
        time.sleep(0.5)
        # 14,080 kHz into the call field, as an operator moves the radio.
        subprocess.run([*TMUX, "send-keys", "-t", "tlf", "14080", "Enter"], check=True)
        self.assertEqual(synthesizer.frames(timeout=10), [14080000])
        wait_for(lambda: "TRX: 14080.0" in screen(), what="tlf showing the frequency")


if __name__ == "__main__":
    sys.exit(0 if unittest.main(exit=False, verbosity=2).result.wasSuccessful() else 1)
