#!/usr/bin/env python3
"""Writes the trace-text table of the main program.

Every traced function opens its guard with CALL_TRACE_GUARD(); as the first statement of its
body. A constructor may instead wrap its first member initialiser in CALL_TRACE_INIT(...); its
text then names that member. The table is ordered by source file (top-level sources
alphabetically, then the folders in FOLDER_ORDER with their sub-folders) and by line; a marker
anywhere else is an error, so the table and the guards cannot drift apart.

usage: gen_trace_table.py SOURCE_ROOT OUTPUT_CPP
"""

import hashlib
import os
import re
import sys

FOLDER_ORDER = ["Commands", "Data", "Exports", "Formulas", "General", "GUI", "Plan", "Profile",
                "Results", "SaveLoad", "Timeseries"]
EXTENSIONS = (".cpp", ".h")
GUARD = "CALL_TRACE_GUARD"
INIT = "CALL_TRACE_INIT"
IDENT = r"[A-Za-z_][A-Za-z0-9_]*"


class TraceError(Exception):
    pass


def ordered_files(root):
    def walk(rel):
        full = os.path.join(root, rel)
        entries = sorted(os.listdir(full))
        files = [e for e in entries if e.endswith(EXTENSIONS) and os.path.isfile(os.path.join(full, e))]
        dirs = [e for e in entries if os.path.isdir(os.path.join(full, e))]
        out = [os.path.join(rel, f) if rel else f for f in files]
        if not rel:
            dirs = [d for d in FOLDER_ORDER if d in dirs] + [d for d in dirs if d not in FOLDER_ORDER]
        for d in dirs:
            out += walk(os.path.join(rel, d) if rel else d)
        return out

    return walk("")


def strip_code(text):
    """Blanks comments, string and character literals, keeping every offset and newline."""
    out = list(text)
    i, n = 0, len(text)

    def blank(a, b):
        for k in range(a, b):
            if out[k] != "\n":
                out[k] = " "

    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            blank(i, j)
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            blank(i, j)
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            j = n if end < 0 else end + len(m.group(1)) + 2
            blank(i + 1, j)
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # digit separator
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            blank(i + 1, min(j, n))
            i = j + 1
        elif c == "#" and (i == 0 or text[i - 1] == "\n" or text[:i].rsplit("\n", 1)[-1].strip() == ""):
            # preprocessor line with continuations
            j = i
            while True:
                k = text.find("\n", j)
                if k < 0:
                    k = n
                    break
                if text[k - 1] == "\\":
                    j = k + 1
                    continue
                break
            blank(i, k)
            i = k
        else:
            i += 1
    return "".join(out)


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def head_start(code, brace):
    """Start of the declaration that ends at the brace: after the previous ; { } at depth 0,
    or after an access specifier."""
    depth = 0
    i = brace - 1
    while i >= 0:
        c = code[i]
        if c in ")]":
            depth += 1
        elif c in "([":
            depth -= 1
        elif depth == 0 and c in ";{}":
            break
        elif depth == 0 and c == ":" and code[i - 1] != ":" and code[i + 1] != ":":
            before = code[:i].rstrip()
            if re.search(r"\b(public|protected|private|signals|slots)\s*$", before):
                break
        i -= 1
    return i + 1


NAME_RE = re.compile(r"((?:" + IDENT + r"(?:\s*<[^<>;{}()]*>)?\s*::\s*)*(?:~?" + IDENT +
                     r"|operator\s*(?:\(\)|\[\]|[^\s(A-Za-z_]+|" + IDENT + r")))\s*$")


def function_name(code, start, end):
    """Name and offset of the function declared in code[start:end] (the head before the body)."""
    head = code[start:end]
    # Drop a constructor's initialiser list: the first ':' at depth 0 after the parameter list.
    depth = 0
    name_paren = -1
    for k, c in enumerate(head):
        if c == "<" and depth == 0:
            continue
        if c == "(":
            if depth == 0 and name_paren < 0:
                before = head[:k]
                if NAME_RE.search(before) and not re.search(r"\b(if|for|while|switch|return|sizeof|decltype|alignof)\s*$", before):
                    name_paren = k
            depth += 1
        elif c == ")":
            depth -= 1
    if name_paren < 0:
        return None
    m = NAME_RE.search(head[:name_paren])
    name = re.sub(r"\s+", "", m.group(1))
    name = re.sub(r"<[^<>]*>", "", name)  # Maybe<T>::value -> Maybe::value
    name = name.replace("operator", "operator", 1)
    return name, start + m.start(1)


def scope_stack_names(code, pos, brace_kinds):
    names = []
    for open_pos, kind, name in brace_kinds:
        if open_pos < pos and kind in ("namespace", "class") and name:
            names.append(name)
    return names


