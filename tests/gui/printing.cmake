# Printing and bitmap export: prints to PDF files and reads them back with
# pdftocairo, which renders images one for one (pdftoppm resamples them).
add_executable(frangeur_printing_tests
    ${CMAKE_CURRENT_LIST_DIR}/test_print_pdf.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PdfRaster.cpp)
target_link_libraries(frangeur_printing_tests PRIVATE frangeur_gui_test_support)
gtest_discover_tests(frangeur_printing_tests DISCOVERY_TIMEOUT 60)
