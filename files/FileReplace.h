#pragma once
// Writing a file without ever destroying its previous content: the new
// content goes to a temporary file beside it, which replaces the file only
// once it has been written whole.

#include "files/ByteStreams.h"

#include <atomic>
#include <filesystem>
#include <functional>

namespace frangeur {

// Calls write with a sink on a temporary file in the target's folder, then
// puts that file in the target's place. When write throws, its error is
// passed on; when the file cannot be created, written or put in place, an
// Error "Impossible d'écrire le fichier « name »" is raised. Either way the
// target keeps its previous content and no temporary file is left behind.
// When `stop` is given and found set at a write or before the file is put in
// place, the write is abandoned the same way and RunStopped is thrown.
void replaceFileContent(const std::filesystem::path& target,
                        const std::function<void(ByteSink&)>& write,
                        const std::atomic<bool>* stop = nullptr);

// Throws the same Error when the target could not be replaced now (a folder
// that refuses new files, a read-only target, a folder in its place), so
// that a long computation is not started for a file that cannot be written.
void checkReplaceable(const std::filesystem::path& target);

} // namespace frangeur
