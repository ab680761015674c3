#!/usr/bin/env bash
# Draws the pictures of DiskClean and the delete question into art/: the
# check-box state images (two 16 x 16 images on a red mask) and the Delete
# button's hover and normal pictures (32 x 32). The results are committed.
set -euo pipefail
cd "$(dirname "$0")/art"
out() { local f=$1; shift; convert -size "$1" xc:"$2" +antialias "${@:3}" -type TrueColor -depth 8 BMP3:"$f"; }

# 227: image 0 an empty box, image 1 a ticked box; red is transparent.
out check-states.bmp 32x16 'rgb(255,0,0)' \
  -fill white -stroke 'rgb(80,80,90)' -draw 'rectangle 2,2 13,13' -draw 'rectangle 18,2 29,13' \
  -stroke 'rgb(20,20,20)' -strokewidth 2 -draw 'polyline 20,8 23,11 28,4'

# 251 (hover) and 252 (normal): a waste bin; the face colour is mapped to the
# button's own by LR_LOADMAP3DCOLORS.
bin() {  # file body lid
  out "$1" 32x32 'rgb(192,192,192)' -fill "$2" -stroke 'rgb(60,60,70)' \
    -draw 'polygon 8,10 24,10 22,29 10,29' -fill "$3" -draw 'rectangle 6,6 26,9' \
    -draw 'rectangle 13,3 19,6' -stroke 'rgb(60,60,70)' \
    -draw 'line 12,13 13,26' -draw 'line 16,13 16,26' -draw 'line 20,13 19,26'
}
bin delete-hover.bmp 'rgb(250,200,90)' 'rgb(220,80,60)'
bin delete-normal.bmp 'rgb(200,200,205)' 'rgb(150,150,160)'
