"""Checks the quantity-control workbooks the test wrote (see tst_RationalStorageWorkbook.cpp).

Usage: check_rational_storage_workbooks.py manifest.json work_folder

Reads each workbook with openpyxl for its sheets, list of tables, texts and formulas, has
LibreOffice recalculate all of them (and a control workbook with one wrong cached result) in one
headless run, and compares the recalculated values with the cached ones, with peak flows worked
out here from the rational formula, and with the engine's results in the manifest.
"""
import json
import os
import sys

import openpyxl

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from recalculation import close, compare_recalculated, formula_limits, make_control, run_libreoffice  # noqa: E402

manifest = json.load(open(sys.argv[1], encoding="utf-8"))
work = sys.argv[2]
failures = []


def fail(message):
    failures.append(message)


def group_label(group):
    return "Storage Group Controlled By: " + ", ".join(d["name"] for d in group["devices"])


def expected_tables(entry):
    """(id or section marker, title, bold, italic) per line of the list of tables, and the sheet
    names in workbook order with what each holds."""
    lines = [(None, "All Scenarios", True, False), ("1", "Peak Flow Summary"), ("2", "Peak Flow Details"),
             ("3", "IDF Data")]
    sheets = ["List of Tables", "1", "2", "3"]
    roles = [None, None, None, None]
    number = 3
    for s, scenario in enumerate(entry["scenarios"]):
        lines.append((None, "Scenario: " + scenario["name"], True, False))
        number += 1
        lines.append((str(number), "Unmitigated Peak Flows"))
        sheets.append(str(number))
        roles.append(("catchments", s))
        for g, group in enumerate(scenario["groups"]):
            lines.append((None, group_label(group), False, True))
            titles = [("Storage Group Summary", "summary"), ("Control Devices", "controls")]
            if group["storageAreas"]:
                titles.append(("Stage-Storage Curves", "stage"))
            for title, role in titles:
                number += 1
                lines.append((str(number), title))
                sheets.append(str(number))
                roles.append((role, s, g))
            for title, role in (("Storage Volume Required (%s)", "required"), ("Storage Volume Provided (%s)", "provided")):
                number += 1
                for e, event in enumerate(entry["events"]):
                    name = "%d-%s" % (number, letters(e))
                    lines.append((name, title % event["name"]))
                    sheets.append(name)
                    roles.append((role, s, g, e))
    return lines, sheets, roles


def letters(index):
    text = ""
    index += 1
    while index > 0:
        index, rest = divmod(index - 1, 26)
        text = chr(65 + rest) + text
    return text


def adjusted(c, modifier):
    modifier = modifier.replace(" ", "")
    if not modifier:
        return c
    expression = ""
    for i, ch in enumerate(modifier):
        if ch == "R" and i > 0 and (modifier[i - 1].isdigit() or modifier[i - 1] in ".)"):
            expression += "*"
        expression += "(%r)" % c if ch == "R" else ch
    if "R" not in modifier:
        expression = "(%r)*(%s)" % (c, modifier)
    return min(max(eval(expression), 0.0), 1.0)


def near(a, b, tolerance):
    """Within tolerance relatively or absolutely; an error value (a text) is never near a number."""
    return close(a, b, tolerance) or (isinstance(a, (int, float)) and isinstance(b, (int, float)) and
                                      abs(a - b) <= tolerance)


def find_row(ws, column, value, first=1):
    for r in range(first, ws.max_row + 1):
        if ws["%s%d" % (column, r)].value == value:
            return r
    return None


