#!/usr/bin/env python3
"""Writes the forwarded functions of the script library "CADFunctions".

  gen_cad_functions.py HEADER TABLE OUTPUT

HEADER is include/zorvik.h, TABLE app/scripting/cad_functions.txt (script name, export, result kind
-- integer, object, real, text or none -- per line; "- export" for an export no script may call). OUTPUT gets, for each row, a forwarding
routine with exactly the export's parameters and result, the script wrapper that converts each
argument by its parameter's C type, and the declaration row with its hints. A row whose export the
header lacks becomes a function that fails with "not available in this engine". The build runs
this; nothing it writes is kept in the checkout.
"""
import re
import sys

# The frame-window exports exist only in the Windows engine; elsewhere their functions are not
# available.
WINDOWS_ONLY_PREFIX = "zv2_"

# "object": the handle of a host object the call made (a drawing, a window ...), which counts against
# the running script's memory bound.
RESULT_KINDS = {"integer": "tkInteger", "object": "tkInteger", "real": "tkVariant", "text": "tkVariant",
                "none": "tkNone"}


class TableError(Exception):
    pass


def declarations(header_text):
    """Export name -> (result type, [(parameter type, parameter name)])."""
    text = re.sub(r"/\*.*?\*/", " ", header_text, flags=re.S)
    text = "\n".join(line for line in text.split("\n") if not line.lstrip().startswith("#"))
    found = {}
    for m in re.finditer(r"ZVAPI\s+([\w\s\*]+?)\s+ZVCALL\s+(\w+)\s*\(([^)]*)\)\s*;", text):
        result, name, params = " ".join(m.group(1).split()), m.group(2), " ".join(m.group(3).split())
        parsed = []
        if params not in ("", "void"):
            for p in params.split(","):
                pm = re.match(r"^(.*?)\s*(\w+)$", p.strip())
                if not pm:
                    raise TableError("%s: cannot read parameter '%s'" % (name, p))
                parsed.append((pm.group(1).replace(" *", "*").strip(), pm.group(2)))
        found[name] = (result, parsed)
    return found


