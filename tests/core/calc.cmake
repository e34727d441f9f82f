# The renderer in process; its image files read back by the writers' tests'
# independent readers (libpng, libtiff, poppler's tools).
add_executable(frangeur_calc_tests
    ${CMAKE_CURRENT_LIST_DIR}/test_calc.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_calc_formats.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_calc_sheet.cpp
)
target_link_libraries(frangeur_calc_tests PRIVATE frangeur_calc_lib frangeur_image_readers
    GTest::gtest_main)
target_compile_definitions(frangeur_calc_tests PRIVATE
    FRANGEUR_MODEL_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/models")
gtest_discover_tests(frangeur_calc_tests DISCOVERY_TIMEOUT 60)

# The renderer as a process: stopped by signals, writing its output safely,
# refusing at once what it cannot read or write.
add_executable(frangeur_calc_process_tests
    ${CMAKE_CURRENT_LIST_DIR}/test_calc_process.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_calc_inputs.cpp
)
target_link_libraries(frangeur_calc_process_tests PRIVATE GTest::gtest_main)
target_compile_definitions(frangeur_calc_process_tests PRIVATE
    FRANGEUR_CALC_PATH="$<TARGET_FILE:frangeur-calc>")
add_dependencies(frangeur_calc_process_tests frangeur-calc)
gtest_discover_tests(frangeur_calc_process_tests DISCOVERY_TIMEOUT 60)