def check_structure(entry, wb):
    variant = entry["variant"]
    appendix = entry["appendix"]
    lines, sheets, roles = expected_tables(entry)
    if wb.sheetnames != sheets:
        fail("%s: sheets %r, expected %r" % (variant, wb.sheetnames, sheets))
        return None
    toc = wb["List of Tables"]
    # What the user typed stays text.
    if variant.startswith("groups") and (toc["A1"].value != "=1+1" or toc["A1"].data_type != "s"):
        fail("%s: company cell %r (%s)" % (variant, toc["A1"].value, toc["A1"].data_type))
    for i, line in enumerate(lines):
        r = 10 + i
        if line[0] is None:
            cell = toc["A%d" % r]
            if cell.value != line[1] or bool(cell.font.b) != line[2] or bool(cell.font.i) != line[3]:
                fail("%s: list line %d %r (bold %r, italic %r), expected %r" % (variant, r, cell.value, cell.font.b,
                                                                              cell.font.i, line))
        elif toc["A%d" % r].value != appendix + "." + line[0] or toc["B%d" % r].value != "  " + line[1]:
            fail("%s: list line %d %r %r, expected %r" % (variant, r, toc["A%d" % r].value, toc["B%d" % r].value,
                                                          line))
        elif wb[line[0]]["A6"].value != "Table %s.%s: %s" % (appendix, line[0], line[1]):
            fail("%s: title of %s is %r" % (variant, line[0], wb[line[0]]["A6"].value))
    if toc.max_row != 9 + len(lines):
        fail("%s: list of tables runs to row %d" % (variant, toc.max_row))
    for name in sheets[1:]:
        if wb[name]["A1"].value != "='List of Tables'!A1&\"\"":
            fail("%s: head of %s is %r" % (variant, name, wb[name]["A1"].value))
    idf = wb["3"]
    for e, event in enumerate(entry["events"]):
        if idf["A%d" % (9 + e)].value != event["name"] or idf["A%d" % (9 + e)].data_type != "s":
            fail("%s: IDF event %d is %r" % (variant, e, idf["A%d" % (9 + e)].value))
        modifier = idf["G%d" % (9 + e)]
        if modifier.value != (event["modifier"] or "-") or modifier.data_type != "s":
            fail("%s: IDF modifier %d is %r" % (variant, e, modifier.value))
    if idf.max_row != 8 + len(entry["events"]):
        fail("%s: IDF sheet runs to row %d" % (variant, idf.max_row))
    return sheets, roles


