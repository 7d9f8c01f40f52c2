#!/usr/bin/env python3
"""Writes the block of the engine's named numbers into the public header.

  gen_engine_numbers.py [--check] [TABLE HEADER]
  gen_engine_numbers.py --self-test

TABLE is include/zorvik_numbers.txt (its notation is described at its top), HEADER include/zorvik.h.
The block between the two marker lines of the header gets one #define per name of the table that
the header does not define elsewhere, family by family, each under the comment of its entry. A name
the header defines elsewhere keeps its place; a different value there is an error to be settled by
hand. With --check nothing is written: the exit status is 1 when the header's block differs from
what the table gives. Without arguments the files of the checkout are used.
"""
import os
import re
import sys
import tempfile
import textwrap

BEGIN = "/* ---- Further named numbers, written from zorvik_numbers.txt by scripts/gen_engine_numbers.py ---- */"
END = "/* ---- end of further named numbers ---- */"
REGENERATE = "python3 scripts/gen_engine_numbers.py"
WIDTH = 100
INT32_MIN, INT32_MAX = -(2**31), 2**31 - 1


class TableError(Exception):
    pass


def entries(text):
    """(line, comment lines right above, entry text with its continuation lines joined)."""
    found, comment = [], []
    for number, raw in enumerate(text.split("\n"), 1):
        line = raw.strip()
        if not line:
            comment = []
            continue
        if line.startswith("#"):
            comment.append(line[1:].strip())
            continue
        if raw[0] in " \t" and found:
            found[-1][2] += " " + line
            continue
        found.append([number, comment, line])
        comment = []
    return found


def read_table(text):
    """[(comment, [(name, value)])] per family, in the table's order."""
    families, groups, names = [], {}, set()
    for number, comment, line in entries(text):
        head, colon, members_text = line.partition(":")
        if not colon:
            raise TableError("line %d: no colon" % number)
        members = []
        for member in (m.strip() for m in members_text.split(",")):
            if not member:
                continue
            if member.startswith("*"):
                if member[1:] not in groups:
                    raise TableError("line %d: no head or family %s" % (number, member[1:]))
                members += groups[member[1:]]
            else:
                members.append(member)
        words = head.split()
        if len(words) == 2 and words[0] == "head":
            groups[words[1]] = members
            continue
        if len(words) != 3:
            raise TableError("line %d: expected kind, prefix and count" % number)
        kind, prefix, count = words
        if kind != "int":
            raise TableError("line %d: the engine's numbers are int, not %s" % (number, kind))
        if count != str(len(members)):
            raise TableError("line %d: %s states %s names but lists %d" % (number, prefix, count, len(members)))
        groups[prefix] = members
        values, previous = [], None
        for member in members:
            word, equals, given = (part.strip() for part in member.partition("="))
            name = prefix + word
            if equals:
                if not re.fullmatch(r"-?\d+", given):
                    raise TableError("line %d: no value for %s" % (number, name))
                value = int(given)
            elif previous is None:
                raise TableError("line %d: no value for %s" % (number, name))
            else:
                value = previous + 1
            if not INT32_MIN <= value <= INT32_MAX:
                raise TableError("line %d: no value for %s" % (number, name))
            if not re.fullmatch(r"\w+", name):
                raise TableError("line %d: %s is no name" % (number, name))
            if name in names:
                raise TableError("line %d: %s given twice" % (number, name))
            names.add(name)
            values.append((name, value))
            previous = value
        text = " ".join(comment)
        if prefix.startswith("CAD_PROP_") and text:
            text = "properties of " + text
        families.append((text, values))
    return families


def split_header(text):
    """(before the block, the block's lines, after it), the markers in neither part."""
    lines = text.split("\n")
    if lines.count(BEGIN) != 1 or lines.count(END) != 1 or lines.index(BEGIN) > lines.index(END):
        raise TableError("the header needs each marker line once, in order:\n%s\n%s" % (BEGIN, END))
    first, last = lines.index(BEGIN), lines.index(END)
    return lines[:first + 1], lines[first + 1:last], lines[last:]


def defined_values(lines):
    out = {}
    for line in lines:
        m = re.match(r"#define\s+(\w+)\s+(.*)$", line)
        if m:
            out[m.group(1)] = re.sub(r"/\*.*?\*/", "", m.group(2)).strip()
    return out


def c_number(value):
    return "(%d)" % value if value < 0 else "%d" % value


