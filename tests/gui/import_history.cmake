# Importing models, the history of the point edits, the unsaved work's
# question, files dropped on the window or named when it starts, and the
# recent files, through the real widgets with the dialogs answered by the
# fake platform.
add_executable(frangeur_import_history_tests
    ${CMAKE_CURRENT_LIST_DIR}/SceneBindingTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_file_commands_support.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ImportHistoryTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_import_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_edit_history.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_unsaved_work.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_drop_and_recent.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_given_files.cpp)
target_link_libraries(frangeur_import_history_tests PRIVATE frangeur_gui_test_support frangeur_ui
    frangeur_models)
gtest_discover_tests(frangeur_import_history_tests DISCOVERY_TIMEOUT 60)

# The README's picture of an import and its hologram (built on demand:
# `cmake --build build --target frangeur-doc-import-picture`).
add_executable(frangeur-doc-import-picture EXCLUDE_FROM_ALL
    ${CMAKE_CURRENT_LIST_DIR}/doc_import_picture.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FakePlatform.cpp)
target_link_libraries(frangeur-doc-import-picture PRIVATE frangeur_ui Qt6::Test)
