# The checks of the values given from outside (the renderer's options, a
# binding's arguments), called with a number and a binding's own names.
add_executable(frangeur_value_tests ${CMAKE_CURRENT_LIST_DIR}/test_given_values.cpp)
target_link_libraries(frangeur_value_tests PRIVATE frangeur_synthesis frangeur_models
    GTest::gtest_main)
gtest_discover_tests(frangeur_value_tests DISCOVERY_TIMEOUT 60)
