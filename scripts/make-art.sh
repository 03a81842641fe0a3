#!/usr/bin/env bash
# Regenerate the product's 66 pictures (resources/NAME@Sx.png) and the maker's
# logo badge (qk/resources/logo@Sx.png) from the drawings in resources/art-src,
# then check every size and pixel format.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

need() {   # command, Debian package
    command -v "$1" >/dev/null && return
    local sudo=""; [ "$(id -u)" = 0 ] || sudo=sudo
    $sudo apt-get update -q && $sudo apt-get install -y -q "$2"
}
need python3 python3
need rsvg-convert librsvg2-bin
need convert imagemagick

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$root/resources/art-src/draw.py" "$work"
mkdir -p "$root/resources" "$root/qk/resources"

render() {   # svg width height destination kind
    local tmp="$work/$(basename "$4")"
    rsvg-convert -w "$2" -h "$3" -o "$tmp" "$1"
    if [ "$5" = rgb ]; then   # the panel is opaque: 8-bit RGB, no alpha channel
        convert "$tmp" -background '#2A2724' -alpha remove -alpha off \
            -define png:color-type=2 -define png:exclude-chunks=date,time PNG24:"$root/$4"
    else                      # 8-bit RGBA even when a picture happens to be opaque
        convert "$tmp" -define png:color-type=6 -define png:exclude-chunks=date,time PNG32:"$root/$4"
    fi
}

while read -r svg w h dest kind; do
    { render "$svg" "$w" "$h" "$dest" "$kind" || echo "$dest" >> "$work/failed"; } &
    while [ "$(jobs -rp | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
done < "$work/renders.txt"
wait
if [ -e "$work/failed" ]; then echo "could not render:" $(cat "$work/failed") >&2; exit 1; fi

python3 "$root/resources/art-src/check.py" "$root"
