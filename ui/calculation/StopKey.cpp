#include "ui/calculation/StopKey.h"

#include "scene/Scene.h"
#include "ui/platform/FocusPolicy.h"
#include "ui/widgets/FieldEdit.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>

namespace frangeur {

StopKey::StopKey(QWidget& window, const FocusPolicy& focus, const Scene& scene)
    : window_(window), focus_(focus), scene_(scene) {
    qApp->installEventFilter(this);
}

StopKey::~StopKey() {
    if (qApp) qApp->removeEventFilter(this);
}

bool StopKey::stopsTheRun() const {
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) return false;
    QWidget* active = QApplication::activeWindow();
    if (active == &window_) {
        QWidget* control = focus_.activeControl();
        if (qobject_cast<FieldEdit*>(control)) return false;
        return control || !scene_.hasSelection();
    }
    return !qobject_cast<QDialog*>(active);
}

bool StopKey::eventFilter(QObject* watched, QEvent* event) {
    // Before a key becomes a shortcut, Qt asks the focused object whether it
    // wants the key itself: the answer here is yes whenever Escape has
    // something nearer to cancel, so the key goes there as a key.
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !stopsTheRun()) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace frangeur
