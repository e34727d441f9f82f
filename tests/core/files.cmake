# The project and point-list file formats, and saving and opening by name.
add_executable(frangeur_files_tests
    ${CMAKE_CURRENT_LIST_DIR}/test_files_format.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_files_paths.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_file_replace.cpp
)
target_link_libraries(frangeur_files_tests PRIVATE frangeur_files GTest::gtest_main Threads::Threads)
gtest_discover_tests(frangeur_files_tests DISCOVERY_TIMEOUT 60)
