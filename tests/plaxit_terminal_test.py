#!/usr/bin/env python3
"""Runs plaxit in a pseudo-terminal and answers each prompt only once it is
on the screen, the way a person does. This proves that every prompt is
visible before plaxit waits for the answer.

Usage: plaxit_terminal_test.py --plaxit PATH --examples DIR
"""
import argparse
import os
import pty
import select
import shutil
import struct
import sys
import tempfile
import time

TIMEOUT = 20.0


class Terminal:
    def __init__(self, argv, cwd):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            os.chdir(cwd)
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


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--plaxit", required=True)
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
    finally:
        shutil.rmtree(work, True)


if __name__ == "__main__":
    main()
