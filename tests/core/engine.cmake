# The engine the program uses (the certified passes on a team of workers,
# rows handed on in order) against the plain loop, and its progress.
add_executable(frangeur_engine_tests
    ${CMAKE_CURRENT_LIST_DIR}/test_certified_engine.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_pass_progress.cpp
)
target_link_libraries(frangeur_engine_tests PRIVATE
    frangeur_synthesis GTest::gtest_main Threads::Threads)
gtest_discover_tests(frangeur_engine_tests DISCOVERY_TIMEOUT 60)
