#!/usr/bin/env bash
# The installed program, as a user meets it: installs the build into a scratch root with DESTDIR,
# makes the installation read-only and points the user's folders (XDG variables, HOME) at scratch
# folders; then exports an example with branchwork-cli, imports an image and saves a tree, starts
# the editor offscreen with a tree on its command line, and checks that nothing below the
# installation changed and that everything written is in the user's folders. Also validates the
# desktop entry, the metadata and the file type with the desktop's own tools.
#
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
editor_pid=
cleanup() {
  [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null || true
  chmod -R u+w "$work" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
root="$work/root/usr"
share="$root/share/branchwork"
app_id=example.branchwork.Branchwork
for f in bin/branchwork bin/branchwork-cli "share/branchwork/Engine/Templates/Blank Tree.tree" \
         "share/branchwork/My Trees/Examples/Menu Style.tree" share/applications/$app_id.desktop \
         share/metainfo/$app_id.metainfo.xml share/mime/packages/$app_id.xml \
         share/icons/hicolor/scalable/apps/branchwork.svg share/icons/hicolor/48x48/apps/branchwork.png \
         share/icons/hicolor/256x256/mimetypes/application-x-branchwork-tree.png; do
  [ -e "$root/$f" ] || fail "not installed: $f"
done

echo "== desktop integration files"
desktop-file-validate "$root/share/applications/$app_id.desktop"
grep -qx 'Exec=branchwork %f' "$root/share/applications/$app_id.desktop" || fail "Exec line"
appstreamcli validate --no-net "$root/share/metainfo/$app_id.metainfo.xml" >/dev/null
mkdir -p "$work/mime/packages"
cp "$root/share/mime/packages/$app_id.xml" "$work/mime/packages/"
update-mime-database "$work/mime" >/dev/null 2>&1
grep -q '^application/x-branchwork-tree:\*\.tree$' "$work/mime/globs" || fail "*.tree is not known to the MIME database"
grep -q '^application/x-branchwork-tree:application-x-branchwork-tree$' "$work/mime/icons" || fail "MIME icon"

# Read-only, as a package leaves it; the tests may run as root, who could write anyway, so the
# check below compares every entry's size, time and mode.
chmod -R a-w "$root"
snapshot() { (cd "$root" && find . -printf '%p %s %T@ %m\n' | LC_ALL=C sort); }
before=$(snapshot)

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
mkdir -p "$HOME" "$work/input"
export QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1
library="$XDG_DATA_HOME/Branchwork/Media"
example="$share/My Trees/Examples/Menu Style.tree"
cp "$share/Engine/Media/Bullet Icons/star_16.gif" "$work/input/my star.gif"
sleep 0.01
touch "$work/start"

echo "== branchwork-cli: export, import, save"
"$root/bin/branchwork-cli" export "$example" "$HOME/Documents/My Trees/Export/Menu Style/"
[ -f "$HOME/Documents/My Trees/Export/Menu Style/tree.html" ] || fail "no exported page"
[ -f "$library/202.gif" ] || fail "the media library was not seeded in the data folder"
"$root/bin/branchwork-cli" import "Bullet Icons" "$work/input/my star.gif"
[ -f "$library/Bullet Icons/my star.gif" ] || fail "the imported image is not in the user's library"
"$root/bin/branchwork-cli" convert "$example" "$HOME/Documents/My Trees/Saved.tree"

echo "== the editor with a tree on its command line"
"$root/bin/branchwork" "$example" >"$work/editor.log" 2>&1 &
editor_pid=$!
preview="$XDG_CACHE_HOME/Branchwork/Preview/tree.html"
for _ in $(seq 1 120); do
  [ -f "$preview" ] && [ -f "${preview%tree.html}custom.js" ] && break
  kill -0 "$editor_pid" 2>/dev/null || { cat "$work/editor.log"; fail "the editor ended early"; }
  sleep 0.5
done
[ -f "$preview" ] || { cat "$work/editor.log"; fail "the editor wrote no preview of the tree in the cache folder"; }
[ -L "$XDG_CACHE_HOME/Branchwork/Preview/Media" ] || fail "the preview cannot reach the library"
kill "$editor_pid"
wait "$editor_pid" 2>/dev/null || true
editor_pid=

echo "== nothing below the installation changed, everything written is the user's"
after=$(snapshot)
[ "$before" = "$after" ] || { diff <(echo "$before") <(echo "$after") || true; fail "the installation changed"; }
outside=$(find "$work" -newer "$work/start" ! -type d \
  ! -path "$HOME/*" ! -path "$XDG_CONFIG_HOME/*" ! -path "$XDG_DATA_HOME/*" ! -path "$XDG_CACHE_HOME/*" \
  ! -path "$work/editor.log")
[ -z "$outside" ] || fail "written outside the user's folders: $outside"
echo "ok"
