#include "app/calc/CalcOptions.h"

#include "files/ImageFormats.h"
#include "numbers/Errors.h"
#include "numbers/Limits.h"
#include "numbers/NumberText.h"
#include "synthesis/ColourRamp.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>

namespace frangeur::calc {

const std::string kCalcHelp =
    R"(Usage : frangeur-calc [options] FICHIER
        frangeur-calc --mire [-o FICHIER] [--resolution PPP]

Calcule l'hologramme d'un projet (.hol), d'une liste de points (.loh, 65535
points au plus) ou d'un modèle 3D (.obj, .stl, .ply, .off, ou un nuage de
points .xyz, .csv, .txt) exactement comme le programme Frangeur, et
l'écrit ligne après ligne, à mesure du calcul, dans une image BMP, PNG,
TIFF ou PDF (choisie par l'extension du nom), résolution comprise. Les
nombres s'écrivent avec un point décimal.

  -o, --sortie FICHIER       fichier produit : .bmp (bitmap 24 bits, 4 Gio au
                             plus), .png, .tif ou .tiff (1 bit en noir et
                             blanc, niveaux de gris ou couleur), .pdf (page à
                             la taille réelle de l'hologramme) ; par défaut :
                             le nom d'entrée avec l'extension .bmp
      --regle                ajouter au PDF la règle de contrôle de 100 mm
                             et sa légende, pour vérifier l'échelle imprimée
      --lambda NM            longueur d'onde du laser en nm, positive (632.8)
      --resolution PPP       résolution de l'imprimante en points par pouce,
                             1 au moins (600)
      --couleurs A,B         couleurs de la rampe à 256 niveaux parmi Noir, Blanc,
                             Rouge, Vert, Bleu, Jaune, Violet, Turquoise (Noir,Blanc)
      --noir-blanc           rendu en noir et blanc, comme à l'impression
      --reconstruction Z     écrire, au lieu de l'hologramme, ce que montre la
                             feuille imprimée éclairée par le laser : l'intensité
                             reconstruite à Z mètres, en niveaux de gris sur
                             16 bits, le pixel le plus lumineux à 65535, en PNG
                             ou en TIFF selon l'extension (.png, .tif, .tiff ;
                             par défaut : le nom d'entrée avec l'extension .png)

  Ce que montrera la feuille :
      --geometrie            écrire le pas des pixels, l'angle de diffraction
                             le plus grand, et pour chaque profondeur de la
                             scène le rayon de repliement (au-delà, les franges
                             d'une zone sont plus fines que deux pixels) et les
                             zones qui le dépassent, la taille de l'objet et
                             ses angles ; sans -o ni --qualite, rien n'est
                             calculé
      --qualite Z[,Z...]     écrire, au lieu d'un fichier, l'efficacité et le
                             contraste des points à Z mètres sur la feuille
                             reconstruite (voir l'aide du programme), une
                             ligne par distance
      --feuille-imprimee     avec --qualite : la feuille telle que l'imprimante
                             la fait (le motif noir et blanc d'« Imprimer »,
                             points d'encre ronds), et non l'image idéale
      --sans-lumiere-directe avec --qualite : sans la lumière non diffractée ni
                             l'image jumelle
      --point-encre UM       diamètre d'un point d'encre en micromètres, 0.01
                             à 1000 (1.4 pas de l'imprimante)
      --resolution-reelle PPP
                             résolution que l'imprimante rend vraiment (celle
                             du calcul)
      --transmission-encre T transmission en amplitude de l'encre, 0 à 1 (0.05)
      --transmission-film T  transmission en amplitude du film, 0 à 1 (0.9)

  Étalonnage de l'imprimante :
      --mire                 écrire, sans fichier d'entrée, la mire
                             d'étalonnage à --resolution (de 50 à 2400 ppp) :
                             deux règles de 100 mm, des motifs de lignes de
                             périodes 2, 3, 4, 6 et 8 pixels et de points
                             isolés, à un pixel par point ; en PDF à la taille
                             réelle, ou en PNG, TIFF ou BMP ; par défaut :
                             mire.pdf

  Modèles 3D et nuages de points, mis à l'échelle du cube de la grille :
      --echantillonnage MODE sommets | aretes | surface (sommets) : les
                             sommets, des points répartis le long des arêtes
                             ou sur la surface ; un nuage est pris tel quel
      --points N             nombre maximal de points (500)
      --sans-fusion          garder les points tombés dans la même case
      --enregistrer-projet FICHIER.hol
                             enregistrer les points lus et les valeurs du
                             projet dans un projet ; sans -o, rien n'est
                             calculé ; les valeurs sont vérifiées comme pour
                             un calcul, et rien n'est écrit si l'une d'elles
                             ou la sortie est refusée

  Valeurs du projet (pour une liste de points ou un modèle, celles du
  démarrage du programme) :
      --cote N               taille de l'hologramme en pixels, 1 à )" +
    std::to_string(kLargestSide) + R"( (300)
      --taille-objet PCT     taille de l'objet en % de l'hologramme (60 ; 0 à
                             65535 dans un projet)
      --position-z M         distance de l'objet en mètres (1)
      --taille-z M           profondeur de l'objet en mètres (0.5)
      --etendue E            étendue des zones (6 ; selon le mode)
      --mode MODE            rayon | lambdas | taille-min (lambdas) ; sans
                             --etendue, le mode prend sa valeur de départ
                             (80, 6 ou 2)
      --limiter              limiter l'émission de chaque point à sa zone
      --sans-limite          ne pas la limiter
      --inverser             inverser les couleurs
      --fond-blanc           fond blanc en noir et blanc

      --threads N            nombre de fils de calcul (0 : tous les cœurs)
      --silencieux           ni progression ni compte rendu
      --aide                 cette aide
      --version              la version du programme

Ctrl+C (ou le signal SIGTERM) arrête le calcul, ou la lecture du fichier,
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

namespace {

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

bool namesPdf(const std::string& output) {
    try {
        return !output.empty() && imageFormatOf(output) == ImageFormat::Pdf;
    } catch (const Error&) {
        return false;
    }
}

// A value of the printer model, within its bounds.
double printerValue(const std::string& v, double lowest, double highest, const char* must) {
    long double read = 0;
    const double value = TryStrToFloat(v, '.', read) ? static_cast<double>(read) : -1.0;
    if (!std::isfinite(value) || value < lowest || value > highest)
        throw UsageError{std::string(must) + ", pas « " + v + " »"};
    return value;
}

int colourIndex(const std::string& name) {
    for (int i = 0; i < kColourCount; ++i)
        if (lower(name) == lower(kColourNames[i])) return i;
    throw UsageError{"couleur inconnue : « " + name + " »"};
}

} // namespace

CalcOptions parseCalcOptions(const std::vector<std::string>& args) {
    CalcOptions options;
    using Setter = void (*)(CalcOptions&, const std::string&);
    static const std::map<std::string, Setter> withValue = {
        {"-o", [](CalcOptions& o, const std::string& v) { o.output = v; }},
        {"--sortie", [](CalcOptions& o, const std::string& v) { o.output = v; }},
        {"--lambda",
         [](CalcOptions& o, const std::string& v) {
             long double nm = 0;
             if (TryStrToFloat(v, '.', nm) && !(nm > 0))
                 throw UsageError{"--lambda attend une longueur d'onde positive en nanomètres, "
                                  "pas « " +
                                  v + " »"};
             o.lambda = v;
         }},
        {"--resolution",
         [](CalcOptions& o, const std::string& v) {
             int32_t dpi = 0;
             if (TryStrToInt(v, dpi) && dpi < 1)
                 throw UsageError{"--resolution attend un nombre positif de points par pouce, "
                                  "pas « " +
                                  v + " »"};
             o.resolution = v;
         }},
        {"--couleurs",
         [](CalcOptions& o, const std::string& v) {
             size_t comma = v.find(',');
             if (comma == std::string::npos)
                 throw UsageError{"--couleurs attend deux couleurs séparées par une virgule"};
             o.couleur1 = colourIndex(v.substr(0, comma));
             o.couleur2 = colourIndex(v.substr(comma + 1));
         }},
        {"--cote",
         [](CalcOptions& o, const std::string& v) {
             int32_t side = 0;
             if (TryStrToInt(v, side) && (side < 1 || side > kLargestSide))
                 throw UsageError{"--cote attend une taille de 1 à " +
                                  std::to_string(kLargestSide) + " pixels, pas « " + v + " »"};
             o.cote = v;
         }},
        {"--taille-objet", [](CalcOptions& o, const std::string& v) { o.tailleObjet = v; }},
        {"--position-z", [](CalcOptions& o, const std::string& v) { o.positionZ = v; }},
        {"--taille-z", [](CalcOptions& o, const std::string& v) { o.tailleZ = v; }},
        {"--etendue", [](CalcOptions& o, const std::string& v) { o.etendue = v; }},
        {"--mode",
         [](CalcOptions& o, const std::string& v) {
             if (v == "rayon")
                 o.mode = CalcOptions::Mode::Rayon;
             else if (v == "lambdas")
                 o.mode = CalcOptions::Mode::Lambdas;
             else if (v == "taille-min")
                 o.mode = CalcOptions::Mode::TailleMin;
             else
                 throw UsageError{"mode inconnu : « " + v + " » (rayon, lambdas ou taille-min)"};
         }},
        {"--reconstruction",
         [](CalcOptions& o, const std::string& v) {
             long double read = 0;
             double z = TryStrToFloat(v, '.', read) ? static_cast<double>(read) : 0.0;
             if (!std::isfinite(z) || !(z > 0)) {
                 std::string text = "« " + v + " »";
                 throw UsageError{"--reconstruction attend une distance positive en mètres, pas " +
                                  text};
             }
             o.reconstruction = z;
         }},
        {"--qualite",
         [](CalcOptions& o, const std::string& v) {
             o.quality.clear();
             size_t from = 0;
             while (true) {
                 const size_t comma = v.find(',', from);
                 const std::string one = v.substr(from, comma - from);
                 long double read = 0;
                 const double z = TryStrToFloat(one, '.', read) ? static_cast<double>(read) : 0.0;
                 if (!std::isfinite(z) || !(z > 0))
                     throw UsageError{"--qualite attend des distances positives en mètres, "
                                      "séparées par des virgules, pas « " +
                                      v + " »"};
                 o.quality.push_back(z);
                 if (comma == std::string::npos) break;
                 from = comma + 1;
             }
         }},
        {"--point-encre",
         [](CalcOptions& o, const std::string& v) {
             o.sheet.printer.dotDiameterUm =
                 printerValue(v, kSmallestDotUm, kLargestDotUm,
                              "--point-encre attend un diamètre de 0.01 à 1000 micromètres");
             o.sheetOptions = true;
         }},
        {"--resolution-reelle",
         [](CalcOptions& o, const std::string& v) {
             o.sheet.printer.trueResolution =
                 printerValue(v, kSmallestTrueResolution, kLargestTrueResolution,
                              "--resolution-reelle attend un nombre positif de points par pouce");
             o.sheetOptions = true;
         }},
        {"--transmission-encre",
         [](CalcOptions& o, const std::string& v) {
             o.sheet.printer.tonerTransmission =
                 printerValue(v, 0, 1, "--transmission-encre attend une valeur de 0 à 1");
             o.sheetOptions = true;
         }},
        {"--transmission-film",
         [](CalcOptions& o, const std::string& v) {
             o.sheet.printer.filmTransmission =
                 printerValue(v, 0, 1, "--transmission-film attend une valeur de 0 à 1");
             o.sheetOptions = true;
         }},
        {"--echantillonnage",
         [](CalcOptions& o, const std::string& v) {
             if (v == "sommets")
                 o.sampling = SamplingMode::Vertices;
             else if (v == "aretes" || v == "arêtes")
                 o.sampling = SamplingMode::Edges;
             else if (v == "surface")
                 o.sampling = SamplingMode::Surface;
             else
                 throw UsageError{"échantillonnage inconnu : « " + v +
                                  " » (sommets, aretes ou surface)"};
         }},
        {"--points",
         [](CalcOptions& o, const std::string& v) {
             int32_t n = 0;
             if (!TryStrToInt(v, n) || n < 1 || uint32_t(n) > kMaxSamplePoints)
                 throw UsageError{"--points attend un nombre de 1 à " +
                                  std::to_string(kMaxSamplePoints)};
             o.maxPoints = uint32_t(n);
         }},
        {"--enregistrer-projet",
         [](CalcOptions& o, const std::string& v) {
             if (v.empty()) throw UsageError{"--enregistrer-projet attend un nom de fichier"};
             o.saveProject = v;
         }},
        {"--threads",
         [](CalcOptions& o, const std::string& v) {
             int32_t n = 0;
             if (!TryStrToInt(v, n) || n < 0 || n > 256)
                 throw UsageError{"--threads attend un nombre de 0 à 256"};
             o.threads = n;
         }},
    };
    static const std::map<std::string, Setter> flags = {
        {"--noir-blanc", [](CalcOptions& o, const std::string&) { o.noirBlanc = true; }},
        {"--limiter", [](CalcOptions& o, const std::string&) { o.limiter = true; }},
        {"--sans-limite", [](CalcOptions& o, const std::string&) { o.limiter = false; }},
        {"--inverser", [](CalcOptions& o, const std::string&) { o.inverser = true; }},
        {"--fond-blanc", [](CalcOptions& o, const std::string&) { o.fondBlanc = true; }},
        {"--regle", [](CalcOptions& o, const std::string&) { o.ruler = true; }},
        {"--geometrie", [](CalcOptions& o, const std::string&) { o.geometry = true; }},
        {"--mire", [](CalcOptions& o, const std::string&) { o.testSheet = true; }},
        {"--feuille-imprimee",
         [](CalcOptions& o, const std::string&) {
             o.sheet.printed = true;
             o.sheetOptions = true;
         }},
        {"--sans-lumiere-directe",
         [](CalcOptions& o, const std::string&) {
             o.sheet.directLight = false;
             o.sheetOptions = true;
         }},
        {"--sans-fusion", [](CalcOptions& o, const std::string&) { o.merge = false; }},
        {"--silencieux", [](CalcOptions& o, const std::string&) { o.silent = true; }},
        {"--aide", [](CalcOptions& o, const std::string&) { o.help = true; }},
        {"-h", [](CalcOptions& o, const std::string&) { o.help = true; }},
        {"--help", [](CalcOptions& o, const std::string&) { o.help = true; }},
        {"--version", [](CalcOptions& o, const std::string&) { o.version = true; }},
    };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            value = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
            inlineValue = true;
        }
        if (auto f = flags.find(arg); f != flags.end()) {
            if (inlineValue) throw UsageError{"l'option " + arg + " ne prend pas de valeur"};
            f->second(options, value);
        } else if (auto w = withValue.find(arg); w != withValue.end()) {
            if (!inlineValue) {
                if (i + 1 >= args.size())
                    throw UsageError{"l'option " + arg + " attend une valeur"};
                value = args[++i];
            }
            w->second(options, value);
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw UsageError{"option inconnue : " + arg};
        } else if (options.input.empty()) {
            options.input = arg;
        } else {
            throw UsageError{"un seul fichier d'entrée est attendu"};
        }
    }
    if (options.testSheet) {
        if (!options.input.empty())
            throw UsageError{"--mire n'a pas de fichier d'entrée (« " + options.input + " »)"};
        if (options.reconstruction || !options.quality.empty() || options.geometry ||
            !options.saveProject.empty() || options.ruler)
            throw UsageError{"--mire s'écrit seule, avec -o et --resolution"};
        return options;
    }
    if (!options.help && !options.version && options.input.empty())
        throw UsageError{"fichier d'entrée manquant"};
    if (options.ruler && (options.reconstruction || !namesPdf(options.output)))
        throw UsageError{"--regle ne concerne que l'hologramme écrit en PDF (-o FICHIER.pdf)"};
    if (options.sheetOptions && options.quality.empty())
        throw UsageError{"--feuille-imprimee, --sans-lumiere-directe et les options de "
                         "l'imprimante ne valent qu'avec --qualite"};
    if (!options.quality.empty() && (options.reconstruction || !options.output.empty()))
        throw UsageError{"--qualite n'écrit aucun fichier : calculez l'hologramme (-o) ou sa "
                         "reconstruction à part"};
    if (options.reconstruction && !options.output.empty()) {
        // An unknown extension is refused by the run, as for a hologram.
        std::optional<ImageFormat> format;
        try {
            format = imageFormatOf(options.output);
        } catch (const Error&) {
        }
        if (format && !holdsSixteenBitGrey(*format))
            throw UsageError{"--reconstruction écrit des niveaux de gris sur 16 bits, " +
                             std::string(*format == ImageFormat::Pdf ? "qu'un document PDF"
                                                                     : "qu'une image BMP") +
                             " ne peut contenir (« " + options.output +
                             " ») : choisissez .png, .tif ou .tiff"};
    }
    return options;
}

} // namespace frangeur::calc
