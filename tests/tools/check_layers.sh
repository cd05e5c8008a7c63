#!/usr/bin/env bash
# tools/check-layers on small trees: a wrong-way include fails unless listed, a listed include
# that is gone fails too, siblings may not include each other, SDL stays in its backend.
set -u
here=$(cd "$(dirname "$0")/../.." && pwd)
check="$here/tools/check-layers"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v python3 >/dev/null || { echo "SKIP: python3 is missing"; exit 0; }

# A tree with one file per unit used below; each case adds one line to one file.
fresh() {
  rm -rf "$work/t"
  mkdir -p "$work/t/tools" "$work/t/src"/{platform/gdi,platform/sdl2,core,gfx,sound,scene,view,app}
  cp "$here/tools/layers.txt" "$work/t/tools/"
  for f in platform/gdi/gdi.h platform/sdl2/sdl.cpp core/report.h gfx/dib.h sound/sound.h \
           scene/sprite.h view/view.h app/engine.h; do
    echo '#pragma once' > "$work/t/src/$f"
  done
  echo '#include "app/engine.h"' > "$work/t/src/main.cpp"
  : > "$work/t/tools/layers-allowlist.txt"
}
run() { python3 "$check" --root "$work/t" >"$work/out" 2>&1; echo $?; }

# name | file | line added | allowlist line | expected exit status
while IFS='|' read -r name file line allow want; do
  [ -z "$name" ] && continue
  fresh
  [ -n "$line" ] && echo "$line" >> "$work/t/src/$file"
  [ -n "$allow" ] && echo "$allow" >> "$work/t/tools/layers-allowlist.txt"
  got=$(run)
  [ "$got" = "$want" ] || { cat "$work/out"; fail "$name: exit $got, expected $want"; }
done <<'CASES'
clean tree||||0
downward include|scene/sprite.h|#include "gfx/dib.h"||0
platform from core|core/report.h|#include "platform/gdi/gdi.h"||0
upward include|gfx/dib.h|#include "app/engine.h"||1
upward include, listed|gfx/dib.h|#include "app/engine.h"|gfx/dib.h -> app/engine.h|0
listed include that is gone|||gfx/dib.h -> app/engine.h|1
siblings|gfx/dib.h|#include "sound/sound.h"||1
platform reaching the engine|platform/gdi/gdi.h|#include "core/report.h"||1
SDL outside its backend|view/view.h|#include <SDL.h>||1
SDL in its backend|platform/sdl2/sdl.cpp|#include <SDL.h>||0
bare name beside the file|scene/sprite.h|#include "sprite.h"||0
CASES

# The message names the file, the include and the rule.
fresh
echo '#include "view/view.h"' >> "$work/t/src/scene/sprite.h"
run >/dev/null
grep -q 'src/scene/sprite.h includes view/view.h: scene may not reach view' "$work/out" ||
  { cat "$work/out"; fail "message"; }

# An unknown folder is a setup problem, not a pass.
fresh
mkdir -p "$work/t/src/newfolder" && echo '#pragma once' > "$work/t/src/newfolder/x.h"
[ "$(run)" = 2 ] || fail "unknown folder"
echo ok
