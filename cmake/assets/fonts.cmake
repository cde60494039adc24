# The fonts come from system packages. One that is missing is reported by the game when it is first used.
file(MAKE_DIRECTORY ${ZARN_BUILT_ASSETS}/fonts)
foreach(font
        opentype/cherrybomb/CherryBomb-Regular.otf
        truetype/comfortaa/Comfortaa-Bold.ttf
        truetype/dejavu/DejaVuSans-Bold.ttf
        truetype/quicksand/Quicksand-Bold.ttf)
    get_filename_component(name ${font} NAME)
    file(CREATE_LINK /usr/share/fonts/${font} ${ZARN_BUILT_ASSETS}/fonts/${name} SYMBOLIC)
endforeach()
