# The hologram window, the "Calculer" command and what stops a run (Escape,
# "Arrêter"), through the real widgets.
add_executable(frangeur_calculation_tests
    ${CMAKE_CURRENT_LIST_DIR}/CalculationTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_aliasing_warning.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_calculation_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_hologram_window.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_stop_key.cpp)
target_link_libraries(frangeur_calculation_tests PRIVATE frangeur_gui_test_support frangeur_ui)
# The window's pixels are compared with those of the command-line renderer.
if(TARGET frangeur-calc)
    target_sources(frangeur_calculation_tests PRIVATE
        ${CMAKE_CURRENT_LIST_DIR}/test_calculation_pixels.cpp)
    target_compile_definitions(frangeur_calculation_tests PRIVATE
        FRANGEUR_CALC_PATH="$<TARGET_FILE:frangeur-calc>")
    target_link_libraries(frangeur_calculation_tests PRIVATE frangeur_image_readers)
    add_dependencies(frangeur_calculation_tests frangeur-calc)
endif()
gtest_discover_tests(frangeur_calculation_tests DISCOVERY_TIMEOUT 60)

# Long runs stopped, quit and watched for the liveliness of the window, with
# the real engine.
add_executable(frangeur_long_run_tests
    ${CMAKE_CURRENT_LIST_DIR}/CalculationTestSupport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_long_runs.cpp)
target_link_libraries(frangeur_long_run_tests PRIVATE frangeur_gui_test_support frangeur_ui)
gtest_discover_tests(frangeur_long_run_tests DISCOVERY_TIMEOUT 60)
