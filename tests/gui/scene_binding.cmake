# The scene editing through the main window's real widgets: mouse over the
# views, keys, selection fields, deletion and the views' pictures.
add_executable(frangeur_scene_binding_tests
    ${CMAKE_CURRENT_LIST_DIR}/SceneBindingTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_scene_binding_mouse.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_scene_binding_keys.cpp)
target_link_libraries(frangeur_scene_binding_tests PRIVATE frangeur_gui_test_support frangeur_ui)
gtest_discover_tests(frangeur_scene_binding_tests DISCOVERY_TIMEOUT 60)
