#pragma once
// The hologram image written to a file on a thread of its own, behind a
// modal progress window whose "Annuler" stops it: compressing a large image
// takes seconds to minutes, and the window stays live meanwhile.

#include "files/ImageFormats.h"
#include "synthesis/HoloImage.h"

#include <QString>

#include <filesystem>

class QWidget;

namespace frangeur {

inline const QString kSavingCaption = QStringLiteral("Enregistrement de l'hologramme ...");

// Writes `image` as saveImage() does. Returns false when the user cancelled
// or the program was asked to quit (no file is then written, an earlier one
// stays as it was); rethrows the writing's errors. The image must not change
// until it returns: the progress window is application-modal.
bool saveImageWithProgress(QWidget* parent, const std::filesystem::path& name,
                           const HoloImage& image, int32_t dotsPerInch, const PdfOptions& pdf);

} // namespace frangeur
