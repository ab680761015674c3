#!/usr/bin/env bash
# Draws the reporter's pictures (header, footer, drive types, button letters,
# icons) into art/. The results are committed; run this again only to change
# them. Needs ImageMagick and the DejaVu fonts.
set -euo pipefail
cd "$(dirname "$0")/art"
face='rgb(240,240,240)'
font=DejaVu-Sans
bold=DejaVu-Sans-Bold
out() { local f=$1; shift; convert -size "$1" xc:"$2" "${@:3}" -type TrueColor -depth 8 BMP3:"$f"; }

# 133: column titles, 493 x 21 (the row columns sit 9 px right of the picture's left edge).
out header.bmp 493x21 "$face" \
  -fill 'rgb(225,228,235)' -draw 'rectangle 0,0 492,20' \
  -fill 'rgb(200,205,215)' -draw 'line 0,20 492,20' \
  -font $bold -pointsize 8.5 -fill 'rgb(40,40,60)' \
  -draw "text 10,14 'Type'" -draw "text 83,14 'Volume name'" -draw "text 190,14 'Usage'" \
  -draw "text 290,14 'Total'" -draw "text 372,14 'Used'" -draw "text 462,14 'Free'"

# 136: footer, 495 x 49: three labels beside black boxes and three button wells.
out footer.bmp 495x49 "$face" \
  -fill 'rgb(225,228,235)' -draw 'rectangle 0,0 494,48' \
  -fill black -draw 'rectangle 128,4 205,20' -draw 'rectangle 411,4 488,20' \
  -draw 'rectangle 411,25 488,41' \
  -fill 'rgb(205,210,220)' -draw 'roundrectangle 14,25 73,42 3,3' \
  -draw 'roundrectangle 81,25 140,42 3,3' -draw 'roundrectangle 147,25 206,42 3,3' \
  -font $font -pointsize 8.5 -fill 'rgb(40,40,60)' \
  -draw "text 36,16 'Swap space'" -draw "text 318,16 'Total disk space'" \
  -draw "text 322,37 'Free disk space'"

# 269: "Mem usage" over the swap label, 92 x 19.
out memusage.bmp 92x19 'rgb(225,228,235)' -font $font -pointsize 8.5 -fill 'rgb(40,40,60)' \
  -draw "text 4,13 'Mem usage'"

# Drive pictures, 45 x 19.
drive() {  # file body-colour lamp-colour extra-draw...
  local f=$1 body=$2 lamp=$3; shift 3
  out "$f" 45x19 "$face" -fill "$body" -stroke 'rgb(90,90,100)' \
    -draw 'roundrectangle 4,4 40,15 2,2' -stroke none -fill "$lamp" -draw 'rectangle 33,11 37,13' "$@"
}
drive hd.bmp 'rgb(200,204,212)' 'rgb(60,200,60)' -fill 'rgb(120,120,130)' -draw 'line 8,8 28,8'
drive floppy-in.bmp 'rgb(190,195,205)' 'rgb(40,210,40)' -fill black -draw 'rectangle 10,8 28,9'
drive floppy-out.bmp 'rgb(190,195,205)' 'rgb(220,40,40)' -fill black -draw 'rectangle 10,8 28,9'
drive cd-in.bmp 'rgb(210,210,220)' 'rgb(40,210,40)' -fill 'rgb(150,150,160)' -draw 'rectangle 8,7 30,8' \
  -fill 'rgb(255,215,0)' -draw 'circle 20,12 22,12'
drive cd-out.bmp 'rgb(210,210,220)' 'rgb(220,40,40)' -fill 'rgb(150,150,160)' -draw 'rectangle 8,7 30,8'
drive network.bmp 'rgb(200,204,212)' 'rgb(60,200,60)' -fill 'rgb(40,90,200)' \
  -draw 'rectangle 18,15 20,18' -draw 'rectangle 10,17 28,18'
out ram.bmp 45x19 "$face" -fill 'rgb(30,110,60)' -draw 'rectangle 6,5 38,13' \
  -fill 'rgb(210,180,60)' -draw 'rectangle 8,14 36,16' -fill black \
  -draw 'rectangle 10,7 15,11' -draw 'rectangle 19,7 24,11' -draw 'rectangle 28,7 33,11'