def read_table(table_text):
    rows, excluded = [], []
    for number, line in enumerate(table_text.split("\n"), 1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith("- "):
            excluded.append(line[2:].strip())
            continue
        words = line.split()
        if len(words) != 3 or words[2] not in RESULT_KINDS:
            raise TableError("line %d: expected script name, export and result kind" % number)
        rows.append((number, words[0], words[1], words[2]))
    names = [r[1] for r in rows]
    twice = sorted({n for n in names if names.count(n) > 1})
    if twice:
        raise TableError("named twice: " + ", ".join(twice))
    refused = sorted({r[2] for r in rows} & set(excluded))
    if refused:
        raise TableError("exports no script may call: " + ", ".join(refused))
    return rows, excluded


def is_handle_name(name):
    return name.startswith("h") and name[1:2].isupper()


def conversions(export, params):
    """(C++ lines that read the arguments, the call's argument expressions, hint words)."""
    reads, args, hints = [], [], []
    i = 0
    while i < len(params):
        ctype, name = params[i]
        nxt = params[i + 1] if i + 1 < len(params) else None
        a = "a%d" % i
        arg = "vm.GetInputArg(%d)" % i
        if ctype == "ZVHANDLE":
            reads.append("const ZVHANDLE %s = apScriptHandle(%s);" % (a, arg))
            args.append(a)
            hints.append("integer")
        elif ctype == "int32_t":
            reads.append("const int32_t %s = %s.ToInteger();" % (a, arg))
            args.append(a)
            hints.append("integer" if is_handle_name(name) else "Integer")
        elif ctype == "uint32_t":
            reads.append("const uint32_t %s = static_cast<uint32_t>(%s.ToInteger());" % (a, arg))
            args.append(a)
            hints.append("integer")
        elif ctype == "double":
            reads.append("const double %s = %s.ToReal();" % (a, arg))
            args.append(a)
            hints.append("Double")
        elif ctype == "const ZVCHAR*":
            reads.append("const TapScriptText %s(%s);" % (a, arg))
            args.append("%s.Get()" % a)
            hints.append("PWideChar")
        elif ctype in ("uintptr_t", "void*") and name.startswith("h"):
            reads.append("const uintptr_t %s = apScriptSystemHandle(%s);" % (a, arg))
            args.append(a if ctype == "uintptr_t" else "reinterpret_cast<void*>(%s)" % a)
            hints.append("integer")
        elif ctype in ("const void*", "void*") and nxt and nxt[0] == "intptr_t":
            # A memory block and its size: made here from the script's values, never an address
            # a script hands in.
            b = "a%d" % (i + 1)
            kind = "TapScriptBytes" if ctype == "const void*" else "TapScriptBuffer"
            const = "const " if kind == "TapScriptBytes" else ""
            reads.append("%s%s %s(%s, vm.GetInputArg(%d));" % (const, kind, a, arg, i + 1))
            args.append("%s.Data()" % a)
            args.append("%s.Size()" % a)
            hints += ["integer", "Integer"]
            i += 2
            continue
        else:
            raise TableError("%s: no script conversion for parameter %s %s" % (export, ctype, name))
        i += 1
    names = [p[1] for p in params]
    return reads, args, ["%s: %s" % (n, h) for n, h in zip(names, hints)]


def result_code(kind, ctype, call):
    if kind == "none" or ctype == "void":
        return "%s;" % call
    if kind == "text":
        if ctype != "const ZVCHAR*":
            raise TableError("%s: a text result needs a text export" % call)
        return "vm.ReturnOutputArg(apScriptTextResult(%s));" % call
    if kind == "real":
        if ctype != "double":
            raise TableError("%s: a real result needs a double export" % call)
        return "vm.ReturnOutputArg(TScValue::Real(%s));" % call
    if kind == "object":
        if ctype not in ("int32_t", "ZVHANDLE"):
            raise TableError("%s: an object result needs a handle export" % call)
        return "vm.ReturnOutputArg(apNewHostObject(static_cast<int32_t>(%s)));" % call
    if ctype not in ("int32_t", "ZVHANDLE", "uintptr_t", "intptr_t", "uint32_t"):
        raise TableError("%s: an integer result needs an integer export" % call)
    return "vm.ReturnOutputArg(TScValue::Int(static_cast<int32_t>(%s)));" % call


def generate(header_text, table_text):
    decls = declarations(header_text)
    rows, _ = read_table(table_text)
    forwarders, wrappers, table = [], [], []
    for _, script, export, kind in rows:
        if export not in decls:
            table.append('    {u"%s", -1, %s, {}, &apNotAvailable<%d>},' % (script, RESULT_KINDS[kind], len(table)))
            continue
        ctype, params = decls[export]
        reads, args, hints = conversions(export, params)
        signature = ", ".join("%s %s" % p for p in params) or "void"
        names = ", ".join(p[1] for p in params)
        forwarder = "%s %s(%s)\n{\n    return ::%s(%s);\n}" % (ctype, export, signature, export, names)
        call = "CADFunctions::%s(%s)" % (export, ", ".join(args))
        lines = reads + [result_code(kind, ctype, call)]
        body = "\n".join("    " + r for r in lines)
        vm = "vm" if any("vm" in line for line in lines) else ""
        wrapper = "void W_%s(TatVirtualMachine&%s)\n{\n%s\n}" % (export, " " + vm if vm else "", body)
        row = '    {u"%s", %d, %s, u"%s", &W_%s},' % (script, len(params), RESULT_KINDS[kind], "; ".join(hints), export)
        if export.startswith(WINDOWS_ONLY_PREFIX):
            forwarder = "#ifdef _WIN32\n%s\n#endif" % forwarder
            wrapper = "#ifdef _WIN32\n%s\n#endif" % wrapper
            row = '#ifdef _WIN32\n%s\n#else\n    {u"%s", -1, %s, {}, &apNotAvailable<%d>},\n#endif' % (
                row, script, RESULT_KINDS[kind], len(table))
        forwarders.append(forwarder)
        wrappers.append(wrapper)
        table.append(row)
    out = [
        "// Made by the build (scripts/gen_cad_functions.py) from include/zorvik.h and",
        "// app/scripting/cad_functions.txt: edit those, not this.",
        '#include "app/scripting/ap_cadfunctions_support.h"',
        "",
        "namespace CADFunctions {",
        "",
        "\n\n".join(forwarders),
        "",
        "} // namespace CADFunctions",
        "",
        "namespace {",
        "",
        "\n\n".join(wrappers),
        "",
        "} // namespace",
        "",
        "const TapFunctionRow kApCadFunctionRows[] = {",
        "\n".join(table),
        "};",
        "const size_t kApCadFunctionRowCount = sizeof kApCadFunctionRows / sizeof kApCadFunctionRows[0];",
        "",
    ]
    return "\n".join(out)


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], encoding="utf-8") as h, open(argv[2], encoding="utf-8") as t:
        header_text, table_text = h.read(), t.read()
    try:
        text = generate(header_text, table_text)
    except TableError as error:
        sys.stderr.write("gen_cad_functions: %s\n" % error)
        return 1
    with open(argv[3], "w", encoding="utf-8", newline="\n") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
