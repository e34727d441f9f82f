# The parallel synthesis engine against the plain loop.
add_executable(frangeur_fast_engine_tests
    ${CMAKE_CURRENT_LIST_DIR}/test_fast_engine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_pass_progress.cpp
)
target_link_libraries(frangeur_fast_engine_tests PRIVATE
    frangeur_synthesis GTest::gtest_main Threads::Threads)
gtest_discover_tests(frangeur_fast_engine_tests DISCOVERY_TIMEOUT 60)
