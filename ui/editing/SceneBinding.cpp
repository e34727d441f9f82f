#include "ui/editing/SceneBinding.h"

#include "ui/editing/EditingKeys.h"
#include "ui/editing/ViewPictures.h"
#include "ui/mainwindow/FieldRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/platform/ErrorReporter.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/PixelImage.h"

#include <QKeyEvent>
#include <QToolButton>

#include <optional>

namespace frangeur {

namespace {

// The buttons the editing knows; the others (back, forward ...) edit nothing.
std::optional<MouseButton> editingButton(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

} // namespace

SceneBinding::SceneBinding(TF& window, Scene& scene, SceneViews& views)
    : F_(window), views_(views), controls_(window), editor_(scene, views, controls_) {
    MainControls& ui = F_.ui();
    bindView(View::XY, *ui.ImageXY);
    bindView(View::ZY, *ui.ImageZY);
    connect(ui.sbSupprimer, &QToolButton::clicked, this,
            F_.errors().guard([this] { edit([this] { editor_.deleteSelection(); }); }));
    F_.onFormKeyDown =
        F_.errors().guard([this](QKeyEvent& event) { onKey(event.key(), event.modifiers()); });
    // Called from the field's exit rule, which has already taken the error
    // path for a text that does not convert; whatever fails here goes back to
    // that rule, which shows it once the focus has moved.
    F_.fields().onSelectionFieldLeft = [this](FieldEdit& field) { onSelectionFieldLeft(field); };
    refreshViews();
}

SceneBinding::~SceneBinding() {
    F_.onFormKeyDown = nullptr;
    F_.fields().onSelectionFieldLeft = nullptr;
}

void SceneBinding::bindView(View view, PixelImage& control) {
    ErrorReporter& errors = F_.errors();
    connect(&control, &PixelImage::mousePressed, this,
            errors.guard([this, view](Qt::MouseButton button, QPoint, Qt::KeyboardModifiers) {
                onPress(view, button);
            }));
    connect(&control, &PixelImage::mouseMoved, this,
            errors.guard([this, view](Qt::MouseButtons, QPoint position, Qt::KeyboardModifiers) {
                onMove(view, position);
            }));
    connect(&control, &PixelImage::mouseReleased, this,
            errors.guard([this](Qt::MouseButton button, QPoint, Qt::KeyboardModifiers) {
                onRelease(button);
            }));
}

template <class Step> void SceneBinding::edit(Step&& step) {
    struct ShowAfter {
        SceneBinding& binding;
        ~ShowAfter() { binding.showChanges(); }
    } showAfter{*this};
    step();
}

void SceneBinding::showChanges() {
    frangeur::showChanges(views_.ImageXY, *F_.ui().ImageXY);
    frangeur::showChanges(views_.ImageZY, *F_.ui().ImageZY);
}

void SceneBinding::refreshViews() {
    showWhole(views_.ImageXY, *F_.ui().ImageXY);
    showWhole(views_.ImageZY, *F_.ui().ImageZY);
}

void SceneBinding::deselect() {
    edit([this] { editor_.ChoisirPoint(); });
}

void SceneBinding::onPress(View view, Qt::MouseButton button) {
    // The press acts where the last move put the pointer, as the editing
    // expects; the desktop always reports a move there first.
    if (const auto pressed = editingButton(button))
        edit([&] { editor_.pressButton(view, *pressed); });
}

void SceneBinding::onMove(View view, QPoint position) {
    edit([&] { editor_.movePointer(view, position.x(), position.y()); });
}

void SceneBinding::onRelease(Qt::MouseButton button) {
    if (editingButton(button)) editor_.releaseButton();
}

void SceneBinding::onKey(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (const int key = editingKeyCode(qtKey, modifiers)) edit([&] { editor_.pressKey(key); });
}

void SceneBinding::onSelectionFieldLeft(FieldEdit& field) {
    const MainControls& ui = F_.ui();
    const SelectionField which = &field == ui.edSelX   ? SelectionField::X
                                 : &field == ui.edSelY ? SelectionField::Y
                                                       : SelectionField::Z;
    edit([&] { editor_.applySelectionField(which); });
}

} // namespace frangeur
