#!/usr/bin/env python3
"""Checks Kelvaro's settings file with configparser after a run of the test driver.

usage: check_settings.py <Kelvaro.ini> first|second
"""
import configparser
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
        ("DB", "ConnectionStringFile"): "",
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
    if phase == "second":
        if not pwd.startswith("pbkdf2-sha256$") or "secret1" in text:
            sys.exit("the password is not stored as a salted hash")


if __name__ == "__main__":
    main()
