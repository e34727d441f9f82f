#pragma once
// "Enregistrer hologramme ...": the hologram image as a bitmap file, colours
// as shown, with the resolution of the run as its pixels per metre.

#include "synthesis/HoloImage.h"

#include <functional>

namespace frangeur {

class TF;

class ExportCommand {
  public:
    struct Bindings {
        std::function<const HoloImage&()> image;  // the hologram window's image
        std::function<int32_t()> resolutionOfRun; // dots per inch the image was made for
    };

    ExportCommand(TF& F, Bindings bindings) : F_(F), bindings_(std::move(bindings)) {}

    void bind();
    void miEnregHoloClick();

  private:
    TF& F_;
    Bindings bindings_;
};

} // namespace frangeur
