#!/usr/bin/env python3
"""Writes the seed corpus of the project reader's fuzz target into corpus/: small project files
laid out field by field (big-endian; version, file type from minor 7, declarations, then the
scenario manager section with component records of the common header), a few of them valid.

usage: make_seed_corpus.py [OUTPUT_FOLDER]
"""

import os
import struct
import sys


def text(value):
    data = value.encode("utf-16-be")
    return struct.pack(">I", len(data)) + data


def ids(values):
    return struct.pack(">Q", len(values)) + b"".join(struct.pack(">Q", v) for v in values)


def project(minor=13, file_type=0, scenarios=None, manholes=(0xD1,), pipes=(0xD2,), layers=(0xC1,), images=(),
            curves=(0xE1,), exports=(), current=0xA1):
    """scenarios: list of (id, name, [(component id, type)], [(record id, name, layer)], links, laterals)."""
    if scenarios is None:
        scenarios = [network()]
    out = struct.pack(">iii", 1, minor, 7)
    if minor >= 7:
        out += struct.pack(">H", file_type)
    out += struct.pack(">Q", len(scenarios))
    for sid, _, declared, _, _, _ in scenarios:
        out += struct.pack(">QQ", sid, len(declared))
        for cid, ctype in declared:
            out += struct.pack(">QH", cid, ctype)
    out += ids(manholes) + ids(pipes) + ids(layers) + ids(images)
    if minor >= 4:
        out += ids(curves)
    if minor >= 11:
        out += ids(exports)
    out += struct.pack(">Q", current)
    for sid, name, _, records, links, laterals in scenarios:
        out += struct.pack(">Q", sid) + text(name)
        for rid, rname, layer in records:
            out += struct.pack(">Q", rid) + text(rname) + struct.pack(">Q", layer)
        out += struct.pack(">Q", len(links)) + b"".join(struct.pack(">QQ", t, l) for t, l in links)
        out += struct.pack(">Q", len(laterals)) + b"".join(struct.pack(">QQ", n, c) for n, c in laterals)
    return out


def network():
    return (0xA1, "Base", [(0xB1, 8), (0xB2, 8), (0xB3, 2), (0xB4, 7)],
            [(0xB1, "MH.1", 0xC1), (0xB2, "MH.2", 0xC1), (0xB3, "CON.1", 0xC1), (0xB4, "LINK.1", 0xC1)],
            [(0xB2, 0xB4)], [(0xB2, 0xB3)])


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    os.makedirs(folder, exist_ok=True)
    every_kind = [(0xB0 + t, t) for t in range(1, 12) if t not in (4, 6)]
    seeds = {
        "network": project(),
        "shared_component": project(scenarios=[network(), (0xA2, "Copy", [(0xB5, 8), (0xB1, 8)],
                                                           [(0xB5, "MH.5", 0xC1)], [], [])]),
        "empty_scenario": project(scenarios=[(0xA1, "Scenario #1", [], [], [], [])]),
        "every_kind": project(scenarios=[(0xA1, "All", every_kind, [(c, "c%d" % t, 0xC1) for c, t in every_kind],
                                          [], [])]),
        "minor2_flow_input": project(minor=2, scenarios=[(0xA1, "Old", [(0xB1, 5)], [(0xB1, "Flow", 0xC1)], [], [])]),
        "minor6": project(minor=6),
        "minor11_images": project(minor=11, images=(0xF1, 0xF2), exports=(0xE5,)),
        "two_link_pairs": project(scenarios=[(0xA1, "Base", network()[2], network()[3],
                                              [(0xB2, 0xB4), (0xB2, 0xB4)], [(0xB2, 0xB3), (0xB1, 0xB3)])]),
        "land_use_file": struct.pack(">iiiH", 1, 13, 7, 1) + struct.pack(">Q", 1) + text("Lawn") +
                         struct.pack(">d", 0.25),
        "header_only": struct.pack(">iii", 1, 13, 7),
        "newer_version": struct.pack(">iiiH", 1, 14, 0, 0),
    }
    for name, data in seeds.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
