"""What the workbook checkers share: LibreOffice's forced recalculation in a throwaway profile, a
control copy with one wrong cached result, and the comparison of every formula cell's cached result
with its recalculated value."""
import os
import re
import subprocess
import zipfile

import openpyxl


def close(a, b, relative):
    if not isinstance(a, (int, float)) or not isinstance(b, (int, float)) or isinstance(a, bool):
        return False
    return abs(a - b) <= relative * max(abs(a), abs(b)) or abs(a - b) <= 1e-12


def run_libreoffice(files, out, work, fail):
    """Recalculates all files in one headless run; the results go to out under the same names."""
    profile = os.path.join(work, "profile")
    os.makedirs(os.path.join(profile, "user"), exist_ok=True)
    with open(os.path.join(profile, "user", "registrymodifications.xcu"), "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<oor:items xmlns:oor="http://openoffice.org/2001/registry" '
                'xmlns:xs="http://www.w3.org/2001/XMLSchema" '
                'xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">\n'
                '<item oor:path="/org.openoffice.Office.Calc/Formula/Load">'
                '<prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>\n'
                '</oor:items>\n')
    env = dict(os.environ)
    # A UTF-8 locale, as desktops run LibreOffice: CHAR() of a code above 127 then has no
    # character, so the workbooks must not build texts with it.
    env.update(LC_ALL="C.UTF-8", LANG="C.UTF-8", HOME=profile)
    command = ["soffice", "-env:UserInstallation=file://" + profile, "--headless", "--norestore",
               "--convert-to", "xlsx", "--outdir", out] + files
    done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=480)
    if done.returncode != 0:
        fail("LibreOffice failed: %s" % done.stdout.decode(errors="replace"))


def make_control(source, target, sheet_index, cell, wrong, fail):
    """A copy of source whose cached result of cell is wrong."""
    with zipfile.ZipFile(source) as zin, zipfile.ZipFile(target, "w", zipfile.ZIP_DEFLATED) as zout:
        for item in zin.infolist():
            data = zin.read(item.filename)
            if item.filename == "xl/worksheets/sheet%d.xml" % sheet_index:
                text = data.decode("utf-8")
                pattern = r'(<c r="%s"[^>]*><f>[^<]*</f><v>)([^<]*)(</v>)' % cell
                text, count = re.subn(pattern, lambda m: m.group(1) + wrong + m.group(3), text)
                if count != 1:
                    fail("control: cell %s not found" % cell)
                data = text.encode("utf-8")
            zout.writestr(item, data)


def formula_limits(formula):
    """What in the formula a spreadsheet refuses: a call of more than 255 arguments, more than 64
    nested calls, more than 8,192 characters. Texts in quotes are skipped."""
    counts, most, deepest, quoted = [], 0, 0, False
    for ch in formula:
        if ch == '"':
            quoted = not quoted
        elif quoted:
            continue
        elif ch == "(":
            counts.append(1)
            deepest = max(deepest, len(counts))
        elif ch == ")" and counts:
            most = max(most, counts.pop())
        elif ch == "," and counts:
            counts[-1] += 1
    problems = []
    if most > 255:
        problems.append("a call of %d arguments" % most)
    if deepest > 64:
        problems.append("%d nested calls" % deepest)
    if len(formula) > 8192:
        problems.append("%d characters" % len(formula))
    return problems


def is_error(value):
    return isinstance(value, str) and (value.startswith("#") or value.startswith("Err:"))


def compare_recalculated(variant, path, recalculated_path, fail, check_formula=None):
    """Fails on any error value and on any formula cell whose cached result differs from LibreOffice's.
    Returns the recalculated workbook (values only)."""
    formulas = openpyxl.load_workbook(path)
    cached = openpyxl.load_workbook(path, data_only=True)
    fresh = openpyxl.load_workbook(recalculated_path, data_only=True)
    for sheet in formulas.sheetnames:
        for row in formulas[sheet].iter_rows():
            for cell in row:
                if check_formula and cell.data_type == "f":
                    check_formula(sheet, cell)
                now = fresh[sheet][cell.coordinate].value
                if is_error(now):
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
    return fresh