def check_values(entry, wb, fresh, structure):
    variant = entry["variant"]
    sheets, roles = structure
    events = entry["events"]
    idf = fresh["3"]
    intensity_rule = []
    for e in range(len(events)):
        if events[e].get("missing"):
            intensity_rule.append(None)
            continue
        a, b, c = (idf["%s%d" % (col, 9 + e)].value for col in "BCD")
        hours = wb["3"]["F%d" % (9 + e)].value == "hours"
        with_b = wb["3"]["E%d" % (9 + e)].value == "I = A/(t+B)^C"
        intensity_rule.append((a, b if with_b else 0.0, c, hours))
    # The peak flow summary: each scenario's unmitigated line and, with storage groups, its
    # mitigated line, as the engine has them.
    summary = fresh["1"]
    for scenario in entry["scenarios"]:
        for suffix, expected in ((" (Unmitigated)" if scenario["mitigated"] else "", scenario["totals"]),
                                 (" (Mitigated)", scenario["mitigated"])):
            if not expected:
                continue
            row = None
            for r in range(10, summary.max_row + 1):
                if summary["A%d" % r].value == scenario["name"] + suffix:
                    row = r
                    break
            if row is None:
                fail("%s: no peak flow summary line for %s%s" % (variant, scenario["name"], suffix))
                continue
            for e, value in enumerate(expected):
                sheet = summary.cell(row, 4 + e).value
                if not near(sheet, value, 1e-6):
                    fail("%s: peak flow summary %s%s event %d: sheet %r, engine %r" % (
                        variant, scenario["name"], suffix, e, sheet, value))
    for name, role in zip(sheets, roles):
        if not role:
            continue
        scenario = entry["scenarios"][role[1]]
        ws = fresh[name]
        formulas = wb[name]
        if role[0] == "catchments":
            totals = [0.0] * len(events)
            for item in scenario["inputs"]:
                r = find_row(formulas, "A", item["name"], 11)
                if r is None or not close(ws["E%d" % r].value, item["flow"], 1e-12):
                    fail("%s: constant flow %s" % (variant, item["name"]))
                    continue
                totals = [t + item["flow"] for t in totals]
            for k in scenario["catchments"]:
                n = find_row(formulas, "A", k["name"], 9)
                if n is None or formulas["A%d" % n].data_type != "s":
                    fail("%s: catchment %s not found as text" % (variant, k["name"]))
                    continue
                t = find_row(formulas, "A", "Total:", n)
                area, coefficient = ws["B%d" % t].value, ws["C%d" % t].value
                if not close(area, k["area"], 1e-12) or not close(coefficient, k["c"], 1e-12):
                    fail("%s: %s totals %r %r, expected %r %r" % (variant, k["name"], area, coefficient, k["area"],
                                                                 k["c"]))
                for e, rule in enumerate(intensity_rule):
                    if rule is None:
                        q = 0.0
                    else:
                        a, b, c, hours = rule
                        t_min = k["tc"] / 60.0 if hours else k["tc"]
                        i = a / (t_min + b) ** c
                        # Q = A C i / 360 in m3/s from hectares and mm/h, with the design's 1/360 = 0.002778.
                        q = k["area"] * adjusted(k["c"], events[e]["modifier"]) * i * 0.002778
                        if entry["litresPerSecond"]:
                            q *= 1000
                    sheet_q = ws["I%d" % (n + 3 + e)].value
                    if not close(sheet_q, q, 1e-9):
                        fail("%s: %s peak flow of event %d: sheet %r, by hand %r" % (variant, k["name"], e, sheet_q, q))
                    else:
                        totals[e] += sheet_q
            for e, total in enumerate(scenario["totals"]):
                if not close(totals[e], total, 1e-6):
                    fail("%s: %s unmitigated total of event %d: sheet %r, engine %r" % (variant, scenario["name"], e,
                                                                                      totals[e], total))
        elif role[0] in ("summary", "controls"):
            group = scenario["groups"][role[2]]
            if role[0] == "summary":
                first = find_row(formulas, "A", "Storage-Discharge Summary") + 3
                for e in range(len(events)):
                    r = first + e
                    if not close(ws["C%d" % r].value, group["hwl"][e], 1e-9) and \
                            not near(ws["C%d" % r].value, group["hwl"][e], 0.005):
                        fail("%s: HWL %s%d %r, engine %r" % (variant, name, r, ws["C%d" % r].value, group["hwl"][e]))
                    if not close(ws["D%d" % r].value, group["inflow"][e], 1e-6):
                        fail("%s: inflow %s!D%d %r, engine %r" % (variant, name, r, ws["D%d" % r].value,
                                                                 group["inflow"][e]))
                    for j, device in enumerate(group["devices"]):
                        value = ws.cell(r, 5 + j).value
                        if not close(value, device["discharge"][e], 1e-6):
                            fail("%s: %s discharge on %s row %d: %r, engine %r" % (variant, device["name"], name, r,
                                                                                 value, device["discharge"][e]))
                    n = len(group["devices"])
                    for column, what in ((8 + n, "required"), (9 + n, "provided")):
                        value = ws.cell(r, column).value
                        if not near(value, group[what][e], 1e-6):
                            fail("%s: storage %s on %s row %d: %r, engine %r" % (variant, what, name, r, value,
                                                                              group[what][e]))
                    if what_by_hand(entry, group) and not entry["variant"].startswith("mend"):
                        hand = provided_by_hand(group, ws["C%d" % r].value)
                        if not close(ws.cell(r, 9 + n).value, hand, 1e-9):
                            fail("%s: storage provided on %s row %d: sheet %r, by hand %r" % (
                                variant, name, r, ws.cell(r, 9 + n).value, hand))
                    if not group["devices"]:
                        if ws["E%d" % r].value != 0 or formulas["B%d" % r].value != "-":
                            fail("%s: group without devices on %s row %d: %r %r" % (variant, name, r,
                                                                                   ws["E%d" % r].value,
                                                                                   formulas["B%d" % r].value))
            elif role[0] == "controls":
                for device in group["devices"]:
                    r0 = find_row(formulas, "A", device["name"], 9) + 2
                    for e in range(len(events)):
                        value = ws["G%d" % (r0 + e)].value
                        if not close(value, device["discharge"][e], 1e-6):
                            fail("%s: %s discharge on %s!G%d: %r, engine %r" % (variant, device["name"], name,
                                                                               r0 + e, value, device["discharge"][e]))
        elif role[0] == "required":
            check_required(entry, group_of(entry, role), role[3], name, formulas, ws, intensity_rule)


