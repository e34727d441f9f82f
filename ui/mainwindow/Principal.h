#pragma once
// The main window F: the scene views, the parameter fields and the option
// controls, the commands, the menu and the status bar. Its behaviour is split
// by concern: the controls are built by MainWindowLayout and MainMenu, the
// keyboard focus is FocusPolicy's, the fields follow FieldRules and the
// options OptionRules. The features bound later (scene editing, calculation,
// files, printing, the preview) are handed the few controls they need by the
// program object, which reads them from ui().

#include "ui/mainwindow/MainControls.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QKeyEvent;

namespace frangeur {

class ErrorReporter;
class FieldRules;
class FocusPolicy;
class OptionRules;
class Platform;
struct Scene;

// Caption of the main window.
inline constexpr const char* kMainCaption = "Tessalune 2001 - Calcul et impression d'un hologramme";

class TF : public QMainWindow {
    Q_OBJECT
  public:
    // The window is built and FormCreate has run when this returns.
    TF(Scene& scene, Platform& platform, char decimalSeparator, QWidget* parent = nullptr);
    ~TF() override; // FormDestroy

    MainControls& ui() { return ui_; }
    ErrorReporter& errors() { return *errors_; }
    FocusPolicy& focus() { return *focus_; }
    FieldRules& fields() { return *fields_; }
    OptionRules& options() { return *options_; }
    // The user's decimal separator, used by every conversion of a field.
    char decimalSeparator() const { return separator_; }

    // Gives the keyboard focus back to the window (running the exit rule of
    // the field that had it); then controlHasFocus() is true exactly when the
    // field refused its text.
    void releaseFocus();
    bool controlHasFocus() const;

    // The other windows of the program.
    void setAboutBox(QDialog* aboutBox) { aboutBox_ = aboutBox; }
    void registerForm(QWidget& form);

    // What FormKeyDown does with the keys received while no control holds
    // the focus: the scene editing takes them (the point-editing keys).
    using KeyHandler = std::function<void(QKeyEvent& event)>;
    void setFormKeyHandler(KeyHandler handler) { formKeyHandler_ = std::move(handler); }

    // Asked before "&Quitter" and closing the window end the program: false
    // keeps it going (the unsaved work's question was answered "Annuler", or
    // its save failed).
    using QuitGuard = std::function<bool()>;
    void setQuitGuard(QuitGuard guard) { quitGuard_ = std::move(guard); }

    // Handlers.
    void FormActivate();
    void FormKeyDown(QKeyEvent& event);
    void rbMouseUp();
    // "&Quitter" and closing the window: the quit guard first, then quitNow().
    void miQuitterClick();
    // The end of the program without a question (SIGTERM): quitRequested,
    // then the end of the event loop.
    void quitNow();
    void miRubrAideClick();
    void miAproposClick();

  signals:
    // The program is about to end: whatever is in progress stops.
    void quitRequested();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormCreate();
    void bindHandlers();

    Scene& scene_;
    Platform& platform_;
    char separator_;
    MainControls ui_;
    QDialog* aboutBox_ = nullptr;
    KeyHandler formKeyHandler_;
    QuitGuard quitGuard_;
    bool quitting_ = false; // the end asked for is closing the windows
    std::unique_ptr<ErrorReporter> errors_;
    std::unique_ptr<FocusPolicy> focus_;
    std::unique_ptr<FieldRules> fields_;
    std::unique_ptr<OptionRules> options_;
};

} // namespace frangeur
