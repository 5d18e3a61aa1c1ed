#!/usr/bin/env python3
"""Turns string and character literals that build a QString or QChar into UTF-16 literals.

With QT_NO_CAST_FROM_ASCII a plain "text" no longer becomes a QString by itself, so every place that relied on
that conversion stops compiling. This script finds those places from the compiler's own errors and rewrites
them, so it can be run again whenever branches written before the define was on are merged:

    scripts/ascii-literals.py [BUILD_DIR]          # BUILD_DIR defaults to build, configured by scripts/build.sh
    scripts/ascii-literals.py --only tests/mail    # only the sources whose path contains tests/mail
    scripts/ascii-literals.py --contextless        # lists connect() calls that have no context object

It runs every entry of BUILD_DIR/compile_commands.json (and fuzz/*.cpp with the core library's flags) through
`g++ -fsyntax-only -DQT_NO_CAST_FROM_ASCII`, two at a time (-j to change), reads the errors that the define
causes, and rewrites the literal the error points at:
    "text"            -> u"text"_s          (a .cpp gets `using namespace Qt::StringLiterals;` after its includes)
    "text" in a .h    -> QStringLiteral("text")
    QString("text")   -> u"text"_s / QStringLiteral("text")
    'c'               -> u'c'
then compiles again the files with errors it could not rewrite (--thorough: every file that failed), until
nothing is left that it can rewrite; the build that follows is the final check. What it cannot
decide (a runtime const char * or QByteArray, a literal whose bytes are not plain UTF-8 text) is listed at the
end with the compiler's message, for a person to fix. Only files under src/, tests/, bench/ and fuzz/ are
edited; the text of every literal stays exactly the same.
"""
import argparse
import json
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
EDITABLE = ("src/", "tests/", "bench/", "fuzz/")
DIAGNOSTIC = re.compile(r"^(?P<file>[^\s:][^:]*):(?P<line>\d+):(?P<col>\d+): +(?P<kind>error|warning|note|required from here|required from)[: ]?(?P<msg>.*)$")
STRING_PREFIX = re.compile(r'(?:u8|u|U|L)?R?"')
USING_LINE = "using namespace Qt::StringLiterals;"


# ---------------------------------------------------------------- compile commands

def load_commands(build_dir):
    entries = json.loads((build_dir / "compile_commands.json").read_text())
    commands = {}
    core_flags = None
    for entry in entries:
        args = entry.get("arguments") or shlex.split(entry["command"])
        commands[entry["file"]] = (entry["directory"], syntax_only(args))
        if core_flags is None and "orvane_core.dir" in " ".join(args):
            core_flags = (entry["directory"], args, entry["file"])
    # The fuzz targets are only configured for clang builds; their sources are checked with the core's flags.
    if core_flags is not None:
        directory, args, file = core_flags
        for source in sorted((ROOT / "fuzz").glob("*.cpp")):
            if str(source) not in commands:
                commands[str(source)] = (directory, syntax_only([str(source) if a == file else a for a in args]))
    return commands


def syntax_only(args):
    out = []
    skip = False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg == "-o":
            skip = True
            continue
        if arg in ("-c", "-Werror", "-g") or arg.startswith("-DQT_ASCII_CAST_WARNINGS"):
            continue
        out.append(arg)
    if "-DQT_NO_CAST_FROM_ASCII" not in out:
        out.insert(1, "-DQT_NO_CAST_FROM_ASCII")
    return out + ["-fsyntax-only", "-w", "-fmax-errors=0", "-fno-diagnostics-show-caret",
                  "-fdiagnostics-column-unit=byte", "-fdiagnostics-column-origin=1", "-fno-diagnostics-color"]


def compile_all(commands, files, jobs):
    def run(file):
        directory, args = commands[file]
        done = subprocess.run(args, cwd=directory, capture_output=True, text=True, errors="replace")
        return file, done.returncode, done.stderr
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        yield from pool.map(run, files)


# ---------------------------------------------------------------- reading the errors