def group_of(entry, role):
    return entry["scenarios"][role[1]]["groups"][role[2]]


def what_by_hand(entry, group):
    # Ponds and manholes only: the pipes' partly full sections are the program's to work out.
    return not group["pipes"]


def provided_by_hand(group, hwl):
    total = 0.0
    for pond in group["ponds"]:
        z, a = pond["elevations"], pond["areas"]
        for i in range(1, len(z)):
            if hwl <= z[i - 1]:
                break
            top = min(hwl, z[i])
            area_at = a[i - 1] + (a[i] - a[i - 1]) * (top - z[i - 1]) / (z[i] - z[i - 1])
            total += (a[i - 1] + area_at) / 2 * (top - z[i - 1])
    for manhole in group["manholes"]:
        total += manhole["plan"] * max(0.0, min(hwl, manhole["top"]) - manhole["invert"])
    return total


def check_required(entry, group, e, name, formulas, ws, intensity_rule):
    """The storage required worked out here by the modified rational method from the sheet's own
    inputs, and the critical duration, against the sheet and the engine."""
    variant = entry["variant"]
    if intensity_rule[e] is None or not group["devices"]:
        return
    method = entry["method"]
    if not str(formulas["A10"].value).startswith("Drainage Area"):
        return  # a neutral sheet: the summary's comparison with the engine covers it
    area, r_adjusted = ws["C10"].value, ws["C13"].value
    a, b, c, hours = intensity_rule[e]
    factor = 0.002778 * (1000 if entry["litresPerSecond"] else 1)
    to_volume = 60 / 1000 if entry["litresPerSecond"] else 60
    if method == 2:
        constant, discharge, step = ws["C14"].value, ws["C15"].value, ws["C16"].value
        total, r = 0.0, 20
        while isinstance(formulas["A%d" % r].value, (int, float)):
            inflow = (area * r_adjusted * ws["B%d" % r].value * factor + constant) * step * to_volume
            total += inflow - min(inflow, discharge * step * to_volume)
            r += 1
        result_row = r + 1
        hand = total
    else:
        k0 = 14 if method == 0 else 13
        tc = ws["C14"].value if method == 0 else 0
        constant, discharge, increment = (ws["C%d" % (k0 + i)].value for i in (1, 2, 3))
        first = k0 + 6
        r, hand, critical = first, 0.0, None
        if not isinstance(tc, (int, float)):
            fail("%s: %s time of concentration recalculates to %r" % (entry["variant"], name, tc))
            return
        t = int(tc) if method == 0 else increment
        while isinstance(formulas["A%d" % r].value, str) and formulas["A%d" % r].value.startswith("="):
            if ws["A%d" % r].value != t:
                fail("%s: %s!A%d duration %r, expected %r" % (variant, name, r, ws["A%d" % r].value, t))
            i = a / ((t / 60.0 if hours else t) + b) ** c
            inflow = (area * r_adjusted * i * factor + constant) * t * to_volume
            out = discharge * ((t + tc) / 2 if method == 0 else t) * to_volume
            if inflow - out > hand:
                hand, critical = inflow - out, t
            t += increment
            r += 1
        result_row = r + 1
        if group["required"][e] > 0 and critical != group["critical"][e]:
            fail("%s: critical duration on %s: by hand %r, engine %r" % (variant, name, critical,
                                                                       group["critical"][e]))
    inflow_peak = group["inflow"][e]
    if discharge > inflow_peak:
        hand = 0.0
    sheet = ws["G%d" % result_row].value
    if not near(sheet, hand, 1e-9):
        fail("%s: storage required on %s!G%d: sheet %r, by hand %r" % (variant, name, result_row, sheet, hand))
    if not near(hand, group["required"][e], 1e-6):
        fail("%s: storage required on %s: by hand %r, engine %r" % (variant, name, hand, group["required"][e]))


