# The window's liveliness during long work, with Qt's own dialogs: the
# longest gaps between two turns of its event loop (bench_window.cpp).
add_executable(frangeur-bench-window
    ${CMAKE_CURRENT_LIST_DIR}/BenchScenes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/bench_window.cpp)
target_link_libraries(frangeur-bench-window PRIVATE frangeur_ui Qt6::Test)
