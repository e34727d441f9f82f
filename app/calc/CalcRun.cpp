/*
 * Runs one command-line job from options to exit code. runCalc sets up the terminal progress and
 * the signal handlers, then takes one path: the test sheet; a project save or geometry report
 * alone; the quality figures; a reconstruction computed from the whole hologram; or the hologram
 * streamed row by row into its file. fieldsFor merges the project's values with the command-line
 * overrides, outputFor picks the file, and writtenSummary builds the closing message. A saved
 * project is committed only once the chosen output has succeeded. A stop gives exit code 128 plus
 * the signal, and any other failure prints its message and gives 1.
 */
#include "app/calc/CalcRun.h"

#include "app/calc/CalcImport.h"
#include "app/calc/CalcSheet.h"
#include "app/calc/StopSignals.h"
#include "app/calc/TerminalProgress.h"
#include "files/FileReplace.h"
#include "files/ImageFormats.h"
#include "files/ImageKind.h"
#include "numbers/Errors.h"
#include "numbers/Limits.h"
#include "numbers/NumberText.h"
#include "numbers/StartValues.h"
#include "synthesis/EngineChoice.h"
#include "synthesis/Reconstruction.h"
#include "synthesis/ReconstructionImages.h"
#include "synthesis/RunParameters.h"
#include "synthesis/RunValues.h"
#include "synthesis/Synthesis.h"

#include <chrono>
#include <csignal>
#include <iostream>
#include <new>
#include <optional>
#include <ostream>

