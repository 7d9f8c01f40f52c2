#!/usr/bin/env python3
"""Checks the Parlune.cfg that Parlune.exe wrote when the test driver ended it: one section
"Parlune" in UTF-16 with every key, the layout of a window never moved (500 by 300 at 0, 0, not
maximized, the default column widths) and the paths of the files the driver opened and saved.

  check_config.py <Parlune.cfg> <the program folder as Windows sees it>
"""
import configparser
import sys


def main():
    path, folder = sys.argv[1], sys.argv[2]
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    with open(path, encoding="utf-16") as f:
        parser.read_file(f)
    if parser.sections() != ["Parlune"]:
        sys.exit(f"{path}: sections {parser.sections()}, not [Parlune]")
    got = dict(parser["Parlune"])
    expected = {
        "MAXIMIZED": "0", "LEFT": "0", "TOP": "0", "WIDTH": "500", "HEIGHT": "300",
        "FILE_LNG": folder + "\\deutsch.lng", "ORIGINAL_LNG": folder + "\\english.lng",
        "GRID_COLW0": "50", "GRID_COLW1": "100", "GRID_COLW2": "300", "GRID_COLW3": "200",
    }
    if got != expected:
        for key in sorted(set(got) | set(expected)):
            if got.get(key) != expected.get(key):
                print(f"{key}: {got.get(key)!r}, expected {expected.get(key)!r}")
        sys.exit(f"{path} does not hold the expected layout and paths")
    print(f"{path}: {len(got)} keys as expected")


if __name__ == "__main__":
    main()
