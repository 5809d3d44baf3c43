#!/bin/bash
# The test and demo scripts find ImageMagick by what "convert -version" says,
# not by the name: a foreign "convert" first on the path is passed over, and
# without ImageMagick the screenshots stay BMP files instead of failing a run.
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin" "$scratch/shots/sub"
cat > "$scratch/bin/convert" <<'FAKE'
#!/bin/sh
echo "Converts a FAT volume to NTFS."
exit 1
FAKE
chmod +x "$scratch/bin/convert"
printf 'BM' > "$scratch/shots/sub/page.bmp"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

. "$root/tools/env/imagemagick.sh"
found="$(PATH="$scratch/bin:$PATH" imagemagick_convert)" && status=0 || status=$?
[ "$found" != "$scratch/bin/convert" ] || fail "the foreign convert was taken for ImageMagick"
if [ "$status" = 0 ]; then
    "$found" -version | head -n 1 | grep -q ImageMagick || fail "$found is not ImageMagick"
fi

# Only the foreign convert, and no standard places to look: nothing is found
# and converting leaves the BMPs alone.
imagemagick_only_fake() { PATH="$scratch/bin" imagemagick_convert; }
if [ ! -e /usr/bin/convert ] && [ ! -e /usr/local/bin/convert ] && ! command -v magick >/dev/null; then
    imagemagick_only_fake >/dev/null && fail "a foreign convert counted as ImageMagick"
fi
( PATH="$scratch/bin"; imagemagick_convert() { return 1; }; convert_screenshots "$scratch/shots" ) 2>/dev/null ||
    fail "converting without ImageMagick failed the run"
[ -f "$scratch/shots/sub/page.bmp" ] || fail "the BMP was lost without ImageMagick"

echo "imagemagick check: $failures failure(s)"
[ "$failures" = 0 ]
