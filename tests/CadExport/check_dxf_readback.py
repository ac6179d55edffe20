"""Reads a drawing the CAD export wrote back with ezdxf (see tst_CadExportReadBack.cpp).

Usage: check_dxf_readback.py expected.json

expected.json names the drawing and holds the expected entities of each layer. The script counts
each layer's entities with a model-space query (the drawing has no layer table), matches every
expected entity to one read back (texts after decode_dxf_unicode), and runs the audit. It prints
one line per fault and then its verdict; exit 0 only when nothing is wrong, 77 when this
interpreter has no ezdxf.
"""
import json
import sys

try:
    import ezdxf
except ImportError:
    print("SKIP: this interpreter has no ezdxf module")
    sys.exit(77)

TOLERANCE = 1e-6
expected = json.load(open(sys.argv[1], encoding="utf-8"))
failures = []


def read_back(entity):
    """The entity in the form of the expected ones: its kind and the attributes they name."""
    dxf = entity.dxf
    kind = entity.dxftype()
    if kind == "LINE":
        return {"type": kind, "start": list(dxf.start)[:2], "end": list(dxf.end)[:2]}
    if kind == "CIRCLE":
        return {"type": kind, "center": list(dxf.center)[:2], "radius": dxf.radius}
    if kind == "TEXT":
        read = {"type": kind, "raw": dxf.text, "text": ezdxf.decode_dxf_unicode(dxf.text),
                "insert": list(dxf.insert)[:2], "height": dxf.height, "style": dxf.style,
                "halign": dxf.get("halign", 0), "rotation": dxf.get("rotation", 0.0)}
        if dxf.hasattr("align_point"):
            read["align_point"] = list(dxf.align_point)[:2]
        return read
    return {"type": kind}


def same(value, wanted):
    if isinstance(wanted, list):
        return isinstance(value, list) and len(value) == len(wanted) and all(map(same, value, wanted))
    if isinstance(wanted, (int, float)) and not isinstance(wanted, bool):
        return isinstance(value, (int, float)) and abs(value - wanted) <= TOLERANCE
    return value == wanted


def matches(read, wanted):
    """Every attribute named is read back equal; one named as null is absent."""
    return all((key not in read) if value is None else (key in read and same(read[key], value))
               for key, value in wanted.items())


raw = open(expected["file"], "rb").read()
if any(byte > 0x7F for byte in raw):
    failures.append("the file holds bytes outside ASCII")

doc = ezdxf.readfile(expected["file"])
if doc.dxfversion != "AC1009":
    failures.append(f"read as {doc.dxfversion}, not R12")
for name, value in expected["header"].items():
    if doc.header.get(name) != value:
        failures.append(f"header {name} is {doc.header.get(name)!r}, expected {value!r}")

msp = doc.modelspace()
total = 0
for layer, entities in expected["layers"].items():
    found = [read_back(entity) for entity in msp.query(f'*[layer=="{layer}"]')]
    total += len(found)
    if len(found) != len(entities):
        failures.append(f"layer {layer}: {len(found)} entities read back, expected {len(entities)}")
    for wanted in entities:
        hit = next((i for i, read in enumerate(found) if matches(read, wanted)), None)
        if hit is None:
            failures.append(f"layer {layer}: nothing read back matches {wanted}")
        else:
            del found[hit]
    for read in found:
        failures.append(f"layer {layer}: unexpected {read}")
if total != len(msp):
    failures.append(f"{len(msp) - total} entities on other layers")

# An escaped label: pure ASCII in the file, the label itself once decoded.
escaped = [e for e in msp.query("TEXT") if ezdxf.decode_dxf_unicode(e.dxf.text) == expected["escaped"]]
if len(escaped) != 1 or escaped[0].dxf.text == expected["escaped"] or not escaped[0].dxf.text.isascii():
    failures.append(f"the label {expected['escaped']!r} is not read back once from its escaped form")

# The audit checks the structure, not the encoding.
auditor = doc.audit()
for error in auditor.errors:
    failures.append(f"audit: {error.message}")

for failure in failures:
    print("FAIL:", failure)
print(f"VERDICT: {'FAILED' if failures else 'PASSED'} ({total} entities, ezdxf {ezdxf.__version__}, "
      f"audit: {len(auditor.errors)} errors, {len(auditor.fixes)} fixes)")
sys.exit(1 if failures else 0)