class Diagnostic:
    def __init__(self, file, line, col, msg, context, from_context=False):
        self.file, self.line, self.col, self.msg, self.context = file, line, col, msg, context
        self.from_context = from_context
        self.repeats = 1

    def __str__(self):
        return f"{relative(self.file)}:{self.line}:{self.col}: {self.msg}"


def parse_errors(stderr, directory):
    errors = []
    context = []
    for text in stderr.splitlines():
        match = DIAGNOSTIC.match(text)
        if not match:
            if not text.startswith((" ", "In file included from")):
                context = []  # a heading: a new instantiation chain or function starts
            continue
        file = os.path.normpath(os.path.join(directory, match["file"]))
        place = (file, int(match["line"]), int(match["col"]))
        if match["kind"].startswith("required from"):
            context.append(place)
        elif match["kind"] == "error":
            errors.append(Diagnostic(*place, match["msg"].strip(), context))
            context = []
    return errors


def relative(file):
    try:
        return str(Path(file).relative_to(ROOT))
    except ValueError:
        return file


def editable(file):
    return relative(file).startswith(EDITABLE)


QSTRING_TYPES = ("QString", "QChar", "QStringList", "QStringView", "QAnyStringView")


def caused_by_define(msg):
    """Whether an error message is one of those QT_NO_CAST_FROM_ASCII brings."""
    if re.search(r"‘[^’]*QString::[^’]*\(const char\*\)( const)?’ is private"
                 r"|deleted function ‘(constexpr )?QChar::QChar\((char|uchar|unsigned char)\)’"
                 r"|deleted function ‘QVariant::QVariant\(const char\*\)’", msg):
        return True
    if WRONG_TARGET.search(msg):
        return True
    if re.search(r"from ‘const char ?\[\d+\]’ to|from ‘char’ to|from ‘const char\*’ to", msg):
        return any(t in msg for t in QSTRING_TYPES)
    if re.search(r"no match for ‘operator", msg) or "no matching function for call to" in msg:
        return "const char [" in msg and any(t in msg for t in QSTRING_TYPES)
    return False


# ---------------------------------------------------------------- finding the literal in the source

class Source:
    """A file's text with the spans of its string and character literals, code-aware (comments skipped)."""
    def __init__(self, path):
        self.path = path
        self.text = Path(path).read_text()
        self.line_starts = [0] + [m.end() for m in re.finditer("\n", self.text)]
        self.literals = scan_literals(self.text)
        self.edits = {}

    def offset(self, line, col):
        return self.line_starts[line - 1] + col - 1

    def literal_at(self, pos):
        for span in self.literals:
            if span[0] <= pos < span[1]:
                return span
        return None

    def literals_between(self, start, end):
        return [s for s in self.literals if s[0] >= start and s[1] <= end]


def scan_literals(text):
    """Spans (start, end, kind) of string and char literals; adjacent string pieces are joined into one span."""
    spans = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            close = text.find("*/", i + 2)
            i = n if close < 0 else close + 2
        elif c == "#" and (i == 0 or text[text.rfind("\n", 0, i) + 1:i].strip() == ""):
            i = end_of_directive(text, i)
        elif c == '"' or (c in "uULR" and STRING_PREFIX.match(text, i) and not word_char(text, i - 1)):
            m = STRING_PREFIX.match(text, i)
            end = end_of_string(text, m.end() - 1, "R" in m.group(0))
            if spans and spans[-1][2] == "string" and only_space(text[spans[-1][1]:i]):
                spans[-1] = (spans[-1][0], end, "string")
            else:
                spans.append((i, end, "string"))
            i = end
        elif c == "'" and (not word_char(text, i - 1) or char_prefix(text, i)):
            end = i + 1
            while end < n and text[end] != "'":
                end += 2 if text[end] == "\\" else 1
            spans.append((i - len(char_prefix(text, i)), end + 1, "char"))
            i = end + 1
        elif word_char(text, i):
            while i < n and word_char(text, i):
                i += 1
        else:
            i += 1
    return spans