def block_lines(families, elsewhere):
    out, wrong = [], []
    for comment, values in families:
        for name, value in values:
            if name in elsewhere and elsewhere[name] != c_number(value) and elsewhere[name] != str(value):
                wrong.append("%s: the header has %s, the table %d" % (name, elsewhere[name], value))
        missing = [(name, value) for name, value in values if name not in elsewhere]
        if not missing:
            continue
        out.append("")
        if comment:
            text = comment.replace("`", "")
            text = text[0].upper() + text[1:]
            if not text.endswith("."):
                text += "."
            wrapped = textwrap.wrap(text, WIDTH - 6)
            out.append("/* " + "\n   ".join(wrapped) + " */")
        out += ["#define %s %s" % (name, c_number(value)) for name, value in missing]
    if wrong:
        raise TableError("the header and the table disagree; settle each by hand:\n" + "\n".join(wrong))
    return "\n".join(out).split("\n") + [""]


def generate(table_text, header_text):
    before, _, after = split_header(header_text)
    elsewhere = defined_values(before + after)
    return "\n".join(before + block_lines(read_table(table_text), elsewhere) + after)


def self_test():
    """The generator on small tables: what it writes and what it refuses."""
    header = "#define CAD_A_X 1\n\n%s\nstale\n%s\n" % (BEGIN, END)
    table = "head H: P=7, Q\n\n# two values\nint CAD_A_ 4: X=1, Y, *H\n# low\nint CAD_B_ 1: N=-3\n"
    made = generate(table, header)
    want = ("#define CAD_A_X 1\n\n%s\n\n/* Two values. */\n#define CAD_A_Y 2\n#define CAD_A_P 7\n#define CAD_A_Q 8\n"
            "\n/* Low. */\n#define CAD_B_N (-3)\n\n%s\n" % (BEGIN, END))
    failures = [] if made == want else ["written:\n%s\nexpected:\n%s" % (made, want)]
    if generate(table, made) != made:
        failures.append("a second run changes the header")
    refused = [
        ("int CAD_A_ 1: X=2\n", header, "CAD_A_X: the header has 1, the table 2"),
        ("int CAD_A_ 3: X=1, Y\n", header, "states 3 names but lists 2"),
        ("real CAD_ 1: PI=pi\n", header, "are int, not real"),
        ("int CAD_A_ 2: X=1, X\n", header, "CAD_A_X given twice"),
        ("int CAD_A_ 1: Y=2147483648\n", header, "no value for CAD_A_Y"),
        ("int CAD_A_ 1: *NONE\n", header, "no head or family NONE"),
        ("int CAD_A_ 1: Y=1\n", "#define CAD_A_X 1\n", "needs each marker line once"),
    ]
    for bad_table, bad_header, message in refused:
        try:
            generate(bad_table, bad_header)
            failures.append("not refused: %r" % bad_table)
        except TableError as e:
            if message not in str(e):
                failures.append("%r refused with %r" % (bad_table, str(e)))
    for failure in failures:
        sys.stderr.write(failure + "\n")
    return 1 if failures else 0


def main(argv):
    if argv == ["--self-test"]:
        return self_test()
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if not args:
        args = [os.path.join(root, "include", "zorvik_numbers.txt"), os.path.join(root, "include", "zorvik.h")]
    if len(args) != 2:
        sys.stderr.write(__doc__)
        return 2
    table_path, header_path = args
    with open(table_path, encoding="utf-8") as f:
        table_text = f.read()
    with open(header_path, encoding="utf-8", newline="") as f:
        header_text = f.read()
    try:
        made = generate(table_text, header_text)
    except TableError as e:
        sys.stderr.write("%s: %s\n" % (table_path, e))
        return 1
    if check:
        if made == header_text:
            return 0
        have, want = header_text.split("\n"), made.split("\n")
        at = next((i for i, (a, b) in enumerate(zip(have, want)) if a != b), min(len(have), len(want)))
        sys.stderr.write("%s: the block of named numbers differs from %s at line %d:\n  header: %s\n  table:  %s\n"
                         "Regenerate it with: %s\n" % (header_path, table_path, at + 1,
                                                       have[at] if at < len(have) else "(end)",
                                                       want[at] if at < len(want) else "(end)", REGENERATE))
        return 1
    if made != header_text:
        # The header is replaced whole, never rewritten in place.
        folder = os.path.dirname(os.path.abspath(header_path))
        fd, temporary = tempfile.mkstemp(dir=folder, prefix=".zorvik_h.")
        try:
            with os.fdopen(fd, "w", encoding="utf-8", newline="") as f:
                f.write(made)
            os.chmod(temporary, os.stat(header_path).st_mode & 0o777)
            os.replace(temporary, header_path)
        except BaseException:
            if os.path.exists(temporary):
                os.unlink(temporary)
            raise
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
