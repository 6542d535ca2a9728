#!/usr/bin/env bash
# The order of the libraries, checked over the sources and the CMake link
# lines: a folder includes and links only its own layer and those below it
# (the layers as the top-level CMakeLists.txt and the README state them).
# Prints each include or link that runs up the order, with file and line,
# and fails when there is one.
#   scripts/layering.sh [source root]
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"

folders=(runtime platform project input screen masonry timber mesh launcher programs tools)
present=()
for f in "${folders[@]}"; do [ -d "$f" ] && present+=("$f"); done

# The layer of a folder, by rule, so that new folders fall into place: tests,
# fuzz targets, tools and their data belong to the folder they sit in.
awk_rules='
function owner(p,   n, parts, i, out) {
  n = split(p, parts, "/")
  while (n > 1 && parts[n] ~ /^(tests|fuzz|tools|corpus|images)$/) n--
  out = parts[1]
  for (i = 2; i <= n; i++) out = out "/" parts[i]
  return out
}
function under(p, f) { return p == f || index(p, f "/") == 1 }
function rank(p) {
  if (under(p, "runtime")) return 1
  if (under(p, "masonry/kernel") || p == "timber" || under(p, "timber/calc") || p == "mesh" || under(p, "mesh/series")) return 2
  if (under(p, "platform")) return 3
  if (p == "project" || under(p, "mesh/files")) return 4
  if (p == "input" || p == "masonry/input" || under(p, "timber/masks")) return 5
  if (under(p, "screen")) return 6
  if (under(p, "input/draw")) return 7
  if (under(p, "project")) return 8
  if (under(p, "masonry") || under(p, "timber") || under(p, "mesh") || under(p, "launcher")) return 9
  if (under(p, "programs/shell")) return 10
  if (under(p, "programs") || under(p, "tools")) return 11
  return 0
}
function layer(r,   names) {
  split("run-time kit,kernels,platform,project core,input,screen,mask system,project pages,program screens and logic,program shell,programs", names, ",")
  return names[r]
}
function dir(f,   d) { d = f; sub(/\/[^\/]*$/, "", d); return d }
'

status=0

# 1. Includes of the tree's own headers ("folder/.../name.h").
includes=$(find "${present[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.c' \) | sort |
  xargs awk "$awk_rules"'
  FNR == 1 { from = owner(dir(FILENAME)); rf = rank(from) }
  /^[ \t]*#[ \t]*include[ \t]*"/ {
    t = $0
    sub(/^[^"]*"/, "", t)
    sub(/".*$/, "", t)
    if (index(t, "/") == 0) next
    to = owner(dir(t))
    rt = rank(to)
    if (rf == 0 || rt == 0 || rt <= rf) next
    printf "%s:%d: %s (%s) includes %s (%s)\n", FILENAME, FNR, from, layer(rf), t, layer(rt)
  }')
if [ -n "$includes" ]; then
  echo "$includes"
  status=1
fi

# 2. Links: every vx_ library a target of a folder links (target_link_libraries,
#    and the LIBS of vx_test and vx_fuzzer). The tests and tools of a kernel
#    may read their fixtures with the readers of the input layer (no Qt);
#    the kernel libraries themselves link only kernels and the run-time kit.
cmakes=$(find "${present[@]}" -name CMakeLists.txt | sort)
links=$(awk "$awk_rules"'
  # Pass 1: which folder defines each library.
  /add_library\(/ {
    n = $0; sub(/.*add_library\([ \t]*/, "", n); sub(/[ \t)].*$/, "", n)
    if (n !~ /\$/) { libdir[n] = owner(dir(FILENAME)); islib[FILENAME SUBSEP n] = 1 }
  }
  END {
    for (i = 1; i <= nfiles; i++) check(files[i])
  }
  FNR == 1 { files[++nfiles] = FILENAME }
  function check(f,   line, n, text, start, depth, c, words, k, w, target, from, rf, mode, rl, limit, kind) {
    from = owner(dir(f)); rf = rank(from)
    n = 0; text = ""; depth = 0
    while ((getline line < f) > 0) {
      n++
      sub(/#.*$/, "", line)
      if (depth == 0) {
        if (line ~ /(target_link_libraries|vx_test|vx_fuzzer)[ \t]*\(/) {
          start = n; text = line
          kind = line; sub(/[ \t]*\(.*/, "", kind); sub(/^[ \t]*/, "", kind)
          depth = gsub(/\(/, "(", line) - gsub(/\)/, ")", line)
          if (depth <= 0) { report(f, start, kind, text, from, rf); depth = 0 }
        }
      } else {
        text = text " " line
        depth += gsub(/\(/, "(", line) - gsub(/\)/, ")", line)
        if (depth <= 0) { report(f, start, kind, text, from, rf); depth = 0 }
      }
    }
    close(f)
  }
  function report(f, ln, kind, text, from, rf,   body, k, w, words, target, mode, rl, limit) {
    body = text; sub(/^[^(]*\(/, "", body); sub(/\)[ \t]*$/, "", body)
    k = split(body, words, /[ \t]+/)
    target = ""; mode = (kind == "target_link_libraries") ? "libs" : "none"
    for (w = 1; w <= k; w++) {
      if (words[w] == "") continue
      if (target == "") {
        if (kind == "target_link_libraries") { target = words[w]; continue }
        if (words[w] == "NAME") continue
        target = words[w]
      }
      if (kind != "target_link_libraries") {
        if (words[w] == "LIBS") { mode = "libs"; continue }
        if (words[w] ~ /^[A-Z]+$/) { mode = "none"; continue }
      }
      if (mode != "libs" || !(words[w] in libdir)) continue
      rl = rank(libdir[words[w]])
      limit = rf
      if (rf == 2 && !((f SUBSEP target) in islib)) limit = 5
      if (rf == 0 || rl == 0 || rl <= limit) continue
      printf "%s:%d: %s (%s) links %s of %s (%s)\n", f, ln, target, layer(rf), words[w], libdir[words[w]], layer(rl)
    }
  }
' $cmakes)
if [ -n "$links" ]; then
  echo "$links"
  status=1
fi

[ $status -eq 0 ] && echo "layering: every include and link keeps the order"
exit $status
