#pragma once
// Plain point clouds (".xyz", ".csv", ".txt"): one point a line.
//
// A line holds numbers separated by spaces or tabs, or by commas or
// semicolons with or without spaces around them; on a line that holds a
// semicolon the comma is no separator, so that a decimal comma is reported
// rather than read as two numbers. Numbers use a decimal point, whatever the
// locale. "#" starts a comment that runs to the end of the line; blank lines
// are skipped. The first line that is not blank is taken as a header when it
// is not all numbers. Every other line holds the same count of numbers as the
// first point line, at least three: x, y and z, then anything else (colours,
// normals), which is ignored. Any other line is an error naming the file and
// the line number; nothing is returned on error.

#include "models/ModelData.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace frangeur {

// Reads the points of the stream; `size`, the stream's length in bytes when
// known, only serves the progress reports.
std::vector<ModelPoint> readPointCloudText(std::istream& in, const std::string& name,
                                           uint64_t size = 0, const ReadProgress& progress = {});

} // namespace frangeur
