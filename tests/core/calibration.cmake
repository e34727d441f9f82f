# The calibration test sheet, checked on its PDF as poppler renders it, and
# the printer profiles' arithmetic.
add_executable(frangeur_calibration_tests
    ${CMAKE_CURRENT_LIST_DIR}/test_test_sheet.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_printer_profile.cpp
)
target_link_libraries(frangeur_calibration_tests PRIVATE
    frangeur_calibration frangeur_files frangeur_image_readers GTest::gtest_main)
gtest_discover_tests(frangeur_calibration_tests DISCOVERY_TIMEOUT 60)
