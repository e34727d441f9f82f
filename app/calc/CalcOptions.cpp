/*
 * Turns the command line's arguments into CalcOptions and builds the --aide text, both from the
 * option table. parseCalcOptions walks the arguments once, finds each in the table, applies its
 * value as it comes and takes the first bare argument as the input; only after the last argument
 * does checkTogether judge the options together. The help text is assembled at its first use and
 * kept.
 */
#include "app/calc/CalcOptions.h"

#include "app/calc/CalcOptionTable.h"
#include "files/ImageFormats.h"
#include "numbers/Errors.h"

#include <optional>

namespace frangeur::calc {

namespace {

constexpr size_t kHelpColumn = 29; // where the options' help lines start

// A linear search in table order; the long name, the short name and the unlisted names are all
// tried, and the first entry that matches is taken.
const CalcOption* optionNamed(std::string_view name) {
    for (const CalcOption& option : calcOptionTable()) {
        if (name == option.longName || (option.shortName && name == option.shortName))
            return &option;
        for (const char* other : option.unlisted)
            if (other && name == other) return &option;
    }
    return nullptr;
}

// The value an option takes: after '=' in "--name=value", else the next
// argument.
void applyOption(const CalcOption& option, std::string_view typed,
                 const std::optional<std::string>& inlineValue,
                 const std::vector<std::string>& args, size_t& i, CalcOptions& options) {
    // Three cases: a flag with an inline value is refused ("--regle=x"); an inline value is used
    // even when empty; otherwise the next argument is consumed by advancing i, so "--cote 400"
    // leaves the caller's loop past "400".
    std::string value;
    if (!option.value) {
        if (inlineValue)
            throw UsageError{"l'option " + std::string(typed) + " ne prend pas de valeur"};
    } else if (inlineValue) {
        value = *inlineValue;
    } else {
        if (i + 1 >= args.size())
            throw UsageError{"l'option " + std::string(typed) + " attend une valeur"};
        value = args[++i];
    }
    try {
        // Turning InvalidValue into UsageError makes every refused value a command line error,
        // exit code 2.
        option.apply(options, value, option.longName);
    } catch (const InvalidValue& refused) {
        throw UsageError{refused.what()};
    }
}

// An extension imageFormatOf refuses counts as not PDF here, so --regle gets its own message
// rather than a format error.
bool namesPdf(const std::string& output) {
    try {
        return !output.empty() && imageFormatOf(output) == ImageFormat::Pdf;
    } catch (const Error&) {
        return false;
    }
}

// An error leaves format empty, so only a known format that cannot hold 16-bit grey is refused
// here; "out.bmp" gives the BMP message, "out.pdf" the PDF one.
void checkReconstructionFormat(const CalcOptions& options) {
    // An unknown extension is refused by the run, as for a hologram.
    std::optional<ImageFormat> format;
    try {
        format = imageFormatOf(options.output);
    } catch (const Error&) {
    }
    if (format && !holdsSixteenBitGrey(*format))
        throw UsageError{
            "--reconstruction écrit des niveaux de gris sur 16 bits, " +
            std::string(*format == ImageFormat::Pdf ? "qu'un document PDF" : "qu'une image BMP") +
            " ne peut contenir (« " + options.output + " ») : choisissez .png, .tif ou .tiff"};
}

// What the options mean together, once all are read.
void checkTogether(const CalcOptions& options) {
    // The test sheet returns before the other checks: it needs no input, and takes only -o and
    // --resolution.
    if (options.testSheet) {
        if (!options.input.empty())
            throw UsageError{"--mire n'a pas de fichier d'entrée (« " + options.input + " »)"};
        if (options.reconstruction || !options.quality.empty() || options.geometry ||
            !options.saveProject.empty() || options.ruler)
            throw UsageError{"--mire s'écrit seule, avec -o et --resolution"};
        return;
    }
    // --aide and --version need no input file; every other line does.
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
    if (options.reconstruction && !options.output.empty()) checkReconstructionFormat(options);
}

// "  -o, --sortie FICHIER" and the help lines beside it, or under it when the
// names reach the help's column.
std::string optionHelp(const CalcOption& option) {
    // Four spaces stand where "-o, " would be, so long names line up. Example: "  -o, --sortie
    // FICHIER" is 22 characters and is padded to column 29; a longer one puts its help on the next
    // line.
    std::string names = std::string("  ") +
                        (option.shortName ? std::string(option.shortName) + ", " : "    ") +
                        option.longName + (option.value ? std::string(" ") + option.value : "");
    std::string text = names;
    if (names.size() < kHelpColumn)
        text.append(kHelpColumn - names.size(), ' ');
    else
        text += '\n' + std::string(kHelpColumn, ' ');
    // After each '\n' of the help the column's spaces are added, so its next line starts under the
    // first.
    for (char c : option.help) {
        text += c;
        if (c == '\n') text.append(kHelpColumn, ' ');
    }
    return text + '\n';
}

std::string helpText() {
    std::string text = calcHelpHead();
    for (OptionGroup group : {OptionGroup::Files, OptionGroup::Sheet, OptionGroup::Calibration,
                              OptionGroup::Models, OptionGroup::Project, OptionGroup::Program}) {
        text += '\n';
        text += groupHeading(group);
        for (const CalcOption& option : calcOptionTable())
            if (option.group == group) text += optionHelp(option);
    }
    return text + '\n' + calcHelpFoot();
}

} // namespace

const std::string& calcHelp() {
    // A function-local static: built once, at the first call, and the C++ rules make that first
    // build happen on one thread only.
    static const std::string text = helpText();
    return text;
}

CalcOptions parseCalcOptions(const std::vector<std::string>& args) {
    CalcOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::optional<std::string> inlineValue;
        // Only "--" names are split, at the first '='. "--sortie=a=b" gives the value "a=b";
        // "-o=x" is looked up whole and refused as unknown.
        if (arg.rfind("--", 0) == 0 && arg.find('=') != std::string::npos) {
            inlineValue = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
        }
        // A lone "-" is one character, so it is taken as the input name, not as an option.
        if (const CalcOption* option = optionNamed(arg))
            applyOption(*option, arg, inlineValue, args, i, options);
        else if (arg.size() > 1 && arg[0] == '-')
            throw UsageError{"option inconnue : " + arg};
        else if (options.input.empty())
            options.input = arg;
        else
            throw UsageError{"un seul fichier d'entrée est attendu"};
    }
    checkTogether(options);
    return options;
}

} // namespace frangeur::calc
