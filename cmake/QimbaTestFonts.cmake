# A fontconfig configuration of the tests' own, so that what they draw does not
# depend on the fonts a machine has beyond those the scripts install. Tests get
# it through FONTCONFIG_FILE (QIMBA_TEST_FONTS_ENV).
set(QIMBA_TEST_FONT_FOLDERS
    /usr/share/fonts/truetype/dejavu   # fonts-dejavu-core, fonts-dejavu-extra
    /usr/share/fonts/truetype/wqy      # fonts-wqy-microhei
    /usr/share/fonts/truetype/lohit-devanagari  # fonts-lohit-deva
    /usr/share/fonts/truetype/tlwg)    # fonts-tlwg-garuda-ttf
set(QIMBA_TEST_FONT_DIRS "")
foreach(dir IN LISTS QIMBA_TEST_FONT_FOLDERS)
  string(APPEND QIMBA_TEST_FONT_DIRS "  <dir>${dir}</dir>\n")
endforeach()
set(QIMBA_TEST_FONT_CACHE ${PROJECT_BINARY_DIR}/fontconfig-cache)
set(QIMBA_TEST_FONTS_CONF ${PROJECT_BINARY_DIR}/fonts.conf)
configure_file(${PROJECT_SOURCE_DIR}/cmake/fonts.conf.in ${QIMBA_TEST_FONTS_CONF} @ONLY)
set(QIMBA_TEST_FONTS_ENV "FONTCONFIG_FILE=${QIMBA_TEST_FONTS_CONF}")
