/*
 * Holds the five run-blocking menu items in one action group, so disabling the group greys them
 * all while each keeps its own enabled flag.
 */
#include "ui/calculation/RunCommandLock.h"

#include "ui/mainwindow/MainControls.h"

#include <QAction>
#include <QActionGroup>

namespace frangeur {

RunCommandLock::RunCommandLock(MainControls& ui) : group_(std::make_unique<QActionGroup>(nullptr)) {
    group_->setObjectName(QStringLiteral("runCommandLock"));
    // With the default exclusive policy, checking one item would uncheck the others; None limits
    // the group to enabling.
    group_->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    for (QAction* item : {ui.miCalculer, ui.miImprimer, ui.miNouveau, ui.miOuvrir, ui.miEnregHolo})
        group_->addAction(item);
}

RunCommandLock::~RunCommandLock() {
    // The items keep the state they were last given.
    setLocked(false);
    for (QAction* item : group_->actions())
        group_->removeAction(item);
}

void RunCommandLock::setLocked(bool locked) {
    group_->setEnabled(!locked);
}

bool RunCommandLock::locked() const {
    return !group_->isEnabled();
}

} // namespace frangeur
