# The certified passes (vector kernels, bounds, exact fallback) against the
# plain loop.
add_executable(frangeur_certified_tests
    ${CMAKE_CURRENT_LIST_DIR}/test_certified.cpp
)
target_link_libraries(frangeur_certified_tests PRIVATE
    frangeur_synthesis GTest::gtest_main Threads::Threads)
gtest_discover_tests(frangeur_certified_tests DISCOVERY_TIMEOUT 60)
