/*
 * Holds the constant table of frangeur-calc's options and the fixed text that --aide prints around
 * it. Each entry's apply function checks its value, mostly through a checked…Text function that
 * throws InvalidValue, and stores the result in CalcOptions; CalcOptions.cpp walks the table
 * through calcOptionTable() both to parse the command line and to build --aide. Inside each part
 * of --aide, options appear in the table's order, under the heading groupHeading gives that part,
 * between calcHelpHead and calcHelpFoot. Options that only make sense together are not refused
 * here but in checkTogether, once the whole line is read.
 */
#include "app/calc/CalcOptionTable.h"

#include "models/SamplingValues.h"
#include "numbers/Limits.h"
#include "synthesis/PrinterValues.h"
#include "synthesis/RunValues.h"

#include <array>

namespace frangeur::calc {

namespace {

using G = OptionGroup;

// Stores one PrinterModel field through a pointer to member, so the four printer options share one
// body. It also sets sheetOptions, which checkTogether uses to refuse printer values given without
// --qualite. Example: "--transmission-encre 0.1" stores the checked value of "0.1" in
// tonerTransmission.
void setPrinterValue(CalcOptions& o, double PrinterModel::*member, PrinterValue which,
                     const std::string& v, std::string_view name) {
    o.sheet.printer.*member = checkedPrinterValueText(which, v, name);
    o.sheetOptions = true;
}

// The element type and count are deduced from the initializers. Each entry's help uses '\n'
// between its lines, and optionHelp indents every line after the first to the help column. The
// --aide entry also answers to -h and --help through its unlisted names, which the help never
// prints. Every apply receives the entry's long name to put in its messages.
const std::array kOptions = {
    // The files written.
    CalcOption{G::Files, "-o", "--sortie", "FICHIER",
               "fichier produit : .bmp (bitmap 24 bits, 4 Gio au\n"
               "plus), .png, .tif ou .tiff (1 bit en noir et\n"
               "blanc, niveaux de gris ou couleur), .pdf (page à\n"
               "la taille réelle de l'hologramme) ; par défaut :\n"
               "le nom d'entrée avec l'extension .bmp",
               [](CalcOptions& o, const std::string& v, std::string_view) { o.output = v; }},
    CalcOption{G::Files, nullptr, "--regle", nullptr,
               "ajouter au PDF la règle de contrôle de 100 mm\n"
               "et sa légende, pour vérifier l'échelle imprimée",
               [](CalcOptions& o, const std::string&, std::string_view) { o.ruler = true; }},
    CalcOption{G::Files, nullptr, "--lambda", "NM",
               "longueur d'onde du laser en nm, positive (632.8)",
               [](CalcOptions& o, const std::string& v, std::string_view name) {
                   // The wavelength is checked when it is read; applyOption turns a refusal into a
                   // UsageError, so the line fails with exit code 2 before any input file is
                   // opened.
                   o.lambda = checkedWavelengthText(v, name);
               }},
    CalcOption{G::Files, nullptr, "--resolution", "PPP",
               "résolution de l'imprimante en points par pouce,\n"
               "1 au moins (600)",
               [](CalcOptions& o, const std::string& v, std::string_view name) {
                   // Checked at once like --lambda: a zero or negative resolution is refused
                   // before any run.
                   o.resolution = checkedResolutionText(v, name);
               }},
    CalcOption{G::Files, nullptr, "--couleurs", "A,B",
               "couleurs de la rampe à 256 niveaux parmi Noir, Blanc,\n"
               "Rouge, Vert, Bleu, Jaune, Violet, Turquoise (Noir,Blanc)",
               [](CalcOptions& o, const std::string& v, std::string_view name) {
                   // One text gives both colours of the ramp; std::tie assigns the two parts of
                   // the checked result.
                   std::tie(o.couleur1, o.couleur2) = checkedColoursText(v, name);
               }},
    CalcOption{G::Files, nullptr, "--noir-blanc", nullptr,
               "rendu en noir et blanc, comme à l'impression",
               [](CalcOptions& o, const std::string&, std::string_view) { o.noirBlanc = true; }},
    CalcOption{G::Files, nullptr, "--reconstruction", "Z",
               "écrire, au lieu de l'hologramme, ce que montre la\n"
               "feuille imprimée éclairée par le laser : l'intensité\n"
               "reconstruite à Z mètres, en niveaux de gris sur\n"
               "16 bits, le pixel le plus lumineux à 65535, en PNG\n"
               "ou en TIFF selon l'extension (.png, .tif, .tiff ;\n"
               "par défaut : le nom d'entrée avec l'extension .png)",
               [](CalcOptions& o, const std::string& v, std::string_view name) {
                   // Only the distance is checked here; whether the output's extension can hold
                   // 16-bit grey is judged by checkReconstructionFormat once the whole line is
                   // read.
                   o.reconstruction = checkedDistanceText(v, name);
               }},

    // What the printed sheet will show.
    CalcOption{G::Sheet, nullptr, "--geometrie", nullptr,
               "écrire le pas des pixels, l'angle de diffraction\n"
               "le plus grand, et pour chaque profondeur de la\n"
               "scène le rayon de repliement (au-delà, les franges\n"
               "d'une zone sont plus fines que deux pixels) et les\n"
               "zones qui le dépassent, la taille de l'objet et\n"
               "ses angles ; sans -o ni --qualite, rien n'est\n"
               "calculé",
               [](CalcOptions& o, const std::string&, std::string_view) { o.geometry = true; }},
    CalcOption{G::Sheet, nullptr, "--qualite", "Z[,Z...]",
               "écrire, au lieu d'un fichier, l'efficacité et le\n"
               "contraste des points à Z mètres sur la feuille\n"
               "reconstruite (voir l'aide du programme), une\n"
               "ligne par distance",
               [](CalcOptions& o, const std::string& v, std::string_view name) {
                   // Several distances in one value; a non-empty list makes checkTogether refuse
                   // -o and --reconstruction, because --qualite writes no file.
                   o.quality = checkedDistancesText(v, name);
               }},
    CalcOption{G::Sheet, nullptr, "--feuille-imprimee", nullptr,
               "avec --qualite : la feuille telle que l'imprimante\n"
               "la fait (le motif noir et blanc d'« Imprimer »,\n"
               "points d'encre ronds), et non l'image idéale",
               [](CalcOptions& o, const std::string&, std::string_view) {
                   // Both settings change the sheet, so both mark sheetOptions for the check that
                   // they come with --qualite.
                   o.sheet.printed = true;
                   o.sheetOptions = true;
               }},
    CalcOption{G::Sheet, nullptr, "--sans-lumiere-directe", nullptr,
               "avec --qualite : sans la lumière non diffractée ni\n"
               "l'image jumelle",
               [](CalcOptions& o, const std::string&, std::string_view) {
                   // Here too sheetOptions is set, so this option alone, without --qualite, is
                   // refused as a command line error.
                   o.sheet.directLight = false;
                   o.sheetOptions = true;
               }},
    CalcOption{G::Sheet, nullptr, "--point-encre", "UM",
               "diamètre d'un point d'encre en micromètres, 0.01\n"
               "à 1000 (1.4 pas de l'imprimante)",
               [](CalcOptions& o, const std::string& v, std::string_view name) {
                   // The name passed on lets the checked value's message name --point-encre.
                   setPrinterValue(o, &PrinterModel::dotDiameterUm, PrinterValue::DotDiameter, v,
                                   name);
               }},
    CalcOption{G::Sheet, nullptr, "--resolution-reelle", "PPP",
               "résolution que l'imprimante rend vraiment (celle\n"
               "du calcul)",
               [](CalcOptions& o, const std::string& v, std::string_view name) {
                   setPrinterValue(o, &PrinterModel::trueResolution, PrinterValue::TrueResolution,
                                   v, name);
               }},
    CalcOption{G::Sheet, nullptr, "--transmission-encre", "T",
               "transmission en amplitude de l'encre, 0 à 1 (0.05)",
               [](CalcOptions& o, const std::string& v, std::string_view name) {
                   setPrinterValue(o, &PrinterModel::tonerTransmission,
                                   PrinterValue::TonerTransmission, v, name);
               }},
    CalcOption{G::Sheet, nullptr, "--transmission-film", "T",
               "transmission en amplitude du film, 0 à 1 (0.9)",
               [](CalcOptions& o, const std::string& v, std::string_view name) {
                   setPrinterValue(o, &PrinterModel::filmTransmission,
                                   PrinterValue::FilmTransmission, v, name);
               }},

    // The printer's calibration.
    CalcOption{G::Calibration, nullptr, "--mire", nullptr,
               "écrire, sans fichier d'entrée, la mire\n"
               "d'étalonnage à --resolution (de 50 à 2400 ppp) :\n"
               "deux règles de 100 mm, des motifs de lignes de\n"
               "périodes 2, 3, 4, 6 et 8 pixels et de points\n"
               "isolés, à un pixel par point ; en PDF à la taille\n"
               "réelle, ou en PNG, TIFF ou BMP ; par défaut :\n"
               "mire.pdf",
               [](CalcOptions& o, const std::string&, std::string_view) { o.testSheet = true; }},

    // Models and point clouds.
    CalcOption{G::Models, nullptr, "--echantillonnage", "MODE",
               "sommets | aretes | surface (sommets) : les\n"
               "sommets, des points répartis le long des arêtes\n"
               "ou sur la surface ; un nuage est pris tel quel",
               [](CalcOptions& o, const std::string& v, std::string_view) {
                   // Unlike most values, the option's name is not passed, so any refusal's message
                   // comes from samplingModeNamed alone.
                   o.sampling = samplingModeNamed(v);
               }},
    CalcOption{G::Models, nullptr, "--points", "N", "nombre maximal de points (500)",
               [](CalcOptions& o, const std::string& v, std::string_view name) {
                   // The point limit is checked as text and stored as the uint32_t the import
                   // settings take.
                   o.maxPoints = checkedMaxPointsText(v, name);
               }},
    CalcOption{G::Models, nullptr, "--sans-fusion", nullptr,
               "garder les points tombés dans la même case",
               [](CalcOptions& o, const std::string&, std::string_view) { o.merge = false; }},
    CalcOption{G::Models, nullptr, "--enregistrer-projet", "FICHIER.hol",
               "enregistrer les points lus et les valeurs du\n"
               "projet dans un projet ; sans -o, rien n'est\n"
               "calculé ; les valeurs sont vérifiées comme pour\n"
               "un calcul, et rien n'est écrit si l'une d'elles\n"
               "ou la sortie est refusée",
               [](CalcOptions& o, const std::string& v, std::string_view name) {
                   // An inline empty value, as in "--enregistrer-projet=", reaches here as an
                   // empty string; it must be refused because an empty saveProject is how the rest
                   // of the program means no project.
                   if (v.empty()) throw UsageError{std::string(name) + " attend un nom de fichier"};
                   o.saveProject = v;
               }},

    // The project's values.
    CalcOption{G::Project, nullptr, "--cote", "N",
               "taille de l'hologramme en pixels, 1 à " + std::to_string(kLargestSide) + " (300)",
               [](CalcOptions& o, const std::string& v, std::string_view name) {
                   // Of the project's values only --cote is checked here; --taille-objet,
                   // --position-z, --taille-z and --etendue are stored as typed and checked later
                   // with the project's other values. --limiter and --sans-limite set one
                   // optional, so the later of the two on the line wins.
                   o.cote = checkedSideText(v, name);
               }},
    CalcOption{G::Project, nullptr, "--taille-objet", "PCT",
               "taille de l'objet en % de l'hologramme (60 ; 0 à\n"
               "65535 dans un projet)",
               [](CalcOptions& o, const std::string& v, std::string_view) { o.tailleObjet = v; }},
    CalcOption{G::Project, nullptr, "--position-z", "M", "distance de l'objet en mètres (1)",
               [](CalcOptions& o, const std::string& v, std::string_view) { o.positionZ = v; }},
    CalcOption{G::Project, nullptr, "--taille-z", "M", "profondeur de l'objet en mètres (0.5)",
               [](CalcOptions& o, const std::string& v, std::string_view) { o.tailleZ = v; }},
    CalcOption{G::Project, nullptr, "--etendue", "E", "étendue des zones (6 ; selon le mode)",
               [](CalcOptions& o, const std::string& v, std::string_view) { o.etendue = v; }},
    CalcOption{G::Project, nullptr, "--mode", "MODE",
               "rayon | lambdas | taille-min (lambdas) ; sans\n"
               "--etendue, le mode prend sa valeur de départ\n"
               "(80, 6 ou 2)",
               [](CalcOptions& o, const std::string& v, std::string_view) {
                   // Setting the mode makes projectWithOptions mark the matching extent flag in a
                   // saved project; without --mode the project's flag stays.
                   o.mode = extentModeNamed(v);
               }},
    CalcOption{G::Project, nullptr, "--limiter", nullptr,
               "limiter l'émission de chaque point à sa zone",
               [](CalcOptions& o, const std::string&, std::string_view) { o.limiter = true; }},
    CalcOption{G::Project, nullptr, "--sans-limite", nullptr, "ne pas la limiter",
               [](CalcOptions& o, const std::string&, std::string_view) { o.limiter = false; }},
    CalcOption{G::Project, nullptr, "--inverser", nullptr, "inverser les couleurs",
               [](CalcOptions& o, const std::string&, std::string_view) { o.inverser = true; }},
    CalcOption{G::Project, nullptr, "--fond-blanc", nullptr, "fond blanc en noir et blanc",
               [](CalcOptions& o, const std::string&, std::string_view) { o.fondBlanc = true; }},

    // The program itself.
    CalcOption{G::Program, nullptr, "--threads", "N",
               "nombre de fils de calcul (0 : tous les cœurs)",
               [](CalcOptions& o, const std::string& v, std::string_view name) {
                   // The thread count is checked as a number at once; 0 is a value it keeps.
                   o.threads = checkedThreadsText(v, name);
               }},
    CalcOption{G::Program, nullptr, "--silencieux", nullptr, "ni progression ni compte rendu",
               [](CalcOptions& o, const std::string&, std::string_view) { o.silent = true; }},
    CalcOption{G::Program,
               nullptr,
               "--aide",
               nullptr,
               "cette aide",
               [](CalcOptions& o, const std::string&, std::string_view) { o.help = true; },
               {"-h", "--help"}},
    CalcOption{G::Program, nullptr, "--version", nullptr, "la version du programme",
               [](CalcOptions& o, const std::string&, std::string_view) { o.version = true; }},
};

} // namespace

// The span views a static array, so it stays valid for the whole program and every caller sees the
// same entries in the same order.
std::span<const CalcOption> calcOptionTable() {
    return kOptions;
}

// Files and Program have no heading: their options follow directly the blank line helpText puts
// before each part.
const char* groupHeading(OptionGroup group) {
    switch (group) {
    case OptionGroup::Files:
    case OptionGroup::Program:
        break;
    case OptionGroup::Sheet:
        return "  Ce que montrera la feuille :\n";
    case OptionGroup::Calibration:
        return "  Étalonnage de l'imprimante :\n";
    case OptionGroup::Models:
        return "  Modèles 3D et nuages de points, mis à l'échelle du cube de la grille :\n";
    case OptionGroup::Project:
        return "  Valeurs du projet (pour une liste de points ou un modèle, celles du\n"
               "  démarrage du programme) :\n";
    }
    // Reached through the break for Files and Program, and for any value outside the enum's named
    // ones, so the caller always gets a string it can append.
    return "";
}

// Ends with '\n'; helpText adds a blank line after it before the first part.
std::string calcHelpHead() {
    return R"(Usage : frangeur-calc [options] FICHIER
        frangeur-calc --mire [-o FICHIER] [--resolution PPP]

Calcule l'hologramme d'un projet (.hol), d'une liste de points (.loh, 65535
points au plus) ou d'un modèle 3D (.obj, .stl, .ply, .off, ou un nuage de
points .xyz, .csv, .txt) exactement comme le programme Frangeur, et
l'écrit ligne après ligne, à mesure du calcul, dans une image BMP, PNG,
TIFF ou PDF (choisie par l'extension du nom), résolution comprise. Les
nombres s'écrivent avec un point décimal.
)";
}

// --cote's range is spliced from kLargestSide, the same constant its help line uses, so the two
// texts give the same limit.
std::string calcHelpFoot() {
    // 130 and 143 are 128 plus the numbers of SIGINT and SIGTERM, the shell's convention for an
    // exit by signal.
    return R"(Ctrl+C (ou le signal SIGTERM) arrête le calcul, ou la lecture du fichier,
sans laisser de fichier.

Codes de sortie : 0 réussite, 1 erreur du calcul ou d'un fichier (le
message nomme le fichier et la cause : fichier absent, permission refusée,
disque plein, nom trop long, ce n'est pas un fichier ordinaire ...),
2 ligne de commande incorrecte (dont une valeur qu'aucun calcul ne peut
prendre : --cote hors de 1 à )" +
           std::to_string(kLargestSide) + R"(, --lambda ou --resolution nulle ou
négative), 130 arrêt par Ctrl+C, 143 arrêt par SIGTERM.
Le fichier de sortie n'est écrit que si le calcul a réussi ; ce qui
l'empêcherait (nom, extension, taille, dossier) est refusé avant le calcul.
)";
}

} // namespace frangeur::calc
