# The file, print and export commands through the real widgets: menu items,
# keys and buttons, the dialogs answered by the fake platform, the files
# written and read back (the image files by libpng, libtiff and poppler's
# tools), and prints to PDF files rendered by pdftocairo.
add_executable(frangeur_file_commands_tests
    ${CMAKE_CURRENT_LIST_DIR}/SceneBindingTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PdfRaster.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_file_commands_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_file_commands_new_open.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_file_commands_save.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_print_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_print_preview.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_export.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_printer_profiles.cpp)
target_link_libraries(frangeur_file_commands_tests PRIVATE
    frangeur_gui_test_support frangeur_ui frangeur_image_readers)
gtest_discover_tests(frangeur_file_commands_tests DISCOVERY_TIMEOUT 60)
