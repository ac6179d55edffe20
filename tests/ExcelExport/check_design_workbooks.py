"""Checks the storm sewer design workbooks the test wrote (see tst_DesignSheetWorkbook.cpp).

Usage: check_design_workbooks.py manifest.json work_folder

Reads each workbook with openpyxl for its sheets, texts, formulas and formats, then has
LibreOffice recalculate all of them (and a control workbook with one wrong cached result) in one
headless run with a throwaway profile that forces recalculation on load, and compares the
recalculated values with the cached ones and with the program's own results.
"""
import json
import os
import re
import sys

import openpyxl
from openpyxl.utils import get_column_letter

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from recalculation import close, formula_limits, make_control as make_control_copy, run_libreoffice as run_recalculation  # noqa: E402

manifest = json.load(open(sys.argv[1], encoding="utf-8"))
work = sys.argv[2]
failures = []


def fail(message):
    failures.append(message)


# Per unit variant, as the design sheet's tables give them: flow unit, land-area unit, the rational
# factor, the Manning constant text, the flow-unit factor, and the number formats of flows and areas.
UNITS = {
    "metric_ha_lps": ("L/s", "ha", "0.002778*1000", "", "*1000", "0.0", "0.000"),
    "metric_m2_cms": ("cms", "m²", "0.002778/10000", "", "", "0.000", "0.0"),
    "metric_ha_cms": ("cms", "ha", "0.002778", "", "", "0.000", "0.000"),
    "metric_m2_lps": ("L/s", "m²", "0.002778/10000*1000", "", "*1000", "0.0", "0.0"),
    "imperial_ac_cfs": ("cfs", "ac", "1.008", "*1.486000000000000", "", "0.00", "0.000"),
    "imperial_ft2_gpm": ("gpm", "ft²", "1.008/43560*(1728/231)*60", "*1.486000000000000",
                         "*448.831168831169066", "0.0", "0.0"),
    "imperial_ac_gpm": ("gpm", "ac", "1.008*(1728/231)*60", "*1.486000000000000",
                        "*448.831168831169066", "0.0", "0.000"),
    "imperial_ft2_cfs": ("cfs", "ft²", "1.008/43560", "*1.486000000000000", "", "0.00", "0.0"),
}

BASIC = ["Catchment", "From", "To", "Area", "R", "AxR", "CumAxR", "InletTc", "CumTc", "I", "Q", "Incr",
         "Cum", "Total", "Nominal", "Length", "InvUS", "InvDS", "Slope", "n", "Capacity", "FullV",
         "ActualV", "TimeSect", "TotalTime", "Ratio", "Notes"]


def layout(with_modifier):
    names = list(BASIC)
    if with_modifier:
        names.insert(4, "Raw")
        names[5] = "ModR"
    return {name: get_column_letter(i + 1) for i, name in enumerate(names)}


def text_formula(text):
    """The string formula of a header, built here by hand from the rule, not by the program."""
    pieces, literal = [], ""
    for ch in text:
        if ch != "\n":
            literal += ch
            continue
        if literal:
            pieces.append('"' + literal + '"')
            literal = ""
        pieces.append("CHAR(10)")
    if literal:
        pieces.append('"' + literal + '"')
    return "=" + " & ".join(pieces)


def expected_sheet_name(event):
    name = re.sub(r"[\[\]:*?/\\]", "_", event).strip("'")
    return name[:27].strip("'") + " STM"


