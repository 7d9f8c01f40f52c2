#!/usr/bin/env python3
"""Checks the generator of the CADFunctions rows: the built file is what the generator makes of
the checkout, a changed declaration changes its wrapper, and faulty tables are refused.

  gen_cad_functions_check.py GENERATOR HEADER TABLE BUILT
"""
import os
import subprocess
import sys
import tempfile

generator, header, table, built = sys.argv[1:5]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(header_text, table_text):
    with tempfile.TemporaryDirectory() as folder:
        h, t, out = (os.path.join(folder, n) for n in ("zorvik.h", "table.txt", "rows.cpp"))
        with open(h, "w", encoding="utf-8") as f:
            f.write(header_text)
        with open(t, "w", encoding="utf-8") as f:
            f.write(table_text)
        done = subprocess.run([sys.executable, generator, h, t, out], capture_output=True, text=True)
        text = open(out, encoding="utf-8").read() if done.returncode == 0 else ""
        return done.returncode, done.stderr, text


header_text = open(header, encoding="utf-8").read()
table_text = open(table, encoding="utf-8").read()

code, err, text = run(header_text, table_text)
check(code == 0, "the checkout's table is refused: " + err)
check(text == open(built, encoding="utf-8").read(), "the built rows differ from the generator's")

line = "ZVAPI ZVHANDLE ZVCALL zvBlockAddLine(ZVHANDLE hBlock, double X1,"
check(line in header_text, "zvBlockAddLine's declaration not found")
code, err, changed = run(header_text.replace(line, line.replace("double X1", "int32_t X1")), table_text)
wrapper = changed[changed.find("void W_zvBlockAddLine"):]
wrapper = wrapper[: wrapper.find("\n}")]
check("const int32_t a1 = vm.GetInputArg(1).ToInteger();" in wrapper, "a changed parameter keeps its conversion")
check('hBlock: integer; X1: Integer; Y1: Double' in changed, "a changed parameter keeps its hint")
check(changed.replace("int32_t X1", "double X1") != text, "a changed declaration changes nothing")

code, err, missing = run(header_text.replace("zvBlockAddLine(", "zvBlockAddLineGone("), table_text)
check(code == 0 and '{u"CAD_BlockAddLine", -1, tkInteger, {}, &apNotAvailable<' in missing,
      "an export the header lacks is not marked as not available")

for bad, message in (
    (table_text + "CAD_EventSetProc zvEventSetProc integer\n", "exports no script may call: zvEventSetProc"),
    (table_text + "CAD_BlockAddLine zvBlockAddLine integer\n", "named twice: CAD_BlockAddLine"),
    (table_text + "CAD_X zvX\n", "expected script name, export and result kind"),
    (table_text + "CAD_StrGet2 zvStrGet real\n", "a real result needs a double export"),
    (table_text + "CAD_StrGet3 zvStrGet object\n", "an object result needs a handle export"),
):
    code, err, _ = run(header_text, bad)
    check(code == 1 and message in err, "not refused with '%s': %s" % (message, err.strip()))

check("apNewHostObject(static_cast<int32_t>(CADFunctions::zvCreateDrawing()))" in text,
      "a drawing a script makes is not charged to its run")

pointer = header_text.replace("zvBlockAddLine(ZVHANDLE hBlock,", "zvBlockAddLine(int32_t* hBlock,")
code, err, _ = run(pointer, table_text)
check(code == 1 and "no script conversion for parameter int32_t* hBlock" in err, "an unknown parameter type passes")

for failure in failures:
    print("FAILED:", failure)
sys.exit(1 if failures else 0)
