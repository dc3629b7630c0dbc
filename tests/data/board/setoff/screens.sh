#!/bin/sh
# A picture series of one special of each kind going off: for each level of
# this fixture one straight shot up the middle, and pictures at set times
# after the release. Run from the repository root after a build:
#     tests/data/board/setoff/screens.sh [OUT_DIR]
set -e
out=${1:-/tmp/specials}
here=$(dirname "$0")
mkdir -p "$out"
store="$out/store.db"
rm -f "$store"
printf '%s\n' '{"op":"store_set","key":"guide6","type":"bool","value":false}' \
    '{"op":"store_set","key":"CURR_LEVEL","type":"int","value":5}' '{"op":"quit"}' |
    ./build/bubble --headless --store "$store" --scene empty > /dev/null
shoot() {  # level name
    printf '%s\n' '{"op":"advance","seconds":8}' \
        '{"op":"touch","phase":"began","x":400,"y":700}' '{"op":"touch","phase":"moved","x":400,"y":710}' \
        '{"op":"touch","phase":"ended","x":400,"y":710}' \
        '{"op":"advance","seconds":0.45}' "{\"op\":\"screenshot\",\"path\":\"$out/$2-1.png\"}" \
        '{"op":"advance","seconds":0.35}' "{\"op\":\"screenshot\",\"path\":\"$out/$2-2.png\"}" \
        '{"op":"advance","seconds":0.6}' "{\"op\":\"screenshot\",\"path\":\"$out/$2-3.png\"}" \
        '{"op":"advance","seconds":3}' "{\"op\":\"screenshot\",\"path\":\"$out/$2-4.png\"}" \
        '{"op":"quit"}' |
        SDL_VIDEODRIVER=offscreen ./build/bubble --headless --seed 3 --render gl --store "$store" \
            --content "$here" --level "$1" > /dev/null 2>> "$out/log.txt"
}
shoot 1 bomb
shoot 2 missile
shoot 3 rocket
shoot 4 vine
shoot 5 pinecone
shoot 6 spirithouse
shoot 7 firecracker
shoot 8 spirit-and-bat
shoot 9 turntable
shoot 10 transparent
shoot 11 water
shoot 12 bird
echo "pictures in $out"
