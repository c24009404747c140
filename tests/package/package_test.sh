#!/usr/bin/env bash
# The Debian package made from a build tree: the files it installs, its menu
# entry, description and manual pages pass their validators, and the
# installed batch tool, unpacked into a temporary folder, makes and checks an
# address file with a fresh home, seeding the user's data folder.
# Usage: package_test.sh BUILD_DIR     (exit 77: a tool is missing, skipped)
set -euo pipefail
build=$1

for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli man gzip; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (scripts/setup installs it)"
    exit 77
  fi
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack did not make the package"
fi
debs=("$work"/out/velmontra_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one velmontra_*.deb, found: ${debs[*]}"
deb=${debs[0]}

dpkg-deb --field "$deb" Package | grep -qx velmontra || fail "package name"
depends=$(dpkg-deb --field "$deb" Depends)
for lib in libqt6widgets6 fonts-liberation2; do
  [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
done

root="$work/root"
dpkg -x "$deb" "$root"
id=org.velmontra.Velmontra
for file in usr/bin/velmontra usr/bin/velmontra-cli \
    usr/share/velmontra/sysdata/CSZ.DBF usr/share/velmontra/sysdata/CSZ.CDX \
    usr/share/velmontra/sysdata/LBLTPL.DBF usr/share/velmontra/sysdata/LBLTPL.CDX \
    usr/share/velmontra/help/index.txt usr/share/velmontra/help/1029.html \
    usr/share/velmontra/maintenance/nicknames.txt \
    usr/share/applications/$id.desktop usr/share/icons/hicolor/scalable/apps/$id.svg \
    usr/share/metainfo/$id.metainfo.xml \
    usr/share/man/man1/velmontra.1.gz usr/share/man/man1/velmontra-cli.1.gz; do
  [[ -f $root/$file ]] || fail "the package lacks /$file"
done
[[ -x $root/usr/bin/velmontra && -x $root/usr/bin/velmontra-cli ]] || fail "programs not executable"
# Nothing of the build or its tests comes along.
unexpected=$(cd "$root" && find . -type f | grep -v -e '^./usr/bin/velmontra\(-cli\)\?$' \
  -e '^./usr/share/velmontra/' -e '^./usr/share/applications/' -e '^./usr/share/icons/' \
  -e '^./usr/share/metainfo/' -e '^./usr/share/man/man1/' || true)
[[ -z $unexpected ]] || fail "unexpected files: $unexpected"

# A table and its index keep their order in time.
sysdata=$root/usr/share/velmontra/sysdata
for table in CSZ LBLTPL; do
  [[ ! $sysdata/$table.DBF -nt $sysdata/$table.CDX ]] || fail "$table.CDX older than its table"
done

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop entry"
grep -qx "Exec=velmontra" "$root/usr/share/applications/$id.desktop" || fail "Exec line"
grep -qx "Icon=$id" "$root/usr/share/applications/$id.desktop" || fail "Icon line"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1 \
  || { cat "$work/as.log" >&2; fail "metainfo"; }
for page in velmontra velmontra-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [[ -z $warnings ]] || fail "man page $page: $warnings"
done
MANWIDTH=80 man -P cat -l "$root/usr/share/man/man1/velmontra-cli.1.gz" >"$work/man.txt" 2>/dev/null
for command in info list count index seek reindex create check postnet layout "EXIT STATUS"; do
  grep -q "^ *$command" "$work/man.txt" || fail "the man page lacks $command"
done

# The installed batch tool with a fresh home: it finds its data under
# share/velmontra and seeds ~/.local/share/Velmontra from it.
home="$work/home"
mkdir -p "$home"
cli() {
  env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
    ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} ${UBSAN_OPTIONS:+UBSAN_OPTIONS="$UBSAN_OPTIONS"} \
    "$root/usr/bin/velmontra-cli" "$@"
}
list="$work/lists/members.dbf"
mkdir -p "$work/lists"
cli create "$list" || fail "create"
[[ $(cli check "$list") == valid ]] || fail "check of the new file"
seeded="$home/.local/share/Velmontra/sysdata"
for file in CSZ.DBF CSZ.CDX LBLTPL.DBF LBLTPL.CDX; do
  cmp -s "$sysdata/$file" "$seeded/$file" || fail "the user's sysdata lacks $file"
  [[ $(stat -c %Y "$sysdata/$file") == $(stat -c %Y "$seeded/$file") ]] || fail "$file lost its time"
done
if cli check "$work/lists/none.dbf" 2>"$work/err.txt"; then fail "check of a missing file succeeded"; fi
grep -q '^velmontra-cli: ' "$work/err.txt" || fail "no message for a missing file"
echo "package: $(basename "$deb") ok"
