#!/usr/bin/env python3
"""Checks what a Windows program says of itself in its image, read from the
bytes of the .exe with no Windows tools: that it asks for ASLR (with 64-bit
addresses) and DEP and can be moved (it keeps its base relocations), and
that it carries the project's application manifest, with long paths on.
Used by the Windows build's tests and by check_packages.py for the zip.

Usage: windows_image.py --manifest windows/plaxit.manifest EXE...
"""
import argparse
import struct
import sys
import xml.etree.ElementTree as ElementTree

# IMAGE_OPTIONAL_HEADER64.DllCharacteristics bits.
HIGH_ENTROPY_VA = 0x0020
DYNAMIC_BASE = 0x0040
NX_COMPAT = 0x0100
# IMAGE_FILE_HEADER.Characteristics: the relocations were left out.
RELOCS_STRIPPED = 0x0001
# Data directories: resources, base relocations.
RESOURCE_DIRECTORY = 2
BASE_RELOCATION_DIRECTORY = 5
# The resource Windows reads at process start: RT_MANIFEST,
# CREATEPROCESS_MANIFEST_RESOURCE_ID.
RT_MANIFEST = 24
PROCESS_MANIFEST_ID = 1

SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
WINDOWS_10_AND_11 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


class Image:
    """The parts of a 64-bit PE image that the checks read."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("no MZ header")
        pe = self.u32(0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("no PE signature")
        coff = pe + 4
        sections, optional_size, self.file_characteristics = (
            self.u16(coff + 2), self.u16(coff + 16), self.u16(coff + 18))
        optional = coff + 20
        if self.u16(optional) != 0x20B:
            raise ValueError("not a 64-bit (PE32+) image")
        self.dll_characteristics = self.u16(optional + 70)
        directories = self.u32(optional + 108)
        self.directories = [struct.unpack_from("<II", data, optional + 112 + 8 * i)
                            for i in range(directories)]
        table = optional + optional_size
        # (virtual size, virtual address, raw size, raw offset) of each section.
        self.sections = [struct.unpack_from("<IIII", data, table + 40 * i + 8)
                         for i in range(sections)]

    def u16(self, at):
        return struct.unpack_from("<H", self.data, at)[0]

    def u32(self, at):
        return struct.unpack_from("<I", self.data, at)[0]

    def directory(self, index):
        """(RVA, size) of a data directory; (0, 0) where there is none."""
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def offset(self, rva):
        for size, address, raw_size, raw in self.sections:
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        raise ValueError("address %#x is in no section" % rva)

    def resource(self, kind, ident):
        """The bytes of resource `kind`/`ident` (in its first language), or
        None. The resource tree has three levels: type, name, language."""
        root_rva, size = self.directory(RESOURCE_DIRECTORY)
        if size == 0:
            return None
        root = self.offset(root_rva)
        at = root
        for key in (kind, ident, None):
            named, numbered = self.u16(at + 12), self.u16(at + 14)
            entries = [struct.unpack_from("<II", self.data, at + 16 + 8 * i)
                       for i in range(named, named + numbered)]
            found = [target for name, target in entries if key is None or name == key]
            if not found:
                return None
            target = found[0]
            if key is None:
                break
            if not target & 0x80000000:
                raise ValueError("resource tree ends early")
            at = root + (target & 0x7FFFFFFF)
        data_rva, data_size = struct.unpack_from("<II", self.data, root + target)
        start = self.offset(data_rva)
        return self.data[start:start + data_size]


def manifest_problems(manifest):
    """What the manifest lacks of what the programs rely on."""
    problems = []
    try:
        root = ElementTree.fromstring(manifest)
    except ElementTree.ParseError as error:
        return ["its manifest is no XML: %s" % error]
    long_paths = [e.text for e in root.iter(SETTINGS_2016 + "longPathAware")]
    if long_paths != ["true"]:
        problems.append("its manifest does not set longPathAware to true")
    levels = [e.get("level") for e in root.iter(ASM_V3 + "requestedExecutionLevel")]
    if levels != ["asInvoker"]:
        problems.append("its manifest does not ask to run asInvoker")
    systems = [e.get("Id") for e in root.iter(COMPATIBILITY + "supportedOS")]
    if WINDOWS_10_AND_11 not in systems:
        problems.append("its manifest does not name Windows 10 and 11")
    return problems


def problems(data, manifest):
    """Everything the image `data` lacks; `manifest` is the project's
    manifest file, which it must carry byte for byte."""
    try:
        image = Image(data)
        found = image.resource(RT_MANIFEST, PROCESS_MANIFEST_ID)
    except (ValueError, struct.error) as error:
        return ["it cannot be read as a 64-bit Windows program: %s" % error]
    result = []
    for bit, name in [(DYNAMIC_BASE, "DYNAMIC_BASE (ASLR)"),
                      (HIGH_ENTROPY_VA, "HIGH_ENTROPY_VA (64-bit ASLR)"),
                      (NX_COMPAT, "NX_COMPAT (DEP)")]:
        if not image.dll_characteristics & bit:
            result.append("it lacks " + name)
    if (image.file_characteristics & RELOCS_STRIPPED
            or image.directory(BASE_RELOCATION_DIRECTORY)[1] == 0):
        result.append("it has no base relocations, so ASLR cannot move it")
    if found is None:
        result.append("it carries no application manifest")
    else:
        if found != manifest:
            result.append("its manifest is not windows/plaxit.manifest")
        result += manifest_problems(found)
    return result


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--manifest", required=True)
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    with open(args.manifest, "rb") as f:
        manifest = f.read()
    failed = 0
    for program in args.programs:
        with open(program, "rb") as f:
            found = problems(f.read(), manifest)
        for problem in found:
            print("%s: %s" % (program, problem))
        failed += bool(found)
    print("images: %d passed, %d failed" % (len(args.programs) - failed, failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
