#!/usr/bin/env python3
"""Runs plaxit in a pseudo-terminal and answers each prompt only once it is
on the screen, the way a person does. This proves that every prompt is
visible before plaxit waits for the answer.

Usage: plaxit_terminal_test.py --plaxit PATH --examples DIR
"""
import argparse
import fcntl
import os
import pty
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import termios
import time

TIMEOUT = 20.0


class Terminal:
    def __init__(self, argv, cwd, columns=80):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
            # The size is set before the program starts, so it sees it.
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 24, columns, 0, 0))
            os.execv(argv[0], argv)
        self.screen = b""
        self.seen = 0  # what the test has already matched

    def read_some(self, deadline):
        ready, _, _ = select.select([self.fd], [], [], max(0.0, deadline - time.time()))
        if not ready:
            return False
        try:
            data = os.read(self.fd, 4096)
        except OSError:  # the tool has ended and the terminal closed
            return False
        self.screen += data
        return bool(data)

    def wait_for(self, text, prompt=True):
        """Waits until `text` appears after what was matched before. For a
        prompt, then checks that nothing follows it: the tool is waiting."""
        deadline = time.time() + TIMEOUT
        while text not in self.screen[self.seen:]:
            if not self.read_some(deadline):
                sys.exit("timed out waiting for %r; screen ends with %r"
                         % (text, self.screen[-300:]))
        self.seen = self.screen.index(text, self.seen) + len(text)
        # Half a second of silence: the prompt is the last thing shown.
        if prompt and self.read_some(time.time() + 0.5):
            sys.exit("output went on after %r: %r" % (text, self.screen[self.seen:]))

    def type(self, answer):
        os.write(self.fd, answer)

    def wait_for_exit(self):
        deadline = time.time() + TIMEOUT
        while self.read_some(deadline):
            pass
        _, status = os.waitpid(self.pid, 0)
        return os.waitstatus_to_exitcode(status)


# What must never reach a terminal from a level, a path or an answer: C0
# controls, DEL, C1 controls (as a byte outside UTF-8 and as U+0080 to
# U+009F) and the bidirectional overrides and isolates.
FORBIDDEN = [b"\x1b", b"\x07", b"\x7f", b"\x9b", b"\xc2\x9b", b"\xe2\x80\xae", b"\xe2\x81\xa6"]
HOSTILE_LABEL = b"a\x1b[2J\x9b" + b"2J\xc2\x9b" + b"2J\xe2\x80\xaeexe.gpj\xe2\x81\xa6x\x07\x7f"
HOSTILE_SHOWN = b"a?[2J?2J?2J?exe.gpj?x??"


def check_screen(screen, what):
    for forbidden in FORBIDDEN:
        if forbidden in screen:
            sys.exit("%s: %r reached the terminal: %r" % (what, forbidden, screen))


def check_every_program(args, work):
    """Every program, in every format, on a terminal; and standard error
    judged apart from standard output."""
    name = "esc\x1b[2J\x9b.level"
    path = os.path.join(work.encode(), name.encode("utf-8", "surrogateescape"))
    record = b"MODL" + b"car\0" + b"\0" * 24 + b"eleven_room\0" + HOSTILE_LABEL + b"\0n\0"
    with open(path, "wb") as f:
        f.write(b"FHOU" + record)
    level = path.decode("utf-8", "surrogateescape")
    # The CSV is UTF-8: there the lone byte 0x9B is in its escape, harmless.
    csv_shown = HOSTILE_SHOWN.replace(b"?2J", b"\\x9B2J", 1)
    runs = [
        ([args.plaxit, level], b"0\n", HOSTILE_SHOWN),
        ([args.plaxit_list, level], b"", HOSTILE_SHOWN),
        ([args.plaxit_list, "--csv", level], b"", csv_shown),
        ([args.plaxit_set, level, "1", "x=1", "room=gablegarden"], b"", HOSTILE_SHOWN),
        ([args.plaxit_set, level + ".missing", "1", "x=1"], b"", None),
    ]
    for argv, answers, expected in runs:
        term = Terminal([os.path.abspath(argv[0])] + argv[1:], work)
        if answers:
            term.wait_for(b"your choice: ")
            term.type(answers)
        term.wait_for_exit()
        check_screen(term.screen, os.path.basename(argv[0]))
        if expected is not None and expected not in term.screen:
            sys.exit("%s: the label is not shown as %r: %r" % (argv, expected, term.screen))

    # Standard output to a file keeps the bytes; standard error on a
    # terminal shows them as "?".
    master, slave = pty.openpty()
    with open(os.path.join(work, "listing"), "wb") as listing:
        done = subprocess.run([os.path.abspath(args.plaxit_list), level, "no-such-word", level],
                              stdout=listing, stderr=slave, cwd=work)
    os.close(slave)
    shown = b""
    while True:
        try:
            data = os.read(master, 4096)
        except OSError:
            break
        if not data:
            break
        shown += data
    os.close(master)
    if done.returncode != 2:
        sys.exit("plaxit-list with three operands ended with %d" % done.returncode)
    check_screen(shown, "standard error on a terminal")
    if b"esc?[2J?.level" not in shown:
        sys.exit("the argument is not shown as it should be: %r" % shown)
    print("terminal sessions: every program shows C0, C1 and bidirectional controls as ?")


