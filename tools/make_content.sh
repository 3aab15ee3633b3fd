#!/usr/bin/env bash
# Regenerates the tree templates, the blank item and the example trees of the installation from
# the readable sources in tools/content, writing each through the program's own tree writer
# (branchwork-cli convert), so every file holds the full property set and embeds its images.
#
#   tools/make_content.sh [BUILD_DIR]      (default: build)
#
# Needs a configured build folder; builds branchwork-cli and lays out its application folder
# first, because convert reads the images to embed from the media library beside it. Run
# tools/make_media.py before this when the images changed.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo="$(cd "$here/.." && pwd)"
build="${1:-$repo/build}"
python=/usr/bin/python3
content="$here/content"
templates="$repo/engine/Engine/Templates"
examples="$repo/engine/My Trees/Examples"

cmake --build "$build" --target branchwork-cli app_folder >/dev/null
cli="$build/app/branchwork-cli"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# source.xml -> complete plain tree -> the program's own writing of it
convert() {
  local source="$1" target="$2"
  "$python" "$content/expand.py" "$source" "$work/in.tree"
  "$cli" convert "$work/in.tree" "$target"
  echo "  ${target#"$repo/"}"
}

echo "Templates:"
mkdir -p "$templates"
for source in "$content"/templates/*.xml; do
  name="$(basename "$source" .xml)"
  [ "$name" = "Blank.item" ] && continue
  convert "$source" "$templates/$name.tree"
done

# The blank item is written as the base item of a one-item tree; the item file is that item's
# XML alone, one indentation level out.
convert "$content/templates/Blank.item.xml" "$work/blank.tree" >/dev/null
"$python" - "$work/blank.tree" "$templates/Blank.item" <<'EOF'
import sys
text = open(sys.argv[1], "rb").read()
lines = text.split(b"\r\n")
assert lines[0] == b"<Tree>" and lines[-1] == b"</Tree>", "unexpected tree file form"
item = [l[1:] if l.startswith(b"\t") else l for l in lines[1:-1]]
assert item[0] == b"<Item>" and item[-1] == b"</Item>", "the blank item embeds images"
open(sys.argv[2], "wb").write(b"\r\n".join(item) + b"\r\n")
EOF
echo "  engine/Engine/Templates/Blank.item"

echo "Examples:"
mkdir -p "$examples"
for source in "$content"/examples/*.xml; do
  convert "$source" "$examples/$(basename "$source" .xml).tree"
done

rm -f "$templates/.keep" "$examples/.keep"
