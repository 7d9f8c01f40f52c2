#!/usr/bin/env python3
"""The rows after the driver's editors run, with Python's sqlite3: one machine's OutputScript and
one macro's Script begin with what was typed in the window, the text typed after Save Script and
stored when the program closed included, and hold nothing of the debugger's save, which the
window's Save Script replaced.

usage: check_editors.py <database>
"""
import sqlite3
import sys


def check(db, table, column, typed):
    scripts = [row[0] or "" for row in db.execute(f"SELECT {column} FROM {table} ORDER BY id")]
    typed_rows = [s for s in scripts if s.startswith(typed)]
    if len(typed_rows) != 1:
        sys.exit(f"{table}: {len(typed_rows)} rows begin with {typed!r}, not one")
    if any("{saved in the debugger}" in s for s in scripts):
        sys.exit(f"{table}: the debugger's save is still stored")
    print(f"check_editors: {table}.{column} holds the typed script ({len(typed_rows[0])} characters)")


def main():
    db = sqlite3.connect(sys.argv[1])
    check(db, "PostProcessors", "OutputScript", "{typed in the machines window} {typed before the end} ")
    check(db, "Macros", "Script", "{typed in the macro manager} {typed before the end} ")


if __name__ == "__main__":
    main()
