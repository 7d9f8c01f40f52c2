#!/usr/bin/env python3
"""Checks the plug-in DLL as the engine's host sees it: the eleven undecorated ZvPlug_ exports
(objdump), string 11 "ZORVIK_PLUGIN" and the version block (pefile). Arguments: objdump, DLL."""
import re
import subprocess
import sys

EXPORTS = ["ZvPlug_CountIfaces", "ZvPlug_GetIType", "ZvPlug_GetIName", "ZvPlug_GetFileExt", "ZvPlug_GetPreview",
           "ZvPlug_Import", "ZvPlug_Export", "ZvPlug_LoadOptions", "ZvPlug_DlgOptions", "ZvPlug_GetOption",
           "ZvPlug_SetOption"]


def main():
    objdump, dll = sys.argv[1], sys.argv[2]
    dump = subprocess.run([objdump, "-p", dll], capture_output=True, text=True, check=True).stdout
    table = dump[dump.find("[Ordinal/Name Pointer] Table"):]
    table = table[:table.find("\n\n")] if "\n\n" in table else table
    names = re.findall(r"\[\s*\d+\]\s+(\S+)", table)
    if sorted(names) != sorted(EXPORTS):
        sys.exit("exports differ: %s" % names)
    try:
        import pefile
    except ImportError:
        print("python3-pefile is not installed: resources not checked")
        return
    pe = pefile.PE(dll)
    strings = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        if kind.id != pefile.RESOURCE_TYPE["RT_STRING"]:
            continue
        for block in kind.directory.entries:
            for lang in block.directory.entries:
                data = pe.get_data(lang.data.struct.OffsetToData, lang.data.struct.Size)
                at = 0
                for i in range(16):
                    n = int.from_bytes(data[at:at + 2], "little")
                    strings[(block.id - 1) * 16 + i] = data[at + 2:at + 2 + 2 * n].decode("utf-16-le")
                    at += 2 + 2 * n
    if strings.get(11) != "ZORVIK_PLUGIN":
        sys.exit("string 11 is %r" % strings.get(11))
    info = {}
    for file_info in pe.FileInfo[0] if pe.FileInfo else []:
        for table in getattr(file_info, "StringTable", []):
            info.update({k.decode(): v.decode() for k, v in table.entries.items()})
    fixed = pe.VS_FIXEDFILEINFO[0]
    version = (fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF, fixed.FileVersionLS >> 16, fixed.FileVersionLS & 0xFFFF)
    if version != (3, 0, 0, 118) or info.get("FileDescription") != "Plug-in for Zorvik" or info.get("InternalName") != "Tarnix":
        sys.exit("version block: %s %s" % (version, info))
    print("exports, marker and version block as the host expects them")


main()
