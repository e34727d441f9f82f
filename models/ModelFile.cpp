#include "models/ModelFile.h"

#include "models/MeshFile.h"
#include "models/PointCloudText.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace frangeur {

namespace fs = std::filesystem;

namespace {

MeshFormat meshFormat(ModelFormat format) {
    switch (format) {
    case ModelFormat::Obj:
        return MeshFormat::Obj;
    case ModelFormat::Stl:
        return MeshFormat::Stl;
    case ModelFormat::Ply:
        return MeshFormat::Ply;
    default:
        return MeshFormat::Off;
    }
}

Model cloudModel(std::vector<ModelPoint> points, const std::string& name) {
    Model model;
    model.name = name;
    model.points = std::move(points);
    finishModel(model);
    return model;
}

} // namespace

std::optional<ModelFormat> modelFormatOf(const fs::path& name) {
    std::string ext = name.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".obj") return ModelFormat::Obj;
    if (ext == ".stl") return ModelFormat::Stl;
    if (ext == ".ply") return ModelFormat::Ply;
    if (ext == ".off") return ModelFormat::Off;
    if (ext == ".xyz" || ext == ".csv" || ext == ".txt") return ModelFormat::PointText;
    return std::nullopt;
}

Model readModelFile(const fs::path& file, const ReadProgress& progress) {
    const std::string name = file.filename().string();
    const std::optional<ModelFormat> format = modelFormatOf(file);
    if (!format)
        throw Error("Format de modèle non reconnu : « " + name +
                    " » (formats reconnus : " + kModelExtensions + ")");
    std::error_code ec;
    const bool regular = fs::is_regular_file(fs::status(file, ec));
    const uint64_t size = regular ? fs::file_size(file, ec) : 0;
    std::ifstream in(file, std::ios::binary);
    if (!regular || ec || !in) throw fileError(name, "n'existe pas ou ne peut pas être lu");
    if (size == 0) throw fileError(name, "est vide");

    if (*format == ModelFormat::PointText)
        return cloudModel(readPointCloudText(in, name, size, progress), name);

    if (size > kMaxMeshFileBytes)
        throw fileError(name, "est trop grand (plus de " + std::to_string(kMaxMeshFileBytes >> 20) +
                                  " Mo)");
    std::string bytes(size, '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(size)))
        throw fileError(name, "ne peut pas être lu");
    return readMeshBytes(meshFormat(*format), bytes, name, progress);
}

Model readModelBytes(ModelFormat format, std::string_view bytes, const std::string& name) {
    if (bytes.empty()) throw fileError(name, "est vide");
    if (format == ModelFormat::PointText) {
        std::istringstream in{std::string(bytes)};
        return cloudModel(readPointCloudText(in, name, bytes.size()), name);
    }
    return readMeshBytes(meshFormat(format), bytes, name);
}

} // namespace frangeur
