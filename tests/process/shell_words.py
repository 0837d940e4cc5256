"""Hostile level names and the word each shell's command must give for the
level's path, as the page shows its commands: for Command Prompt (cmd)
and PowerShell, the level at C:\\lev\\NAME (Windows forbids " in a name,
so no command names one for cmd). page_test.py checks the page's words
against this table; windows_test.py runs the cmd words under Wine's cmd,
where Wine's cmd reads them as Windows' cmd does: Wine's cmd keeps the ^
before %, and reads what is typed in the console's code page, so the
names with % or with letters outside that code page are left to the
table. POSIX sh is tested by running the page's command on each name of
POSIX_NAMES.
"""

# Names that would run code, expand a variable or split a word if a shell
# read them unquoted; each ends in .level.
POSIX_NAMES = [
    "$(touch pwned).level",
    "`touch pwned`.level",
    "%PATH%.level",
    "!!.level",
    "it's.level",
    'say "hi".level',
    "Bob\u2019s \u2018level\u2019 \u201cone\u201d.level",
    "a & touch pwned.level",
    "a; touch pwned.level",
    "with  two spaces.level",
    "\u0414\u043e\u043a\u0443\u043c\u0435\u043d\u0442\u044b \u00e9 \u6f22\u5b57.level",
    "-o.level",
    "~.level",
]

# (path, cmd word, PowerShell word, whether Wine's cmd agrees with Windows')
WINDOWS_PATHS = [
    ("C:\\lev\\$(calc).level", '"C:\\lev\\$(calc).level"', "'C:\\lev\\$(calc).level'", True),
    ("C:\\lev\\$(Start-Process calc).level", '"C:\\lev\\$(Start-Process calc).level"',
     "'C:\\lev\\$(Start-Process calc).level'", True),
    ("C:\\lev\\`calc`.level", '"C:\\lev\\`calc`.level"', "'C:\\lev\\`calc`.level'", True),
    ("C:\\lev\\$env:TEMP.level", '"C:\\lev\\$env:TEMP.level"', "'C:\\lev\\$env:TEMP.level'",
     True),
    ("C:\\lev\\%PATH%.level", '"C:\\lev\\\\"^%"PATH"^%".level"', "'C:\\lev\\%PATH%.level'",
     False),
    # A backslash before a closing quote is doubled, or the program would
    # read the quote as a letter.
    ("C:\\lev\\%USERNAME%\\a.level", '"C:\\lev\\\\"^%"USERNAME"^%"\\a.level"',
     "'C:\\lev\\%USERNAME%\\a.level'", False),
    ("C:\\lev\\50%.level", '"C:\\lev\\50"^%".level"', "'C:\\lev\\50%.level'", False),
    ("C:\\lev\\wow!.level", '"C:\\lev\\wow!.level"', "'C:\\lev\\wow!.level'", True),
    ("C:\\lev\\it's.level", '"C:\\lev\\it\'s.level"', "'C:\\lev\\it''s.level'", True),
    # PowerShell takes the curly single quotes as quotes: each is doubled.
    ("C:\\lev\\Bob\u2019s \u2018a\u2019 \u201ab\u201b.level",
     '"C:\\lev\\Bob\u2019s \u2018a\u2019 \u201ab\u201b.level"',
     "'C:\\lev\\Bob\u2019\u2019s \u2018\u2018a\u2019\u2019 \u201a\u201ab\u201b\u201b.level'",
     False),
    ("C:\\lev\\\u201cone\u201d.level", '"C:\\lev\\\u201cone\u201d.level"',
     "'C:\\lev\\\u201cone\u201d.level'", False),
    ("C:\\lev\\a & b.level", '"C:\\lev\\a & b.level"', "'C:\\lev\\a & b.level'", True),
    ("C:\\lev\\a; b.level", '"C:\\lev\\a; b.level"', "'C:\\lev\\a; b.level'", True),
    ("C:\\lev\\^a (b) c.level", '"C:\\lev\\^a (b) c.level"', "'C:\\lev\\^a (b) c.level'",
     True),
    ("C:\\my levels\\dock.level", '"C:\\my levels\\dock.level"', "'C:\\my levels\\dock.level'",
     True),
    ("C:\\lev\\dock.level", "C:\\lev\\dock.level", "C:\\lev\\dock.level", True),
    ("C:\\lev\\\u0414\u043e\u043a \u00e9 \u6f22.level",
     '"C:\\lev\\\u0414\u043e\u043a \u00e9 \u6f22.level"',
     "'C:\\lev\\\u0414\u043e\u043a \u00e9 \u6f22.level'", False),
]
