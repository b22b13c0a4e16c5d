# The sizes the program's icon is rendered at, one list for the program, the installed icon
# theme and resources/render.sh.
set(TREVASK_ICON_SIZES 16 22 24 32 48 64 96 128 256)
