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


def traced_plaxit(pid):
    """The plaxit process that strace (process `pid`) runs, or None while it
    has not started it yet (strace also starts short-lived children of its
    own to try the system)."""
    plaxit = os.path.realpath(support.ARGS.plaxit)
    with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
        for child in f.read().split():
            try:
                if os.readlink("/proc/%s/exe" % child) == plaxit:
                    return int(child)
            except OSError:
                pass
    return None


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

    def unnamed_copy_is_written(self, pid, size):
        """True when plaxit holds an unnamed file of `size` bytes open."""
        for fd in os.listdir("/proc/%d/fd" % pid):
            link = "/proc/%d/fd/%s" % (pid, fd)
            try:
                if os.readlink(link).endswith("(deleted)") and os.stat(link).st_size == size:
                    return True
            except OSError:
                pass
        return False

    @posix_only
    @needs("strace")
    def test_killed_while_flushing_leaves_only_the_older_output(self):
        data = b"FHOU" + os.urandom(1 << 20)
        write(self.path("in.level"), data)
        for signal_number in (signal.SIGKILL, signal.SIGQUIT, signal.SIGINT, signal.SIGXFSZ):
            write(self.path("in.level.plaxed"), b"older edits")
            tracer, pid = self.start_held("fsync:delay_enter=2000000")
            self.wait_until(lambda: self.unnamed_copy_is_written(pid, len(data)),
                            "the copy was not written")
            os.kill(pid, signal_number)
            self.assertEqual(-signal_number, tracer.wait(timeout=20))
            self.assertEqual(["in.level", "in.level.plaxed"], self.listing(), signal_number)
            self.assertEqual(b"older edits", read(self.path("in.level.plaxed")))

    @posix_only
    @needs("strace")
    def test_an_interruption_between_naming_and_renaming_removes_the_name(self):
        data = b"FHOU" + os.urandom(1 << 20)
        write(self.path("in.level"), data)
        for signal_number in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT,
                              signal.SIGUSR1, signal.SIGALRM, signal.SIGXFSZ):
            write(self.path("in.level.plaxed"), b"older edits")
            # Held just after the finished copy got its temporary name.
            tracer, pid = self.start_held("linkat:delay_exit=2000000:when=2")
            self.wait_until(lambda: self.temporary_files(), "no temporary name appeared")
            os.kill(pid, signal_number)
            # strace ends as the program it traced ended.
            self.assertEqual(-signal_number, tracer.wait(timeout=20))
            self.assertEqual(["in.level", "in.level.plaxed"], self.listing(), signal_number)
            self.assertEqual(b"older edits", read(self.path("in.level.plaxed")))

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
            tracer, pid = self.start_held("linkat:delay_exit=2000000:when=2", wrapper_tail)
            self.wait_until(lambda: self.temporary_files(), "no temporary name appeared")
            os.kill(pid, signal_number)
            self.assertEqual(0, tracer.wait(timeout=20), signal_number)
            self.assertEqual(["in.level", "in.level.plaxed"], self.listing(), signal_number)
            self.assertTrue(read(self.path("in.level.plaxed")) == data, signal_number)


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
    def test_a_sticky_folder_keeps_another_users_older_output(self):
        if not can_run_as_root() or not shutil.which("setpriv"):
            self.skipTest("needs root and setpriv")
        os.chmod(self.dir, 0o1777)
        write(self.path("in.level"), one_record_level())
        os.chmod(self.path("in.level"), 0o644)
        write(self.path("in.level.plaxed"), b"root's older output")
        status, out, err = run(["in.level"], self.dir, b"2 5 1", wrapper=[
            "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"])
        self.assertEqual(1, status, err)
        self.assertEqual(lines(*BANNER), out)
        self.assertEqual(lines("", "error:", "in.level.plaxed cannot be written: the older "
                               "output file belongs to another user, in a folder where only "
                               "a file's owner may replace it"), err)
        self.assertEqual(b"root's older output", read(self.path("in.level.plaxed")))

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