namespace frangeur::calc {

// With no name given, the input's extension is replaced: "scene.hol" gives "scene.bmp", or
// "scene.png" when a reconstruction distance is set.
std::filesystem::path outputFor(const CalcOptions& o) {
    if (!o.output.empty()) return o.output;
    std::filesystem::path out = o.input;
    return out.replace_extension(o.reconstruction ? ".png" : ".bmp");
}

std::string writtenSummary(const CalcOptions& o, int32_t points, int32_t side,
                           const std::filesystem::path& output) {
    // For 12 points on side 300 this gives "12 points, hologramme de 300 × 300 pixels écrit dans
    // holo.bmp"; a reconstruction's distance is written with a decimal comma.
    const std::string size = std::to_string(side) + " × " + std::to_string(side) + " pixels";
    std::string s = std::to_string(points) + " points, ";
    if (o.reconstruction)
        s += "reconstruction à " + FloatToStr(*o.reconstruction, ',') + " m de l'hologramme de " +
             size + " écrite";
    else
        s += "hologramme de " + size + " écrit";
    return s + " dans " + output.string();
}

PdfOptions pdfOptionsFor(const CalcOptions& o, const HologramRun& run) {
    PdfOptions pdf;
    if (o.ruler)
        pdf.ruler = RulerValues{
            static_cast<double>(static_cast<long double>(run.params.lambda) * 1e9L), run.params.P};
    return pdf;
}

void writeReconstruction(const std::filesystem::path& output, const HoloImage& image,
                         const SynthesisFields& fields, double z, int32_t resolution, int threads,
                         const RunObserver& observer) {
    // The stop is checked between the reconstruction, the intensity conversion and the save, so a
    // request made during one step is seen before the next starts; the save is also given the stop
    // flag.
    RunParameters params = lireParametres(fields);
    Reconstruction reconstruction(image, params.p, params.lambda, threads);
    observer.checkStop();
    GreyImage16 levels{image.side(), image.side(),
                       intensityToSixteenBits(reconstruction.intensityAt(z))};
    observer.checkStop();
    saveGrey16(output, levels, resolution, &observer.stopFlag());
}

SynthesisFields fieldsFor(const ProjectValues& project, const CalcOptions& o) {
    SynthesisFields f;
    // '.' matches the separator of the ProjectValues that runCalc builds, so the project's texts
    // parse as written.
    f.separator = '.';
    f.coteHolo = project.text(ProjectField::HologramSide);
    f.echXY = project.text(ProjectField::ObjectSize);
    f.echPZ = project.text(ProjectField::ObjectDistance);
    f.echTZ = project.text(ProjectField::ObjectDepth);
    f.epsilon = project.text(ProjectField::Extent);
    f.limiter = project.checked(ProjectFlag::EmissionLimit);
    f.rayonPix = project.checked(ProjectFlag::ExtentRadius);
    f.nbLambdas = project.checked(ProjectFlag::ExtentWavelengths);
    f.inverser = project.checked(ProjectFlag::InvertColours);
    f.fondBlanc = project.checked(ProjectFlag::WhiteBackground);

    // Resolution, lambda and the colour choices always come from the options; the later fields are
    // replaced only when their option is set.
    f.resImp = o.resolution;
    f.lambda = o.lambda;
    f.noirBlanc = o.noirBlanc;
    f.couleur1 = o.couleur1;
    f.couleur2 = o.couleur2;
    if (o.cote) f.coteHolo = *o.cote;
    if (o.tailleObjet) f.echXY = *o.tailleObjet;
    if (o.positionZ) f.echPZ = *o.positionZ;
    if (o.tailleZ) f.echTZ = *o.tailleZ;
    if (o.mode) {
        bool rayon = *o.mode == start::ExtentMode::Radius;
        bool lambdas = *o.mode == start::ExtentMode::Wavelengths;
        // The extent resets only when the mode really changes. For example, a project in radius
        // mode with the option Wavelengths gives rayon false against true, so epsilon becomes that
        // mode's start value. Asking for the mode the project already has keeps its extent.
        bool modeChanged = rayon != f.rayonPix || (!rayon && lambdas != f.nbLambdas);
        f.rayonPix = rayon;
        f.nbLambdas = lambdas;
        // The value the mode starts with in the main window.
        if (modeChanged) f.epsilon = start::extentValue(*o.mode);
    }
    // Applied after the mode, so an explicit extent wins over the mode's start value.
    if (o.etendue) f.epsilon = *o.etendue;
    if (o.limiter) f.limiter = *o.limiter;
    // These two options can only switch their flag on; a project that has them on keeps them on.
    if (o.inverser) f.inverser = true;
    if (o.fondBlanc) f.fondBlanc = true;
    return f;
}

namespace {

// The hologram's rows straight into the file of the name's format, opened
// once the run is prepared and before any pass: a name, a size or a place
// that the file cannot take is refused before anything is computed.
void writeHologram(const std::filesystem::path& output, const CalcOptions& o,
                   const SynthesisFields& fields, const Scene& scene, ColourRamp& ramp,
                   TerminalProgress& progress, SynthesisEngine& engine) {
    // The run is prepared before the writer is opened, because the file's side, kind and
    // resolution come from the prepared parameters and ramp.
    const HologramRun run = prepareHologram(fields, scene.Objets, ramp, progress);
    auto writer = openImageWriter(output, {run.params.C, imageKindOf(run.ramp), run.params.d},
                                  &progress.stopFlag(), pdfOptionsFor(o, run));
    computeHologram(run, *writer, progress, engine);
    progress.finish();
    writer->finish();
    // The caller's ramp receives the run's ramp only after the file is finished; a throw leaves it
    // as it was.
    ramp = run.ramp;
}

} // namespace

// A FileError gives its detailed text, an allocation failure a fixed message, and anything else
// its what().
std::string messageOf(const std::exception& failure) {
    if (const auto* file = dynamic_cast<const FileError*>(&failure)) return file->detailed();
    if (dynamic_cast<const std::bad_alloc*>(&failure)) return "Mémoire insuffisante";
    return failure.what();
}

int runCalc(const CalcOptions& o, std::ostream& err, bool progressOnTerminal) {
    return runCalc(o, std::cout, err, progressOnTerminal);
}

int runCalc(const CalcOptions& o, std::ostream& out, std::ostream& err, bool progressOnTerminal) {
    // The bar is drawn only on a terminal and when not silent; finish() is still called on every
    // path.
    TerminalProgress progress(err, progressOnTerminal && !o.silent);
    // Handlers stay installed for this whole call; the destructor puts the previous ones back on
    // any return or throw.
    StopSignals signals(progress);
    try {
        if (o.testSheet) {
            // The test sheet needs no input file, so this path returns before anything is read.
            writeTestSheet(o, progress.stopFlag());
            if (!o.silent)
                err << "frangeur-calc : mire d'étalonnage à " << o.resolution << " ppp écrite dans "
                    << (o.output.empty() ? "mire.pdf" : o.output) << "\n";
            return 0;
        }
        ProjectValues project('.');
        Scene scene;
        readCalcInput(o, project, scene, progress);
        SynthesisFields fields = fieldsFor(project, o);

        // The side is checked before any report, save or file, so a bad side fails with nothing
        // written.
        const int32_t side = checkedSide(fields);
        if (o.geometry) writeGeometry(fields, scene.Objets, out);
        // Written beside its name now, put in place once the output is.
        std::optional<ProjectSave> saved;
        if (!o.saveProject.empty()) saved.emplace(o, project, scene, &progress.stopFlag());
        // Nothing to compute: the project, the report, or both.
        if ((saved || o.geometry) && o.output.empty() && o.quality.empty()) {
            if (saved) saved->commit(err);
            return 0;
        }
        std::filesystem::path output = outputFor(o);

        // Timing starts after reading and checking, so the reported seconds cover the computation
        // and the writing.
        auto start = std::chrono::steady_clock::now();
        ColourRamp ramp;
        auto engine = makeEngine(o.threads);
        if (!o.quality.empty()) {
            writeQuality(o, fields, scene.Objets, progress, *engine, out);
            progress.finish();
            if (saved) saved->commit(err);
            return 0;
        }
        if (o.reconstruction) {
            // The reconstruction needs the whole hologram: what would make its
            // output fail is refused before the hologram is computed.
            int32_t resolution = StrToInt(fields.resImp);
            // The side, the file name and the replacement of the output are all checked before the
            // costly hologram pass.
            checkReconstructionSide(side);
            checkGrey16Name(output);
            checkReplaceable(output);
            HoloImage image;
            CalculerHologramme(fields, scene.Objets, ramp, image, progress, *engine);
            progress.finish();
            writeReconstruction(output, image, fields, *o.reconstruction, resolution, o.threads,
                                progress);
        } else {
            writeHologram(output, o, fields, scene, ramp, progress, *engine);
        }
        // Reached only after the output is written; an earlier throw leaves the saved project
        // uncommitted.
        if (saved) saved->commit(err);
        if (!o.silent) {
            double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            err << "frangeur-calc : " << writtenSummary(o, scene.NbObjets(), side, output) << " ("
                << FormatFloat("#0.#", seconds, ',') << " s)\n";
        }
        return 0;
    } catch (const RunStopped&) {
        // The signal may have cut a line of progress short: the stream goes on.
        err.clear();
        progress.finish();
        err << "frangeur-calc : calcul interrompu, aucun fichier écrit\n";
        const int signal = StopSignals::received();
        // When no signal was recorded, SIGINT is assumed; on POSIX systems that gives 130.
        return exitCodeFor(signal != 0 ? signal : SIGINT);
    } catch (const std::exception& e) {
        progress.finish();
        err << "frangeur-calc : " << messageOf(e) << "\n";
        // Main gives 2 for usage errors, so 1 here means the run itself failed.
        return 1;
    }
}

} // namespace frangeur::calc
