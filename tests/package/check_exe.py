#!/usr/bin/env python3
"""Checks what Windows sees of an .exe without running it: the DLLs it
imports (only ones every Windows has: the .exe must run alone) and, given
VERSION and ICO, its version resource (what the Properties dialog shows)
and its icon (the .ico's, every image of it). strip_faults() tells whether
an .exe is stripped.

    check_exe.py EXE [VERSION ICO]

Reads the PE file itself; standard library only. Exits 1 on a fault.
"""
import os
import struct
import sys

SYSTEM_DLLS = {"kernel32.dll", "user32.dll", "gdi32.dll", "msvcrt.dll", "advapi32.dll", "winmm.dll"}
RT_ICON, RT_GROUP_ICON, RT_VERSION = 3, 14, 16


class Pe:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not an MZ executable")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        _, sections, _, self.symbol_table, self.symbol_count, optional_size, _ = \
            struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        if struct.unpack_from("<H", data, optional)[0] != 0x20B:
            raise ValueError("not a 64-bit (PE32+) executable")
        self.directories = [struct.unpack_from("<II", data, optional + 112 + 8 * i) for i in range(16)]
        self.sections = []
        table = optional + optional_size
        self.section_names = []
        for i in range(sections):
            name, vsize, rva, raw_size, raw_at = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((rva, max(vsize, raw_size), raw_at))
            self.section_names.append(name.rstrip(b"\0").decode("ascii", "replace"))

    def at(self, rva):
        """The file offset of a virtual address."""
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError("address %#x is in no section" % rva)

    def cstring(self, offset):
        return self.data[offset:self.data.index(b"\0", offset)].decode("ascii")

    def imports(self):
        rva, _ = self.directories[1]
        names, offset = [], self.at(rva)
        while True:
            lookup, _, _, name, thunk = struct.unpack_from("<IIIII", self.data, offset)
            if not (lookup or name or thunk):
                return names
            names.append(self.cstring(self.at(name)))
            offset += 20

    def resources(self):
        """{(type, id): bytes} for every resource of the first language."""
        found = {}
        if not self.directories[2][0]:
            return found
        root = self.at(self.directories[2][0])

        def entries(offset):
            named, ids = struct.unpack_from("<HH", self.data, offset + 12)
            for i in range(named + ids):
                yield struct.unpack_from("<II", self.data, offset + 16 + 8 * i)

        for kind, to_names in entries(root):
            for ident, to_languages in entries(root + (to_names & 0x7FFFFFFF)):
                _, to_data = next(entries(root + (to_languages & 0x7FFFFFFF)))
                rva, size = struct.unpack_from("<II", self.data, root + to_data)
                found[(kind, ident)] = self.data[self.at(rva):self.at(rva) + size]
        return found


def version_nodes(block, offset=0, end=None):
    """Walks a VS_VERSIONINFO tree: yields (key, value) with text values
    decoded, and the fixed part as bytes."""
    end = len(block) if end is None else end
    while offset + 6 <= end:
        length, value_length, kind = struct.unpack_from("<HHH", block, offset)
        if length == 0:
            return
        key_end = offset + 6
        while block[key_end:key_end + 2] != b"\0\0":
            key_end += 2
        key = block[offset + 6:key_end].decode("utf-16-le")
        value_at = (key_end + 2 + 3) & ~3
        size = value_length * 2 if kind == 1 else value_length
        value = block[value_at:value_at + size]
        yield key, value.decode("utf-16-le").rstrip("\0") if kind == 1 else value
        yield from version_nodes(block, (value_at + size + 3) & ~3, offset + length)
        offset = (offset + length + 3) & ~3


def ico_images(ico):
    """The images of an .ico file, in its order."""
    _, _, count = struct.unpack_from("<HHH", ico, 0)
    images = []
    for i in range(count):
        size, at = struct.unpack_from("<II", ico, 6 + 16 * i + 8)
        images.append(ico[at:at + size])
    return images


def strip_faults(exe):
    """What a stripped .exe lacks: a COFF symbol table and debug sections
    (whose long names live in that table's strings, as "/N")."""
    pe = Pe(exe)
    found = []
    if pe.symbol_table or pe.symbol_count:
        found.append("not stripped: %d symbols" % pe.symbol_count)
    debug = [name for name in pe.section_names if name.startswith(("/", ".debug"))]
    if debug:
        found.append("not stripped: sections %s" % " ".join(debug))
    return found


def faults(exe, version=None, ico=None, file_name="velkart736.exe"):
    pe = Pe(exe)
    found = []
    imported = sorted(name.lower() for name in pe.imports())
    bad = [name for name in imported if name not in SYSTEM_DLLS and not name.startswith("api-ms-win-crt-")]
    if bad:
        found.append("imports DLLs a bare Windows lacks: %s" % ", ".join(bad))
    print("imports: %s" % " ".join(imported))
    if version is None:
        return found

    resources = pe.resources()
    versions = [value for (kind, _), value in resources.items() if kind == RT_VERSION]
    if len(versions) != 1:
        found.append("%d version resources, not 1" % len(versions))
    else:
        nodes = list(version_nodes(versions[0]))
        fixed = nodes[0][1]
        if struct.unpack_from("<I", fixed, 0)[0] != 0xFEEF04BD:
            found.append("the version resource has no fixed part")
        else:
            ms, ls = struct.unpack_from("<II", fixed, 8)
            numbers = "%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16)
            if numbers != version:
                found.append("file version %s, not %s" % (numbers, version))
        strings = {k: v for k, v in nodes if isinstance(v, str) and v}
        expected = {"ProductName": "Velkart736", "FileVersion": version, "ProductVersion": version,
                    "OriginalFilename": file_name}
        for key, value in expected.items():
            if strings.get(key) != value:
                found.append("%s is %r, not %r" % (key, strings.get(key), value))
        if not strings.get("FileDescription"):
            found.append("no FileDescription")
        print("version resource: %s" % "; ".join("%s=%s" % kv for kv in sorted(strings.items())))

    groups = [value for (kind, _), value in resources.items() if kind == RT_GROUP_ICON]
    wanted = ico_images(ico)
    if len(groups) != 1:
        found.append("%d icon groups, not 1" % len(groups))
    else:
        count = struct.unpack_from("<H", groups[0], 4)[0]
        ids = [struct.unpack_from("<H", groups[0], 6 + 14 * i + 12)[0] for i in range(count)]
        images = [resources.get((RT_ICON, ident)) for ident in ids]
        if images != wanted:
            found.append("the icon's %d images are not the %d of the .ico" % (len(images), len(wanted)))
        print("icon: %d images" % len(images))
    return found


def main(argv):
    if len(argv) not in (2, 4):
        print("usage: check_exe.py EXE [VERSION ICO]", file=sys.stderr)
        return 2
    with open(argv[1], "rb") as f:
        exe = f.read()
    ico = None
    if len(argv) == 4:
        with open(argv[3], "rb") as f:
            ico = f.read()
    print("%s:" % argv[1])
    found = faults(exe, *((argv[2], ico, os.path.basename(argv[1])) if ico else ()))
    for fault in found:
        print("check_exe: %s: %s" % (argv[1], fault), file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