def word_char(text, i):
    return 0 <= i < len(text) and (text[i].isalnum() or text[i] == "_")


def char_prefix(text, i):
    """The encoding prefix of the character literal whose quote is at i ('' when there is none)."""
    match = re.search(r"(?<![\w])(u8|u|U|L)$", text[max(0, i - 3):i])
    return match[1] if match else ""


def only_space(text):
    return re.fullmatch(r"(\s|//[^\n]*\n|/\*.*?\*/)*", text, re.S) is not None


def end_of_directive(text, i):
    while True:
        j = text.find("\n", i)
        if j < 0:
            return len(text)
        if text[j - 1] != "\\":
            return j
        i = j + 1


def end_of_string(text, quote, raw):
    if raw:
        paren = text.index("(", quote)
        delimiter = ")" + text[quote + 1:paren] + '"'
        return text.index(delimiter, paren) + len(delimiter)
    j = quote + 1
    while text[j] != '"':
        j += 2 if text[j] == "\\" else 1
    end = j + 1
    while word_char(text, end):  # a user-defined suffix such as _s
        end += 1
    return end


def matching_open(text, close):
    pairs = {")": "(", "}": "{", "]": "["}
    opener, depth = pairs[text[close]], 0
    for i in range(close, -1, -1):
        if text[i] == text[close]:
            depth += 1
        elif text[i] == opener:
            depth -= 1
            if depth == 0:
                return i
    return None


def argument_spans(source, open_pos):
    """Top-level argument spans of the call or brace list opened at open_pos."""
    text, depth, start, spans = source.text, 0, open_pos + 1, []
    closer = {"(": ")", "{": "}", "[": "]"}[text[open_pos]]
    i = open_pos
    while i < len(text):
        literal = source.literal_at(i)
        if literal:
            i = literal[1]
            continue
        c = text[i]
        if c in "({[":
            depth += 1
        elif c in ")}]":
            depth -= 1
            if depth == 0:
                spans.append((start, i))
                return spans
        elif c == "," and depth == 1:
            spans.append((start, i))
            start = i + 1
        i += 1
    return spans


def whole_literal(source, span):
    """The literal when an argument is nothing but a literal."""
    start, end = span
    text = source.text[start:end].strip()
    start += len(source.text[start:end]) - len(source.text[start:end].lstrip())
    literal = source.literal_at(start)
    if literal and literal[0] == start and literal[1] - literal[0] == len(text):
        return literal
    return None


def literals_for(source, diagnostic):
    """The literals the error is about, or [] when the script cannot tell."""
    text = source.text
    pos = source.offset(diagnostic.line, diagnostic.col)
    literal = source.literal_at(pos)
    if literal:
        return [literal]
    c = text[pos] if pos < len(text) else ""
    types = call_types(diagnostic.msg)
    if c == ")":
        opener = matching_open(text, pos)
        inner = whole_literal(source, (opener + 1, pos)) if opener is not None else None
        return [inner] if inner else beside_operand(source, operand_start(text, opener), pos + 1)
    if c == "}":
        return braced_literals(source, pos, diagnostic.repeats)
    if c == "?":
        return conditional_literals(source, pos)
    if c == "(" or ((types is not None or diagnostic.from_context) and word_char(text, pos)):
        chosen = call_literals(source, pos, types)
        return chosen if types is not None or diagnostic.from_context or len(chosen) == diagnostic.repeats else []
    if word_char(text, pos):
        end = pos
        while word_char(text, end):
            end += 1
        return beside_operand(source, pos, end)
    if not c or c not in "+=!<>|&-":
        return []
    operands = re.search(r"operand types are ‘(.*)’ and ‘(.*)’\)", diagnostic.msg)
    after = literal_after(source, operator_end(text, pos))
    before = literal_before(source, pos)
    if operands:
        wanted = []
        if "const char [" in operands[1] and before:
            wanted.append(before)
        if "const char [" in operands[2] and after:
            wanted.append(after)
        return wanted
    return [after] if after else [before] if before else []


