# The reconstruction preview through the real widgets: the menu item, the
# window, its worker and what it shows of a hologram computed by "Calculer".
add_executable(frangeur_preview_tests
    ${CMAKE_CURRENT_LIST_DIR}/CalculationTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_preview_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_printed_sheet_window.cpp)
target_link_libraries(frangeur_preview_tests PRIVATE frangeur_gui_test_support frangeur_ui)
gtest_discover_tests(frangeur_preview_tests DISCOVERY_TIMEOUT 60)

# The preview's worker when memory runs out: a binary of its own, since it
# replaces operator new.
add_executable(frangeur_preview_shortage_tests
    ${CMAKE_CURRENT_LIST_DIR}/test_reconstruction_shortage.cpp)
target_link_libraries(frangeur_preview_shortage_tests PRIVATE frangeur_gui_test_support frangeur_ui)
gtest_discover_tests(frangeur_preview_shortage_tests DISCOVERY_TIMEOUT 60)
