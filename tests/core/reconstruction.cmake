# The numerical reconstruction of the printed sheet and its 16-bit PNG, read
# back by libpng; the sheet as a printer makes it, the quality figures and
# the geometry.
add_executable(frangeur_reconstruction_tests
    ${CMAKE_CURRENT_LIST_DIR}/test_reconstruction_focus.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_reconstruction_propagation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_reconstruction_output.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_printed_sheet.cpp
)
target_link_libraries(frangeur_reconstruction_tests PRIVATE
    frangeur_synthesis frangeur_files frangeur_image_readers GTest::gtest_main)
gtest_discover_tests(frangeur_reconstruction_tests DISCOVERY_TIMEOUT 60)
