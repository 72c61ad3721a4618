#!/usr/bin/env python3
"""What a minidump holds, for the crash test: its header, then one line per
stream the test looks at.

    tests/e2e/minidump.py FILE

prints
    signature MDMP
    streams N
    threads COUNT ID...
    modules COUNT NAME...
    exception CODE THREAD_ID

and exits with 1 when the file is no minidump (too short, or another signature).
"""
import struct
import sys

THREAD_LIST, MODULE_LIST, EXCEPTION = 3, 4, 6


def utf16_string(data, rva):
    (length,) = struct.unpack_from("<I", data, rva)
    return data[rva + 4 : rva + 4 + length].decode("utf-16-le", "replace")


def main(path):
    data = open(path, "rb").read()
    if len(data) < 32 or data[:4] != b"MDMP":
        print(f"not a minidump: {data[:4]!r}, {len(data)} bytes")
        return 1
    _, _, count, directory = struct.unpack_from("<4sIII", data, 0)
    print("signature MDMP")
    print(f"streams {count}")
    for index in range(count):
        kind, size, rva = struct.unpack_from("<III", data, directory + 12 * index)
        if kind == THREAD_LIST:
            (threads,) = struct.unpack_from("<I", data, rva)
            # MINIDUMP_THREAD is 48 bytes; its id comes first.
            ids = [struct.unpack_from("<I", data, rva + 4 + 48 * i)[0] for i in range(threads)]
            print("threads", threads, *ids)
        elif kind == MODULE_LIST:
            (modules,) = struct.unpack_from("<I", data, rva)
            # MINIDUMP_MODULE is 108 bytes; its name's RVA follows the base, size, checksum and time stamp.
            names = []
            for i in range(modules):
                (name_rva,) = struct.unpack_from("<I", data, rva + 4 + 108 * i + 20)
                names.append(utf16_string(data, name_rva).split("\\")[-1])
            print("modules", modules, *names)
        elif kind == EXCEPTION:
            # MINIDUMP_EXCEPTION_STREAM: the thread's id, alignment, then the record, whose code comes first.
            thread_id, _, code = struct.unpack_from("<III", data, rva)
            print(f"exception {code:#010x} {thread_id}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
