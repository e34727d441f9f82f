# Window tests on Qt's offscreen platform. The support library (fake platform,
# helpers and the test main) serves every window test binary.
add_library(frangeur_gui_test_support STATIC
    ${CMAKE_CURRENT_LIST_DIR}/FakePlatform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuiTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/RunGate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/GuiTestMain.cpp)
target_link_libraries(frangeur_gui_test_support PUBLIC frangeur_ui Qt6::Test GTest::gtest)

add_executable(frangeur_gui_tests
    ${CMAKE_CURRENT_LIST_DIR}/test_main_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_command_states.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_focus_policy.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_field_rules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_option_rules.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_about_box.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_errors_and_platform.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_job.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_french_dialogs.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_accelerators.cpp)
target_link_libraries(frangeur_gui_tests PRIVATE frangeur_gui_test_support)
gtest_discover_tests(frangeur_gui_tests DISCOVERY_TIMEOUT 60)