def check_structure(entry, wb):
    variant = entry["variant"]
    flow, area, factor, manning, flow_factor, flow_format, area_format = UNITS[variant]
    with_modifier = entry["modifier"].strip() != ""
    col = layout(with_modifier)
    name = expected_sheet_name(entry["event"])
    if wb.sheetnames != [name, "DataTables"]:
        fail("%s: sheets %r, expected %r" % (variant, wb.sheetnames, [name, "DataTables"]))
        return None
    if len(name) > 31 or any(c in name for c in "[]:*?/\\"):
        fail("%s: invalid sheet name %r" % (variant, name))
    ws = wb[name]
    header = 9 if entry["equation"] == 1 else 8
    group = header - 1
    # Texts the user typed stay texts.
    if ws["A1"].value != "=1+1" or ws["A1"].data_type != "s":
        fail("%s: company cell %r (%s)" % (variant, ws["A1"].value, ws["A1"].data_type))
    k1 = [c for c in ws["A"] if c.value == "=K1"]
    if len(k1) != 1 or k1[0].data_type != "s":
        fail("%s: catchment =K1 not a single text cell" % variant)
    if ws["A6"].value != entry["event"] + " Storm Sewer Design Sheet":
        fail("%s: title %r" % (variant, ws["A6"].value))
    # Columns and headers.
    expect = {
        col["Catchment"] + str(header): "Catchment",
        col["R" if not with_modifier else "Raw"] + str(header): "R",
        col["Area"] + str(header): text_formula("Area\n(" + area + ")"),
        col["Q"] + str(header): text_formula("Q\n(" + flow + ")"),
        col["Total"] + str(group): text_formula("Total Flow\n(" + flow + ")"),
        col["Notes"] + str(group): "Notes",
        col["Capacity"] + str(group): "Pipe Results",
    }
    if with_modifier:
        expect[col["ModR"] + str(header)] = "Mod. R"
    for cell, value in expect.items():
        if ws[cell].value != value:
            fail("%s: %s holds %r, expected %r" % (variant, cell, ws[cell].value, value))
    if col["Notes"] != ("AB" if with_modifier else "AA"):
        fail("%s: notes column %s" % (variant, col["Notes"]))
    # Conduit rows by their From node.
    rows = {}
    for r in range(header + 1, ws.max_row + 1):
        if ws[col["From"] + str(r)].value and isinstance(ws[col["Length"] + str(r)].value, (int, float)):
            rows[ws[col["From"] + str(r)].value] = r
    if sorted(rows) != sorted(c["from"] for c in entry["conduits"]):
        fail("%s: conduit rows %r" % (variant, rows))
        return None
    for frm, r in rows.items():
        q = ws[col["Q"] + str(r)]
        if q.value != "=%s%d*%s%d*%s" % (col["CumAxR"], r, col["I"], r, factor):
            fail("%s: Q of %s is %r" % (variant, frm, q.value))
        if q.number_format != flow_format:
            fail("%s: Q format %r" % (variant, q.number_format))
        a = ws[col["Area"] + str(r)]
        if a.number_format != area_format or a.border.left.style != "medium":
            fail("%s: area format %r, left border %r" % (variant, a.number_format, a.border.left.style))
        if not ws[col["Total"] + str(r)].font.b:
            fail("%s: total flow not bold" % variant)
        intensity = ws[col["I"] + str(r)].value
        if ("/60)" in intensity) != entry["hours"]:
            fail("%s: intensity %r" % (variant, intensity))
    p1 = rows["MH1"]
    letters = {k: v for k, v in col.items()}
    r = rows["MH4"]
    expect_row = {
        "Slope": "=(%s%d-%s%d)/%s%d*100" % (letters["InvUS"], r, letters["InvDS"], r, letters["Length"], r),
        "TimeSect": "=IF(%s%d=0,0,%s%d/%s%d/60)" % (letters["ActualV"], r, letters["Length"], r,
                                                   letters["ActualV"], r),
        "TotalTime": "=%s%d+%s%d" % (letters["CumTc"], r, letters["TimeSect"], r),
        "Total": "=%s%d+%s%d" % (letters["Q"], r, letters["Cum"], r),
        "Ratio": "=%s%d/%s%d*100" % (letters["Total"], r, letters["Capacity"], r),
    }
    for column, formula in expect_row.items():
        if ws["%s%d" % (col[column], r)].value != formula:
            fail("%s: %s of P4 is %r, expected %r" % (variant, column, ws["%s%d" % (col[column], r)].value, formula))
    # P4 collects P3 and the lateral PL; its block is the flow input's row.
    cum_tc = ws["%s%d" % (col["CumTc"], r)].value
    if cum_tc != "=MAX(%s%d,%s%d,%s%d)" % (col["InletTc"], r, col["TotalTime"], rows["MH3"], col["TotalTime"],
                                           rows["MH5"]):
        fail("%s: Cum. Tc of P4 %r" % (variant, cum_tc))
    if ws["%s%d" % (col["To"], rows["MH5"])].value != "MH4-OUT":
        fail("%s: the lateral conduit's To %r" % (variant, ws["%s%d" % (col["To"], rows["MH5"])].value))
    # Where branches meet a blank row follows each; a plain chain has none; a rule closes the table.
    last = col["Notes"]
    for frm, gap in (("MH1", True), ("MH2", True), ("MH5", False)):
        below = rows[frm] + 1
        blank = all(ws["%s%d" % (get_column_letter(c), below)].value is None
                    for c in range(1, openpyxl.utils.column_index_from_string(last) + 1))
        if blank != gap:
            fail("%s: row under the conduit from %s blank: %s" % (variant, frm, blank))
    closing = rows["MH4"] + 1
    if ws["A%d" % closing].border.top.style != "medium" or ws["%s%d" % (last, closing)].border.top.style != "medium":
        fail("%s: no closing rule under the last conduit" % variant)
    if ws["A%d" % (rows["MH1"] + 1)].border.left.style != "medium":
        fail("%s: the blank row keeps no rules" % variant)
    capacity = ws[col["Capacity"] + str(p1)].value
    if not capacity.endswith("/(4^(5/3)))" + manning + flow_factor):
        fail("%s: circular capacity %r" % (variant, capacity))
    if "VLOOKUP(%s%d,'DataTables'!$I$4:$J$5,2,FALSE)" % (col["Nominal"], p1) not in capacity:
        fail("%s: capacity lookup %r" % (variant, capacity))
    actual = ws[col["ActualV"] + str(p1)].value
    if actual != "=%s%d*VLOOKUP(%s%d/100,'DataTables'!$B$4:$D$104,2)" % (col["FullV"], p1, col["Ratio"], p1):
        fail("%s: actual velocity %r" % (variant, actual))
    if ws[col["Nominal"] + str(rows["MH2"])].value != '15" PVC':
        fail("%s: text nominal size %r" % (variant, ws[col["Nominal"] + str(rows["MH2"])].value))
    if ws[col["Nominal"] + str(p1)].value != 450:
        fail("%s: numeric nominal size %r" % (variant, ws[col["Nominal"] + str(p1)].value))
    # The PVC catalog comes first on the data sheet, as the project lists it; the box table follows.
    tables = wb["DataTables"]
    if 'PVC"' not in tables["F2"].value or 'Concrete ""A"" pipes' not in tables["I2"].value:
        fail("%s: pipe-size tables %r %r" % (variant, tables["F2"].value, tables["I2"].value))
    if tables["L3"].value != "Width (" + ("m" if variant.startswith("metric") else "ft") + "):":
        fail("%s: box table %r" % (variant, tables["L3"].value))
    # The modifier cell: a number becomes a formula, anything else stays the typed text.
    if with_modifier:
        cell = ws[get_column_letter(openpyxl.utils.column_index_from_string(col["TimeSect"]) + 1) + "5"]
        modifier = entry["modifier"]
        try:
            float(modifier)
            wanted = "=" + modifier
        except ValueError:
            wanted = modifier
        if cell.value != wanted or (cell.data_type == "f") != wanted.startswith("="):
            fail("%s: modifier cell %r" % (variant, cell.value))
        if modifier == "R$2":
            mod = ws[col["ModR"] + str(p1)].value
            if mod != "=%s%d" % (col["Raw"], p1):
                fail("%s: unreadable modifier gives %r" % (variant, mod))
    return col, rows, name


