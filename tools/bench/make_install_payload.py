#!/usr/bin/python3
"""Makes the seeded payload of the install benchmark (install-bench.sh).

    make_install_payload.py OUT FILES MIB [SEED]

OUT/plain/  a plain package for qxpack: setup.inf (silent, BUILDING 2=Yes),
            data.inf with one entry per file, payload/F<i>_<name> (the
            bench adds the pages and language file of the demo package).
OUT/tree/   the same files laid out as the installation leaves them (hard
            links to the payload files), for cp -r and the NSIS installer.
OUT/nsis.nsi an NSIS script that installs OUT/tree.

Half of the bytes are text (lines drawn from a small vocabulary, so they
compress well), half are random. Files sit at every level of a tree four
folders deep, and the list names a folder's files before those of its
subfolders: setup creates a folder only a few levels below one that exists,
so every folder's parent is made first. The same seed gives the same bytes;
FILES and MIB are whole numbers.
"""
import os
import random
import sys

PRODUCT_CODE = "{5B0E7C1D-9A24-4F3B-8D6E-2C71A0F4B9E8}"
FANOUT = [8, 4, 3, 2]  # subfolders per level below the installation folder
INSTALL_SUBDIR = "QxInstallBench"
NSIS_SUBDIR = "QxInstallBenchNsis"


def folders():
    """Every folder of the tree, parents before children ('' is the root)."""
    out = []

    def walk(path, depth):
        out.append(path)
        if depth < len(FANOUT):
            for k in range(FANOUT[depth]):
                walk(f"{path}d{depth + 1}_{k}\\", depth + 1)

    walk("", 0)
    return out


def sizes(rng, count, total):
    """count sizes from 1 KiB to 1 MiB (log-uniform), scaled to add up to total."""
    raw = [2 ** rng.uniform(10, 20) for _ in range(count)]
    scale = total / sum(raw)
    out = [max(1, int(r * scale)) for r in raw]
    out[-1] += total - sum(out)
    return out


def text_bytes(rng, pool, size):
    chunks, have = [], 0
    while have < size:
        lines = rng.choices(pool, k=4096)
        block = "".join(lines).encode("ascii")
        chunks.append(block)
        have += len(block)
    return b"".join(chunks)[:size]


def main():
    if len(sys.argv) not in (4, 5):
        sys.exit(__doc__)
    out, count, mib = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    seed = int(sys.argv[4]) if len(sys.argv) == 5 else 2024
    rng = random.Random(seed)
    total = mib * 1024 * 1024
    words = ["".join(rng.choices("abcdefghijklmnopqrstuvwxyz", k=rng.randint(2, 10))) for _ in range(600)]
    pool = [" ".join(rng.choices(words, k=rng.randint(4, 14))) + "\r\n" for _ in range(4096)]

    text_count = count // 2
    text_sizes = sizes(rng, text_count, total // 2)
    random_sizes = sizes(rng, count - text_count, total - total // 2)
    # Text and random files alternate in the list.
    kinds = []
    for i in range(count):
        if i % 2 == 0 and text_sizes:
            kinds.append(("txt", text_sizes.pop()))
        elif random_sizes:
            kinds.append(("bin", random_sizes.pop()))
        else:
            kinds.append(("txt", text_sizes.pop()))

    tree_folders = folders()
    per_folder = [count // len(tree_folders)] * len(tree_folders)
    for k in range(count % len(tree_folders)):
        per_folder[k] += 1

    plain = os.path.join(out, "plain")
    payload = os.path.join(plain, "payload")
    tree = os.path.join(out, "tree")
    os.makedirs(payload)
    os.makedirs(tree)
    data_inf = []
    i = 0
    for folder, n in zip(tree_folders, per_folder):
        unix_folder = os.path.join(tree, folder.replace("\\", "/"))
        # setup makes the folders its files go to (and those above them), so
        # the tree has no folder that no file lands in or below.
        if n:
            os.makedirs(unix_folder, exist_ok=True)
        for _ in range(n):
            ext, size = kinds[i]
            name = f"file{i:05d}.{ext}"
            body = text_bytes(rng, pool, size) if ext == "txt" else rng.randbytes(size)
            packed = os.path.join(payload, f"F{i}_{name}")
            with open(packed, "wb") as f:
                f.write(body)
            os.link(packed, os.path.join(unix_folder, name))
            data_inf.append(f"C:\\Build\\Bench\\{folder}{name}\r\n"
                            f"Destination Computer\\<InstallDir>{folder}*0*0*0|Program Files\r\n")
            i += 1

    with open(os.path.join(plain, "data.inf"), "w", newline="") as f:
        f.write("".join(data_inf))
    with open(os.path.join(plain, "setup.inf"), "w", newline="") as f:
        f.write(
            "[APPINFO]\r\na1=Install Bench\r\na2=1.0\r\n"
            f"a3={PRODUCT_CODE}\r\na4=<ProgramFilesFolder>\\{INSTALL_SUBDIR}\r\n"
            "a19=Morvaine Software\r\nLanguage=English\r\nPREVIEW=0\r\n"
            "[DIALOGLIST]\r\nTOTAL1=2\r\nW0=welcome.lcd\r\nW1=complete.lcd\r\n"
            "[BUILDING]\r\nCURRENTBUILD=Compressed\r\n2=Yes\r\n4=No\r\n"
            "[SYSTEM]\r\nos0=Yes\r\nos1=Yes\r\nos2=Yes\r\nos3=Yes\r\nos4=Yes\r\nos5=Yes\r\nos6=Yes\r\nos7=Yes\r\n"
            "1=All Processors\r\n2=Any\r\n3=checkSCREEN\r\n4=Any colors\r\n"
            "[SETUPTYPE]\r\nTOTAL=1\r\nFeatureName0=Program Files\r\n"
            "[SETUPTYPEKEYS]\r\nTOTAL=1\r\n0=Setup Types\\Minimal\\Program Files\r\n"
            "[FILEACTION]\r\nTOTAL=0\r\n")

    with open(os.path.join(out, "nsis.nsi"), "w") as f:
        f.write(
            "; The NSIS comparison installer of install-bench.sh: the same tree,\n"
            "; zlib, run silently with /S. BENCH_TARGET is amd64-unicode or x86-unicode.\n"
            "Unicode true\nTarget ${BENCH_TARGET}\nSetCompressor zlib\n"
            "Name \"Install Bench\"\nOutFile \"nsis-bench.exe\"\nRequestExecutionLevel user\n"
            f"InstallDir \"${{BENCH_PROGRAMFILES}}\\{NSIS_SUBDIR}\"\n"
            "Section\n  SetOutPath \"$INSTDIR\"\n  File /r \"tree\\*.*\"\n"
            "  WriteUninstaller \"$INSTDIR\\uninstall.exe\"\nSectionEnd\n"
            "Section \"Uninstall\"\n  RMDir /r \"$INSTDIR\"\nSectionEnd\n")
    print(f"{count} files, {total} bytes, {len(tree_folders)} folders")


if __name__ == "__main__":
    main()