# Each neutral case writes its note.
for entry in manifest:
    if "note" in entry:
        wb = openpyxl.load_workbook(entry["file"])
        if not any(isinstance(cell.value, str) and entry["note"] in cell.value
                   for ws in wb.worksheets for row in ws.iter_rows() for cell in row):
            fail("%s: no note %r" % (entry["variant"], entry["note"]))
if sorted(entry["method"] for entry in manifest if entry["variant"].startswith("storage-method")) != [0, 1, 2]:
    fail("not every storage-required method was written")

# The projects must hold what they are meant to show.
deviceless = [entry for entry in manifest if entry["variant"] == "deviceless"]
many = [entry for entry in manifest if entry["variant"] == "many"]
manifest = [entry for entry in manifest if entry["variant"] not in ("deviceless", "many")]
if not deviceless:
    fail("no storage group without outflow devices was written")
if not any(any(k["area"] == 0 for k in s["catchments"]) for entry in manifest for s in entry["scenarios"]):
    fail("no zero-area catchment was written")
if not any(entry["variant"] == "wide" for entry in manifest):
    fail("no project with hundreds of catchments in a group was written")
if not many:
    fail("no project with hundreds of storage groups was written")
if not any(len(entry["events"]) > 26 for entry in manifest):
    fail("no project with more than 26 storm events was written")

structures = []
for entry in manifest:
    structures.append(check_structure(entry, openpyxl.load_workbook(entry["file"])))

inputs = [entry["file"] for entry in manifest + deviceless + many]
# The control: the first catchment's first peak flow on the first catchments sheet, cached wrong.
control = os.path.join(work, "control.xlsx")
control_sheet = structures[0][0][4] if structures[0] else None
control_cell = None
if control_sheet:
    ws = openpyxl.load_workbook(manifest[0]["file"])[control_sheet]
    name_row = find_row(ws, "A", manifest[0]["scenarios"][0]["catchments"][0]["name"], 9)
    control_cell = "I%d" % (name_row + 3)
    make_control(manifest[0]["file"], control, 5, control_cell, "12345", fail)
    inputs.append(control)
out = os.path.join(work, "recalculated")
os.makedirs(out, exist_ok=True)
run_libreoffice(inputs, out, work, fail)


def recalculated(path):
    return os.path.join(out, os.path.basename(path))


def within_limits(variant):
    def check(sheet, cell):
        for problem in formula_limits(cell.value):
            fail("%s: %s!%s has %s" % (variant, sheet, cell.coordinate, problem))
    return check


def check_wide(entry, wb, fresh, structure):
    """A group of 300 catchments: its time of concentration is the highest of the project's inputs."""
    sheets, roles = structure
    required = sheets[roles.index(("required", 0, 0, 0))]
    if wb[required]["A14"].value != "Time of Concentration (min)":
        fail("wide: no time of concentration on %s" % required)
    tc = max(k["tc"] for k in entry["scenarios"][0]["catchments"])
    if fresh[required]["C14"].value != tc:
        fail("wide: time of concentration %r, highest %r" % (fresh[required]["C14"].value, tc))