def check_devices(entry, wb):
    """The blocks of conduits below control devices (metric, ha, L/s, no modifier)."""
    col = layout(False)
    name = wb.sheetnames[0]
    ws = wb[name]
    rows = {}
    for r in range(9, ws.max_row + 1):
        if ws[col["From"] + str(r)].value and isinstance(ws[col["Length"] + str(r)].value, (int, float)):
            rows[ws[col["From"] + str(r)].value] = r
    if sorted(rows) != ["M", "N", "N2", "T", "T2"]:
        fail("devices: conduit rows %r" % rows)
        return None
    p, p2 = rows["N"], rows["N2"]
    # P's block is D's row alone: no row for KN, nothing from U.
    if ws["A%d" % p].value != "D (5-year Q)" or ws["A%d" % (p - 1)].value == "KN":
        fail("devices: P's block %r / %r" % (ws["A%d" % p].value, ws["A%d" % (p - 1)].value))
    if ws["%s%d" % (col["CumAxR"], p)].value != "=%s%d" % (col["AxR"], p):
        fail("devices: Cum. AxR of P %r" % ws["%s%d" % (col["CumAxR"], p)].value)
    if ws["%s%d" % (col["Cum"], p)].value != "=SUM(%s%d)" % (col["Incr"], p):
        fail("devices: Cum. Constant Flow of P %r" % ws["%s%d" % (col["Cum"], p)].value)
    if not close(ws["%s%d" % (col["Incr"], p)].value, 50.0, 1e-12):
        fail("devices: D's discharge %r" % ws["%s%d" % (col["Incr"], p)].value)
    if ws["A%d" % p2].value != "E (5-year Q)" or not close(ws["%s%d" % (col["Incr"], p2)].value, 30.0, 1e-12):
        fail("devices: P2's block %r" % ws["A%d" % p2].value)
    # U2 ends at a node a device is linked to: a blank row follows it.
    if ws["A%d" % (rows["T2"] + 1)].value is not None or ws["%s%d" % (col["Length"], rows["T2"] + 1)].value is not None:
        fail("devices: no blank row after U2")
    return col, rows, name


