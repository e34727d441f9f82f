# Importing 3D models and point clouds: the readers, their errors, sampling
# and placing. Small fixtures live in models/; the tests write the others.
add_executable(frangeur_models_tests
    ${CMAKE_CURRENT_LIST_DIR}/test_models_errors.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_models_placement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_models_input.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_models_library.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_models_reading.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_models_real.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_models_sampling.cpp
)
target_compile_definitions(frangeur_models_tests PRIVATE
    FRANGEUR_MODEL_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/models")
# The mesh library is the reference the readers are checked against.
find_package(assimp REQUIRED)
target_link_libraries(frangeur_models_tests PRIVATE frangeur_models GTest::gtest_main
    Threads::Threads assimp::assimp)
gtest_discover_tests(frangeur_models_tests DISCOVERY_TIMEOUT 60)
