# The certified passes alone: times, point·pixels per second, share of
# pixels summed exactly (bench_certified.cpp).
add_executable(frangeur-bench-certified
    ${CMAKE_CURRENT_LIST_DIR}/BenchScenes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bench_certified.cpp
)
target_link_libraries(frangeur-bench-certified PRIVATE frangeur_synthesis)