structures = []
for entry in manifest:
    if entry["variant"] == "empty":
        wb = openpyxl.load_workbook(entry["file"])
        ws = wb[wb.sheetnames[0]]
        if wb.sheetnames != ["5-year STM", "DataTables"] or ws["A9"].value != "Catchment":
            fail("empty: sheets %r, header %r" % (wb.sheetnames, ws["A9"].value))
        elif ws["A10"].border.top.style != "medium" or ws["AA10"].border.top.style != "medium" or \
                ws.max_row != 10 or any(c.value is not None for c in ws[10]):
            fail("empty: no closing rule right under the header")
        structures.append(None)
        continue
    if "conduits" not in entry:
        # A workbook of the layer alone: only the recalculation checks below.
        wb = openpyxl.load_workbook(entry["file"])
        for sheet in wb.sheetnames:
            if len(sheet) > 31 or any(c in sheet for c in "[]:*?/\\") or sheet.startswith("'") or \
                    sheet.endswith("'"):
                fail("%s: invalid sheet name %r" % (entry["variant"], sheet))
        if len({s.casefold() for s in wb.sheetnames}) != len(wb.sheetnames):
            fail("%s: sheet names not unique: %r" % (entry["variant"], wb.sheetnames))
        structures.append(None)
        continue
    if entry["variant"] == "devices":
        structures.append(check_devices(entry, openpyxl.load_workbook(entry["file"])))
        continue
    structures.append(check_structure(entry, openpyxl.load_workbook(entry["file"])))