# Button pictures, 56 x 14: normal (grey), hover (coloured), pushed (coloured, sunken).
button() {  # name text
  local name=$1 text=$2
  out "$name-normal.bmp" 56x14 'rgb(205,210,220)' -font $font -pointsize 8.5 \
    -fill 'rgb(90,90,100)' -gravity center -draw "text 0,0 '$text'"
  out "$name-hover.bmp" 56x14 'rgb(205,210,220)' -font $bold -pointsize 8.5 \
    -fill 'rgb(0,90,200)' -gravity center -draw "text 0,0 '$text'"
  out "$name-pushed.bmp" 56x14 'rgb(190,196,208)' -stroke 'rgb(110,110,120)' \
    -draw 'line 0,0 55,0' -draw 'line 0,0 0,13' -stroke white -draw 'line 0,13 55,13' \
    -draw 'line 55,0 55,13' -stroke none -font $bold -pointsize 8.5 \
    -fill 'rgb(0,70,170)' -gravity center -draw "text 1,1 '$text'"
}
button about about
button settings settings
button quit quit

# Icons 128 (window) and 270 (tray): a disk with a usage bar.
icon() {  # file bar-colour
  convert -size 32x32 xc:none -fill 'rgb(70,80,110)' -draw 'roundrectangle 2,6 29,25 4,4' \
    -fill 'rgb(200,205,215)' -draw 'rectangle 5,10 26,15' -fill "$2" -draw 'rectangle 5,10 18,15' \
    -fill 'rgb(80,220,80)' -draw 'rectangle 22,19 26,21' \
    \( +clone -resize 16x16 \) "$1"
}
icon corvanite.ico 'rgb(240,120,60)'
icon tray.ico 'rgb(60,160,240)'

# Disk Analysis buttons, 32 x 32 pairs (hover brighter than normal) on the
# face colour, which the button maps to its own.
button() {  # name colour draw...
  local name=$1 colour=$2; shift 2
  out "$name-normal.bmp" 32x32 'rgb(192,192,192)' -fill "$colour" -stroke 'rgb(60,60,70)' "$@"
  out "$name-hover.bmp" 32x32 'rgb(192,192,192)' -fill "$colour" -stroke 'rgb(60,60,70)' "$@" \
    -fill 'rgba(255,255,255,0.35)' -stroke none -draw 'rectangle 0,0 31,31' -fill none \
    -stroke 'rgb(40,90,200)' -draw 'rectangle 0,0 31,31'
}
button checker 'rgb(90,150,220)' -draw 'circle 16,16 16,4' -fill 'rgb(230,230,240)' -draw 'circle 16,16 16,12' \
  -stroke 'rgb(200,40,40)' -strokewidth 2 -draw 'line 16,16 25,7'
button diskclean 'rgb(230,200,90)' -draw 'polygon 8,26 24,26 21,10 11,10' -draw 'line 16,10 16,3' \
  -stroke 'rgb(120,90,40)' -draw 'line 11,16 21,16' -draw 'line 10,21 22,21'
button duplicates 'rgb(250,250,250)' -draw 'rectangle 5,5 19,23' -draw 'rectangle 12,10 26,28' \
  -stroke 'rgb(120,120,130)' -draw 'line 15,15 23,15' -draw 'line 15,19 23,19' -draw 'line 15,23 23,23'
button refresh 'rgb(60,170,80)' -fill none -stroke 'rgb(40,140,60)' -strokewidth 4 \
  -draw 'arc 6,6 26,26 30,330' -fill 'rgb(40,140,60)' -stroke none -draw 'polygon 22,2 30,12 20,14'
button close 'rgb(210,60,60)' -draw 'roundrectangle 5,5 27,27 4,4' -stroke white -strokewidth 3 \
  -draw 'line 11,11 21,21' -draw 'line 21,11 11,21'
button up 'rgb(240,200,80)' -draw 'polygon 3,12 12,12 14,9 29,9 29,27 3,27' -fill 'rgb(40,90,200)' \
  -stroke none -draw 'polygon 16,12 24,20 19,20 19,25 13,25 13,20 8,20'
# "ABOUTDLG": the About box's logo, 248 x 74: a disk with a usage bar beside the name.
out aboutdlg.bmp 248x74 'rgb(40,44,70)' \
  -fill 'rgb(70,80,110)' -draw 'roundrectangle 10,14 66,58 6,6' \
  -fill 'rgb(200,205,215)' -draw 'rectangle 16,24 60,34' -fill 'rgb(60,160,240)' -draw 'rectangle 16,24 44,34' \
  -fill 'rgb(80,220,80)' -draw 'rectangle 50,44 58,48' \
  -font $bold -pointsize 22 -fill 'rgb(255,255,255)' -draw "text 80,40 'Corvanite'" \
  -font $font -pointsize 9 -fill 'rgb(190,200,230)' -draw "text 82,58 'disk-state reporter'"
