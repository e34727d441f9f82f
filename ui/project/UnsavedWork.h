#pragma once
// Unsaved work: whether the project differs from the state it had when it
// was last opened or saved, and the question asked before a command that
// would lose it.
//
// The project is compared with a snapshot taken at start-up, after
// "Nouveau", after a file was read whole and after every save: the points in
// their order, the six options and the five field texts that a project
// keeps. Undoing back to that state is therefore no change. The selection,
// the pointer, and the values a project does not keep (wavelength,
// resolution, colours, print offsets) are not looked at.

#include "scene/HoloObj.h"

#include <QObject>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace frangeur {

struct Scene;
struct WindowServices;
class Platform;
class ProjectControls;
class SceneNotifier;

inline constexpr const char* kModifiedQuestion =
    "Le projet a été modifié. Voulez-vous enregistrer les modifications ?";

class UnsavedWork : public QObject {
    Q_OBJECT
  public:
    // Saves the project ("Enregistrer"); false when it was not written (a
    // field refused its text, the dialog was cancelled), throws when the
    // writing failed.
    using SaveProject = std::function<bool()>;

    // `project` is the window's view of what a project keeps.
    UnsavedWork(const ProjectControls& project, const Scene& scene, const WindowServices& services,
                SaveProject save);

    // Takes a snapshot after "Nouveau", a file read whole and a project
    // written. The state at construction is the first snapshot.
    void bind(const SceneNotifier& notifier);

    // The project as it is now is the saved one.
    void remember();

    // The project differs from the snapshot.
    bool modified() const;

    // Whether a command that would lose the project may go on. Without
    // changes it may, without a question. Otherwise the question is asked:
    // "Oui" saves ("Enregistrer", or "Enregistrer sous" for a project without
    // a file) and lets the command go on only once the project is written (a
    // failure to write throws); "Non" lets it go on; "Annuler" stops it.
    bool mayDiscard();

  private:
    struct Snapshot {
        std::vector<THoloObj> points;
        std::array<bool, 6> flags{};
        std::array<std::string, 5> texts;
        friend bool operator==(const Snapshot&, const Snapshot&) = default;
    };
    Snapshot now() const;

    const ProjectControls& project_;
    const Scene& scene_;
    Platform& platform_;
    QWidget& window_;
    SaveProject save_;
    Snapshot saved_;
};

} // namespace frangeur