inputs = [entry["file"] for entry in manifest]
control = None
if structures[0]:
    col, rows, name = structures[0]
    control_cell = "%s%d" % (col["Total"], rows["MH4"])
    control = os.path.join(work, "control.xlsx")
    make_control_copy(manifest[0]["file"], control, 1, control_cell, "12345", fail)
    inputs.append(control)
out = os.path.join(work, "recalculated")
os.makedirs(out, exist_ok=True)
run_recalculation(inputs, out, work, fail)


def recalculated(path):
    return os.path.join(out, os.path.basename(path))


# Columns compared with the program's results, by the name the manifest uses.
ENGINE = {"cumAxR": "CumAxR", "cumConstantFlow": "Cum", "totalFlow": "Total", "capacity": "Capacity",
          "fullVelocity": "FullV", "actualVelocity": "ActualV", "ratio": "Ratio", "totalTime": "TotalTime"}

for entry, structure in zip(manifest, structures):
    variant = entry["variant"]
    if not os.path.exists(recalculated(entry["file"])):
        fail("%s: not recalculated" % variant)
        continue
    formulas = openpyxl.load_workbook(entry["file"])
    cached = openpyxl.load_workbook(entry["file"], data_only=True)
    fresh = openpyxl.load_workbook(recalculated(entry["file"]), data_only=True)
    for sheet in formulas.sheetnames:
        for row in formulas[sheet].iter_rows():
            for cell in row:
                if cell.data_type == "f":
                    for problem in formula_limits(cell.value):
                        fail("%s: %s!%s has %s" % (variant, sheet, cell.coordinate, problem))
                now = fresh[sheet][cell.coordinate].value
                if isinstance(now, str) and now.startswith("#"):
                    fail("%s: %s!%s recalculates to %s" % (variant, sheet, cell.coordinate, now))
                if cell.data_type != "f":
                    continue
                before = cached[sheet][cell.coordinate].value
                if isinstance(before, str) or isinstance(now, str):
                    if before != now:
                        fail("%s: %s!%s cached %r, recalculated %r" % (variant, sheet, cell.coordinate,
                                                                     before, now))
                elif not close(before, now, 1e-12):
                    fail("%s: %s!%s cached %r, recalculated %r" % (variant, sheet, cell.coordinate, before, now))
    if not structure:
        continue
    col, rows, name = structure
    # The unit headers as LibreOffice shows them under UTF-8, in every unit system.
    if variant in UNITS:
        flow, area = UNITS[variant][:2]
        header = 9 if entry["equation"] == 1 else 8
        for cell, text in ((col["Area"] + str(header), "Area\n(" + area + ")"),
                           (col["Q"] + str(header), "Q\n(" + flow + ")")):
            if fresh[name][cell].value != text:
                fail("%s: %s recalculates to %r, expected %r" % (variant, cell, fresh[name][cell].value, text))
    for conduit in entry["conduits"]:
        r = rows[conduit["from"]]
        for key, column in ENGINE.items():
            # A full pipe: the program takes the full-flow velocity, the sheet the v/V that the
            # approximate VLOOKUP finds in the table's falling tail (checked against the cache above).
            if conduit["ratio"] >= 100 and key in ("actualVelocity", "totalTime"):
                continue
            value = fresh[name]["%s%d" % (col[column], r)].value
            if not close(value, conduit[key], 1e-9):
                fail("%s: %s of the conduit from %s: sheet %r, program %r" % (variant, key, conduit["from"],
                                                                              value, conduit[key]))

if control:
    fixed = openpyxl.load_workbook(recalculated(control), data_only=True)
    right = openpyxl.load_workbook(manifest[0]["file"], data_only=True)
    col, rows, name = structures[0]
    value = fixed[name][control_cell].value
    if value == 12345 or not close(value, right[name][control_cell].value, 1e-12):
        fail("control: the wrong cached result %r was not recalculated" % value)

if failures:
    print("\n".join(failures))
    sys.exit(1)
print("checked %d workbooks" % len(manifest))
