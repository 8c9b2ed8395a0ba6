#!/usr/bin/env python3
"""Checks that every static of the engine and the game resets with the runtime.

A static passes when a `ResetWithRuntime` registration in its header or its .cpp names it (or names
the accessor that holds it, or calls a reset function whose body does), or when its line or the
line above says why it "outlives resets" or that it is "reset by Runtime::Reset" itself.
Usage: check_statics.py [SOURCE_DIR]
"""
import pathlib
import re
import sys

FOLDERS = ["platform", "core", "lessons", "exercises", "hub", "minigames", "creature_ai", "scene_components", "app"]
MARKERS = ("outlives resets", "reset by Runtime::Reset")

IDENT = r"[A-Za-z_][A-Za-z0-9_]*"
STATIC = re.compile(r"^\s*static (?!constexpr\b|const\b|inline constexpr\b|_)")
HEADER_INLINE_VAR = re.compile(r"^inline (?!constexpr)")
GLOBAL_VAR = re.compile(r"^(?!using |namespace |return |struct |class |enum |template|typedef|extern |const |constexpr |static |inline |#|//|\})"
                        r"[A-Za-z_][\w:<>, *&]*\s[*&]?(" + IDENT + r")\s*(=.*|\{.*\})?;\s*(//.*)?$")
FUNC_HEAD = re.compile(r"(" + IDENT + r")\s*\([^()]*\)\s*(const\s*)?\{\s*$")


def is_variable(code):
    """A declaration of a variable rather than of a function (template arguments may hold `()`)."""
    if re.search(r"\boperator\b", code):
        return False
    head = re.split(r"[={]", code, maxsplit=1)[0]
    while re.search(r"<[^<>]*>", head):
        head = re.sub(r"<[^<>]*>", "", head)
    return "(" not in head and head.rstrip().endswith(tuple("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789;")) or (
        "(" not in head and ("=" in code or "{" in code))


def declared_name(line):
    head = re.split(r"[={;]", line.split("//")[0], maxsplit=1)[0]
    names = re.findall(IDENT, head)
    return names[-1] if names else None


def registrations(lines):
    """The text of each ResetWithRuntime statement (it may span lines)."""
    out = []
    for i, line in enumerate(lines):
        if "ResetWithRuntime" not in line or line.lstrip().startswith("//") or "#include" in line:
            continue
        if re.search(r"ResetWithRuntime\s*\(|class ResetWithRuntime", line):
            continue
        text, j = line, i
        while not re.search(r"\}\s*;\s*(//.*)?$", lines[j]) and j + 1 < len(lines):
            j += 1
            text += "\n" + lines[j]
        out.append(text)
    return out


def body_of(function, lines):
    """The body of `function` (a definition `...function(...) {`), or ''."""
    for i, line in enumerate(lines):
        if re.search(r"\b" + re.escape(function) + r"\s*\([^()]*\)\s*(const\s*)?\{", line):
            if line.rstrip().endswith("}"):
                return line
            indent = len(line) - len(line.lstrip())
            body = []
            for later in lines[i + 1:]:
                if later.strip() == "}" and len(later) - len(later.lstrip()) == indent:
                    break
                body.append(later)
            return "\n".join(body)
    return ""


def covered_text(regs, lines, accessors):
    """Registrations, plus the bodies of the functions they name and of those they call (but not
    of the accessors that hold statics: naming one resets what it holds, not what it mentions)."""
    text = "\n".join(regs)
    called = set(re.findall(r"\b(" + IDENT + r")\s*\(", text))
    called |= set(re.findall(r"\{\s*&?(?:\w+::)?(" + IDENT + r")\s*\}", text))
    seen = set()
    for _ in range(2):  # the reset function, and what it calls
        extra = ""
        for fn in called - seen - accessors:
            seen.add(fn)
            extra += "\n" + body_of(fn, lines)
        text += extra
        called = set(re.findall(r"\b(" + IDENT + r")\s*\(", extra))
    return text


def marked(lines, i):
    return any(m in lines[i] or (i > 0 and m in lines[i - 1]) for m in MARKERS)


def statics_of(path, lines):
    """(line number, name, accessor or None) for each mutable static in the file."""
    found = []
    header = path.suffix == ".h"
    enclosing = []  # (indent, function name)
    for i, line in enumerate(lines):
        code = line.split("//")[0]
        indent = len(line) - len(line.lstrip())
        m = FUNC_HEAD.search(code)
        if m and not code.lstrip().startswith(("if", "for", "while", "switch")):
            enclosing.append((indent, m.group(1)))
        if line.strip() == "}" or line.strip().startswith("};"):
            while enclosing and enclosing[-1][0] >= indent:
                enclosing.pop()
        if "ResetWithRuntime" in code or "static_assert" in code or "static_cast" in code:
            continue
        if (STATIC.search(code) or (header and HEADER_INLINE_VAR.search(code))) and is_variable(code):
            # a function-local static is known by its accessor too
            in_function = enclosing and enclosing[-1][0] < indent
            found.append((i, declared_name(code), enclosing[-1][1] if in_function else None))
        elif not header and GLOBAL_VAR.search(code) and is_variable(code):
            found.append((i, GLOBAL_VAR.search(code).group(1), None))
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent)
    missing = []
    for folder in FOLDERS:
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in (".h", ".cpp") or path.name == "ResetWithRuntime.h":
                continue
            lines = path.read_text(encoding="utf-8").split("\n")
            statics = statics_of(path, lines)
            if not statics:
                continue
            sibling = path.with_suffix(".cpp" if path.suffix == ".h" else ".h")
            both = lines + (sibling.read_text(encoding="utf-8").split("\n") if sibling.exists() else [])
            accessors = {accessor for _, _, accessor in statics if accessor}
            text = covered_text(registrations(both), both, accessors)
            per_accessor = {}
            for _, _, accessor in statics:
                per_accessor[accessor] = per_accessor.get(accessor, 0) + 1
            for i, name, accessor in statics:
                if marked(lines, i):
                    continue
                if name and re.search(r"\b" + re.escape(name) + r"\b", text):
                    continue
                # an accessor's reset covers its static when it holds just the one
                sole = accessor and per_accessor[accessor] == 1
                if sole and re.search(r"\b" + re.escape(accessor) + r"\s*\(\s*\)", text):
                    continue
                missing.append(f"{path.relative_to(root)}:{i + 1}: {lines[i].strip()}")
    if missing:
        print("These statics do not reset with the runtime: register an engine::ResetWithRuntime beside\n"
              "each (see docs/ARCHITECTURE.md), or say on its line why it outlives resets.")
        print("\n".join(missing))
        return 1
    print("every static resets with the runtime")
    return 0


if __name__ == "__main__":
    sys.exit(main())
