#pragma once
// The About box: the program's title, version and origin, and two links, to
// the author's e-mail and web addresses, handed to the desktop. None of its
// controls takes the focus, so the box gets every key: Enter and Escape close it.

#include <QDialog>

class QLabel;
class QToolButton;
class QWidget;

namespace frangeur {

class BevelFrame;
class LinkLabel;
class Platform;

inline constexpr const char* kAuthorMail = "auteur@frangeur.fr";
inline constexpr const char* kAuthorHost = "www.frangeur.fr";
inline constexpr const char* kVersionText = "Version 4.2";
inline constexpr const char* kProductName = "Calcul et impression d'un hologramme";

class TAboutBox : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutBox(Platform& platform, QWidget* parent = nullptr);

    QLabel* Version = nullptr;
    QLabel* Comments = nullptr;
    QWidget* Panel2 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    BevelFrame* Bevel1 = nullptr;
    QToolButton* sbOK = nullptr;
    LinkLabel* lbMail = nullptr;
    LinkLabel* lbURL = nullptr;

    void sbOKClick();
    void FormKeyDown(int key);
    void lbMailClick();
    void lbURLClick();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    Platform& platform_;
};

} // namespace frangeur
