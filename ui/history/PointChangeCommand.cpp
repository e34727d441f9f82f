/*
 * Names each kind of point step for the history items and wraps a recorded change in a
 * QUndoCommand whose undo and redo replay it through the scene binding. Consecutive nudges of one
 * point are folded into one step.
 */
#include "ui/history/PointChangeCommand.h"

#include "ui/editing/SceneBinding.h"

namespace frangeur {

namespace {

// The one kind of step that merges.
constexpr int kNudgeId = 1;

} // namespace

QString stepName(PointChange::Kind kind) {
    switch (kind) {
    case PointChange::Kind::Add:
        return QStringLiteral("l'ajout du point");
    case PointChange::Kind::Drag:
    case PointChange::Kind::Nudge:
        return QStringLiteral("le déplacement du point");
    case PointChange::Kind::Field:
        return QStringLiteral("la saisie des coordonnées");
    case PointChange::Kind::Delete:
        return QStringLiteral("la suppression du point");
    case PointChange::Kind::Import:
        return QStringLiteral("l'importation du modèle");
    }
    // Reached only for a value outside the listed kinds, and the step then has no name.
    return QString();
}

PointChangeCommand::PointChangeCommand(PointChange change, SceneBinding& binding, bool done)
    : QUndoCommand(stepName(change.kind)), change_(std::move(change)), binding_(binding),
      done_(done) {}

void PointChangeCommand::undo() {
    binding_.applyChange(change_, false);
}

void PointChangeCommand::redo() {
    if (done_) {
        done_ = false;
        return;
    }
    binding_.applyChange(change_, true);
}

int PointChangeCommand::id() const {
    // Every other kind returns -1, which QUndoStack never merges.
    return change_.kind == PointChange::Kind::Nudge ? kNudgeId : -1;
}

bool PointChangeCommand::mergeWith(const QUndoCommand* other) {
    const auto& next = static_cast<const PointChangeCommand*>(other)->change_;
    // Only a continuation merges: the same point, starting where this step ends. A nudge from A to
    // B followed by one from B to C becomes one step from A to C.
    if (next.index != change_.index || next.before != change_.after) return false;
    change_.after = next.after;
    // A to B followed by B to A leaves no change, and the stack drops a step marked obsolete.
    setObsolete(change_.after == change_.before);
    return true;
}

} // namespace frangeur
