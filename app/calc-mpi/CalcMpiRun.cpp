#include "app/calc-mpi/CalcMpiRun.h"

#include "app/calc-mpi/DistributedPasses.h"
#include "app/calc-mpi/PreparedAgreement.h"
#include "app/calc/CalcImport.h"
#include "app/calc/CalcRun.h"
#include "app/calc/StopSignals.h"
#include "files/ImageFormats.h"
#include "files/ImageKind.h"
#include "numbers/Errors.h"
#include "numbers/NumberText.h"
#include "synthesis/Reconstruction.h"
#include "synthesis/RunValues.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <thread>

namespace frangeur::calc {

namespace {

const char* const kName = "frangeur-calc-mpi";

// What a rank holds of the run.
struct RankRun {
    ProjectValues project{'.'};
    Scene scene;
    SynthesisFields fields;
    std::filesystem::path output;
    ColourRamp ramp;
    std::optional<HologramRun> run;
    // Rank 0's: the file the rows go to, or the image of a reconstruction,
    // and the project asked for, put in place once the output is.
    std::unique_ptr<ImageWriter> writer;
    HoloImage image;
    std::optional<ProjectSave> saved;
};

// Everything before the passes, on every rank: each reads the input and
// builds the same zone table; rank 0 alone checks and prepares a project
// asked for and opens the output, so that what it cannot take is refused
// before the passes.
Prepared prepare(const CalcOptions& o, const MpiJob& job, RankRun& r, JobProgress& progress) {
    const bool first = job.rank() == 0;
    try {
        readCalcInput(o, r.project, r.scene, progress);
    } catch (const Error& e) {
        // Each rank reads its own copy (on its own machine): say which.
        const std::string what = messageOf(e);
        if (what.find(std::filesystem::path(o.input).filename().string()) != std::string::npos)
            throw;
        throw Error(o.input + " : " + what);
    }
    r.fields = fieldsFor(r.project, o);
    const int32_t side = checkedSide(r.fields);
    if (first && !o.saveProject.empty())
        r.saved.emplace(o, r.project, r.scene, &progress.stopFlag());
    if (!o.saveProject.empty() && o.output.empty()) return Prepared::NothingLeft;
    r.output = outputFor(o);
    if (o.reconstruction) {
        checkReconstructionSide(side);
        StrToInt(r.fields.resImp);
        checkGrey16Name(r.output);
        if (first) checkReplaceable(r.output);
    }
    r.run = prepareHologram(r.fields, r.scene.Objets, r.ramp, progress);
    if (!first) return Prepared::Ready;
    const HologramRun& run = *r.run;
    if (o.reconstruction) {
        try {
            r.image = HoloImage::unfilled(run.params.C);
        } catch (const std::bad_alloc&) {
            throw memoryShortFor(run.params.C);
        }
    } else {
        r.writer = openImageWriter(r.output, {run.params.C, imageKindOf(run.ramp), run.params.d},
                                   &progress.stopFlag(), pdfOptionsFor(o, run));
    }
    return Prepared::Ready;
}

// Rank 0's project when nothing is computed, once every rank has read its
// input.
int commitProject(RankRun& r, std::ostream& err) {
    if (!r.saved) return 0;
    try {
        r.saved->commit(err);
        return 0;
    } catch (const RunStopped&) {
        throw;
    } catch (const std::exception& e) {
        err << kName << " : " << messageOf(e) << "\n";
        return 1;
    }
}

int stopCode() {
    const int signal = StopSignals::received();
    return exitCodeFor(signal != 0 ? signal : SIGINT);
}

// Rank 0's account of a finished run.
void report(const CalcOptions& o, const RankRun& r, double seconds, const std::vector<double>& busy,
            std::ostream& err) {
    err << kName << " : " << writtenSummary(o, r.scene.NbObjets(), r.run->params.C, r.output)
        << " (" << FormatFloat("#0.#", seconds, ',') << " s, " << busy.size()
        << (busy.size() > 1 ? " rangs" : " rang") << " ; temps de processeur de chaque rang :";
    for (size_t i = 0; i < busy.size(); ++i)
        err << (i ? ", " : " ") << FormatFloat("#0.###", busy[i], ',') << " s";
    err << ")\n";
}

// The passes on every rank, then rank 0's file. Returns the job's exit code,
// which every rank learns from rank 0.
int computeAndWrite(const CalcOptions& o, MpiJob& job, RankRun& r, JobProgress& progress,
                    std::ostream& err, std::chrono::steady_clock::time_point start) {
    const bool first = job.rank() == 0;
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // Ranks that share a machine share its cores, unless told otherwise.
    const unsigned threads =
        o.threads > 0 ? static_cast<unsigned>(o.threads)
                      : std::max(1u, cores / static_cast<unsigned>(std::max(job.ranksHere(), 1)));
    CertifiedEngine engine(threads);
    DistributedPasses passes(job, engine, progress);
    const HologramRun& run = *r.run;
    try {
        const PassWork work =
            engine.passWork(run.table, run.params.C, run.params.limit, run.normalises());
        progress.passesPlanned(work.normalisation, work.pixels);
        const double N = passes.normaliser(run);
        std::optional<PixelSettings> settings;
        try {
            settings = run.settings(N);
        } catch (const Error& e) {
            // Every rank has the same normaliser, and fails alike.
            if (first) {
                progress.finish();
                err << kName << " : " << messageOf(e) << "\n";
            }
            return 1;
        }
        const PixelSettings& s = *settings;
        progress.checkStop();
        progress.pixelPassStarting();
        std::optional<ImageRows> imageRows;
        RowSink* sink = nullptr;
        if (first) {
            if (r.writer) {
                sink = r.writer.get();
            } else {
                imageRows.emplace(r.image);
                sink = &*imageRows;
            }
        }
        passes.pixelRows(run, s, sink);
    } catch (const std::bad_alloc&) {
        throw memoryShortFor(run.params.C);
    }

    double busy = passes.busySeconds();
    std::vector<double> busyOfRank(static_cast<size_t>(job.size()));
    MPI_Request request;
    MPI_Igather(&busy, 1, MPI_DOUBLE, busyOfRank.data(), 1, MPI_DOUBLE, 0, MPI_COMM_WORLD,
                &request);
    waitFor(request, progress);

    int code = 0;
    if (first) {
        try {
            progress.finish();
            if (o.reconstruction)
                writeReconstruction(r.output, r.image, r.fields, *o.reconstruction,
                                    StrToInt(r.fields.resImp), o.threads, progress);
            else
                r.writer->finish();
            if (r.saved) r.saved->commit(err);
            if (!o.silent)
                report(
                    o, r,
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
                    busyOfRank, err);
        } catch (const RunStopped&) {
            err << kName << " : calcul interrompu, aucun fichier écrit\n";
            code = stopCode();
        } catch (const std::exception& e) {
            err << kName << " : " << messageOf(e) << "\n";
            code = 1;
        }
        r.writer.reset();
        r.saved.reset();
    }
    MPI_Ibcast(&code, 1, MPI_INT, 0, MPI_COMM_WORLD, &request);
    waitFor(request, progress);
    return code;
}

} // namespace

int runCalcMpi(const CalcOptions& o, MpiJob& job, std::ostream& err, bool progressOnTerminal) {
    const bool first = job.rank() == 0;
    JobProgress progress(err, first && progressOnTerminal && !o.silent);
    StopSignals signals(progress);
    const auto start = std::chrono::steady_clock::now();
    RankRun r;
    Prepared mine = Prepared::Ready;
    std::string message;
    try {
        mine = prepare(o, job, r, progress);
    } catch (const RunStopped&) {
        mine = Prepared::Stopped;
    } catch (const std::exception& e) {
        mine = Prepared::Failed;
        message = messageOf(e);
        if (message.empty()) message = "erreur inattendue";
    }
    try {
        const Prepared all = agreeOnPreparation(mine, message, job, progress, err);
        switch (all) {
        case Prepared::Ready:
            return computeAndWrite(o, job, r, progress, err, start);
        case Prepared::NothingLeft:
            return commitProject(r, err);
        case Prepared::Failed:
            progress.finish();
            return 1;
        case Prepared::Stopped:
            break;
        }
        progress.finish();
        if (first) err << kName << " : calcul interrompu, aucun fichier écrit\n";
        return stopCode();
    } catch (const RunStopped&) {
        // The others stop too (mpirun passes the signal on to every rank),
        // or learn of this one's end from mpirun: no MPI call could be
        // trusted to return now.
        r.writer.reset();
        progress.finish();
        if (first) err << kName << " : calcul interrompu, aucun fichier écrit\n";
        err.flush();
        std::_Exit(stopCode());
    } catch (const std::exception& e) {
        r.writer.reset();
        progress.finish();
        err << kName << " (rang " << job.rank() << ") : " << messageOf(e) << "\n";
        err.flush();
        MpiJob::abortAll(1);
    }
}

std::string calcMpiHelp() {
    std::string help = calcHelp();
    const std::string usage = "Usage : frangeur-calc [options] FICHIER";
    if (help.compare(0, usage.size(), usage) == 0)
        help.replace(0, usage.size(), "Usage : mpirun -n N frangeur-calc-mpi [options] FICHIER");
    help += R"(
Lancé par mpirun (ou srun), le calcul est partagé entre les N processus,
sur une ou plusieurs machines : chacun lit FICHIER (le même chemin sur
chaque machine) et calcule une bande de lignes sur N ; le processus de
rang 0 écrit le fichier, identique à celui de frangeur-calc. Sans --threads,
les processus d'une même machine s'en partagent les cœurs. Ctrl+C ou
SIGTERM envoyé à mpirun arrête tous les processus sans laisser de fichier
(mpirun rend alors son propre code de sortie).
)";
    return help;
}

} // namespace frangeur::calc
