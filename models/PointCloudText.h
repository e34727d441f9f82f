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
#include "models/ModelSource.h"

#include <vector>

namespace frangeur {

// Reads the points of the source, their memory counted in the budget.
std::vector<ModelPoint> readPointCloudText(ModelSource& source, MemoryBudget& budget);

} // namespace frangeur
