#!/usr/bin/env python3
"""Lets an ELF file start on a system whose C library or C++ runtime lacks a version of a few
symbols, where an older version of the same symbol does the same work.

    relax-symbol-versions.py SYMBOL[,SYMBOL...] FILE...

Each named symbol the file imports loses its version, so the loader binds it to the default
version the system has; a version no imported symbol names any more is taken out of the
file's list of needed versions (marked weak where it is a library's only one), so that the
loader does not refuse the file for lacking it. Prints what it changed; fails, changing
nothing, where a version would still be needed by a symbol not named.
"""
import struct
import sys


def sections(data):
    (shoff,) = struct.unpack_from("<Q", data, 0x28)
    shentsize, shnum = struct.unpack_from("<HH", data, 0x3A)
    result = []
    for i in range(shnum):
        name, kind, _, _, offset, size, link, _, _, entsize = struct.unpack_from(
            "<IIQQQQIIQQ", data, shoff + i * shentsize)
        result.append({"type": kind, "offset": offset, "size": size, "link": link,
                       "entsize": entsize})
    return result


def string_at(data, table, index):
    start = table["offset"] + index
    return data[start:data.index(b"\0", start)].decode()


SHT_DYNSYM, SHT_GNU_VERNEED, SHT_GNU_VERSYM = 11, 0x6FFFFFFE, 0x6FFFFFFF
VER_FLG_WEAK = 2


def relax(path, names):
    data = bytearray(open(path, "rb").read())
    if data[:4] != b"\x7fELF" or data[4] != 2:
        sys.exit(f"{path}: not a 64-bit ELF file")
    found = sections(data)
    dynsym = next((s for s in found if s["type"] == SHT_DYNSYM), None)
    versym = next((s for s in found if s["type"] == SHT_GNU_VERSYM), None)
    verneed = next((s for s in found if s["type"] == SHT_GNU_VERNEED), None)
    if not dynsym or not versym:
        return  # no symbol versions asked for: nothing to relax
    strings = found[dynsym["link"]]
    count = dynsym["size"] // dynsym["entsize"]

    # The version each imported symbol asks for (an index into the needed versions).
    cleared, still_used = [], set()
    for i in range(count):
        name_index, _, _, shndx = struct.unpack_from("<IBBH", data, dynsym["offset"] + i * 24)
        (version,) = struct.unpack_from("<H", data, versym["offset"] + i * 2)
        if version < 2 or shndx != 0:
            continue
        if string_at(data, strings, name_index) in names:
            struct.pack_into("<H", data, versym["offset"] + i * 2, 1)
            cleared.append((string_at(data, strings, name_index), version & 0x7FFF))
        else:
            still_used.add(version & 0x7FFF)

    # Needed versions that no imported symbol asks for any more are taken out of the file's
    # list, so that the loader neither asks the system for them nor warns about them; where one
    # is the only version a library is asked for, it stays, marked weak (the loader walks a
    # library's versions from the first, and needs one).
    relaxed = []
    offset = verneed["offset"] if verneed else None
    while offset is not None:
        _, aux_count, _, aux, following = struct.unpack_from("<HHIII", data, offset)
        at, previous = offset + aux, None
        for _ in range(aux_count):
            _, flags, index, name, next_aux = struct.unpack_from("<IHHII", data, at)
            if index in {v for _, v in cleared} and index not in still_used:
                relaxed.append(string_at(data, found[verneed["link"]], name))
                remaining = struct.unpack_from("<H", data, offset + 2)[0]
                if remaining == 1:
                    struct.pack_into("<H", data, at + 4, flags | VER_FLG_WEAK)
                elif previous is None:
                    # The first: the library's list starts at the next one.
                    struct.pack_into("<I", data, offset + 8, aux + next_aux)
                    struct.pack_into("<H", data, offset + 2, remaining - 1)
                    aux += next_aux
                else:
                    # One further on: the one before it leads past it (or ends the list).
                    skip = struct.unpack_from("<I", data, previous + 12)[0] + next_aux
                    struct.pack_into("<I", data, previous + 12, skip if next_aux else 0)
                    struct.pack_into("<H", data, offset + 2, remaining - 1)
                    at += next_aux
                    continue
            else:
                previous = at
            at += next_aux
        offset = offset + following if following else None

    for name, index in cleared:
        if index in still_used:
            sys.exit(f"{path}: {name} was not the only symbol of its version; left unchanged")
    if not cleared:
        return
    open(path, "wb").write(data)
    for name, _ in cleared:
        print(f"{path}: {name} takes the system's default version")
    for version in relaxed:
        print(f"{path}: {version} is no longer required")


if __name__ == "__main__":
    for file in sys.argv[2:]:
        relax(file, set(sys.argv[1].split(",")))