def operand_start(text, opener):
    """Where the call whose ( is at opener starts: name(...), a.b(...), ns::f(...)."""
    if opener is None:
        return 0
    i = opener
    while i > 0 and (word_char(text, i - 1) or text[i - 1] in ".:>" and text[i - 2:i] != " >"):
        i -= 1
    return i


def convertible(source, span):
    """A literal still in its plain form (no encoding prefix, no suffix)."""
    piece = source.text[span[0]:span[1]]
    if span[2] == "char":
        return piece.startswith("'")
    return re.match(r'(u8)?R?"', piece) is not None and not re.search(r'"\w+$', piece)


def beside_operand(source, start, end):
    """GCC points at the QString operand of a + or ==; the literal is the other operand, before or after it."""
    text = source.text
    candidates = []
    before = start - 1
    while before >= 0 and text[before] in " \t\n":
        before -= 1
    if before >= 0 and text[before] in "+=<>":
        literal = literal_before(source, before + 1)
        if literal and convertible(source, literal):
            candidates.append(literal)
    after = end
    while after < len(text) and text[after] in " \t\n":
        after += 1
    if after < len(text) and text[after] in "+=!<>":
        literal = literal_after(source, operator_end(text, after))
        if literal and convertible(source, literal):
            candidates.append(literal)
    return candidates if len(candidates) == 1 else []


def braced_literals(source, close, repeats):
    """The literals of a brace list, nested lists included, when there is one error for each of them."""
    opener = matching_open(source.text, close)
    if opener is None:
        return []
    found, depth, i = [], 0, opener
    while i <= close:
        literal = source.literal_at(i)
        if literal:
            if depth == 0 and whole_element(source, literal) and convertible(source, literal):
                found.append(literal)
            i = literal[1]
            continue
        depth += source.text[i] in "([" and 1 or 0
        depth -= source.text[i] in ")]" and 1 or 0
        i += 1
    return found if len(found) == repeats else []


def whole_element(source, literal):
    """Whether the literal is a list element of its own (between , { and }), not part of an expression."""
    text = source.text
    before = text[:literal[0]].rstrip()
    after = text[literal[1]:].lstrip()
    return before[-1:] in (",", "{") and after[:1] in (",", "}")


def conditional_literals(source, question):
    """cond ? "a" : "b" needs both branches as QString."""
    first = literal_after(source, question + 1)
    if not first:
        return []
    rest = source.text[first[1]:].lstrip()
    if not rest.startswith(":"):
        return []
    colon = source.text.index(":", first[1])
    second = literal_after(source, colon + 1)
    return [first, second] if second else []


def call_types(msg):
    match = re.search(r"no matching function for call to ‘[^‘’]*?\((.*)\)’", msg)
    return split_types(match[1]) if match else None


def split_types(text):
    depth, start, parts = 0, 0, []
    for i, c in enumerate(text):
        if c in "<([":
            depth += 1
        elif c in ">)]":
            depth -= 1
        elif c == "," and depth == 0:
            parts.append(text[start:i].strip())
            start = i + 1
    parts.append(text[start:].strip())
    return parts


def call_literals(source, pos, types):
    """Literal arguments of the call at pos; with the argument types known, only those of type const char [N]."""
    text = source.text
    while pos < len(text) and text[pos] != "(":
        if not (word_char(text, pos) or text[pos] in ":.->< \t"):
            return []
        pos += 1
    if pos >= len(text):
        return []
    args = argument_spans(source, pos)
    chosen = []
    for index, span in enumerate(args):
        literal = whole_literal(source, span)
        if literal is None:
            continue
        if types is None or (index < len(types) and re.match(r"const char ?\[|char$", types[index])):
            chosen.append(literal)
    return chosen


def operator_end(text, pos):
    while pos < len(text) and text[pos] in "+=!<>|&-":
        pos += 1
    return pos


