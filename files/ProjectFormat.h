#pragma once
// The two file formats as bytes.
//
// Project file (".hol"): 0x48 0x31, the flags byte, the hologram side and the
// object size as unsigned 16-bit numbers (low byte first), the texts of
// Position Z, Taille Z and Etendue each behind a length byte, with the decimal
// separator stored as 0x2E, the point count (16 bits) and 3-byte records X Y Z.
// Point-list file (".loh"): bare 3-byte records; one or two bytes left at the
// end are ignored.

#include "files/ByteStreams.h"
#include "files/Efichier.h"
#include "files/ProjectControls.h"
#include "numbers/Limits.h"
#include "scene/Scene.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace frangeur {

inline constexpr size_t kMaxProjectText = 255; // behind a length byte

// Called for each point read, once it is stored in the scene, to paint it.
using PointPainted = std::function<void(const THoloObj&)>;

// The bytes of the current project. Fails before producing anything: with the
// conversion error when a whole-number field does not convert, with a
// ResourceError when the project holds more than kMaxPoints points or a text
// longer than 255 bytes, which the format cannot keep.
std::vector<uint8_t> ProjectBytes(const ProjectControls& controls, const Scene& scene);

// Reads a project. A file that is not a project or is cut short before its
// points raises Efichier and changes nothing. Otherwise the flags and texts go
// to the controls, the point list is replaced and no point is left selected;
// a file cut short in its points raises Efichier with the points read so far
// kept. Bytes after the last point are not read.
void LireFichierHolo(ByteSource& source, ProjectControls& controls, Scene& scene,
                     const PointPainted& painted = {});

// Raises Efichier, naming the count, when a point list of this size in bytes
// holds more than kMaxPoints points: a project cannot hold them.
void checkPointListSize(uint64_t size);

// Reads a point list of the given size in bytes: size / 3 points replace the
// point list and no point is left selected. Raises Efichier when fewer bytes
// come than the size promised, with the points read so far kept, and before
// anything changes when the size is beyond checkPointListSize's.
void LireListeObjets(ByteSource& source, uint64_t size, Scene& scene,
                     const PointPainted& painted = {});

} // namespace frangeur
