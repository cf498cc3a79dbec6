#!/usr/bin/python3
"""The command line without a window, against the virtual synthesizer on a
pseudo-terminal: sweeps paced by the line and ended by a signal, and memories
through CSV. No X display is used; the settings are the test's own.
"""

import datetime
import errno
import os
import pty
import select
import signal
import stat
import subprocess
import sys
import tempfile
import termios
import time
import tty
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "window"))
from e2e_support import (connect_when_listening, free_port, lock_holder, Simulator,  # noqa: E402
                          stalled_line, wait_for)

BINARY = os.path.abspath(os.environ.get("ORLEND_BINARY", "build/orlend"))
FRAME_SECONDS = 8 * 10 / 9600  # eight characters of ten bits at 9600 bit/s


def frames_with_times(simulator, timeout=2.0):
    """(seconds, hertz) of every frame until the line has been quiet."""
    found = []
    while (frame := simulator.next_frame(timeout)) is not None:
        stamp = datetime.datetime.fromisoformat(frame["time"].replace("Z", "+00:00"))
        found.append((stamp.timestamp(), frame["hertz"]))
        timeout = 0.5
    return found


def read_exactly(descriptor, count, timeout=5.0):
    """count bytes from a pseudo-terminal's controller side, within the timeout."""
    found = b""
    deadline = time.monotonic() + timeout
    while len(found) < count:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([descriptor], [], [], left)[0]:
            raise AssertionError(f"{len(found)} of {count} bytes came")
        found += os.read(descriptor, count - len(found))
    return found


def frame_hertz(frame):
    """The frequency of the synthesizer's command: 07 0C, then six hexadecimal
    digits, least significant first."""
    assert frame[:2] == b"\x07\x0c", frame
    return sum(digit << (4 * i) for i, digit in enumerate(frame[2:]))


def journal_line(process, wanted, timeout=0.2):
    """The next line of the process's unbuffered standard error that holds
    wanted, if one comes within the timeout."""
    while select.select([process.stderr], [], [], timeout)[0]:
        line = process.stderr.readline().decode()
        if not line or wanted in line:
            return line
    return None


