#pragma once
// The options of frangeur-calc, one entry each: its names, its value, its
// lines in --aide and what it does. The walk over the command line, the rules
// between options and the text of --aide are made from this table
// (CalcOptions.cpp): a new option is a new entry.

#include "app/calc/CalcOptions.h"

#include <span>
#include <string>
#include <string_view>

namespace frangeur::calc {

// The parts of --aide, in their order.
enum class OptionGroup { Files, Sheet, Calibration, Models, Project, Program };

struct CalcOption {
    OptionGroup group;
    const char* shortName; // "-o", or nullptr
    const char* longName;  // "--sortie"; the name messages give the value
    const char* value;     // what --aide calls the value ("FICHIER"); nullptr for a flag
    std::string help;      // its lines in --aide, '\n' between them
    // Checks the value (empty for a flag) with the core's checks and sets it
    // in the options; throws InvalidValue or UsageError.
    void (*apply)(CalcOptions& options, const std::string& value, std::string_view name);
    // Names it also answers to, which --aide does not list.
    const char* unlisted[2] = {nullptr, nullptr};
};

std::span<const CalcOption> calcOptionTable();

// The heading of a part of --aide's list: its lines, each ending with '\n'
// (empty when the part has none).
const char* groupHeading(OptionGroup group);

// What --aide says before the list of options, and after it.
std::string calcHelpHead();
std::string calcHelpFoot();

} // namespace frangeur::calc
