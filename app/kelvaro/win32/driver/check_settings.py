#!/usr/bin/env python3
"""Checks Kelvaro's settings file with configparser after a run of the test driver; after the
second run also the machines database the first start made, with Python's sqlite3.

usage: check_settings.py <Kelvaro.ini> first|second
"""
import configparser
import os
import sqlite3
import sys


def main():
    path, phase = sys.argv[1], sys.argv[2]
    with open(path, encoding="utf-8") as f:
        text = f.read()
    ini = configparser.ConfigParser(interpolation=None)
    ini.read_string(text)
    expected = {
        ("Admin", "LoginPromt"): "1",
        ("Admin", "TraceON"): "1",
        ("UserInterface", "Language"): "default",
    }
    for (section, key), value in expected.items():
        if ini.get(section, key, fallback=None) != value:
            sys.exit(f"[{section}] {key} is {ini.get(section, key, fallback=None)!r}, not {value!r}")
    if not ini.get("Admin", "TraceFileName", fallback="").endswith("\\data\\system\\TraceFile.txt"):
        sys.exit("[Admin] TraceFileName is missing")
    # The default names the template relative to the program's folder, where it now exists.
    if not ini.get("GlobalOptions", "DefaultTemplate", fallback="").endswith("data\\Templates\\origin.zvd"):
        sys.exit("[GlobalOptions] DefaultTemplate is missing")
    pwd = ini.get("Admin", "Pwd", fallback="")
    if phase == "first" and pwd:
        sys.exit("a password was stored after Cancel")
    conn = ini.get("DB", "ConnectionStringFile", fallback=None)
    if phase == "first" and conn != "":
        sys.exit("[DB] ConnectionStringFile is set before the database was opened")
    if phase == "second":
        if not pwd.startswith("pbkdf2-sha256$") or "secret1" in text:
            sys.exit("the password is not stored as a salted hash")
        if not conn or not conn.endswith("\\data\\db\\SqLite\\MainDB.conn"):
            sys.exit(f"[DB] ConnectionStringFile is {conn!r}, not the program folder's definition file")
        check_toolbars(ini)
        check_database(os.path.dirname(os.path.abspath(path)))


def check_toolbars(ini):
    """The close wrote every toolbar's dock, row and position; untouched, each is on its design dock."""
    design = {"Draw": "TBDockLeft", "Format": "TBDockRight", "File": "TBDockTop", "Edit": "TBDockTop",
              "Tools": "TBDockTop", "Modify": "TBDockTop", "CAM": "TBDockTop", "Zoom": "TBDockBottom",
              "OSnap": "TBDockBottom", "Commands": "TBDockBottom"}
    for bar, dock in design.items():
        stored = ini.get("UserInterface", f"Toolbar{bar}LastDock", fallback=None)
        if stored != dock:
            sys.exit(f"[UserInterface] Toolbar{bar}LastDock is {stored!r}, not {dock!r}")
        for key in ("DockRow", "DockPos"):
            value = ini.get("UserInterface", f"Toolbar{bar}{key}", fallback="")
            if not value.isdigit():
                sys.exit(f"[UserInterface] Toolbar{bar}{key} is {value!r}, not a number")


def check_database(folder):
    """The first start's database: the schema's tables, the sample machine with its script and its
    output folder (made), the definition file with the built-in keys, and nothing typed into the login kept anywhere."""
    sqlite_dir = os.path.join(folder, "data", "db", "SqLite")
    with open(os.path.join(sqlite_dir, "MainDB.conn"), encoding="utf-8-sig") as f:
        lines = {line.strip() for line in f if line.strip()}
    for line in ("LockingMode=Exclusive", "DriverID=SQLite", "Database=data\\db\\SqLite\\MainDB.db3"):
        if line not in lines:
            sys.exit(f"the definition file lacks {line!r}")
    db = sqlite3.connect(f"file:{os.path.join(sqlite_dir, 'MainDB.db3')}?mode=ro", uri=True)
    tables = {row[0] for row in db.execute("SELECT name FROM sqlite_schema WHERE type = 'table'")}
    for table in ("PostProcessors", "PpExtFields", "ProcessTable", "CNCCommands", "Macros", "MacroFields"):
        if table not in tables:
            sys.exit(f"the database has no table {table}")
    machines = db.execute("SELECT Name, OutputScript, InitialDir FROM PostProcessors ORDER BY id").fetchall()
    with open(os.path.join(sqlite_dir, "plasma_gcode.psc"), encoding="utf-8", newline="") as f:
        script = f.read()
    if len(machines) != 1 or machines[0][0] != "Plasma G-code" or machines[0][1] != script:
        sys.exit(f"the database holds other machines than the sample one: {[m[0] for m in machines]}")
    if not (machines[0][2] or "").endswith("\\data\\NC\\") or not os.path.isdir(os.path.join(folder, "data", "NC")):
        sys.exit(f"the sample machine's output folder is {machines[0][2]!r}, not the program folder's data\\NC, made")
    db.close()
    if os.path.exists(os.path.join(sqlite_dir, "MainDB.db3.new")):
        sys.exit("a half-made database is left")
    for root, _, files in os.walk(folder):
        for name in files:
            with open(os.path.join(root, name), "rb") as f:
                data = f.read()
            if b"typed-login-5" in data or "typed-login-5".encode("utf-16-le") in data:
                sys.exit(f"the login's password is kept in {name}")


if __name__ == "__main__":
    main()
