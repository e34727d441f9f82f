/*
 * Builds the French file errors: the name in French quotes, then the message, with the line number
 * when one is given.
 */
#include "models/ModelData.h"

namespace frangeur {

Error fileError(const std::string& name, const std::string& what) {
    return Error("Le fichier « " + name + " » " + what);
}

Error lineError(const std::string& name, uint64_t line, const std::string& what) {
    return Error("Le fichier « " + name + " », ligne " + std::to_string(line) + " : " + what);
}

} // namespace frangeur
