#!/usr/bin/env python3
"""An independent reader of resource packs, for checking what QimbaPack writes.

    readpack.py PACK OUTDIR [--password-file FILE]

Deciphers the head, checks the layout (stamp copy, sizes, sorted lower-case
names with backslashes, items inside the file), writes every item below OUTDIR
and prints one line per item: name, size, stored size (tab-separated).
Exits 1 with a message on the first fault.
"""
import os
import struct
import sys
import zlib

SEED = 0x5A17C3E9
MASK = 0x9E3779B9
M32 = 0xFFFFFFFF


def pack_key(password):
    key = SEED
    units = password.encode("utf-16-le")
    for i in range(0, len(units), 2):
        c = units[i] | (units[i + 1] << 8)
        step = (i // 2) % 4
        if step == 0:
            key = (key + c) & M32
        elif step == 1:
            key = key | ((c << 16) & M32)
        elif step == 2:
            key = (key * c) & M32
        else:
            key = (key + ((c << 16) & M32)) & M32
    return key


def decipher(data, key):
    words = struct.unpack("<%dI" % (len(data) // 4), data)
    return struct.pack("<%dI" % len(words), *[(w ^ key) ^ MASK for w in words])


def name_at(head, pos, end):
    units = []
    while pos + 2 <= end:
        (c,) = struct.unpack_from("<H", head, pos)
        if c == 0:
            return bytes(head[pos - 2 * len(units):pos]).decode("utf-16-le"), True
        units.append(c)
        pos += 2
    return None, False


def fail(message):
    print("readpack: " + message, file=sys.stderr)
    sys.exit(1)


def main():
    args = sys.argv[1:]
    password = os.environ.get("QIMBA_PACK_PASSWORD", "")
    if "--password-file" in args:
        i = args.index("--password-file")
        with open(args[i + 1], "rb") as f:
            password = f.read().decode("utf-8")
        if password.endswith("\n"):
            password = password[:-1]
        if password.endswith("\r"):
            password = password[:-1]
        del args[i:i + 2]
    pack_path, out_dir = args

    with open(pack_path, "rb") as f:
        data = f.read()
    if len(data) < 12:
        fail("shorter than the clear header")
    _, head_size, stamp = struct.unpack_from("<III", data, 0)
    if head_size < 28 or (head_size - 12) % 4 or head_size > len(data):
        fail("bad head size %d" % head_size)
    head = decipher(data[12:head_size], pack_key(password))
    copy, count, _, name_length = struct.unpack_from("<IiII", head, 0)
    if copy != stamp:
        fail("stamp copy differs: wrong password")
    if not 0 < name_length < 260:
        fail("bad name length")
    pack_name, ok = name_at(head, 16, 16 + 2 * name_length)
    if not ok or len(pack_name) + 1 != name_length:
        fail("bad pack name")
    pos = 16 + 2 * name_length
    names = []
    end_of_data = head_size
    for i in range(max(count, 0)):
        if pos + 30 > len(head):
            fail("record %d runs past the head" % i)
        record_size, _, size, stored, offset = struct.unpack_from("<IIIII", head, pos)
        if record_size < 30 or pos + record_size > len(head):
            fail("record %d has a bad size" % i)
        name, ok = name_at(head, pos + 28, pos + record_size)
        if not ok:
            fail("record %d has no terminated name" % i)
        if "/" in name or name != name.lower() or len(name) >= 260:
            fail("name %r is not lower-case with backslashes" % name)
        if offset < head_size or offset + stored > len(data):
            fail("item %s lies outside the file" % name)
        end_of_data = max(end_of_data, offset + stored)
        content = zlib.decompress(data[offset:offset + stored])
        if len(content) != size:
            fail("item %s decompresses to %d bytes, not %d" % (name, len(content), size))
        parts = name.split("\\")
        if any(p in ("", ".", "..") for p in parts):
            fail("unsafe name %r" % name)
        target = os.path.join(out_dir, *parts)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "wb") as f:
            f.write(content)
        names.append(name)
        print("%s\t%d\t%d" % (name, size, stored))
        pos += record_size
    # Sorted by UTF-16 code unit, the order the reader's binary search needs.
    keys = [n.encode("utf-16-be") for n in names]
    if keys != sorted(keys) or len(set(keys)) != len(keys):
        fail("names are not sorted and unique")
    if end_of_data != len(data):
        fail("the file has bytes no item uses")


if __name__ == "__main__":
    main()