def check_fitted_tables(args, work):
    """On a terminal of 80 and of 120 columns, the tables of plaxit-list and
    plaxit-set fit the width, keep the columns that matter most and say how
    to see the rest; --wide keeps every column."""
    kept = [b"#", b"tag", b"label", b"room", b"x", b"y", b"z"]
    runs = [
        ([args.plaxit_list, "dock.level"], b"--wide or --csv"),
        ([args.plaxit_set, "-n", "-o", "fit.level", "dock.level", "3", "x=1", "4", "rz=2"], b"--wide"),
    ]
    for columns in (80, 120):
        for argv, how in runs:
            term = Terminal([os.path.abspath(argv[0])] + argv[1:], work, columns)
            if term.wait_for_exit() != 0:
                sys.exit("%s on %d columns failed: %r" % (argv, columns, term.screen))
            lines = term.screen.split(b"\r\n")
            wide = [line for line in lines if len(line.decode()) > columns]
            if wide:
                sys.exit("%s: lines wider than %d columns: %r" % (argv, columns, wide))
            # Standard error shares the terminal: the headings are the line
            # that names the tag.
            headings = next((line for line in lines if b"  tag  " in line), b"")
            if [h for h in headings.split() if h in kept] != kept:
                sys.exit("%s: the columns that matter are not all shown: %r" % (argv, lines))
            note = [line for line in lines if line.startswith(b"(left out: ")]
            if len(note) != 1 or not note[0].endswith(b"; see " + how + b")"):
                sys.exit("%s on %d columns: no note of what was left out: %r"
                         % (argv, columns, term.screen))
            if b"fuel_crate" not in term.screen and b"decoy_" not in term.screen:
                sys.exit("%s: no label shown: %r" % (argv, term.screen))
        term = Terminal([os.path.abspath(args.plaxit_list), "--wide", "dock.level"], work,
                        columns)
        term.wait_for_exit()
        if b"left out" in term.screen or b"  inside" not in term.screen.split(b"\r\n")[0]:
            sys.exit("--wide does not show every column: %r" % term.screen)
    print("terminal tables: fitted to 80 and 120 columns, every column with --wide")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--plaxit", required=True)
    parser.add_argument("--plaxit-list", required=True)
    parser.add_argument("--plaxit-set", required=True)
    parser.add_argument("--examples", required=True)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="plaxit-terminal-")
    try:
        example = os.path.join(args.examples, "dock.level")
        shutil.copy(example, work)
        term = Terminal([os.path.abspath(args.plaxit), "dock.level"], work)

        term.wait_for(b"OBJE found: fuel_crate", prompt=False)
        term.wait_for(b"(7) change z rotation\r\nyour choice: ")
        term.type(b"0\n")
        term.wait_for(b"(8) make it visible in gable garden!\r\nyour choice: ")
        term.type(b"4\n")
        term.wait_for(b"change z position to: ")
        term.type(b"-12.5\n")
        term.wait_for(b"position: x = 120.5 y = 30 z = -12.5\r\n", prompt=False)
        term.wait_for(b"your choice: ")
        term.type(b"8\n")
        term.wait_for(b"room: gablegarden\r\n", prompt=False)
        term.wait_for(b"your choice: ")
        term.type(b"1\n")
        status = term.wait_for_exit()
        if status != 0:
            sys.exit("exit status %d" % status)
        if b"(over)writing output file dock.level.plaxed\r\n" not in term.screen:
            sys.exit("no closing line: %r" % term.screen[-300:])

        with open(example, "rb") as f:
            expected = bytearray(f.read())
        model = expected.index(b"MODL")
        expected[model + 16:model + 20] = struct.pack("<f", -12.5)
        expected[model + 32:model + 43] = b"gablegarden"
        with open(os.path.join(work, "dock.level.plaxed"), "rb") as f:
            if f.read() != bytes(expected):
                sys.exit("the output file holds other bytes than expected")
        print("terminal session: every prompt was shown before plaxit waited")

        # Control characters in a level's texts never reach the terminal.
        label = b"\x1b]0;owned\x07\x1b[2J\x7f(over)writing output file /etc/passwd\r"
        with open(os.path.join(work, "escape.level"), "wb") as f:
            f.write(b"FHOU" + b"OBJE" + b"box\0" + b"\0" * 24 + b"room\0" + label + b"\0")
        term = Terminal([os.path.abspath(args.plaxit), "escape.level"], work)
        term.wait_for(b"OBJE found: ?]0;owned??[2J?(over)writing output file /etc/passwd?\r\n",
                      prompt=False)
        term.wait_for(b"your choice: ")
        term.type(b"0\n")
        if term.wait_for_exit() != 0 or b"\x1b" in term.screen:
            sys.exit("an escape character reached the terminal: %r" % term.screen)
        print("terminal session: control characters in texts shown as ?")
        check_every_program(args, work)
        check_fitted_tables(args, work)
    finally:
        shutil.rmtree(work, True)


if __name__ == "__main__":
    main()
