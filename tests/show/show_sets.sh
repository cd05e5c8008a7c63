#!/bin/bash
# The built-in show names every sprite set of the built-in directory, names no set that the
# directory lacks, and its modify items aim at labels that its items carry.
# Usage: bash show_sets.sh <frostpane> <builddir>
set -u
bin="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The packed script and the pictures, as the program carries them.
"$bin" export "$tmp/show" >/dev/null || fail "export exited $?"
script="$tmp/show/Script.txt"
[ -s "$script" ] || fail "export wrote no script"
ls "$tmp/show/images" | grep -v -x wav | sort > "$tmp/directory"
[ "$(wc -l < "$tmp/directory")" -eq 118 ] || fail "the directory has $(wc -l < "$tmp/directory") sets, not 118"

# Reads the script as the line reader does (comments, skip/resume, m/u macros) and prints
#   set NAME      for every set an item, a set-up verb or a data field names
#   label NAME    for every item label
#   target NAME   for every label a modify item aims at
awk '
  function lc(s) { return tolower(s) }
  function sets(tok,   n, parts, i, s) {          # name[:16-colour name], each cut at "-"
    n = split(tok, parts, ":")
    for (i = 1; i <= n; i++) { s = parts[i]; sub(/-.*/, "", s); if (s != "") print "set " lc(s) }
  }
  {
    line = $0
    sub(/^[ ]+/, "", line)
    if (line == "" || line ~ /^#/ || line ~ /^[\t,]/) next
    split(line, w, /[ \t,]+/)
    verb = lc(w[1])
    if (verb == "verb") next
    if (verb == "skip") { skipping = 1; next }
    if (verb == "resume") { skipping = 0; next }
    if (skipping) next
    if (verb == "m") { macro = line; sub(/^m[ \t]+/, "", macro); next }
    if (verb == "u") {
      n = split(line, words, /[ \t]+/); expd = macro
      for (i = 2; i <= n; i++) sub(/\$/, words[i], expd)
      line = expd; split(line, w, /[ \t,]+/); verb = lc(w[1])
    }
    # the attribute group after the verb is not a field
    k = 2
    if (w[k] ~ /^\(/) { while (w[k] !~ /\)$/ && k < 40) k++; k++ }
    name = w[k]
    if (verb ~ /^(palette|backdrop|window|fadepat|splash|truemask|smallmask)$/) sets(name)
    else if (verb ~ /^(simple|clock|msimple|static|fly)$/ || (verb ~ /^pixie/ && verb != "pixiepath")) {
      sets(name); lab = name; sub(/:.*/, "", lab); print "label " lc(lab)
    } else if (verb == "modify") {
      n = split(name, parts, "+")
      for (i = 1; i <= n; i++) { t = parts[i]; sub(/-\*.*/, "", t); print "target " lc(t) }
    } else if (verb == "pixiepath") print "target " lc(name)
    else if (verb == "data") {
      n = split(line, f, /[ ,]+/)
      for (i = 2; i <= n; i++) { v = f[i]; gsub(/"/, "", v); print "data " lc(v) }
    }
  }' "$script" > "$tmp/names"

grep '^set ' "$tmp/names" | cut -d' ' -f2 | sort -u > "$tmp/named"
# A data field names a set when it is one (the toys that the big box on Christmas Day shows).
grep '^data ' "$tmp/names" | cut -d' ' -f2 | sort -u | comm -12 - "$tmp/directory" >> "$tmp/named"
sort -u -o "$tmp/named" "$tmp/named"

unnamed=$(comm -23 "$tmp/directory" "$tmp/named" | tr '\n' ' ')
[ -z "$unnamed" ] || fail "sets the show never names: $unnamed"
unknown=$(comm -13 "$tmp/directory" "$tmp/named" | tr '\n' ' ')
[ -z "$unknown" ] || fail "names that are no set of the directory: $unknown"

grep '^label ' "$tmp/names" | cut -d' ' -f2 | sort -u > "$tmp/labels"
missing=$(grep '^target ' "$tmp/names" | cut -d' ' -f2 | sort -u | comm -23 - "$tmp/labels" | tr '\n' ' ')
[ -z "$missing" ] || fail "modify items and pixiepath aim at labels no item has: $missing"

# The scripts in resources/script are what the program carries.
src=$(dirname "$0")/../../resources/script
if [ -d "$src" ]; then
  cat "$src"/*.txt | cmp -s - "$script" || fail "the packed script differs from resources/script/*.txt (rebuild?)"
fi
echo ok
