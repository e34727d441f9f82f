#pragma once
// Writing a file without ever destroying its previous content: the new
// content goes to a temporary file beside it, which replaces the file only
// once it has been written whole.

#include "ByteStreams.h"

#include <filesystem>
#include <functional>

namespace frangeur {

// Calls write with a sink on a temporary file in the target's folder, then
// puts that file in the target's place. When write throws, its error is
// passed on; when the file cannot be created, written or put in place, an
// Error "Impossible d'écrire le fichier « name »" is raised. Either way the
// target keeps its previous content and no temporary file is left behind.
void replaceFileContent(const std::filesystem::path& target,
                        const std::function<void(ByteSink&)>& write);

} // namespace frangeur
