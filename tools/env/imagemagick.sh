# Sourced by the test and demo scripts: finds ImageMagick's convert.
# A machine may have another program named "convert" on its path, so a
# candidate counts only when "convert -version" says it is ImageMagick.
imagemagick_convert() {
    local candidate
    for candidate in "$(command -v convert 2>/dev/null)" /usr/bin/convert /usr/local/bin/convert \
                     /usr/bin/convert-im6.q16 /usr/bin/convert-im7.q16; do
        [ -n "$candidate" ] && [ -x "$candidate" ] || continue
        if "$candidate" -version 2>/dev/null | head -n 1 | grep -q ImageMagick; then
            echo "$candidate"
            return 0
        fi
    done
    if command -v magick >/dev/null 2>&1 && magick -version 2>/dev/null | head -n 1 | grep -q ImageMagick; then
        echo "magick"
        return 0
    fi
    return 1
}

# Turns every BMP below the folder into a PNG beside it (and drops the BMP);
# without ImageMagick the BMPs stay and a note says so.
convert_screenshots() {
    local folder="$1" tool bmp
    [ -d "$folder" ] || return 0
    if ! tool="$(imagemagick_convert)"; then
        echo "ImageMagick not found: screenshots stay as BMP files in $folder" >&2
        return 0
    fi
    find "$folder" -name '*.bmp' | while read -r bmp; do
        "$tool" "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
    done
}
