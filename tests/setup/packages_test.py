#!/usr/bin/env python3
"""Tests of setup/packages.sh, the step that make run, make test and CI take
to install the Debian packages they need: run against stand-ins for
dpkg-query, apt-get, sudo and id on PATH, which record how they were
called, so nothing is installed."""
import os
import re
import stat
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir,
                      "setup", "packages.sh")


class PackagesTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.bin = os.path.join(self.temp.name, "bin")
        self.log = os.path.join(self.temp.name, "log")
        os.mkdir(self.bin)
        open(self.log, "w").close()

    def tearDown(self):
        self.temp.cleanup()

    def tool(self, name, body):
        path = os.path.join(self.bin, name)
        with open(path, "w") as script:
            script.write("#!/bin/sh\n" + body + "\n")
        os.chmod(path, stat.S_IRWXU)

    def machine(self, installed, uid=1000, sudo=True, apt_fails=False, debian=True):
        """Stand-ins for a machine with the packages `installed`."""
        if debian:
            self.tool("dpkg-query", 'for p in %s; do for last; do :; done; [ "$p" = "$last" ] && { printf installed; exit 0; }; done\n'
                      'printf not-installed' % " ".join(installed))
        self.tool("id", "echo %d" % uid)
        self.tool("apt-get", 'echo "apt-get $*" >> %s\n%s' % (self.log, "exit 1" if apt_fails else ""))
        if sudo:
            self.tool("sudo", 'echo "sudo" >> %s\n"$@"' % self.log)
        # env and the shell's own tools come from the system.
        for name in ("env", "sh", "cat"):
            for folder in ("/usr/bin", "/bin"):
                if os.path.exists(os.path.join(folder, name)):
                    os.symlink(os.path.join(folder, name), os.path.join(self.bin, name))
                    break

    def run_script(self, *args):
        result = subprocess.run(["/bin/sh", SCRIPT, *args], capture_output=True, text=True,
                                env={"PATH": self.bin})
        with open(self.log) as log:
            return result, log.read()

    def listed(self, purpose):
        return subprocess.run(["/bin/sh", SCRIPT, "--list", purpose], capture_output=True,
                              text=True, check=True).stdout.split()

    def test_each_purpose_lists_the_one_before_it(self):
        run, test, ci = self.listed("run"), self.listed("test"), self.listed("ci")
        self.assertEqual(run, test[:len(run)])
        self.assertEqual(test, ci[:len(test)])
        # What the release build needs, and no more: no test tools, no browser.
        self.assertEqual(["make", "cmake", "ninja-build", "g++", "libutfcpp-dev",
                          "nlohmann-json3-dev", "python3"], run)

    def test_the_readme_names_what_running_needs(self):
        with open(os.path.join(os.path.dirname(SCRIPT), os.pardir, "README.md")) as readme:
            text = " ".join(readme.read().split())
        match = re.search(r"--list run` prints what building and running need \(`([^`]*)`\)",
                          text)
        self.assertIsNotNone(match, "the README's Quick start lists no packages to run")
        self.assertEqual(self.listed("run"), match.group(1).split())

    def test_nothing_happens_when_every_package_is_there(self):
        self.machine(self.listed("run"))
        result, log = self.run_script("run")
        self.assertEqual((0, "", "", ""), (result.returncode, result.stdout, result.stderr, log))

    def test_missing_packages_are_named_then_installed(self):
        cases = [
            # (uid, sudo there, what runs apt-get)
            (0, False, ""),
            (1000, True, "sudo\n"),
        ]
        for uid, sudo, runner in cases:
            with self.subTest(uid=uid):
                self.tearDown()
                self.setUp()
                self.machine(["make", "cmake", "g++", "python3", "libutfcpp-dev"], uid=uid,
                             sudo=sudo)
                result, log = self.run_script("run")
                self.assertEqual(0, result.returncode, result.stderr)
                self.assertIn("installing the missing Debian packages: ninja-build "
                              "nlohmann-json3-dev", result.stdout)
                self.assertEqual(runner + "apt-get update -qq\n" + runner +
                                 "apt-get install -y -qq ninja-build nlohmann-json3-dev\n", log)

    def test_without_root_or_sudo_it_stops_with_the_command(self):
        self.machine(["make"], uid=1000, sudo=False)
        result, log = self.run_script("run")
        self.assertEqual(1, result.returncode)
        self.assertIn("su -c 'apt-get install cmake ninja-build g++", result.stderr)
        self.assertEqual("", log)

    def test_a_failed_install_stops_with_the_command(self):
        self.machine([], uid=0, apt_fails=True)
        result, _ = self.run_script("run")
        self.assertEqual(1, result.returncode)
        self.assertIn("the install failed", result.stderr)
        self.assertIn("apt-get install make cmake", result.stderr)

    def test_off_debian_it_names_the_packages_and_goes_on(self):
        self.machine([], debian=False)
        result, log = self.run_script("test")
        self.assertEqual(0, result.returncode)
        self.assertIn("this is no Debian system", result.stderr)
        self.assertEqual("", log)

    def test_a_wrong_call_is_refused(self):
        self.machine([])
        for args in ([], ["build"], ["run", "test"]):
            with self.subTest(args=args):
                self.assertEqual(2, self.run_script(*args)[0].returncode)


if __name__ == "__main__":
    unittest.main()
