#!/usr/bin/env python3
# Writes python_writer.zip, the archive the extraction tests read to check a
# second zip writer: a folder entry, a nested file, a stored file, a deflated
# file with a non-ASCII name and an entry with an empty name. Run it from this
# folder; the output is committed.
import zipfile

FIXED = (2020, 1, 2, 3, 4, 6)


def entry(name, compress=zipfile.ZIP_DEFLATED):
    info = zipfile.ZipInfo(name, FIXED)
    info.compress_type = compress
    info.external_attr = (0o40755 << 16) | 0x10 if name.endswith("/") else 0o100644 << 16
    return info


with zipfile.ZipFile("python_writer.zip", "w") as z:
    z.writestr(entry("docs/"), b"")
    z.writestr(entry("docs/readme.txt"), b"read me\n" * 50)
    z.writestr(entry("stored.bin", zipfile.ZIP_STORED), bytes(range(256)))
    z.writestr(entry("docs/\u673a\u7532.txt"), "\u673a\u7532\u6218\u6597\n".encode("utf-8") * 20)
    z.writestr(entry(""), b"")