def literal_after(source, pos):
    while pos < len(source.text) and source.text[pos] in " \t\n":
        pos += 1
    literal = source.literal_at(pos)
    return literal if literal and literal[0] == pos else None


def literal_before(source, pos):
    pos -= 1
    while pos >= 0 and source.text[pos] in " \t\n=!<>+":
        pos -= 1
    literal = source.literal_at(pos)
    return literal if literal and literal[1] == pos + 1 else None


# ---------------------------------------------------------------- rewriting

def plain_text(body):
    """False when an escape would change meaning in UTF-16 (a byte \\x80-\\xff or octal above \\177)."""
    for m in re.finditer(r"\\(x[0-9a-fA-F]+|[0-7]{1,3}|.)", body):
        esc = m.group(1)
        if esc.startswith("x") and int(esc[1:], 16) > 0x7F:
            return False
        if esc[0] in "01234567" and int(esc, 8) > 0o177:
            return False
    return True


def rewrite(source, span, is_header):
    """Replacement text for one literal (with QString( ) around it when present), or None."""
    start, end, kind = span
    text = source.text
    piece = text[start:end]
    if kind == "char":
        if piece[0] != "'" or not plain_text(piece):
            return None
        return (start, end, "u" + piece)
    if re.search(r'"[A-Za-z_]\w*$', piece) or not plain_text(piece):
        return None  # already has a suffix, or bytes that are not text
    pieces = re.sub(r'(?<![\w"])(u8|u|U|L)(?=R?")', "", piece)
    if pieces != piece and not re.match(r"u8", piece):
        return None  # already a wide literal: the error is somewhere else
    before = text[:start].rstrip()
    after = text[end:].lstrip()
    functional = re.search(r"\bQString\s*\($", before) and after.startswith(")")
    if functional:
        start = re.search(r"\bQString\s*\($", before).start()
        end = end + (len(text[end:]) - len(after)) + 1
    replacement = f"QStringLiteral({pieces})" if is_header else f"u{pieces}_s"
    return (start, end, replacement)


def apply_edits(source):
    text = source.text
    edits = without_overlaps(source.edits)
    for start, end, replacement in reversed(edits):
        text = text[:start] + replacement + text[end:]
    if not source.path.endswith(".h") and any("_s" in r and not r.startswith("QStringLiteral") and r.endswith("_s")
                                              for _, r in source.edits.values()):
        text = add_using(text)
    Path(source.path).write_text(text)
    return len(edits)


def without_overlaps(edits):
    """Where QString("x") and "x" were both asked for, the wider edit wins."""
    kept = []
    for start, (end, replacement) in sorted(edits.items()):
        if kept and start < kept[-1][1]:
            if end - start > kept[-1][1] - kept[-1][0]:
                kept[-1] = (start, end, replacement)
            continue
        kept.append((start, end, replacement))
    return kept


def add_using(text):
    if re.search(r"using namespace Qt(::Literals)?(::StringLiterals)?;", text):
        return text
    lines = text.split("\n")
    last_include = None
    in_comment = False
    for index, line in enumerate(lines):
        stripped = line.strip()
        if in_comment:
            in_comment = "*/" not in stripped
            continue
        if stripped.startswith("/*"):
            in_comment = "*/" not in stripped
            continue
        if stripped.startswith("#include"):
            last_include = index
        elif stripped and not stripped.startswith(("#", "//")):
            break
    at = 0 if last_include is None else last_include + 1
    lines[at:at] = ["", USING_LINE]
    return "\n".join(lines)


# ---------------------------------------------------------------- the loop

