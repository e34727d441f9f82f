# The Debian packages made by CPack, unpacked under a scratch root and used
# from there: programs, help file, desktop entry, file types, manual pages,
# completion, lintian.
add_test(NAME e2e_installed_package
         COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/installed_package.sh ${CMAKE_BINARY_DIR}
                 ${PROJECT_VERSION} ${PROJECT_SOURCE_DIR}
                 ${CMAKE_CURRENT_BINARY_DIR}/installed_package)
set_tests_properties(e2e_installed_package PROPERTIES TIMEOUT 900)
