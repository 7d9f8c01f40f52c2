#!/usr/bin/env python3
"""The machines database around the driver's road run, with Python's sqlite3.

prepare: the sample machine names its programs by the counter (PGM...) and writes into the NC
folder; a copy of it, "Plasma G-code 2", names them SEC...; both flagged for batch output; a third
machine, "Endless", not flagged, whose script loops in OnPgmStart and would overwrite road.nc in
OnPgmEnd (the driver cancels its Generate).
check: the NC folder holds the saved road.nc and one batch file of each machine, all the expected
program byte by byte, and each machine's counter stands one past the name of its batch file.

usage: road_machines.py prepare <program folder> <NC folder as the program sees it>
       road_machines.py check <program folder> <expected program>
"""
import os
import re
import sqlite3
import sys


def database(folder):
    return sqlite3.connect(os.path.join(folder, "data", "db", "SqLite", "MainDB.db3"))


def prepare(folder, nc_folder):
    os.makedirs(os.path.join(folder, "data", "NC"), exist_ok=True)
    db = database(folder)
    with db:
        db.execute("UPDATE PostProcessors SET UseCadFileNameForOutput = 0, GenerateOutput = 1, InitialDir = ? "
                   "WHERE id = 1", (nc_folder,))
        columns = [row[1] for row in db.execute("PRAGMA table_info(PostProcessors)") if row[1] != "id"]
        listed = ", ".join(columns)
        db.execute(f"INSERT INTO PostProcessors ({listed}) SELECT {listed} FROM PostProcessors WHERE id = 1")
        db.execute("UPDATE PostProcessors SET Name = 'Plasma G-code 2', AutoSaveFileNameFormat = 'SEC', "
                   "AutoSaveFileNameCounter = 20 WHERE id <> 1")
        road = nc_folder + "\\road.nc"
        script = ("uses CAM;\r\nvar n: Integer;\r\n"
                  "procedure OnPgmStart; begin CAM_PrintLine('G90', ''); while True do n := 1 - n; end;\r\n"
                  f"procedure OnPgmEnd; begin CAM_SaveToFile('{road}'); end;\r\n")
        db.execute("INSERT INTO PostProcessors (Name, DecimalSep, FileFilter, InitialDir, UseCadFileNameForOutput, "
                   "GenerateOutput, AutoSaveFileNameFormat, OutputScript) VALUES ('Endless', '.', 'NC|*.nc', ?, 1, 0, "
                   "'END', ?)", (nc_folder, script))
    db.close()


def check(folder, expected_file):
    with open(expected_file, "rb") as f:
        expected = f.read()
    nc = os.path.join(folder, "data", "NC")
    files = sorted(os.listdir(nc))
    batch = {}
    for name in files:
        with open(os.path.join(nc, name), "rb") as f:
            if f.read() != expected:
                sys.exit(f"{name} is not the expected program")
        found = re.fullmatch(r"(PGM|SEC)(\d+)\.nc", name)
        if found:
            batch[found.group(1)] = int(found.group(2))
        elif name != "road.nc":
            sys.exit(f"the NC folder holds {name}")
    if len(files) != 3 or set(batch) != {"PGM", "SEC"}:
        sys.exit(f"the NC folder holds {files}, not road.nc and one batch file of each machine")
    db = database(folder)
    counters = dict(db.execute("SELECT AutoSaveFileNameFormat, AutoSaveFileNameCounter FROM PostProcessors"))
    db.close()
    for prefix, number in batch.items():
        if counters.get(prefix) != number + 1:
            sys.exit(f"the {prefix} machine's counter is {counters.get(prefix)}, not one past its batch file's {number}")


if __name__ == "__main__":
    if sys.argv[1] == "prepare":
        prepare(sys.argv[2], sys.argv[3])
    else:
        check(sys.argv[2], sys.argv[3])