def convert(build_dir, jobs, only, thorough):
    commands = load_commands(build_dir)
    files = [f for f in commands if editable(f) or "_autogen" in f]
    if only:
        files = [f for f in files if any(o in f for o in only)]
    changed_total, rounds = 0, 0
    while files and rounds < 12:
        rounds += 1
        print(f"round {rounds}: compiling {len(files)} files", file=sys.stderr, flush=True)
        sources, failing, unsure, left = {}, [], [], []
        for file, code, stderr in compile_all(commands, files, jobs):
            if code == 0:
                continue
            failing.append(file)
            if not read_errors(stderr, commands[file][0], sources, left):
                unsure.append(file)
        changed = sum(apply_edits(source) for source in sources.values())
        changed_total += changed
        print(f"round {rounds}: {changed} literals rewritten in {len(sources)} files; "
              f"{len(failing)} files failed, {len(unsure)} with errors not rewritten", file=sys.stderr, flush=True)
        if changed == 0:
            report_left(left, failing)
            break
        # A file whose every error was rewritten compiles now; the others are compiled again (--thorough: all).
        files = failing if thorough else unsure
    print(f"{changed_total} literals rewritten in {rounds} rounds", file=sys.stderr)


def read_errors(stderr, directory, sources, left):
    """Queues an edit for every error the define caused; False when some error was left as it is."""
    resolved = True
    diagnostics = parse_errors(stderr, directory)
    repeats = {}
    for diagnostic in diagnostics:
        key = (diagnostic.file, diagnostic.line, diagnostic.col, diagnostic.msg)
        repeats[key] = repeats.get(key, 0) + 1
    for diagnostic in diagnostics:
        place = where(diagnostic)
        if place is diagnostic:
            place.repeats = repeats[(diagnostic.file, diagnostic.line, diagnostic.col, diagnostic.msg)]
        if place is None or (place is diagnostic and not caused_by_define(diagnostic.msg)):
            resolved = False
            if place is None and (caused_by_define(diagnostic.msg) or diagnostic.context):
                left.append(diagnostic)
            continue
        source = sources.get(place.file) or sources.setdefault(place.file, Source(place.file))
        if not queue_edit(source, place, diagnostic):
            left.append(diagnostic)
            resolved = False
    return resolved


def where(diagnostic):
    """The place in our own sources to look at: the error itself, or the last of our lines that led to it."""
    if editable(diagnostic.file):
        return diagnostic
    ours = [c for c in diagnostic.context if editable(c[0])]
    if not ours or not (caused_by_define(diagnostic.msg) or "const char" in diagnostic.msg):
        return None
    file, line, col = ours[-1]
    return Diagnostic(file, line, col, diagnostic.msg, [], from_context=True)


WRONG_TARGET = re.compile(r"cannot convert ‘(const )?QString’ to ‘((const )?QByteArray&?|const char\*|char\*)’"
                          r"|reference of type ‘const QByteArray&’ from expression of type ‘QString’")


def queue_edit(source, place, diagnostic):
    if WRONG_TARGET.search(diagnostic.msg):
        return undo_literal(source, place)
    literals = literals_for(source, place)
    if not literals:
        return False
    is_header = source.path.endswith(".h")
    for literal in literals:
        edit = rewrite(source, literal, is_header)
        if edit is None:
            return False
        start, end, replacement = edit
        source.edits[start] = (end, replacement)
    return True


def undo_literal(source, place):
    """Where the argument wants bytes, u"text"_s / QStringLiteral("text") turn back into "text"."""
    pos = source.offset(place.line, place.col)
    text = source.text
    literal = source.literal_at(pos + 1)
    if literal is None:
        return False
    piece = text[literal[0]:literal[1]]
    if piece.startswith("u") and piece.endswith('"_s'):
        source.edits[literal[0]] = (literal[1], piece[1:-2])
    elif text[:literal[0]].rstrip().endswith("QStringLiteral(") and text[literal[1]:].lstrip().startswith(")"):
        start = text.rindex("QStringLiteral(", 0, literal[0])
        source.edits[start] = (text.index(")", literal[1]) + 1, piece)
    else:
        return False
    return True


def report_left(left, failing):
    seen = set()
    for diagnostic in left:
        key = str(diagnostic)
        if key not in seen:
            seen.add(key)
            print(f"left for a person: {key}", file=sys.stderr)
    other = [f for f in failing if not any(d.file == f for d in left)]
    for file in other:
        print(f"still failing (other errors): {relative(file)}", file=sys.stderr)


