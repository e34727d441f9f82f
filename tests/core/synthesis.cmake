add_executable(frangeur_synthesis_tests
    ${CMAKE_CURRENT_LIST_DIR}/test_synthesis_zones.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_synthesis_passes.cpp
)
target_link_libraries(frangeur_synthesis_tests PRIVATE frangeur_synthesis GTest::gtest_main)
gtest_discover_tests(frangeur_synthesis_tests DISCOVERY_TIMEOUT 60)
