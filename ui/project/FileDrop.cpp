/*
 * Filters drag and drop events on the window and on each child that already accepts drops, judging
 * a drag by the name of its single local file. Enter and move events for a known kind are accepted
 * as a copy. A drop is accepted at once, and the open or import runs later from a zero-delay
 * timer, through errors_.guard. Every other event goes to QObject::eventFilter.
 */
#include "ui/project/FileDrop.h"

#include "models/ModelFile.h"
#include "ui/platform/ErrorReporter.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace frangeur {

FileDrop::FileDrop(QWidget& window, ErrorReporter& errors, Bindings bindings)
    : errors_(errors), bindings_(std::move(bindings)) {
    window.setAcceptDrops(true);
    window.installEventFilter(this);
    // Only children present at construction with acceptDrops set are filtered; widgets created
    // later are not.
    for (QWidget* control : window.findChildren<QWidget*>())
        if (control->acceptDrops()) control->installEventFilter(this);
}

FileDrop::Kind FileDrop::kindOf(const QMimeData& data, QString* file) {
    const QList<QUrl> urls = data.urls();
    // Several URLs, no URL, or a non-local one give None.
    if (urls.size() != 1 || !urls.front().isLocalFile()) return Kind::None;
    const QString name = urls.front().toLocalFile();
    const Kind kind = kindOfName(name);
    if (kind != Kind::None && file) *file = name;
    return kind;
}

FileDrop::Kind FileDrop::kindOfName(const QString& name) {
    // The suffix is lowercased, so "Scene.HOL" counts as a project.
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == u"hol" || suffix == u"loh") return Kind::Project;
    if (isModelFile(std::filesystem::path(name.toStdU16String()))) return Kind::Model;
    return Kind::None;
}

bool FileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // An unknown drag breaks out to the base filter instead of being accepted here.
        if (!drag->mimeData() || kindOf(*drag->mimeData()) == Kind::None) break;
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        QString file;
        const Kind kind = drop->mimeData() ? kindOf(*drop->mimeData(), &file) : Kind::None;
        if (kind == Kind::None) break;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // kind and file are captured by value, since the drop event no longer exists when the
        // timer fires.
        QTimer::singleShot(0, this, errors_.guard([this, kind, file] {
            if (kind == Kind::Project)
                bindings_.openFile(file);
            else
                bindings_.importFile(file);
        }));
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace frangeur
