# The text tests link HarfBuzz and FreeType themselves: shaped output is
# compared with HarfBuzz's own for the same face and text.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QIMBA_TEST_HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)
find_package(Freetype REQUIRED)
target_link_libraries(${test_target} PRIVATE PkgConfig::QIMBA_TEST_HARFBUZZ Freetype::Freetype)

# The machine's own fontconfig configuration still resolves families.
add_test(NAME text_fonts_system_configuration
         COMMAND ${test_target} --gtest_filter=FontConfiguration.TheConfigurationResolvesFamilies)
set_tests_properties(text_fonts_system_configuration PROPERTIES
                     ENVIRONMENT_MODIFICATION "FONTCONFIG_FILE=unset:")

# A machine with more fonts: a user configuration that puts another face first
# for monospace. The machine's configuration follows it (and the fallback test
# fails there); the test command's own does not, and every text test passes.
set(QIMBA_EXTRA_FONTS_HOME ${CMAKE_CURRENT_BINARY_DIR}/extra-fonts-home)
file(WRITE ${QIMBA_EXTRA_FONTS_HOME}/fontconfig/fonts.conf
"<?xml version=\"1.0\"?>
<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">
<fontconfig>
  <alias binding=\"strong\">
    <family>monospace</family>
    <prefer><family>WenQuanYi Micro Hei Mono</family></prefer>
  </alias>
</fontconfig>
")
add_test(NAME text_fonts_extra_fonts_change_the_system_match
         COMMAND ${test_target} --gtest_filter=FontFallback.AMissingFaceFallsBackToItsFamily)
set_tests_properties(text_fonts_extra_fonts_change_the_system_match PROPERTIES
                     ENVIRONMENT_MODIFICATION
                     "FONTCONFIG_FILE=unset:;XDG_CONFIG_HOME=set:${QIMBA_EXTRA_FONTS_HOME}"
                     WILL_FAIL TRUE)
add_test(NAME text_fonts_extra_fonts_leave_the_tests_alone COMMAND ${test_target})
set_tests_properties(text_fonts_extra_fonts_leave_the_tests_alone PROPERTIES
                     ENVIRONMENT "${QIMBA_TEST_FONTS_ENV};XDG_CONFIG_HOME=${QIMBA_EXTRA_FONTS_HOME}")