class CommandLineTest(unittest.TestCase):
    def setUp(self):
        home = tempfile.TemporaryDirectory()
        self.addCleanup(home.cleanup)
        self.home = home.name
        self.environment = {key: value for key, value in os.environ.items()
                            if key != "DISPLAY"}
        self.environment.update(XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                                XDG_RUNTIME_DIR=self.home, HOME=self.home)
        self.synthesizer = Simulator()
        self.addCleanup(self.synthesizer.close)

    def orlend(self, *arguments, stderr=subprocess.PIPE):
        return subprocess.run([BINARY, *arguments], env=self.environment, stdout=subprocess.PIPE,
                              stderr=stderr, text=True, timeout=60)

    def sweep(self, *arguments):
        return self.orlend("--sweep", *arguments, "--port", self.synthesizer.device)

    def test_a_sweep_puts_each_frequency_on_the_line_in_order_and_no_faster_than_the_line(self):
        result = self.sweep("1M", "1.01M", "1k", "--dwell", "10ms")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, "")  # no progress bar into a pipe
        frames = frames_with_times(self.synthesizer)
        self.assertEqual([hertz for _, hertz in frames], list(range(1000000, 1010001, 1000)))

        # As fast as the line goes: no more than one frame per frame time.
        result = self.sweep("2M", "2.2M", "1k", "--dwell", "0ms")
        self.assertEqual(result.returncode, 0, result.stderr)
        frames = frames_with_times(self.synthesizer)
        self.assertEqual(len(frames), 201)
        span = frames[-1][0] - frames[0][0]
        # Stamps are whole milliseconds: a little under the frame time each.
        self.assertGreaterEqual(span, 200 * (FRAME_SECONDS - 0.001))

    def test_a_sweep_goes_down_and_repeats(self):
        result = self.sweep("1.01M", "1M", "5k", "--dwell", "1ms", "--repeat", "2")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.synthesizer.frames(), [1010000, 1005000, 1000000] * 2)

    def test_a_sweep_past_the_range_sends_nothing(self):
        result = self.sweep("16M", "17M", "100k")
        self.assertEqual(result.returncode, 1)
        self.assertIn("16.777216Hz以上は設定できません", result.stderr)
        self.assertEqual(self.synthesizer.frames(timeout=0.5), [])

    def test_sigint_ends_a_sweep_at_once_and_closes_the_port(self):
        process = subprocess.Popen([BINARY, "--sweep", "1M", "2M", "1k", "--dwell", "50ms",
                                    "--repeat", "0", "--port", self.synthesizer.device],
                                   env=self.environment, stderr=subprocess.PIPE, text=True)
        self.addCleanup(process.stderr.close)
        # A few frames into a sweep that never ends by itself.
        sent = [self.synthesizer.next_frame()["hertz"] for _ in range(3)]
        self.assertEqual(sent[0], 1000000)
        process.send_signal(signal.SIGINT)
        self.assertEqual(process.wait(timeout=10), 128 + signal.SIGINT)
        frames = sent + self.synthesizer.frames(timeout=0.5)
        self.assertEqual(frames, list(range(1000000, frames[-1] + 1, 1000)))  # whole, in order
        # Closed cleanly: no lock left, and the device opens exclusively again.
        name = os.path.realpath(self.synthesizer.device)[len("/dev/"):].replace("/", "_")
        self.assertFalse(os.path.exists(f"/var/lock/LCK..{name}"))
        os.close(os.open(self.synthesizer.device, os.O_RDWR | os.O_NOCTTY))

    def test_a_signal_while_a_frame_waits_on_a_line_that_takes_nothing_ends_cleanly(self):
        source = os.path.join(self.home, "memories.csv")
        with open(source, "w", encoding="utf-8") as csv:
            csv.write("name,hertz\nforty,7074000\n")
        self.assertEqual(self.orlend("--import-memories", source).returncode, 0)
        for mode in (["--set", "7.074M"], ["--memory", "forty"]):
            with self.subTest(mode[0]):
                terminal, device = stalled_line(self)
                before = termios.tcgetattr(terminal)
                lock = "/var/lock/LCK.." + device[len("/dev/"):].replace("/", "_")
                process = subprocess.Popen([BINARY, *mode, "--port", device],
                                           env=self.environment, stderr=subprocess.PIPE,
                                           text=True)
                self.addCleanup(process.stderr.close)
                # The lock is taken as the port opens, just before the write;
                # one left by an earlier user of the same pty number is not it.
                wait_for(lambda: lock_holder(lock) == process.pid, what="the port opened")
                process.send_signal(signal.SIGTERM)
                self.assertEqual(process.wait(timeout=10), 128 + signal.SIGTERM)
                self.assertFalse(os.path.exists(lock))
                self.assertEqual(termios.tcgetattr(terminal), before)

    def test_the_virtual_synthesizers_help_is_in_the_runs_language(self):
        simulator = os.path.abspath(os.environ.get("ORLEND_SIMULATOR", "build/orlend-dds-sim"))
        for lang, heading, option in (("C.UTF-8", "使い方:", "N フレームで回線を切ります。"),
                                      ("en_US.UTF-8", "Usage:", "Hang up after N frames.")):
            with self.subTest(lang=lang):
                shown = subprocess.run([simulator, "--help"], capture_output=True, text=True,
                                       env={**self.environment, "LANG": lang}, timeout=10)
                self.assertEqual(shown.returncode, 0, shown.stderr)
                self.assertTrue(shown.stdout.startswith(heading), shown.stdout)
                self.assertIn(option, shown.stdout)

    def test_a_server_address_may_be_a_name_the_system_resolves(self):
        port = free_port()
        process = subprocess.Popen([BINARY, "--port", self.synthesizer.device, "--listen",
                                    f"localhost:{port}", "--no-window"], env=self.environment,
                                   stderr=subprocess.PIPE, text=True)
        self.addCleanup(lambda: process.poll() is None and process.kill())

        with connect_when_listening(port, "the server on localhost") as client:
            client.sendall(b"F 7074000\n")
            self.assertEqual(client.recv(100), b"RPRT 0\n")
        self.assertEqual(self.synthesizer.frames(), [7074000])
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(timeout=10), 0)
        self.assertIn(f"127.0.0.1:{port} で受け付けています", process.stderr.read())

    def test_without_a_window_a_stall_is_told_once_on_standard_error(self):
        # The service's journal: one line for the stall, however many of
        # the clients' frames it held.
        _, device = stalled_line(self)
        port = free_port()
        process = subprocess.Popen([BINARY, "--port", device, "--listen", f"127.0.0.1:{port}",
                                    "--no-window"], env=self.environment,
                                   stderr=subprocess.PIPE, text=True)
        self.addCleanup(lambda: process.poll() is None and process.kill())

        client = connect_when_listening(port)
        self.addCleanup(client.close)
        client.sendall(b"F 7074000\nF 7075000\n")
        answers = b""
        while answers.count(b"\n") < 2:
            answers += client.recv(100)
        self.assertEqual(answers, b"RPRT -5\nRPRT -5\n")
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(timeout=10), 0)
        told = process.stderr.read()
        self.assertEqual(told.count("がデータを受け取りません"), 1, told)

    def test_without_a_window_a_lost_device_is_told_and_the_next_set_opens_it_again(self):
        # An adapter by a name of its own, as /dev/serial/by-id/ names it:
        # unplugged, then plugged back as another device under that name.
        link = os.path.join(self.home, "dds")

        def plugged():
            controller, terminal = pty.openpty()
            tty.setraw(terminal)
            os.symlink(os.ttyname(terminal), link + ".new")
            os.replace(link + ".new", link)
            os.close(terminal)  # the program's the only terminal side once it opens it
            return controller
        controller = plugged()
        port = free_port()
        # Unbuffered, so that what select() sees is all there is to read.
        process = subprocess.Popen([BINARY, "--port", link, "--listen", f"127.0.0.1:{port}",
                                    "--no-window"], env=self.environment,
                                   stderr=subprocess.PIPE, bufsize=0)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        self.addCleanup(process.stderr.close)
        client = connect_when_listening(port)
        self.addCleanup(client.close)

        for hertz in (7074000, 7075000):
            client.sendall(f"F {hertz}\n".encode())
            self.assertEqual(client.recv(100), b"RPRT 0\n")
            self.assertEqual(frame_hertz(read_exactly(controller, 8)), hertz)
            os.close(controller)  # unplugged
            told = wait_for(lambda: journal_line(process, "応答しなくなった"),
                            what="the journal's line for the lost device")
            self.assertIn("クライアントが次に周波数を設定すると、ポートをもう一度開いて", told)
            self.assertNotIn("DDS設定の実行", told)  # no window, no button
            controller = plugged()
        os.close(controller)
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(timeout=10), 0)

    def test_a_set_on_a_line_that_takes_nothing_says_so(self):
        _, device = stalled_line(self)
        result = self.orlend("--set", "7.074M", "--port", device)
        self.assertEqual(result.returncode, 3)
        self.assertIn("がデータを受け取りません", result.stderr)

    def test_the_setup_options_are_read_exactly_and_one_that_leaves_no_dial_is_refused(self):
        cases = [
            # (options, frame on the wire or None for a refusal)
            (["--offset", "1.001M", "--set", "1M"], 2001000),
            (["--offset", "16.777215M", "--set", "0"], 16777215),
            (["--offset", "-9M", "--set", "9.0000005M"], 0),  # rounded to even
            (["--offset", "16777215", "--multiplier", "64", "--set", "0"], None),
            (["--ppm", "-1000", "--offset", "16.777215M", "--set", "0"], None),
        ]
        for options, wire in cases:
            with self.subTest(options=" ".join(options)):
                result = self.orlend(*options, "--port", self.synthesizer.device)
                if wire is None:
                    self.assertEqual(result.returncode, 2)
                    self.assertIn("0Hz からのどのダイヤル周波数も出力できません", result.stderr)
                    self.assertEqual(self.synthesizer.frames(timeout=0.5), [])
                else:
                    self.assertEqual(result.returncode, 0, result.stderr)
                    self.assertEqual(self.synthesizer.frames(), [wire])

    def test_a_progress_bar_goes_to_a_terminal(self):
        controller, terminal = pty.openpty()
        self.addCleanup(os.close, controller)
        result = self.orlend("--sweep", "1M", "1.005M", "1k", "--dwell", "1ms", "--port",
                             self.synthesizer.device, stderr=terminal)
        os.close(terminal)
        self.assertEqual(result.returncode, 0)
        # Everything the program wrote, to the end: one read may return what
        # has reached the controller side so far, which on a busy machine is
        # not yet the last line.
        shown = b""
        while True:
            try:
                chunk = os.read(controller, 65536)
            except OSError as error:  # EIO: the terminal side is closed and drained
                if error.errno != errno.EIO:
                    raise
                break
            if not chunk:
                break
            shown += chunk
        self.assertIn("[" + "#" * 30 + "] 1,005,000Hz", shown.decode())

    def test_memories_go_through_csv_and_are_sent_by_name(self):
        names = ['FT8, 40m', 'say "hi"', '四十メートル　CW']
        source = os.path.join(self.home, "bench.csv")
        with open(source, "w", encoding="utf-8", newline="") as csv:
            csv.write('name,hertz\n"FT8, 40m",7.074M\n"say ""hi""",10136000\n'
                      "no hertz here\n四十メートル　CW,7010000\n")
        result = self.orlend("--import-memories", source)
        self.assertEqual(result.returncode, 1)  # one row was not read
        self.assertIn("4行目", result.stderr)
        self.assertIn("no hertz here", result.stderr)

        listed = self.orlend("--list-memories").stdout.splitlines()
        self.assertEqual([line.split("Hz  ", 1)[1] for line in listed], names)
        exported = os.path.join(self.home, "again.csv")
        self.assertEqual(self.orlend("--export-memories", exported).returncode, 0)
        # Into a fresh set of settings and back out: the same file.
        again = self.orlend("--export-memories", "-").stdout
        with open(exported, encoding="utf-8") as csv:  # both with their line ends read as \\n
            self.assertEqual(csv.read(), again)
        self.environment["XDG_CONFIG_HOME"] = os.path.join(self.home, "other")
        self.assertEqual(self.orlend("--import-memories", exported).returncode, 0)
        self.assertEqual(self.orlend("--export-memories", "-").stdout, again)

        result = self.orlend("--memory", "四十メートル　CW", "--port", self.synthesizer.device)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.synthesizer.frames(), [7010000])
        result = self.orlend("--memory", "nothing", "--port", self.synthesizer.device)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(self.synthesizer.frames(timeout=0.5), [])

    def test_an_import_adds_to_the_memories_as_they_are_once_its_file_is_read(self):
        # One import waits for its file on a pipe while another, as a window
        # might, changes the memories: neither change is lost.
        slow = os.path.join(self.home, "slow.csv")
        os.mkfifo(slow)
        quick = os.path.join(self.home, "quick.csv")
        with open(quick, "w", encoding="utf-8") as csv:
            csv.write("name,hertz\nforty,7074000\n")
        waiting = subprocess.Popen([BINARY, "--import-memories", slow], env=self.environment,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(lambda: waiting.poll() is None and waiting.kill())
        with open(slow, "w", encoding="utf-8") as pipe:  # opened once the import reads it
            self.assertEqual(self.orlend("--import-memories", quick).returncode, 0)
            pipe.write("name,hertz\ntwenty,14074000\n")
        self.assertEqual(waiting.wait(timeout=30), 0, waiting.communicate()[1])
        listed = self.orlend("--list-memories").stdout.splitlines()
        self.assertEqual(sorted(line.split("Hz  ", 1)[1] for line in listed), ["forty", "twenty"])

    def test_the_most_memories_import_and_list_and_one_more_or_an_endless_pipe_is_refused(self):
        most = 10000
        rows = "".join(f"memory {i},{1000000 + i}\n" for i in range(most))
        source = os.path.join(self.home, "full.csv")
        with open(source, "w", encoding="utf-8") as csv:
            csv.write("name,hertz\n" + rows)
        self.assertEqual(self.orlend("--import-memories", source).returncode, 0)
        listed = self.orlend("--list-memories")
        self.assertEqual(listed.returncode, 0)
        self.assertEqual(len(listed.stdout.splitlines()), most)

        with open(source, "a", encoding="utf-8") as csv:
            csv.write("one more,7074000\n")
        self.environment["XDG_CONFIG_HOME"] = os.path.join(self.home, "other")
        result = self.orlend("--import-memories", source)
        self.assertEqual(result.returncode, 1)
        self.assertIn("10,000 件まで", result.stderr)
        self.assertEqual(self.orlend("--list-memories").stdout, "")

        # A pipe that never ends, read in bounded memory (AddressSanitizer
        # reserves its shadow memory beyond any such bound, and bounds
        # allocations itself).
        bound = "" if os.environ.get("ORLEND_SANITIZED") == "1" else "ulimit -v 1000000; "
        endless = subprocess.run(
            ["sh", "-c", f"{bound}yes 'a,1' | '{BINARY}' --import-memories /dev/stdin"],
            env=self.environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
            timeout=60)
        self.assertEqual(endless.returncode, 1, endless.stderr)
        self.assertIn("16 MB を超えています", endless.stderr)

    def test_export_writes_to_a_device_where_it_is_and_says_when_it_could_not(self):
        with open(os.path.join(self.home, "one.csv"), "w", encoding="utf-8") as csv:
            csv.write("name,hertz\n40m,7074000\n")
        self.assertEqual(self.orlend("--import-memories", os.path.join(self.home, "one.csv"))
                         .returncode, 0)

        # A character device (the null device's numbers) stays a device.
        device = os.path.join(self.home, "device")
        os.mknod(device, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
        result = self.orlend("--export-memories", device)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(stat.S_ISCHR(os.stat(device).st_mode))

        # A full device, by name and as standard output.
        result = self.orlend("--export-memories", "/dev/full")
        self.assertEqual(result.returncode, 1)
        self.assertIn("/dev/full に書き込めません", result.stderr)
        with open("/dev/full", "w") as full:
            result = subprocess.run([BINARY, "--export-memories", "-"], env=self.environment,
                                    stdout=full, stderr=subprocess.PIPE, text=True, timeout=60)
        self.assertEqual(result.returncode, 1)
        self.assertIn("標準出力 に書き込めません", result.stderr)

    def test_export_to_a_pipe_whose_reader_leaves_says_so(self):
        # More than a pipe holds, so that the reader leaves while orlend writes.
        source = os.path.join(self.home, "many.csv")
        with open(source, "w", encoding="utf-8") as csv:
            csv.write("name,hertz\n" + "".join(f"{'m' * 40} {i},{1000000 + i}\n"
                                                for i in range(5000)))
        self.assertEqual(self.orlend("--import-memories", source).returncode, 0)

        head = subprocess.run(
            ["bash", "-c", f"'{BINARY}' --export-memories - | head -c 100 >/dev/null; "
             "exit ${PIPESTATUS[0]}"],
            env=self.environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
            timeout=60)
        self.assertEqual(head.returncode, 1, head.stderr)  # not 141, SIGPIPE's
        self.assertIn("標準出力 に書き込めません", head.stderr)

        fifo = os.path.join(self.home, "fifo")
        os.mkfifo(fifo)
        writer = subprocess.Popen([BINARY, "--export-memories", fifo], env=self.environment,
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        with open(fifo, "rb") as reader:
            self.assertEqual(len(reader.read(100)), 100)
        _, errors = writer.communicate(timeout=60)
        self.assertEqual(writer.returncode, 1, errors)
        self.assertIn(f"{fifo} に書き込めません", errors)

    def test_an_orlend_started_under_another_name_keeps_its_lock_against_a_second(self):
        link = os.path.join(self.home, "dds")
        os.symlink(BINARY, link)
        first = subprocess.Popen([link, "--sweep", "1M", "2M", "1k", "--dwell", "10s", "--port",
                                  self.synthesizer.device], env=self.environment,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.addCleanup(first.wait, 60)
        self.addCleanup(first.terminate)
        self.assertEqual(self.synthesizer.frames(), [1000000])  # the first holds the port
        lock = "/run/lock/LCK.." + self.synthesizer.device[len("/dev/"):].replace("/", "_")
        self.assertEqual(lock_holder(lock), first.pid)

        second = self.orlend("--set", "7M", "--port", self.synthesizer.device)
        self.assertEqual(second.returncode, 3)
        self.assertIn(str(first.pid), second.stderr)
        self.assertEqual(lock_holder(lock), first.pid)
        self.assertEqual(self.synthesizer.frames(timeout=0.5), [])

        # The wall clock stepped forward an hour (NTP on a board without a
        # real-time clock): the lock now looks older than its process.
        an_hour_ago = time.time() - 3600
        os.utime(lock, (an_hour_ago, an_hour_ago))
        third = self.orlend("--set", "7M", "--port", self.synthesizer.device)
        self.assertEqual(third.returncode, 3, third.stderr)
        self.assertEqual(lock_holder(lock), first.pid)
        self.assertEqual(self.synthesizer.frames(timeout=0.5), [])

    @unittest.skipUnless(os.geteuid() == 0, "a private mount namespace needs root")
    def test_without_a_lock_directory_the_port_is_opened_all_the_same(self):
        # /run covered by an empty tmpfs: no /run/lock, and /var/lock points nowhere.
        result = subprocess.run(
            ["unshare", "-m", "--propagation", "private", "sh", "-c",
             'mount -t tmpfs tmpfs /run && exec "$0" --set 7.074M --port "$1"', BINARY,
             self.synthesizer.device],
            env=self.environment, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
            timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(self.synthesizer.frames(), [7074000])


if __name__ == "__main__":
    unittest.main(verbosity=2)
