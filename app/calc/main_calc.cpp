// frangeur-calc: the hologram of a project or point list, from the command line.

#include "app/calc/CalcOptions.h"
#include "app/calc/CalcRun.h"
#include "numbers/ProgramVersion.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    using namespace frangeur::calc;
    std::vector<std::string> args(argv + 1, argv + argc);
    CalcOptions options;
    try {
        // Bad arguments exit with 2 and a hint, before any help, version or run.
        options = parseCalcOptions(args);
    } catch (const UsageError& e) {
        std::cerr << "frangeur-calc : " << e.message << "\n"
                  << "Essayez « frangeur-calc --aide ».\n";
        return 2;
    }
    if (options.help) {
        std::cout << calcHelp();
        return 0;
    }
    if (options.version) {
        std::cout << "frangeur-calc " << frangeur::kProgramVersion << "\n";
        return 0;
    }
    // The progress bar is asked for only when the error stream is a terminal.
    return runCalc(options, std::cerr, isatty(STDERR_FILENO) != 0);
}
