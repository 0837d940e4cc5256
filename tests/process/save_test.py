#!/usr/bin/env python3
"""Process-level tests of what a save and a run must never lose: the work
is checked before the first question, written where a killed process
leaves nothing, saved whatever happens to standard output, and every
failure ends with a message and a status that says so.

Usage: save_test.py --plaxit PATH --plaxit-list PATH --plaxit-set PATH
                    --examples DIR [--emulator CMD] [--sanitized]
"""
import glob
import os
import re
import shutil
import signal
import stat
import struct
import subprocess
import tempfile
import time
import unittest

import process_support as support
from process_support import (BANNER, FOLDER_PREFIX, command_for, example_record, lines,
                             newline, posix_only, read, run, traced_environment, write)

# A level with one record, for runs that change it.
ONE_RECORD = b"FHOU" + b"\0" * 4


def one_record_level():
    return b"FHOU" + example_record(b"OBJE", b"box", (1, 2, 3, 4, 5, 6), b"room", b"crate")


def with_y(data, y):
    """`data` of one_record_level() with the record's y position set."""
    changed = bytearray(data)
    changed[4 + 12:4 + 16] = struct.pack("<f", y)
    return bytes(changed)


def needs(tool):
    def decorate(test):
        def wrapped(self, *args):
            if not shutil.which(tool):
                self.skipTest(tool + " is not installed")
            return test(self, *args)
        return wrapped
    return decorate


def traced_calls(args, cwd, program, answers=b"", trace=("-e", "trace=all"), env=None):
    """Runs `program` under strace to its end; returns its status and the
    system calls it made, each as (name, the rest of strace's line), in
    order. The index of a call among those of its name is what strace's
    `when=` counts."""
    handle, trace_file = tempfile.mkstemp(suffix=".trace")
    os.close(handle)
    done = subprocess.run(
        command_for(args, ["strace", "-f", "-qq", "-o", trace_file] + list(trace),
                    program=program),
        cwd=cwd, input=answers, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        env=env or support.traced_environment(), timeout=120)
    calls = []
    with open(trace_file, encoding="utf-8", errors="replace") as f:
        for line in f:
            match = re.match(r"(?:\d+ +)?([a-z_0-9]+)\((.*)", line)
            if match:
                calls.append((match.group(1), match.group(2)))
    os.remove(trace_file)
    return done.returncode, calls


def occurrence(calls, at):
    """The name of calls[at] and its index among the calls of that name, as
    strace's `when=` counts them (from 1)."""
    name = calls[at][0]
    return name, sum(1 for other, _ in calls[:at + 1] if other == name)


def injected(name, when, action):
    """The strace wrapper that does `action` ("signal=INT", "error=EIO",
    "delay_exit=2000000") at the `when`-th call of `name`."""
    return ["strace", "-f", "-o", os.devnull, "-e", "trace=" + name,
            "-e", "inject=%s:%s:when=%d" % (name, action, when)]


class Folder(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix=FOLDER_PREFIX + "save-")
        self.addCleanup(shutil.rmtree, self.dir, True)

    def path(self, *names):
        return os.path.join(self.dir, *names)

    def listing(self, *sub):
        return sorted(os.listdir(self.path(*sub)))


