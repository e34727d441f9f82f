// frangeur-calc-mpi: frangeur-calc's hologram computed by the ranks of an
// MPI job (mpirun -n N frangeur-calc-mpi [options] FICHIER).

#include "app/calc-mpi/CalcMpiRun.h"
#include "app/calc/CalcRun.h"
#include "numbers/ProgramVersion.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    using namespace frangeur::calc;
    MpiJob job(argc, argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    CalcOptions options;
    try {
        options = parseCalcOptions(args);
    } catch (const UsageError& e) {
        // Every rank reads the same command line: rank 0 speaks for all.
        if (job.rank() == 0)
            std::cerr << "frangeur-calc-mpi : " << e.message << "\n"
                      << "Essayez « frangeur-calc-mpi --aide ».\n";
        return 2;
    }
    if (options.help) {
        if (job.rank() == 0) std::cout << calcMpiHelp();
        return 0;
    }
    if (options.version) {
        if (job.rank() == 0) std::cout << "frangeur-calc-mpi " << frangeur::kProgramVersion << "\n";
        return 0;
    }
    // The test sheet is one page with nothing to share: rank 0 writes it as
    // frangeur-calc does.
    if (options.testSheet)
        return job.rank() == 0 ? runCalc(options, std::cout, std::cerr, false) : 0;
    return runCalcMpi(options, job, std::cerr, isatty(STDERR_FILENO) != 0);
}