def check_many(entry, fresh):
    """300 groups: the controlled discharge line's area and weighted coefficient, summed here from
    the project's inputs."""
    details = fresh["2"]
    title = find_row(details, "A", "Scenario #1 (Mitigated)")
    row = find_row(details, "A", "Controlled Discharge", title or 1)
    if title is None or row != title + 1:
        fail("many: no controlled discharge line")
        return
    area = sum(entry["areas"])
    weighted = sum(a * c for a, c in zip(entry["areas"], entry["coefficients"])) / area
    for column, value in (("B", area), ("C", weighted)):
        if not close(details["%s%d" % (column, row)].value, value, 1e-9):
            fail("many: controlled discharge %s %r, expected %r" % (column, details["%s%d" % (column, row)].value,
                                                                   value))


for entry, structure in zip(manifest, structures):
    if not os.path.exists(recalculated(entry["file"])):
        fail("%s: not recalculated" % entry["variant"])
        continue
    fresh = compare_recalculated(entry["variant"], entry["file"], recalculated(entry["file"]), fail,
                                 within_limits(entry["variant"]))
    if structure:
        check_values(entry, openpyxl.load_workbook(entry["file"]), fresh, structure)
    if structure and entry["variant"] == "wide":
        check_wide(entry, openpyxl.load_workbook(entry["file"]), fresh, structure)

for entry in many:
    check_many(entry, compare_recalculated(entry["variant"], entry["file"], recalculated(entry["file"]), fail,
                                           within_limits(entry["variant"])))

# A group without outflow devices: nothing controlled, no depth, and no error or circular reference
# (checked with every cell above).
for entry in deviceless:
    formulas = openpyxl.load_workbook(entry["file"])
    fresh = compare_recalculated(entry["variant"], entry["file"], recalculated(entry["file"]), fail)
    if formulas.sheetnames != ["List of Tables", "1", "2", "3", "4", "5"]:
        fail("deviceless: sheets %r" % formulas.sheetnames)
        continue
    first = find_row(formulas["4"], "A", "Storage-Discharge Summary") + 3
    if fresh["4"]["E%d" % first].value != 0 or formulas["4"]["B%d" % first].value != "-" or \
            fresh["4"]["G%d" % first].value != fresh["4"]["D%d" % first].value:
        fail("deviceless: event line %r %r %r" % (fresh["4"]["E%d" % first].value, formulas["4"]["B%d" % first].value,
                                                 fresh["4"]["G%d" % first].value))
    if formulas["5"].max_row != 8:
        fail("deviceless: controls sheet runs to row %d" % formulas["5"].max_row)

# The second export of the same project in the same run is the same workbook.
by_variant = {entry["variant"]: entry["file"] for entry in manifest}
if "groups" in by_variant and "groups-again" in by_variant:
    a = openpyxl.load_workbook(by_variant["groups"])
    b = openpyxl.load_workbook(by_variant["groups-again"])
    if a.sheetnames != b.sheetnames:
        fail("second export: sheets %r" % b.sheetnames)
    else:
        for sheet in a.sheetnames:
            for row in a[sheet].iter_rows():
                for cell in row:
                    if b[sheet][cell.coordinate].value != cell.value:
                        fail("second export: %s!%s %r, first %r" % (sheet, cell.coordinate,
                                                                  b[sheet][cell.coordinate].value, cell.value))

if control_cell:
    fixed = openpyxl.load_workbook(recalculated(control), data_only=True)[control_sheet][control_cell].value
    right = openpyxl.load_workbook(manifest[0]["file"], data_only=True)[control_sheet][control_cell].value
    if fixed == 12345 or not close(fixed, right, 1e-12):
        fail("control: the wrong cached result %r was not recalculated" % fixed)

if failures:
    print("\n".join(failures[:200]))
    sys.exit(1)
print("checked %d workbooks" % len(manifest))
