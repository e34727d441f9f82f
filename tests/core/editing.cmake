# Scene editing without a window: views, ring, mouse, keys, fields, deletion,
# the steps recorded for the history, undone and redone.
add_executable(frangeur_editing_tests
    ${CMAKE_CURRENT_LIST_DIR}/test_editing_surface.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_editing_mouse.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_editing_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_editing_fields.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_editing_history.cpp
)
target_link_libraries(frangeur_editing_tests PRIVATE frangeur_scene GTest::gtest_main)
gtest_discover_tests(frangeur_editing_tests DISCOVERY_TIMEOUT 60)
