#pragma once
// Readers of the image files that do not share code with the writers: libpng
// and libtiff read as any program would, the bitmap is read and built from
// the format's own description, and poppler's tools (pdfimages, pdfinfo,
// pdftotext, pdftocairo) read the PDF.

#include "synthesis/HoloImage.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace frangeur::testing {

// An image as read back: colours 0x00BBGGRR, row by row from the top.
struct ReadBack {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> colours;
};

// Given to a reader, receives each row in turn instead of `colours`, so that
// a large image is checked without being held.
using EachRow = std::function<void(int32_t y, const std::vector<uint32_t>& row)>;

struct PngRead : ReadBack {
    int bitDepth = 0;
    int colourType = 0; // PNG_COLOR_TYPE_*
    bool hasPhys = false;
    uint32_t physX = 0, physY = 0;
    int physUnit = -1;
    // 16-bit grey only: every level as stored, row by row from the top (the
    // colours then hold the high byte as grey).
    std::vector<uint16_t> levels;
};
// Throws std::runtime_error when libpng refuses the file.
PngRead readPng(const std::filesystem::path& name, const EachRow& each = {});

struct TiffRead : ReadBack {
    bool big = false;
    int bitsPerSample = 0, samplesPerPixel = 0, photometric = 0, compression = 0;
    float xResolution = 0, yResolution = 0;
    int resolutionUnit = 0;
};
TiffRead readTiff(const std::filesystem::path& name, const EachRow& each = {});

// The bytes of a 24-bit Windows bitmap of the image at a resolution: the two
// headers, then the rows bottom up, blue, green, red, each padded to four
// bytes.
std::vector<uint8_t> bitmapBytes(const HoloImage& image, int32_t dotsPerInch);
// Reads a 24-bit bitmap of a square image; throws std::runtime_error when the
// file is not one.
HoloImage loadBitmap(const std::filesystem::path& name);

// Whether pdfimages, pdfinfo, pdftotext and pdftocairo can be run.
bool popplerAvailable();

// What `pdfimages -list` says of the first image.
struct PdfImageEntry {
    int width = 0, height = 0;
    std::string colour; // "gray", "rgb"
    int components = 0, bitsPerComponent = 0;
    std::string encoding; // "image" for Flate
    int xPpi = 0, yPpi = 0;
};
PdfImageEntry pdfImageList(const std::filesystem::path& pdf);
// The image as pdfimages extracts it (PBM, PGM or PPM).
ReadBack pdfImagePixels(const std::filesystem::path& pdf, const EachRow& each = {});
// The page's size in points, from pdfinfo.
void pdfPageSize(const std::filesystem::path& pdf, double& width, double& height);
// The page's text, from pdftotext (UTF-8).
std::string pdfText(const std::filesystem::path& pdf);
// The page rendered by pdftocairo at a resolution, without antialiasing, in
// grey levels 0..255 (as colours of equal channels).
ReadBack rasterisePdf(const std::filesystem::path& pdf, int dotsPerInch);

// A pixel of a rendered page darker than mid-grey.
bool dark(const ReadBack& page, int32_t x, int32_t y);
// The centres of the dark runs along a row (or, `alongRow` false, a
// column), in pixels.
std::vector<double> darkRuns(const ReadBack& page, int32_t at, bool alongRow = true);

// The standard output of a command run by the shell; throws when it fails.
std::string commandOutput(const std::string& command);

} // namespace frangeur::testing
