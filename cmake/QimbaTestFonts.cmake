# A fontconfig configuration of the tests' own, so that what they draw does not
# depend on the fonts a machine has beyond those the scripts install. The font
# files of those Debian packages are linked into one folder of the build tree,
# the only folder the configuration lists; tests get it through FONTCONFIG_FILE
# (QIMBA_TEST_FONTS_ENV).
set(QIMBA_TEST_FONT_PACKAGES
    fonts-dejavu-core fonts-dejavu-extra fonts-wqy-microhei fonts-lohit-deva
    fonts-tlwg-garuda-ttf)
set(QIMBA_TEST_FONT_FOLDER ${PROJECT_BINARY_DIR}/test-fonts)
file(REMOVE_RECURSE ${QIMBA_TEST_FONT_FOLDER})
file(MAKE_DIRECTORY ${QIMBA_TEST_FONT_FOLDER})
foreach(package IN LISTS QIMBA_TEST_FONT_PACKAGES)
  execute_process(COMMAND dpkg-query -L ${package} OUTPUT_VARIABLE files
                  RESULT_VARIABLE result ERROR_QUIET)
  if(NOT result EQUAL 0)
    message(WARNING "${package} is not installed: the tests lack its fonts (scripts/ensure-packages.sh installs it)")
    continue()
  endif()
  string(REPLACE "\n" ";" files "${files}")
  foreach(path IN LISTS files)
    if(path MATCHES "\\.(ttf|ttc|otf)$" AND EXISTS ${path})
      get_filename_component(name ${path} NAME)
      file(CREATE_LINK ${path} ${QIMBA_TEST_FONT_FOLDER}/${name} SYMBOLIC)
    endif()
  endforeach()
endforeach()
set(QIMBA_TEST_FONT_DIRS "  <dir>${QIMBA_TEST_FONT_FOLDER}</dir>\n")
set(QIMBA_TEST_FONT_CACHE ${PROJECT_BINARY_DIR}/fontconfig-cache)
set(QIMBA_TEST_FONTS_CONF ${PROJECT_BINARY_DIR}/fonts.conf)
configure_file(${PROJECT_SOURCE_DIR}/cmake/fonts.conf.in ${QIMBA_TEST_FONTS_CONF} @ONLY)
set(QIMBA_TEST_FONTS_ENV "FONTCONFIG_FILE=${QIMBA_TEST_FONTS_CONF}")
