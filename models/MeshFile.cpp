/*
 * Sends each mesh format to its own reader; OFF, and any value outside the enumeration, goes to
 * readOff.
 */
#include "models/MeshFile.h"

namespace frangeur {

Model readMesh(MeshFormat format, ModelSource& source, MemoryBudget& budget) {
    switch (format) {
    case MeshFormat::Obj:
        return readObj(source, budget);
    case MeshFormat::Stl:
        return readStl(source, budget);
    case MeshFormat::Ply:
        return readPly(source, budget);
    case MeshFormat::Off:
        break;
    }
    return readOff(source, budget);
}

} // namespace frangeur
