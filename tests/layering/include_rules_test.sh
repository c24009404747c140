#!/usr/bin/env bash
# The folders of src/ depend one way: each may include only the folders
# listed for it. A subsystem (records, filters, help and those to come)
# builds on xbase, core, print, layout and design, never on another subsystem; app
# and cli bring them together.
# Usage: include_rules_test.sh SOURCE_DIR
set -euo pipefail
src=$1/src

declare -A allowed=(
  [xbase]="xbase"
  [core]="xbase core"
  [metafile]="metafile"
  [print]="xbase core metafile print"
  [layout]="xbase core metafile print layout"
  [design]="xbase core metafile print layout design"
  [tools]="xbase tools"
  [app]="*"
  [cli]="xbase core metafile print layout labels envelopes reports letters exchange maintenance dialer records filters cli"
)
subsystem="xbase core metafile print layout design"

status=0
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  rules=${allowed[$folder]:-"$subsystem $folder"}
  [[ $rules == "*" ]] && continue
  while IFS=: read -r file line text; do
    [[ $text =~ \"([^/\"]+)/ ]] && included=${BASH_REMATCH[1]}
    if [[ " $rules " != *" $included "* ]]; then
      echo "${file#"$src"/}:$line: $folder may not include $included/: $text"
      status=1
    fi
  done < <(grep -rnE '^#include "[^/"]+/' "$dir" --include='*.h' --include='*.cpp' --include='*.inc' || true)
done
exit $status