class SaveStepsTest(Folder):
    """How a save reaches the disk."""

    @posix_only
    def test_output_gets_the_permission_bits_of_the_level(self):
        old_umask = os.umask(0o022)
        self.addCleanup(os.umask, old_umask)
        for mode, expected in [(0o600, 0o600), (0o640, 0o640), (0o666, 0o644),
                               (0o4755, 0o755)]:
            write(self.path("in.level"), b"FHOU")
            os.chmod(self.path("in.level"), mode)
            status, _, err = run(["in.level"], self.dir)
            self.assertEqual((0, b""), (status, err))
            got = stat.S_IMODE(os.stat(self.path("in.level.plaxed")).st_mode)
            self.assertEqual(oct(expected), oct(got), oct(mode))
            os.remove(self.path("in.level.plaxed"))

    @posix_only
    @needs("strace")
    def test_the_copy_is_named_only_once_it_is_on_the_disk(self):
        write(self.path("in.level"), b"FHOU")
        trace = self.path("trace")
        wrapper = ["strace", "-f", "-o", trace, "-e",
                   "trace=openat,write,fsync,fdatasync,rename,renameat,renameat2,"
                   "link,linkat,unlink,close"]
        unnamed = r'openat\(AT_FDCWD, "\.", O_WRONLY\|O_CLOEXEC\|O_TMPFILE, 0644\) = (\d+)'
        folder_synced = (r'openat\(AT_FDCWD, "\.", O_RDONLY[A-Z_|]*O_DIRECTORY[A-Z_|]*\)'
                         r'\s*= (\d+).*fsync\(\2\)\s*= 0')
        cases = [
            # No older output: the finished file is linked to its name
            # directly, so there is no moment with a stray name.
            ("new", [
                # The check before the first question leaves nothing.
                r'openat\(AT_FDCWD, "\.", O_WRONLY\|O_CLOEXEC\|O_TMPFILE, 0600\) = (\d+)',
                unnamed.replace("(\\d+)", "(?P<fd>\\d+)"),
                r'fsync\((?P=fd)\)\s*= 0',
                r'linkat\(AT_FDCWD, "/proc/self/fd/(?P=fd)", AT_FDCWD, "in\.level\.plaxed", '
                r'AT_SYMLINK_FOLLOW\) = 0',
                folder_synced.replace(r"\2", "(?P=folder)").replace("(\\d+)", "(?P<folder>\\d+)"),
            ]),
            # An older output: linked under a temporary name and renamed over
            # it at once.
            ("older", [
                unnamed.replace("(\\d+)", "(?P<fd>\\d+)"),
                r'fsync\((?P=fd)\)\s*= 0',
                r'linkat\(AT_FDCWD, "/proc/self/fd/(?P=fd)", AT_FDCWD, "in\.level\.plaxed", '
                r'AT_SYMLINK_FOLLOW\) = -1 EEXIST',
                r'linkat\(AT_FDCWD, "/proc/self/fd/(?P=fd)", AT_FDCWD, '
                r'"(?P<temporary>\.plaxit-[0-9a-f]{8}\.tmp)", AT_SYMLINK_FOLLOW\) = 0',
                r'rename\("(?P=temporary)", "in\.level\.plaxed"\)\s*= 0',
                folder_synced.replace(r"\2", "(?P=folder)").replace("(\\d+)", "(?P<folder>\\d+)"),
            ]),
        ]
        for label, steps in cases:
            status, _, err = run(["in.level"], self.dir, wrapper=wrapper)
            self.assertEqual((0, b""), (status, err), label)
            calls = "\n".join(line.strip() for line in open(trace, encoding="utf-8",
                                                            errors="replace"))
            self.assertRegex(calls, "(?s)" + ".*".join(steps), label)
            self.assertEqual(["in.level", "in.level.plaxed", "trace"], self.listing(), label)

    @posix_only
    def test_a_killed_save_leaves_nothing_behind(self):
        data = b"FHOU" + os.urandom(32 << 20)
        write(self.path("in.level"), data)
        # From the start through loading, writing and flushing to the end.
        for delay in (0.0, 0.01, 0.03, 0.06, 0.1, 0.15, 0.2, 0.3, 0.5, 0.8):
            if os.path.exists(self.path("in.level.plaxed")):
                os.remove(self.path("in.level.plaxed"))
            process = subprocess.Popen(command_for(["in.level"]), cwd=self.dir,
                                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
            time.sleep(delay)
            process.kill()
            process.wait(timeout=20)
            names = self.listing()
            self.assertIn(names, (["in.level"], ["in.level", "in.level.plaxed"]), delay)
            if len(names) == 2:
                self.assertTrue(read(self.path("in.level.plaxed")) == data, delay)


def traced_child(pid, program):
    """The process of `program` that strace (process `pid`) runs, or None
    while it has not started it yet (strace also starts short-lived children
    of its own to try the system)."""
    program = os.path.realpath(program)
    with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
        for child in f.read().split():
            try:
                if os.readlink("/proc/%s/exe" % child) == program:
                    return int(child)
            except OSError:
                pass
    return None


def traced_plaxit(pid, program=None):
    """The plaxit process (or `program`'s) that strace (process `pid`) runs,
    or None."""
    return traced_child(pid, program or support.ARGS.plaxit)

def set_at_once(folder, count, args_for):
    """Starts plaxit-set `count` times at once in `folder`, run n (from 1)
    with the arguments args_for(n); returns each run's (status, stderr)."""
    runs = [subprocess.Popen(command_for(args_for(n), program=support.ARGS.plaxit_set),
                             cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            for n in range(1, count + 1)]
    results = [(process.wait(timeout=120), process.stderr.read()) for process in runs]
    for process in runs:
        process.stderr.close()
    return results


def holds_unnamed_file(pid, size):
    """True when process `pid` holds an unnamed file of `size` bytes open."""
    try:
        fds = os.listdir("/proc/%d/fd" % pid)
    except OSError:  # it has ended
        return False
    for fd in fds:
        link = "/proc/%d/fd/%s" % (pid, fd)
        try:
            if os.readlink(link).endswith("(deleted)") and os.stat(link).st_size == size:
                return True
        except OSError:
            pass
    return False


class InterruptedSaveTest(Folder):
    """Signals during a save, held at one step by strace."""

    def start_held(self, step, wrapper_tail=()):
        """Starts plaxit on in.level under strace with `step` held back: a
        system call and strace's injection (delay_enter: before the call
        runs; delay_exit: after it ran, before the program goes on).
        Returns strace's process and plaxit's pid."""
        call = step.split(":")[0]
        tracer = subprocess.Popen(
            command_for(["in.level"], ["strace", "-o", os.devnull, "-e", "trace=" + call,
                                       "-e", "inject=" + step]
                        + list(wrapper_tail)),
            cwd=self.dir, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, env=traced_environment())
        deadline = time.time() + 20
        while True:
            pid = traced_plaxit(tracer.pid)
            if pid is not None:
                return tracer, pid
            self.assertLess(time.time(), deadline, "plaxit did not start")
            time.sleep(0.01)

    def wait_until(self, condition, what):
        deadline = time.time() + 20
        while not condition():
            self.assertLess(time.time(), deadline, what)
            time.sleep(0.01)

    def temporary_files(self):
        return glob.glob(self.path(".plaxit-*"))

    @posix_only
    @needs("strace")
    def test_killed_while_flushing_leaves_only_the_older_output(self):
        data = b"FHOU" + os.urandom(1 << 20)
        write(self.path("in.level"), data)
        for signal_number in (signal.SIGKILL, signal.SIGQUIT, signal.SIGINT, signal.SIGXFSZ):
            write(self.path("in.level.plaxed"), b"older edits")
            tracer, pid = self.start_held("fsync:delay_enter=2000000")
            self.wait_until(lambda: holds_unnamed_file(pid, len(data)),
                            "the copy was not written")
            os.kill(pid, signal_number)
            self.assertEqual(-signal_number, tracer.wait(timeout=20))
            # The older output, and its backup: a second name of it, made
            # before the save began.
            self.assertEqual(["in.level", "in.level.plaxed", "in.level.plaxed.~1~"],
                             self.listing(), signal_number)
            self.assertEqual(b"older edits", read(self.path("in.level.plaxed")))
            os.remove(self.path("in.level.plaxed.~1~"))

    @posix_only
    @needs("strace")
    def test_an_interruption_between_naming_and_renaming_waits_for_the_save(self):
        data = b"FHOU" + os.urandom(1 << 20)
        write(self.path("in.level"), data)
        for signal_number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT,
                              signal.SIGUSR1, signal.SIGALRM, signal.SIGXFSZ):
            write(self.path("in.level.plaxed"), b"older edits")
            # Held just after the finished copy got its temporary name (the
            # first linkat() names the older output's backup, the second
            # tries the output's own name).
            tracer, pid = self.start_held("linkat:delay_exit=2000000:when=3")
            self.wait_until(lambda: self.temporary_files(), "no temporary name appeared")
            os.kill(pid, signal_number)
            # The save ends first, and then the run, as a completed one.
            self.assertEqual(0, tracer.wait(timeout=20), signal_number)
            self.assertEqual(["in.level", "in.level.plaxed", "in.level.plaxed.~1~"],
                             self.listing(), signal_number)
            self.assertTrue(read(self.path("in.level.plaxed")) == data, signal_number)
            os.remove(self.path("in.level.plaxed.~1~"))

    @posix_only
    def test_an_interruption_at_a_prompt_tells_the_changes_it_drops(self):
        data = one_record_level()
        write(self.path("in.level"), data)
        cases = [
            # answers, the prompts they lead to (one more than the questions
            # answered; 8 changes nothing where the room is not 11 letters),
            # the signal, what standard error says
            (b"", 1, signal.SIGINT, b""),
            (b"3\n10.5\n", 2, signal.SIGINT,
             b"plaxit: interrupted: 1 change was not written to in.level.plaxed\n"),
            (b"3\n10.5\n4 7\n8\n", 4, signal.SIGINT,
             b"plaxit: interrupted: 2 changes were not written to in.level.plaxed\n"),
            (b"3\n10.5\n4 7\n", 3, signal.SIGTERM,
             b"plaxit: interrupted: 2 changes were not written to in.level.plaxed\n"),
        ]
        for answers, prompts, signal_number, expected_err in cases:
            write(self.path("in.level.plaxed"), b"older")
            process = subprocess.Popen(command_for(["in.level"]), cwd=self.dir,
                                       stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE)
            process.stdin.write(answers)
            process.stdin.flush()
            # At the prompt that follows the last answer.
            out = b""
            while out.count(b"your choice: ") < prompts:
                piece = os.read(process.stdout.fileno(), 65536)
                self.assertTrue(piece, (answers, out))
                out += piece
            process.send_signal(signal_number)
            rest, err = process.communicate(timeout=20)
            label = (answers, signal_number)
            self.assertEqual(-signal_number, process.returncode, label)
            self.assertEqual(expected_err, err, label)
            # Nothing more on standard output, and nothing written.
            self.assertEqual(b"", rest, label)
            self.assertTrue(out.startswith(lines(*BANNER)), label)
            self.assertEqual(["in.level", "in.level.plaxed"], self.listing(), label)
            self.assertEqual(b"older", read(self.path("in.level.plaxed")), label)

    @posix_only
    @needs("strace")
    def test_signals_the_user_ignored_stay_ignored(self):
        data = b"FHOU" + os.urandom(1 << 20)
        write(self.path("in.level"), data)
        cases = [
            (signal.SIGHUP, ["nohup"]),
            (signal.SIGINT, ["sh", "-c", "trap '' INT; exec \"$0\" \"$@\""]),
        ]
        for signal_number, wrapper_tail in cases:
            write(self.path("in.level.plaxed"), b"older edits")
            tracer, pid = self.start_held("linkat:delay_exit=2000000:when=3", wrapper_tail)
            self.wait_until(lambda: self.temporary_files(), "no temporary name appeared")
            os.kill(pid, signal_number)
            self.assertEqual(0, tracer.wait(timeout=20), signal_number)
            self.assertEqual(["in.level", "in.level.plaxed", "in.level.plaxed.~1~"],
                             self.listing(), signal_number)
            self.assertTrue(read(self.path("in.level.plaxed")) == data, signal_number)
            os.remove(self.path("in.level.plaxed.~1~"))


def two_record_level(padding=0):
    """Two records, then `padding` zero bytes that make a save take longer."""
    return (b"FHOU" + example_record(b"OBJE", b"box", (1, 2, 3, 4, 5, 6), b"room", b"crate")
            + example_record(b"OBJE", b"jet", (7, 8, 9, 10, 11, 12), b"room", b"plane")
            + b"\0" * padding)


def position_of(data, number):
    """x, y, z of record `number` of a two_record_level()."""
    record_size = len(example_record(b"OBJE", b"box", (1, 2, 3, 4, 5, 6), b"room", b"crate"))
    start = 4 + (number - 1) * record_size + 8
    return struct.unpack("<3f", data[start:start + 12])


def as_user(uid, gid=None):
    """The wrapper that runs a program as another user."""
    gid = uid if gid is None else gid
    return ["setpriv", "--reuid=%d" % uid, "--regid=%d" % gid, "--clear-groups"]


class InPlaceSaveTest(Folder):
    """plaxit-set -o LEVEL LEVEL: the level replaced by its edited copy."""

    def set_in_place(self, level, *edits, wrapper=(), options=()):
        return run(["-q"] + list(options) + ["-o", level, level] + list(edits), self.dir,
                   program=support.ARGS.plaxit_set, wrapper=wrapper)

    def test_saves_at_once_keep_both_edits_or_refuse_one(self):
        write(self.path("C"), two_record_level(padding=4 << 20))
        rounds = 4 if support.ARGS.emulator else 25
        # The default wait lets every pair finish; no wait at all lets the
        # second of a pair be refused, but never lose the first's edit.
        for options in ([], ["--wait=0"]):
            for round_number in range(rounds):
                write(self.path("C"), two_record_level(padding=4 << 20))
                edits = {1: "x=111", 2: "y=222"}
                results = set_at_once(self.dir, 2, lambda n, options=options: [
                    "-q"] + options + ["-o", "C", "C", str(n), edits[n]])
                data = read(self.path("C"))
                got = (position_of(data, 1)[0] == 111, position_of(data, 2)[1] == 222)
                label = (options, round_number, results)
                for (status, err), edited in zip(results, got):
                    if status == 0:
                        self.assertEqual((b"", True), (err, edited), label)
                    else:
                        self.assertEqual(1, status, label)
                        self.assertFalse(edited, label)
                        # Windows cannot rename over a file that the waiting
                        # run holds open: the first run then refuses.
                        if support.ARGS.emulator and b"cannot be written: " in err:
                            continue
                        self.assertIn(b"C: is locked: another program is saving it", err, label)
                        self.assertTrue(err.endswith(b"; nothing was written" +
                                                     newline().encode()), label)
                if not options and not support.ARGS.emulator:
                    self.assertEqual([0, 0], [status for status, _ in results], label)
                self.assertEqual(["C"], self.listing(), label)

    def test_many_saves_at_once_take_turns_within_the_wait(self):
        # Each run that waits finds a new file at the name after each save
        # before its own: with 16 at once, a run may find one many times,
        # and may still save while the wait lasts.
        count = 16
        write(self.path("C"), numbered_level(count, padding=4 << 20))
        results = set_at_once(self.dir, count, lambda n: [
            "-q", "--wait=60", "-o", "C", "C", str(n), "x=%d" % (100 + n)])
        xs = numbers_of(read(self.path("C")), 0)
        for n, (status, err) in enumerate(results, 1):
            # Windows cannot rename over a file that a waiting run holds
            # open: the run that saves then refuses.
            if support.ARGS.emulator and status == 1 and b"cannot be written: " in err:
                self.assertEqual(n, xs[n - 1], results)
                continue
            self.assertEqual((0, b""), (status, err), n)
            self.assertEqual(100 + n, xs[n - 1], results)
        self.assertEqual(["C"], self.listing())

    @posix_only
    def test_a_held_lock_is_waited_for_as_long_as_asked(self):
        import fcntl
        import threading
        data = two_record_level()
        cases = [
            # --wait, seconds until the holder lets go, status
            ("--wait=0", None, 1),
            ("--wait=0.3", None, 1),
            ("--wait=5", 0.3, 0),
            (None, 0.3, 0),
        ]
        for wait, release_after, status in cases:
            write(self.path("C"), data)
            holder = os.open(self.path("C"), os.O_RDONLY)
            fcntl.flock(holder, fcntl.LOCK_EX)
            if release_after is not None:
                timer = threading.Timer(release_after, os.close, [holder])
                timer.start()
            options = [wait] if wait else []
            got, _, err = self.set_in_place("C", "1", "x=5", options=options)
            if release_after is None:
                os.close(holder)
            else:
                timer.join()
            self.assertEqual(status, got, (wait, err))
            if status == 0:
                self.assertEqual(5, position_of(read(self.path("C")), 1)[0])
                self.assertEqual(b"", err)
            else:
                self.assertEqual(data, read(self.path("C")))
                seconds = wait.split("=")[1]
                self.assertEqual(lines("plaxit-set: C: is locked: another program is saving "
                                       "it, and did not finish within %s s (see --wait); "
                                       "nothing was written"
                                       % ("0.0" if seconds == "0" else seconds)), err)

    def test_a_wrong_wait_is_a_wrong_call(self):
        write(self.path("C"), two_record_level())
        for wait in ("", "-1", "x", "1e3", "86401", "5s"):
            status, _, err = self.set_in_place("C", "1", "x=5", options=["--wait=" + wait])
            self.assertEqual(2, status, wait)
            self.assertTrue(err.startswith(b"plaxit-set: --wait=" + wait.encode() +
                                           b": give the seconds to wait"), err)
            self.assertEqual(two_record_level(), read(self.path("C")))

    @posix_only
    def test_the_file_keeps_its_mode_owner_and_group(self):
        if not can_run_as_root() or not shutil.which("setpriv"):
            self.fail("needs root and setpriv, to make files of other users")
        old_umask = os.umask(0o022)
        self.addCleanup(os.umask, old_umask)
        os.chmod(self.dir, 0o777)
        cases = [
            # mode, owner, group, run as (uid, gid) or root, warning
            (0o664, 0, 0, None, None),
            (0o600, 0, 0, None, None),
            (0o4751, 0, 0, None, None),
            (0o664, 65534, 65533, None, None),
            # A user may give their file a group of theirs only.
            (0o664, 1000, 0, (1000, 1000), "group"),
            (0o666, 1000, 1000, (1000, 1000), None),
            # Another user's file in a folder all may write to.
            (0o666, 1001, 1001, (1000, 1000), "owner and group"),
        ]
        for mode, owner, group, user, lost in cases:
            write(self.path("C"), two_record_level())
            os.chown(self.path("C"), owner, group)
            os.chmod(self.path("C"), mode)
            wrapper = as_user(*user) if user else ()
            status, _, err = self.set_in_place("C", "1", "x=5", wrapper=wrapper)
            label = (oct(mode), owner, group, user)
            self.assertEqual(0, status, (label, err))
            info = os.stat(self.path("C"))
            self.assertEqual(oct(mode), oct(stat.S_IMODE(info.st_mode)), label)
            self.assertEqual(5, position_of(read(self.path("C")), 1)[0], label)
            if lost is None:
                self.assertEqual(b"", err, label)
                self.assertEqual((owner, group), (info.st_uid, info.st_gid), label)
            else:
                self.assertEqual(lines("plaxit-set: C: warning: the older file's " + lost +
                                       " could not be given to the new file, which is "
                                       "yours"), err, label)

    @posix_only
    def test_a_linked_level_is_edited_at_the_file_it_names(self):
        os.makedirs(self.path("real"))
        cases = [
            # the level given, the output given
            ("L", "L"),
            ("L", "real/C"),
            ("real/C", "L"),
        ]
        for level, output in cases:
            write(self.path("real", "C"), two_record_level())
            if os.path.lexists(self.path("L")):
                os.remove(self.path("L"))
            os.symlink("real/C", self.path("L"))
            status, _, err = run(["-q", "-o", output, level, "1", "x=5"], self.dir,
                                 program=support.ARGS.plaxit_set)
            self.assertEqual((0, b""), (status, err), (level, output))
            self.assertTrue(os.path.islink(self.path("L")), (level, output))
            self.assertEqual(5, position_of(read(self.path("real", "C")), 1)[0])
            self.assertEqual(["C"], self.listing("real"))

    def test_other_names_of_the_file_are_told_before_the_work(self):
        cases = [
            # other names, the warning
            (1, "1 other name (a hard link), which keeps"),
            (2, "2 other names (hard links), which keep"),
        ]
        for count, words in cases:
            for name in self.listing():
                os.remove(self.path(name))
            write(self.path("C"), two_record_level())
            for i in range(count):
                os.link(self.path("C"), self.path("H%d" % i))
            status, out, err = run(["-o", "C", "C", "1", "x=5"], self.dir,
                                   program=support.ARGS.plaxit_set)
            self.assertEqual(0, status, err)
            self.assertEqual(lines("plaxit-set: C: warning: the file has %s the file as it "
                                   "is: the new file gets this name only" % words), err)
            # Said before the table of the changes, which comes before the save.
            self.assertIn(b"before", out)
            self.assertEqual(5, position_of(read(self.path("C")), 1)[0])
            self.assertEqual(two_record_level(), read(self.path("H0")))

    def test_o_naming_another_name_of_the_level_writes_that_name(self):
        data = two_record_level()
        write(self.path("C"), data)
        os.link(self.path("C"), self.path("H"))
        status, _, err = run(["-q", "-o", "H", "C", "1", "x=5"], self.dir,
                             program=support.ARGS.plaxit_set)
        self.assertEqual(0, status, err)
        # The warning is true: H gets the new content, C keeps the file.
        self.assertEqual(lines("plaxit-set: H: warning: the file has 1 other name (a hard "
                               "link), which keeps the file as it is: the new file gets this "
                               "name only"), err)
        self.assertEqual(5, position_of(read(self.path("H")), 1)[0])
        self.assertEqual(data, read(self.path("C")))
        self.assertEqual(["C", "H"], self.listing())

    @posix_only
    def test_many_saves_at_once_each_wait_their_turn(self):
        # Each run waits while the others replace the file again and again:
        # the wait bounds it, not a count of the files it found replaced.
        count = 16
        records = b"".join(example_record(b"OBJE", b"box", (0, 0, 0, 0, 0, 0), b"room",
                                          b"crate%02d" % i) for i in range(count))
        data = b"FHOU" + records + b"\0" * (2 << 20)
        record_size = len(records) // count
        write(self.path("C"), data)
        results = set_at_once(self.dir, count,
                              lambda n: ["-q", "--wait=60", "-o", "C", "C", str(n), "x=%d" % n])
        self.assertEqual([(0, b"")] * count, results)
        saved = read(self.path("C"))
        self.assertEqual([float(i + 1) for i in range(count)],
                         [struct.unpack("<f", saved[4 + i * record_size + 8:
                                                    4 + i * record_size + 12])[0]
                          for i in range(count)])

    @posix_only
    @needs("strace")
    def test_the_lock_is_taken_on_a_file_open_for_writing_where_it_may_be(self):
        # NFS grants an exclusive lock only on a file open for writing; a
        # level the user may only read is locked as it is open, for reading.
        if not can_run_as_root() or not shutil.which("setpriv"):
            self.fail("needs root and setpriv, to run as another user")
        os.chmod(self.dir, 0o777)
        opened = r'openat\(AT_FDCWD, "C", O_%s[A-Z_|]*\)\s*= (?P<fd>\d+)'
        locked = r'flock\((?P=fd), LOCK_EX\|LOCK_NB\)\s*= 0'
        cases = [
            # run as, the level's mode, how it is open when locked
            (None, 0o644, "RDWR"),
            ((65534, 65534), 0o444, "RDONLY"),
        ]
        for user, mode, how in cases:
            write(self.path("C"), two_record_level())
            os.chmod(self.path("C"), mode)
            wrapper = (as_user(*user) if user else []) + [
                "strace", "-o", self.path("trace"), "-e", "trace=openat,flock"]
            status, _, err = self.set_in_place("C", "1", "x=5", wrapper=wrapper)
            with open(self.path("trace")) as f:
                calls = f.read()
            os.remove(self.path("trace"))
            self.assertEqual(0, status, (user, err))
            self.assertRegex(calls, "(?s)" + opened % how + ".*" + locked, user)
            self.assertEqual(5, position_of(read(self.path("C")), 1)[0], user)

    @posix_only
    def test_a_name_of_an_open_file_is_refused(self):
        write(self.path("C"), two_record_level())
        write(self.path("out"), b"older")
        for output in ("/proc/self/fd/9", "/dev/fd/9"):
            descriptor = os.open(self.path("out"), os.O_RDWR)
            try:
                done = subprocess.run(
                    command_for(["-o", output, "C", "1", "x=5"], program=support.ARGS.plaxit_set),
                    cwd=self.dir, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                    pass_fds=(9,), preexec_fn=lambda: os.dup2(descriptor, 9))
            finally:
                os.close(descriptor)
            self.assertEqual(1, done.returncode, output)
            self.assertEqual(lines("plaxit-set: %s: cannot be written: it names an open file "
                                   "of this program, which a new file cannot replace; give "
                                   "the file's own name" % output), done.stderr)
            self.assertEqual(b"older", read(self.path("out")))

    @posix_only
    @needs("strace")
    def test_a_change_by_a_program_that_takes_no_lock_is_not_lost(self):
        data = two_record_level()
        write(self.path("C"), data)
        # Held before the new file is flushed, while another program writes
        # the level in place without a lock.
        process = subprocess.Popen(
            command_for(["-q", "-o", "C", "C", "1", "x=5"],
                        ["strace", "-o", os.devnull, "-e", "trace=fsync",
                         "-e", "inject=fsync:delay_enter=1500000:when=1"],
                        program=support.ARGS.plaxit_set),
            cwd=self.dir, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            env=support.traced_environment())
        time.sleep(0.7)
        changed = bytearray(data)
        changed[4 + 12:4 + 16] = struct.pack("<f", 77)
        with open(self.path("C"), "r+b") as f:
            f.write(changed)
        _, err = process.communicate(timeout=60)
        self.assertEqual(1, process.returncode, err)
        self.assertEqual(lines("plaxit-set: C: cannot be written: it was changed or replaced "
                               "by another program while this one worked"), err)
        self.assertEqual(bytes(changed), read(self.path("C")))
        self.assertEqual(["C"], self.listing())

    @posix_only
    @needs("strace")
    def test_an_interruption_while_the_file_is_put_in_place(self):
        data = two_record_level()
        plaxit_set = ["-q", "-o", "C", "C", "1", "x+=5"]
        cases = [
            # program, arguments, the call that gets SIGINT, status, whether
            # the edit is saved, standard error
            (support.ARGS.plaxit_set, plaxit_set, "rename", 0, True,
             lines("plaxit-set: C: was written; the interruption (SIGINT) came after it")),
            (support.ARGS.plaxit_set, plaxit_set, "fsync", -signal.SIGINT, False, b""),
            (support.ARGS.plaxit, ["C"], "rename", 0, True,
             lines("plaxit: C.plaxed: held changes that this run did not make: the older file "
                   "is kept as C.plaxed.~1~",
                   "plaxit: C.plaxed: was written; the interruption (SIGINT) came after it")),
        ]
        for program, args, call, status, saved, expected_err in cases:
            write(self.path("C"), data)
            write(self.path("C.plaxed"), b"older")
            wrapper = ["strace", "-f", "-o", os.devnull, "-e", "trace=" + call,
                       "-e", "inject=%s:signal=INT:when=1" % call]
            answers = b"3\n10.5\n0\n0\n" if program == support.ARGS.plaxit else b""
            got, _, err = run(args, self.dir, answers, wrapper=wrapper, program=program)
            label = (program, call)
            self.assertEqual((status, expected_err), (got, err), label)
            if program == support.ARGS.plaxit:
                self.assertEqual(with_y(data, 10.5)[:len(data)], read(self.path("C.plaxed")))
            else:
                self.assertEqual(6 if saved else 1, position_of(read(self.path("C")), 1)[0],
                                 label)
            backup = ["C.plaxed.~1~"] if program == support.ARGS.plaxit else []
            self.assertEqual(["C", "C.plaxed"] + backup, self.listing(), label)
            for name in backup:
                os.remove(self.path(name))


def numbered_level(count, padding=0):
    """`count` records, x of each its number, then `padding` zero bytes
    that make a save take longer."""
    return (b"FHOU" + b"".join(
        example_record(b"OBJE", b"box", (n, 8, 9, 10, 11, 12), b"room", b"crate%d" % n)
        for n in range(1, count + 1)) + b"\0" * padding)


def numbers_of(data, field):
    """The value of `field` (0 for x, 1 for y, ...) of each record of a
    numbered_level()."""
    found, at = [], data.find(b"OBJE")
    while at >= 0:
        found.append(struct.unpack("<f", data[at + 8 + 4 * field:at + 12 + 4 * field])[0])
        at = data.find(b"OBJE", at + 4)
    return found


class ChainGuardTest(Folder):
    """plaxit-set without -o: LEVEL.plaxed is compared with the level and
    replaced under one lock, so that calls at once never both pass the
    guard, and none drops another's edit."""

    def start_held(self, args):
        """Starts plaxit-set on `args` under strace, held for 1.5 s before it
        flushes its copy; returns once it has written the copy, and so holds
        the output's lock."""
        tracer = subprocess.Popen(
            command_for(args, ["strace", "-f", "-o", os.devnull, "-e", "trace=fsync",
                               "-e", "inject=fsync:delay_enter=1500000:when=1"],
                        program=support.ARGS.plaxit_set),
            cwd=self.dir, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
            env=traced_environment())
        deadline = time.time() + 20
        while not self.holds_unnamed_copy(tracer.pid):
            self.assertLess(time.time(), deadline, "the held call wrote no copy")
            time.sleep(0.01)
        return tracer

    def holds_unnamed_copy(self, tracer_pid):
        pid = traced_plaxit(tracer_pid, support.ARGS.plaxit_set)
        if pid is None:
            return False
        return holds_unnamed_file(pid, len(read(self.path("L"))))

    def set(self, *args):
        return run(list(args), self.dir, program=support.ARGS.plaxit_set)

    @posix_only
    @needs("strace")
    def test_a_call_held_before_its_save_keeps_the_next_from_passing_the_guard(self):
        data = numbered_level(2)
        cases = [
            # what stands at L.plaxed before the two calls (None: nothing),
            # the second call's options, its status, the copy's x of each
            # record afterwards, and how its standard error begins
            (None, [], 2, [11, 2], "plaxit-set: L.plaxed holds changes that L has not"),
            ("level", [], 2, [11, 2], "plaxit-set: L.plaxed holds changes that L has not"),
            ("level", ["--again"], 0, [11, 22], ""),
            (None, ["--force"], 0, [1, 22], "plaxit-set: warning: L.plaxed held changes"),
        ]
        for older, options, status, xs, err_start in cases:
            for name in os.listdir(self.dir):
                os.remove(self.path(name))
            write(self.path("L"), data)
            if older == "level":
                write(self.path("L.plaxed"), data)
            held = self.start_held(["-q", "L", "1", "x=11"])
            got, _, err = self.set(*(["-q"] + options + ["L", "2", "x=22"]))
            _, held_err = held.communicate(timeout=60)
            label = (older, options, err, held_err)
            self.assertEqual((0, b""), (held.returncode, held_err), label)
            self.assertEqual(status, got, label)
            self.assertTrue(err.startswith(err_start.encode()), label)
            self.assertEqual(xs, numbers_of(read(self.path("L.plaxed")), 0), label)
            self.assertEqual(["L", "L.plaxed"], self.listing(), label)

    @posix_only
    @needs("strace")
    def test_a_program_that_takes_no_lock_is_never_overwritten(self):
        data = numbered_level(2)
        cases = [
            # what stands at L.plaxed before (None: nothing), what the other
            # program does while the call is held, and the call's error
            (None, "create",
             "plaxit-set: L.plaxed: cannot be written: another program created it while this "
             "one worked"),
            ("level", "replace",
             "plaxit-set: L.plaxed: cannot be written: it was changed or replaced by another "
             "program while this one worked"),
        ]
        for older, how, message in cases:
            for name in os.listdir(self.dir):
                os.remove(self.path(name))
            write(self.path("L"), data)
            if older == "level":
                write(self.path("L.plaxed"), data)
            held = self.start_held(["-q", "L", "1", "x=11"])
            write(self.path("theirs"), b"theirs")
            os.rename(self.path("theirs"), self.path("L.plaxed"))
            _, err = held.communicate(timeout=60)
            self.assertEqual((1, lines(message)), (held.returncode, err), how)
            self.assertEqual(b"theirs", read(self.path("L.plaxed")), how)
            self.assertEqual(["L", "L.plaxed"], self.listing(), how)

    def test_of_calls_at_once_each_success_is_an_edit_that_stays(self):
        count = 8
        rounds = 1 if support.ARGS.emulator else 3
        for round_number in range(rounds):
            for name in os.listdir(self.dir):
                os.remove(self.path(name))
            data = numbered_level(count, padding=2 << 20)
            write(self.path("L"), data)
            if round_number % 2:
                write(self.path("L.plaxed"), data)
            results = set_at_once(self.dir, count,
                                  lambda n: ["-q", "L", str(n), "x=%d" % (100 + n)])
            xs = numbers_of(read(self.path("L.plaxed")), 0)
            saved = [n for n, x in enumerate(xs, 1) if x == 100 + n]
            succeeded = [n for n, (status, _) in enumerate(results, 1) if status == 0]
            label = (round_number, results)
            # The first to take the lock saves; each later one finds its edit
            # in the copy and is refused.
            self.assertEqual(saved, succeeded, label)
            # Windows cannot rename over a file that a waiting run holds
            # open: a run may then fail to save, and the next one save.
            if support.ARGS.emulator:
                self.assertLessEqual(len(saved), 1, label)
            else:
                self.assertEqual(1, len(saved), label)
            for status, err in results:
                if status == 0:
                    continue
                if support.ARGS.emulator and status == 1 and b"cannot be written: " in err:
                    continue
                self.assertEqual(2, status, label)
                self.assertIn(b"holds changes that L has not", err, label)
            self.assertEqual(["L", "L.plaxed"], self.listing(), label)


class CompletedRunTest(Folder):
    """Once the new file is in place, the run is complete: a signal after that
    moment ends nothing and changes no status, and one line tells it."""

    def reset(self):
        for name in self.listing():
            os.remove(self.path(name))
        write(self.path("C"), two_record_level())

    @posix_only
    @needs("strace")
    def test_a_signal_at_any_call_after_the_file_is_in_place_ends_nothing(self):
        set_program, map_program = support.ARGS.plaxit_set, support.ARGS.plaxit_map
        cases = [
            # program, arguments, answers, the output, its first object's x
            # or y as saved (None: a map)
            (set_program, ["-o", "C", "C", "1", "x+=5"], b"", "C", ("x", 6)),
            # Nothing after the save but the last close.
            (set_program, ["-q", "-o", "C", "C", "1", "x+=5"], b"", "C", ("x", 6)),
            # No older output: linked to its name at once.
            (set_program, ["C", "1", "x=6"], b"", "C.plaxed", ("x", 6)),
            (support.ARGS.plaxit, ["C"], b"3\n10.5\n", "C.plaxed", ("y", 10.5)),
            (map_program, ["C"], b"", "C.svg", None),
        ]
        for program, args, answers, output, saved in cases:
            self.reset()
            status, calls = traced_calls(args, self.dir, program, answers)
            self.assertEqual(0, status, args)
            # The call that gives the new file the output's name.
            named = [i for i, (name, rest) in enumerate(calls)
                     if name in ("rename", "linkat") and rest.startswith(
                         ('"', "AT_FDCWD, \"/proc/self/fd/")) and
                     ('"%s")' % output in rest or '"%s", AT_SYMLINK' % output in rest) and
                     rest.rstrip().endswith("= 0")]
            self.assertEqual(1, len(named), (args, calls))
            after = [occurrence(calls, i) for i in range(named[0], len(calls))
                     if calls[i][0] not in ("exit_group", "exit")]
            for name, when in after:
                self.reset()
                label = (os.path.basename(program), args, name, when)
                got, _, err = run(args, self.dir, answers, program=program,
                                  wrapper=injected(name, when, "signal=INT"))
                self.assertEqual(0, got, (label, err))
                self.assertTrue(err.endswith(lines(
                    "%s: %s: was written; the interruption (SIGINT) came after it"
                    % (os.path.basename(program), output))), (label, err))
                self.assertEqual(1, err.count(b"interruption"), (label, err))
                data = read(self.path(output))
                if saved is None:
                    self.assertIn(b"</svg>", data, label)
                else:
                    field, value = saved
                    at = 0 if field == "x" else 1
                    self.assertEqual(value, position_of(data, 1)[at], label)


class LinkAtOutputTest(Folder):
    """A symbolic link at a name the programs made from the level's is
    replaced by the new file, and what it names is left alone; at a name the
    user typed, the file it names is saved and the link kept."""

    @posix_only
    def test_a_link_at_a_name_made_from_the_levels_is_replaced(self):
        set_program, map_program = support.ARGS.plaxit_set, support.ARGS.plaxit_map
        level = two_record_level()
        # What the link names: a level, so that --again can read it too.
        elsewhere = with_y(level, 99)
        cases = [
            # program, arguments, answers, the name, whether the user typed
            # it, what the saved file starts with
            (support.ARGS.plaxit, ["dock.level"], b"3\n10.5\n", "dock.level.plaxed", False,
             with_y(level, 10.5)),
            (set_program, ["-q", "--force", "dock.level", "1", "y=10.5"], b"",
             "dock.level.plaxed", False, with_y(level, 10.5)),
            (set_program, ["-q", "--again", "dock.level", "1", "y=10.5"], b"",
             "dock.level.plaxed", False, with_y(elsewhere, 10.5)),
            (map_program, ["dock.level"], b"", "dock.level.svg", False, b"<?xml"),
            (map_program, ["--html", "dock.level"], b"", "dock.level.html", False, b"<!DOCTYPE"),
            # Typed: --again's output named as it names it.
            (set_program, ["-q", "-o", "dock.level.plaxed", "dock.level.plaxed", "1", "y=10.5"],
             b"", "dock.level.plaxed", True, with_y(elsewhere, 10.5)),
            (map_program, ["-o", "dock.level.svg", "dock.level"], b"", "dock.level.svg", True,
             b"<?xml"),
        ]
        os.makedirs(self.path("home"))
        for program, args, answers, name, typed, saved in cases:
            label = (os.path.basename(program), args)
            write(self.path("dock.level"), level)
            write(self.path("home", "named"), elsewhere)
            if os.path.lexists(self.path(name)):
                os.remove(self.path(name))
            os.symlink("home/named", self.path(name))
            status, out, err = run(args, self.dir, answers, program=program)
            self.assertEqual(0, status, (label, err))
            self.assertEqual(level, read(self.path("dock.level")), label)
            if typed:
                self.assertEqual(b"", err, label)
                self.assertTrue(os.path.islink(self.path(name)), label)
                self.assertTrue(read(self.path("home", "named")).startswith(saved), label)
            else:
                self.assertEqual(lines("%s: %s: was a symbolic link: the new file replaced the "
                                       "link, not the file it named"
                                       % (os.path.basename(program), name)), err, label)
                self.assertFalse(os.path.islink(self.path(name)), label)
                self.assertTrue(read(self.path(name)).startswith(saved), label)
                self.assertEqual(elsewhere, read(self.path("home", "named")), label)
            self.assertEqual(["named"], self.listing("home"), label)
            if program == support.ARGS.plaxit:
                # The dialogue itself is as it always was.
                self.assertTrue(out.endswith(lines(*support.CLOSING) +
                                             lines("(over)writing output file " + name)), out)


class ChangedLevelTest(Folder):
    """A level that another program changes while a run reads or copies it
    (a few bytes in place at the same size with the modification time put
    back, as `cp -p` and `touch -r` do, or more bytes at its end) gives no
    output: the other program's change is neither lost nor mixed in."""

    def open_copy_is_written(self, pid, size):
        """True when process `pid` holds an unnamed new file of `size` bytes."""
        return holds_unnamed_file(pid, size)

    def level_is_read(self, pid):
        """True when process `pid` has read from the level."""
        for fd in os.listdir("/proc/%d/fd" % pid):
            try:
                if os.readlink("/proc/%d/fd/%s" % (pid, fd)) != self.path("C"):
                    continue
                with open("/proc/%d/fdinfo/%s" % (pid, fd)) as info:
                    if int(info.readline().split()[1]) > 0:
                        return True
            except OSError:
                pass
        return False

    def level_is_mapped(self, pid):
        with open("/proc/%d/maps" % pid) as maps:
            return self.path("C") in maps.read()

    @posix_only
    @needs("strace")
    def test_a_level_changed_during_the_run_gives_no_output(self):
        # Of a size no other file of the run has, for the trace to tell its
        # calls.
        data = two_record_level(padding=(3 << 20) + 123)

        def rewritten(path):
            info = os.stat(path)
            with open(path, "r+b") as f:
                f.seek(4 + 12)
                f.write(struct.pack("<f", 77))
            os.utime(path, ns=(info.st_atime_ns, info.st_mtime_ns))

        def grown(path):
            with open(path, "ab") as f:
                f.write(b"\0" * (1 << 20))

        plaxit_set = support.ARGS.plaxit_set
        cases = [
            # program, arguments, answers, the call held (its trace line),
            # when the change is made, the change, the error
            (plaxit_set, ["-q", "C", "1", "x=5"], b"",
             ("madvise", ", %d, MADV_POPULATE_READ" % len(data)), self.level_is_mapped, grown,
             lines("plaxit-set: C.plaxed: cannot be written: the file it copies changed "
                   "while this program read it")),
            (plaxit_set, ["-q", "-o", "C", "C", "1", "x=5"], b"", ("fsync", ""),
             lambda pid: self.open_copy_is_written(pid, len(data)), rewritten,
             lines("plaxit-set: C: cannot be written: it was changed or replaced by another "
                   "program while this one worked")),
            (support.ARGS.plaxit, ["C"], b"", ("read", ', "FHOU'), self.level_is_read, grown,
             lines("", "error:", "C cannot be read: it changed while this program read it")),
        ]
        for program, args, answers, (call, line), ready, change, error in cases:
            label = (os.path.basename(program), args, change.__name__)
            write(self.path("C"), data)
            _, calls = traced_calls(args, self.dir, program, answers, ("-e", "trace=" + call))
            at = [i for i, (name, rest) in enumerate(calls) if name == call and line in rest]
            self.assertTrue(at, (label, calls))
            for name in self.listing():
                os.remove(self.path(name))
            write(self.path("C"), data)
            process = subprocess.Popen(
                command_for(args, injected(call, occurrence(calls, at[0])[1],
                                           "delay_exit=2000000"), program=program),
                cwd=self.dir, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                stderr=subprocess.PIPE, env=support.traced_environment())
            deadline = time.time() + 20
            pid = None
            while pid is None or not ready(pid):
                self.assertLess(time.time(), deadline, label)
                pid = pid or traced_child(process.pid, program)
                time.sleep(0.01)
            change(self.path("C"))
            changed = read(self.path("C"))
            _, err = process.communicate(answers, timeout=60)
            self.assertEqual(1, process.returncode, (label, err))
            self.assertEqual(error, err, label)
            self.assertEqual(["C"], self.listing(), label)
            self.assertTrue(read(self.path("C")) == changed, label)


class InjectedFaultTest(Folder):
    """Failures of single system calls, injected by strace (Linux only), at
    the steps where the save once went wrong."""

    @posix_only
    @needs("strace")
    def test_a_failed_look_at_the_older_output_never_costs_its_identity(self):
        write(self.path("C"), two_record_level())
        write(self.path("out"), b"older")
        uid = 1000 if can_run_as_root() else os.getuid()
        _, calls = traced_calls(["-q", "-o", "out", "C", "1", "x=5"], self.dir,
                                support.ARGS.plaxit_set, trace=("-e", "trace=newfstatat"))
        looks = [i for i, (name, rest) in enumerate(calls)
                 if rest.startswith('AT_FDCWD, "out"') and "AT_SYMLINK_NOFOLLOW" in rest]
        self.assertTrue(looks, calls)
        # Each look at it in turn fails: the save then either fails with the
        # cause, or gives the new file the older file's identity.
        for at in looks:
            write(self.path("out"), b"older")
            os.chown(self.path("out"), uid, uid)
            os.chmod(self.path("out"), 0o640)
            name, when = occurrence(calls, at)
            status, _, err = run(["-q", "-o", "out", "C", "1", "x=5"], self.dir,
                                 program=support.ARGS.plaxit_set,
                                 wrapper=injected(name, when, "error=EIO"))
            info = os.stat(self.path("out"))
            if status == 0:
                self.assertEqual((b"", 0o640, uid, uid), (err, stat.S_IMODE(info.st_mode),
                                                          info.st_uid, info.st_gid), when)
                self.assertEqual(5, position_of(read(self.path("out")), 1)[0], when)
            else:
                self.assertEqual((1, lines("plaxit-set: out: cannot be written: "
                                           "Input/output error")), (status, err), when)
                self.assertEqual(b"older", read(self.path("out")), when)
            self.assertEqual(["C", "out"], self.listing(), when)

    @posix_only
    @needs("strace")
    def test_an_interruption_during_the_check_leaves_no_test_file(self):
        # A file system without unnamed files: the check before the first
        # question makes a test file under a temporary name and removes it.
        write(self.path("C"), one_record_level())

        def only_the_level():
            for name in self.listing():
                if name != "C":
                    os.remove(self.path(name))
        _, calls = traced_calls(["C"], self.dir, support.ARGS.plaxit,
                                trace=("-e", "trace=openat"))
        unnamed = [i for i, (name, rest) in enumerate(calls) if "O_TMPFILE" in rest]
        self.assertTrue(unnamed, calls)
        no_unnamed = "inject=openat:error=EOPNOTSUPP:when=%d" % occurrence(calls, unnamed[0])[1]
        only_the_level()
        _, calls = traced_calls(["C"], self.dir, support.ARGS.plaxit,
                                trace=("-e", "trace=openat,close", "-e", no_unnamed))
        made = [i for i, (name, rest) in enumerate(calls)
                if name == "openat" and ".plaxit-" in rest and "O_EXCL" in rest]
        self.assertTrue(made, calls)
        closed = next(i for i in range(made[0], len(calls)) if calls[i][0] == "close")
        only_the_level()
        # Ctrl-C between the test file's making and its removal.
        status, _, _ = run(["C"], self.dir, program=support.ARGS.plaxit,
                           wrapper=["strace", "-f", "-o", os.devnull,
                                    "-e", "trace=openat,close", "-e", no_unnamed,
                                    "-e", "inject=close:signal=INT:when=%d"
                                    % occurrence(calls, closed)[1]])
        self.assertEqual(-signal.SIGINT, status)
        self.assertEqual(["C"], self.listing())

    @posix_only
    @needs("strace")
    def test_a_kernel_copy_that_copies_nothing_is_done_by_writing(self):
        # copy_file_range may copy nothing at all between some files and
        # file systems; the bytes are then written, as cp does.
        data = two_record_level(padding=1 << 20)
        write(self.path("C"), data)
        status, _, err = run(["-q", "C", "1", "x=5"], self.dir, program=support.ARGS.plaxit_set,
                             wrapper=injected("copy_file_range", 1, "retval=0"))
        self.assertEqual((0, b""), (status, err))
        expected = bytearray(data)
        expected[4 + 8:4 + 12] = struct.pack("<f", 5)
        self.assertTrue(read(self.path("C.plaxed")) == bytes(expected))


def can_run_as_root():
    return hasattr(os, "geteuid") and os.geteuid() == 0


class EarlyCheckTest(Folder):
    """What would make the final save fail is found before the first
    question, and the run ends there with the cause named."""

    def check_refused(self, level, reason, answers=b"2 5 1"):
        before = {name: read(self.path(name)) for name in self.listing()
                  if os.path.isfile(self.path(name))}
        status, out, err = run([level], self.dir, answers)
        self.assertEqual(1, status, err)
        self.assertEqual(lines(*BANNER), out)
        self.assertTrue(err.startswith(lines("", "error:") + (level + ".plaxed").encode()
                                       + b" cannot be written: " + reason.encode()), err)
        after = {name: read(self.path(name)) for name in self.listing()
                 if os.path.isfile(self.path(name))}
        self.assertEqual(before, after)

    def test_a_name_one_byte_too_long(self):
        # The level's name fits; with ".plaxed" the output's does not.
        level = "l" * (255 - 6 - 5) + ".level"
        write(self.path(level), one_record_level())
        self.check_refused(level, "its name is too long for the file system")

    @posix_only
    def test_a_sticky_folder_keeps_other_users_older_outputs(self):
        if not can_run_as_root() or not shutil.which("setpriv"):
            self.fail("needs root and setpriv, to run as other users")
        folder = self.path("shared")
        os.makedirs(folder)
        os.chmod(self.dir, 0o755)
        refused = lines("", "error:", "shared/in.level.plaxed cannot be written: the older "
                        "output file belongs to another user, in a folder where only a file's "
                        "owner may replace it")
        cases = [
            # the folder's owner, the older output's owner, who runs plaxit
            (0, 0, 65534, refused),
            (1000, 1001, 1002, refused),
            # The folder's owner may replace any file in it, as the kernel
            # lets them.
            (1000, 1001, 1000, None),
            (1000, 1000, 1000, None),
        ]
        for folder_owner, file_owner, user, expected in cases:
            os.chown(folder, folder_owner, folder_owner)
            os.chmod(folder, 0o1777)
            write(os.path.join(folder, "in.level"), one_record_level())
            os.chmod(os.path.join(folder, "in.level"), 0o644)
            write(os.path.join(folder, "in.level.plaxed"), b"older output")
            os.chown(os.path.join(folder, "in.level.plaxed"), file_owner, file_owner)
            status, out, err = run(["shared/in.level"], self.dir, b"2 5 1",
                                   wrapper=as_user(user))
            label = (folder_owner, file_owner, user)
            if expected is None:
                self.assertEqual((0, lines("plaxit: shared/in.level.plaxed: held changes that "
                                           "this run did not make: the older file is kept as "
                                           "shared/in.level.plaxed.~1~")), (status, err), label)
                self.assertEqual(one_record_level()[:4], read(os.path.join(
                    folder, "in.level.plaxed"))[:4], label)
                self.assertEqual(b"older output", read(os.path.join(
                    folder, "in.level.plaxed.~1~")), label)
                os.remove(os.path.join(folder, "in.level.plaxed.~1~"))
            else:
                self.assertEqual((1, expected), (status, err), label)
                self.assertEqual(lines(*BANNER), out)
                self.assertEqual(b"older output",
                                 read(os.path.join(folder, "in.level.plaxed")), label)

    @posix_only
    def test_an_immutable_older_output(self):
        write(self.path("in.level"), one_record_level())
        for flag, word in (("+i", "immutable"), ("+a", "append-only")):
            write(self.path("in.level.plaxed"), b"older")
            if subprocess.run(["chattr", flag, self.path("in.level.plaxed")],
                              stderr=subprocess.DEVNULL).returncode != 0:
                self.skipTest("cannot set file flags here")
            self.addCleanup(subprocess.run, ["chattr", "-i", "-a", self.path("in.level.plaxed")])
            self.check_refused("in.level", "the older output file is marked " + word)
            subprocess.run(["chattr", "-" + flag[1], self.path("in.level.plaxed")], check=True)

    @posix_only
    def test_a_disk_too_full_for_the_copy(self):
        folder = self.path("small")
        os.makedirs(folder)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "none", folder],
                          stderr=subprocess.DEVNULL).returncode != 0:
            self.skipTest("cannot mount a tmpfs here")
        self.addCleanup(subprocess.run, ["umount", "-l", folder])
        data = one_record_level() + b"\0" * (600 << 10)
        write(os.path.join(folder, "in.level"), data)
        status, out, err = run(["small/in.level"], self.dir, b"2 5 1")
        self.assertEqual(1, status, err)
        self.assertEqual(lines(*BANNER), out)
        self.assertTrue(err.startswith(lines("", "error:") + b"small/in.level.plaxed cannot "
                                       b"be written: the disk is too full: the copy needs %d "
                                       b"bytes, and " % len(data)), err)
        self.assertEqual(["in.level"], os.listdir(folder))

    @posix_only
    def test_a_read_only_folder(self):
        folder = self.path("mounted")
        os.makedirs(folder)
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "none", folder],
                          stderr=subprocess.DEVNULL).returncode != 0:
            self.skipTest("cannot mount a tmpfs here")
        self.addCleanup(subprocess.run, ["umount", "-l", folder])
        write(os.path.join(folder, "in.level"), one_record_level())
        subprocess.run(["mount", "-o", "remount,ro", folder], check=True)
        status, out, err = run(["mounted/in.level"], self.dir, b"2 5 1")
        self.assertEqual(1, status)
        self.assertEqual(lines(*BANNER), out)
        self.assertEqual(lines("", "error:", "mounted/in.level.plaxed cannot be "
                               "written: Read-only file system"), err)
        self.assertEqual(["in.level"], os.listdir(folder))

    def test_a_read_only_older_output_on_windows(self):
        if not support.ARGS.emulator:
            self.skipTest("Windows only: POSIX replaces a file whatever its own bits")
        write(self.path("in.level"), one_record_level())
        write(self.path("in.level.plaxed"), b"older")
        os.chmod(self.path("in.level.plaxed"), 0o444)
        self.check_refused("in.level", "the older output file is read-only")

    def test_an_older_output_open_in_another_program_on_windows(self):
        if not support.ARGS.emulator:
            self.skipTest("Windows only: POSIX replaces a file that others hold open")
        write(self.path("in.level"), one_record_level())
        write(self.path("in.level.plaxed"), b"older")
        holder = subprocess.Popen(
            command_for(["in.level.plaxed"], program=support.ARGS.hold_open),
            cwd=self.dir, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL)
        self.addCleanup(holder.kill)
        self.assertEqual(b"open", holder.stdout.readline().strip())
        try:
            self.check_refused("in.level", "the older output file is open in another program")
        finally:
            holder.communicate(b"\r\n", timeout=30)
        self.assertEqual(0, holder.returncode)
        # Command Prompt's >> shares even the right to delete the file, which
        # still cannot be replaced while it is open.
        holder = subprocess.Popen(
            command_for(["/c", "ping -n 30 127.0.0.1 >> in.level.plaxed"], program="cmd"),
            cwd=self.dir, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        self.addCleanup(holder.kill)
        time.sleep(5)
        self.assertIsNone(holder.poll())
        self.check_refused("in.level", "the older output file is open in another program")


class StandardOutputTest(Folder):
    """A closed or full standard output costs no work, and is reported."""

    def test_a_reader_that_goes_away_early_costs_plaxit_no_work(self):
        data = one_record_level()
        write(self.path("in.level"), data)
        process = subprocess.Popen(command_for(["in.level"]), cwd=self.dir,
                                   stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE)
        # As `| head -1` does: one line, then the pipe is closed.
        process.stdout.readline()
        process.stdout.close()
        _, err = process.communicate(b"3\n10.5\n", timeout=60)
        self.assertEqual(1, process.returncode, err)
        self.assertIn(b"plaxit: cannot write to standard output: ", err)
        self.assertEqual(with_y(data, 10.5), read(self.path("in.level.plaxed")))

    @posix_only
    def test_a_full_disk_under_standard_output(self):
        write(self.path("in.level"), one_record_level())
        with open("/dev/full", "wb") as full:
            cases = [
                (support.ARGS.plaxit, ["in.level"], 1, b"plaxit"),
                (support.ARGS.plaxit_set, ["in.level", "1", "y=10.5"], 1, b"plaxit-set"),
                (support.ARGS.plaxit_list, ["--csv", "in.level"], 2, b"plaxit-list"),
            ]
            for program, args, status, name in cases:
                if os.path.exists(self.path("in.level.plaxed")):
                    os.remove(self.path("in.level.plaxed"))
                got, _, err = run(args, self.dir, b"3 10.5", program=program, stdout=full)
                self.assertEqual(status, got, name)
                self.assertEqual(name + b": cannot write to standard output: No space left on "
                                 b"device\n", err)
                # The work of plaxit and plaxit-set is saved all the same.
                if program != support.ARGS.plaxit_list:
                    self.assertEqual(with_y(one_record_level(), 10.5),
                                     read(self.path("in.level.plaxed")), name)

    @posix_only
    def test_closed_standard_streams_and_unreadable_answers(self):
        data = one_record_level()
        write(self.path("in.level"), data)
        # A closed standard output is a failed write, not a file the save
        # can take the place of.
        done = subprocess.run(command_for(["in.level"]), cwd=self.dir, input=b"3 10.5",
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              preexec_fn=lambda: os.close(1))
        self.assertEqual(1, done.returncode)
        self.assertEqual(b"plaxit: cannot write to standard output: Bad file descriptor\n",
                         done.stderr)
        self.assertEqual(with_y(data, 10.5), read(self.path("in.level.plaxed")))
        # Answers that cannot be read are no end of the answers.
        os.remove(self.path("in.level.plaxed"))
        folder = os.open(self.dir, os.O_RDONLY)
        self.addCleanup(os.close, folder)
        done = subprocess.run(command_for(["in.level"]), cwd=self.dir, stdin=folder,
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.assertEqual(1, done.returncode)
        self.assertEqual(b"plaxit: cannot read standard input: Is a directory\n", done.stderr)

    @posix_only
    def test_plaxit_list_ends_quietly_when_its_reader_goes(self):
        level = b"FHOU" + example_record(b"OBJE", b"box", (0,) * 6, b"room", b"crate") * 20000
        write(self.path("in.level"), level)
        for ignored in (False, True):
            def before():
                if ignored:
                    signal.signal(signal.SIGPIPE, signal.SIG_IGN)
            process = subprocess.Popen(command_for(["in.level"], program=support.ARGS.plaxit_list),
                                       cwd=self.dir, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, preexec_fn=before)
            process.stdout.readline()
            process.stdout.close()
            _, err = process.communicate(timeout=60)
            # As filters end: by SIGPIPE, or with 141 where it was ignored.
            self.assertEqual(141 if ignored else -signal.SIGPIPE, process.returncode)
            self.assertEqual(b"", err)


class AnswersTest(Folder):
    """Answers files as Windows tools write them, and answers that cannot be
    used as meant."""

    def test_answers_files_in_every_encoding_give_the_same_copy(self):
        data = one_record_level()
        write(self.path("in.level"), data)
        answers = "3\r\n10.5\r\n1\r\n"
        for label, encoded in [("plain", answers.encode()),
                               ("UTF-8 with a mark", b"\xef\xbb\xbf" + answers.encode()),
                               ("UTF-16 LE", answers.encode("utf-16-le")),
                               ("UTF-16 LE with a mark", b"\xff\xfe" + answers.encode("utf-16-le")),
                               ("UTF-16 BE with a mark", b"\xfe\xff" + answers.encode("utf-16-be"))]:
            if label == "UTF-16 LE":
                continue  # without a mark, UTF-16 is no answers file plaxit can tell
            status, out, err = run(["in.level"], self.dir, encoded)
            self.assertEqual((0, b""), (status, err), label)
            self.assertEqual(with_y(data, 10.5), read(self.path("in.level.plaxed")), label)
            # Shown before and after the change.
            self.assertEqual(2, out.count(b"OBJE found"), label)

    def test_an_answer_with_a_decimal_comma_is_reported(self):
        data = one_record_level()
        write(self.path("in.level"), data)
        status, out, err = run(["in.level"], self.dir, b"3\n10,5\n1\n")
        self.assertEqual(1, status)
        self.assertEqual(lines('plaxit: answer "10,5" to "change y position to:" at object 1 '
                               'has a comma in its number: the digits before it were stored, '
                               'and the rest was read as further answers'), err)
        # Written as the walk read it: y = 10, then "5" chose the x rotation
        # and took 1 for it.
        expected = bytearray(with_y(data, 10.0))
        expected[4 + 20:4 + 24] = struct.pack("<f", 1.0)
        self.assertEqual(bytes(expected), read(self.path("in.level.plaxed")))
        self.assertTrue(out.endswith(lines("(over)writing output file in.level.plaxed")))

    @posix_only
    def test_a_number_of_thirty_million_digits_is_read_in_little_memory(self):
        if support.ARGS.sanitized:
            self.skipTest("sanitizers reserve more address space than the limit")
        data = one_record_level()
        write(self.path("in.level"), data)
        digits = 30 * 1000 * 1000
        answers = b"2 1" + b"0" * digits + b"e-" + str(digits).encode() + b" 0"
        status, _, err = run(["in.level"], self.dir, answers, limit_memory=32 << 20)
        self.assertEqual((0, b""), (status, err))
        expected = bytearray(data)
        expected[12:16] = struct.pack("<f", 1.0)
        self.assertEqual(bytes(expected), read(self.path("in.level.plaxed")))


class NotAFileTest(Folder):
    @posix_only
    def test_a_named_pipe_is_refused_without_waiting(self):
        os.mkfifo(self.path("pipe.level"))
        cases = [
            (support.ARGS.plaxit, ["pipe.level"], 1,
             lines("", "error:", "pipe.level cannot be read: it is not a regular file")),
            (support.ARGS.plaxit_list, ["pipe.level"], 2,
             lines("plaxit-list: pipe.level: cannot be read: it is not a regular file")),
            (support.ARGS.plaxit_set, ["pipe.level", "1", "x=1"], 1,
             lines("plaxit-set: pipe.level: cannot be read: it is not a regular file")),
        ]
        for program, args, status, err_expected in cases:
            got, _, err = run(args, self.dir, program=program)
            self.assertEqual((status, err_expected), (got, err), program)


def main():
    argv = support.parse_arguments()
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()
