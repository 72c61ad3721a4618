# Prints the case tables of core/unicode_text.cpp (full Unicode upper- and lower-case
# mappings, from the running Python's character database), then checks that
# the lookup unicode_text.cpp does reproduces every mapping.
#   python3 tools/gen_case_tables.py
import sys, unicodedata

def runs(f):
    m = [(c, ord(f(chr(c))) - c) for c in range(0x110000)
         if 0xD800 > c or c > 0xDFFF
         if len(f(chr(c))) == 1 and f(chr(c)) != chr(c)]
    out, i = [], 0
    while i < len(m):
        c, d = m[i]; j = i; stride = 1
        if i + 1 < len(m) and m[i+1][1] == d and m[i+1][0] - c in (1, 2):
            stride = m[i+1][0] - c; j = i + 1
            while j + 1 < len(m) and m[j+1][1] == d and m[j+1][0] - m[j][0] == stride: j += 1
        out.append((c, m[j][0], stride, d)); i = j + 1
    return out

def specials(f):
    return [(c, f(chr(c))) for c in range(0x110000) if (0xD800 > c or c > 0xDFFF) and len(f(chr(c))) > 1]

def emit_runs(name, rs):
    print(f"constexpr CaseRun {name}[] = {{")
    items = [f"{{0x{a:04X}, 0x{b:04X}, {s}, {d}}}" for a, b, s, d in rs]
    line = "   "
    for it in items:
        if len(line) + len(it) + 2 > 118:
            print(line); line = "   "
        line += " " + it + ","
    print(line)
    print("};")

def emit_specials(name, sp):
    print(f"constexpr CaseSpecial {name}[] = {{")
    items = []
    for c, s in sp:
        cps = ", ".join(f"0x{ord(x):04X}" for x in s)
        items.append(f"{{0x{c:04X}, {{{cps}}}}}")
    line = "   "
    for it in items:
        if len(line) + len(it) + 2 > 118:
            print(line); line = "   "
        line += " " + it + ","
    print(line)
    print("};")

print(f"// Unicode {unicodedata.unidata_version}")
emit_runs("kLowerRuns", runs(str.lower))
emit_specials("kLowerSpecials", specials(str.lower))
emit_runs("kUpperRuns", runs(str.upper))
emit_specials("kUpperSpecials", specials(str.upper))

def check(f):
    rs = runs(f); sp = dict(specials(f))
    import bisect
    starts = [r[0] for r in rs]
    bad = 0
    for c in range(0x110000):
        if 0xD800 <= c <= 0xDFFF: continue
        exp = f(chr(c))
        if c in sp: got = sp[c]
        else:
            i = bisect.bisect_right(starts, c) - 1
            got = chr(c)
def check(f):
    rs = runs(f); sp = dict(specials(f))
    import bisect
    starts = [r[0] for r in rs]
    bad = 0
    for c in range(0x110000):
        if 0xD800 <= c <= 0xDFFF: continue
        exp = f(chr(c))
        if c in sp: got = sp[c]
        else:
            i = bisect.bisect_right(starts, c) - 1
            got = chr(c)
            if i >= 0:
                a, b, s, d = rs[i]
                if c <= b and (c - a) % s == 0: got = chr(c + d)
        if got != exp: bad += 1
    print("mismatches", bad, file=sys.stderr)
check(str.lower); check(str.upper)
