# The hologram's image files (BMP, PNG, TIFF, PDF with its control ruler),
# read back by libpng, libtiff and poppler's tools.
find_package(PNG REQUIRED)
find_package(TIFF REQUIRED)
add_library(frangeur_image_readers STATIC ${CMAKE_CURRENT_LIST_DIR}/image_file_readers.cpp)
target_link_libraries(frangeur_image_readers PUBLIC frangeur_files PNG::PNG TIFF::TIFF
    GTest::gtest)

add_executable(frangeur_image_files_tests
    ${CMAKE_CURRENT_LIST_DIR}/test_image_streaming.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_image_writers.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_image_writer_failures.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_pdf_page.cpp
)
target_link_libraries(frangeur_image_files_tests PRIVATE
    frangeur_image_readers GTest::gtest_main)
gtest_discover_tests(frangeur_image_files_tests DISCOVERY_TIMEOUT 60)