def parse_file(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8") as f:
        text = f.read()
    code = strip_code(text)
    if GUARD not in code and INIT not in code:
        return []

    # Pair braces and classify the scopes that qualify names.
    stack = []
    kinds = {}  # open brace offset -> (kind, name, close offset)
    for i, c in enumerate(code):
        if c == "{":
            s = head_start(code, i)
            head = code[s:i]
            m = re.search(r"\b(namespace)\s+(" + IDENT + r"(?:::" + IDENT + r")*)?\s*$", head)
            k = re.search(r"\b(class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?(?:[A-Z_]+_EXPORT\s+)?(" + IDENT +
                          r")[^;{}()]*$", head)
            if m:
                kinds[i] = ["namespace", m.group(2) or "", None]
            elif k and not re.search(r"\benum\b", head):
                kinds[i] = ["class", k.group(2), None]
            else:
                kinds[i] = ["block", "", None]
            stack.append(i)
        elif c == "}":
            if stack:
                kinds[stack.pop()][2] = i

    def enclosing(pos):
        names = []
        for o, (kind, name, close) in sorted(kinds.items()):
            if o < pos and (close is None or close > pos) and kind in ("namespace", "class") and name:
                names.append(name)
        return names

    def innermost_block(pos):
        best = None
        for o, (kind, name, close) in kinds.items():
            if o < pos and (close is None or close > pos) and (best is None or o > best):
                best = o
        return best

    entries = []
    for m in re.finditer(r"\b(" + GUARD + "|" + INIT + r")\s*\(", code):
        marker_line = line_of(code, m.start())
        where = "%s:%d" % (rel, marker_line)
        if m.group(1) == GUARD:
            before = code[:m.start()].rstrip()
            if not before.endswith("{"):
                raise TraceError(where + ": the trace guard must be the first statement of a function body")
            brace = len(before) - 1
            s = head_start(code, brace)
            found = function_name(code, s, brace)
            if not found or re.search(r"\]\s*(\([^()]*\))?\s*(mutable\s*)?(->[^{]*)?$", code[s:brace]):
                raise TraceError(where + ": the trace guard is not in a function body")
            name, name_pos = found
            if kinds.get(brace, ["block"])[0] != "block":
                raise TraceError(where + ": the trace guard is not in a function body")
            parent = innermost_block(brace)
            if parent is not None and kinds[parent][0] == "block":
                raise TraceError(where + ": the trace guard is in a nested block")
        else:
            before = code[:m.start()].rstrip()
            mm = re.search(r"(" + IDENT + r")\s*[({]$", before)
            colon = re.search(r"(?<!:):\s*(" + IDENT + r")\s*[({]$", before)
            if not mm or not colon:
                raise TraceError(where + ": the trace initialiser must wrap a constructor's first member initialiser")
            colon_pos = colon.start()
            s = head_start(code, colon_pos)
            found = function_name(code, s, colon_pos)
            if not found:
                raise TraceError(where + ": no constructor before the trace initialiser")
            _, name_pos = found
            name = mm.group(1)
        qualifiers = [q for q in enclosing(name_pos)]
        if m.group(1) == GUARD and "::" not in name.split("operator")[0]:
            name = "::".join(qualifiers + [name])
        elif m.group(1) == GUARD:
            ns = [q for q in qualifiers]
            name = "::".join(ns + [name]) if ns and not name.startswith(ns[-1] + "::") else name
        text_line = line_of(code, name_pos)
        entries.append((rel.replace(os.sep, "/"), marker_line, "%s (%d): %s" % (rel.replace(os.sep, "/"), text_line, name)))
    entries.sort(key=lambda e: e[1])
    return entries


def c_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


def main():
    root, output = sys.argv[1], sys.argv[2]
    entries = []
    try:
        for rel in ordered_files(root):
            entries += parse_file(root, rel)
    except TraceError as e:
        sys.stderr.write("error: %s\n" % e)
        return 1
    digest = hashlib.sha256("\n".join(e[2] for e in entries).encode("utf-8")).hexdigest()[:16]
    lines = ["// Generated by tools/gen_trace_table.py from the sources; do not edit.",
             '#include "CallTraceTable.h"', "",
             "namespace {", "const CallTraceTable::Entry k_Entries[] = {"]
    for rel, marker_line, text in entries:
        lines.append("    {%s, %d, %s}," % (c_string(rel), marker_line, c_string(text)))
    if not entries:
        lines.append('    {"", 0, ""},')
    lines += ["};", "} // namespace", "",
              "const CallTraceTable::Entry *CallTraceTable::entries()", "{", "    return k_Entries;", "}", "",
              "int CallTraceTable::size()", "{", "    return %d;" % len(entries), "}", "",
              "const char *CallTraceTable::hash()", "{", "    return %s;" % c_string(digest), "}", ""]
    content = "\n".join(lines)
    if os.path.exists(output):
        with open(output, encoding="utf-8") as f:
            if f.read() == content:
                return 0
    os.makedirs(os.path.dirname(output) or ".", exist_ok=True)
    with open(output, "w", encoding="utf-8") as f:
        f.write(content)
    return 0


if __name__ == "__main__":
    sys.exit(main())