# ---------------------------------------------------------------- connects without a context object

CONTEXTLESS = re.compile(r"(static inline typename std::enable_if<[^{;]*?QMetaObject::Connection>::type\s+"
                         r"connect\(const typename QtPrivate::FunctionPointer<Func1>::Object \*sender, Func1 signal, Func2 slot\))")


def list_contextless(build_dir, jobs):
    """Compiles against a copy of qobject.h whose three-argument functor connects are marked deprecated."""
    commands = load_commands(build_dir)
    qt_root = Path(subprocess.run(["qtpaths6", "--query", "QT_INSTALL_HEADERS"], capture_output=True,
                                  text=True).stdout.strip() or "/usr/include/x86_64-linux-gnu/qt6")
    overlay = Path(tempfile.mkdtemp(prefix="contextless-"))
    try:
        for entry in qt_root.iterdir():
            if entry.name != "QtCore":
                (overlay / entry.name).symlink_to(entry)
        (overlay / "QtCore").mkdir()
        for entry in (qt_root / "QtCore").iterdir():
            if entry.name != "qobject.h":
                (overlay / "QtCore" / entry.name).symlink_to(entry)
        header = (qt_root / "QtCore" / "qobject.h").read_text()
        marked, count = CONTEXTLESS.subn(r'[[deprecated("connect without a context object")]] \1', header)
        if count == 0:
            sys.exit("qobject.h has no three-argument functor connect to mark")
        (overlay / "QtCore" / "qobject.h").write_text(marked)
        for file, (directory, args) in commands.items():
            args = [a.replace(str(qt_root), str(overlay)) for a in args if a not in ("-w", "-DQT_NO_CAST_FROM_ASCII")]
            commands[file] = (directory, [a for a in args] + ["-Wdeprecated-declarations"])
        found = set()
        files = [f for f in commands if editable(f)]
        for file, _, stderr in compile_all(commands, files, jobs):
            for text in stderr.splitlines():
                match = DIAGNOSTIC.match(text)
                if match and "connect without a context object" in text and match["kind"] == "warning":
                    found.add(f"{relative(os.path.join(commands[file][0], match['file']))}:{match['line']}")
        for place in sorted(found):
            print(place)
        print(f"{len(found)} connects without a context object", file=sys.stderr)
    finally:
        shutil.rmtree(overlay)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("build_dir", nargs="?", default="build")
    parser.add_argument("-j", "--jobs", type=int, default=2)
    parser.add_argument("--only", action="append", help="only sources whose path contains this (repeatable)")
    parser.add_argument("--thorough", action="store_true",
                        help="compile again every file that failed, not only those with errors left as they were")
    parser.add_argument("--contextless", action="store_true", help="list connects without a context object")
    options = parser.parse_args()
    build_dir = (ROOT / options.build_dir).resolve()
    if not (build_dir / "compile_commands.json").exists():
        sys.exit(f"{build_dir}/compile_commands.json is missing: configure first (scripts/build.sh {options.build_dir})")
    generate_moc(build_dir)
    if options.contextless:
        list_contextless(build_dir, options.jobs)
    else:
        convert(build_dir, options.jobs, options.only, options.thorough)


def generate_moc(build_dir):
    """The sources include their moc output, so moc runs first, directly: the autogen targets would build the
    libraries they depend on, which cannot compile before the conversion."""
    cache = (build_dir / "CMakeCache.txt").read_text()
    config = re.search(r"^CMAKE_BUILD_TYPE:\w+=(.*)$", cache, re.M)
    infos = sorted(build_dir.rglob("AutogenInfo.json"))
    with ThreadPoolExecutor(max_workers=2) as pool:
        list(pool.map(lambda info: subprocess.run(["cmake", "-E", "cmake_autogen", str(info),
                                                   config[1] if config else ""], check=True,
                                                  stdout=subprocess.DEVNULL), infos))

if __name__ == "__main__":
    main()
