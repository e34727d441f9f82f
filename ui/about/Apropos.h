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
inline constexpr const char* kProductName = "Calcul et impression d'un hologramme";

class TAboutBox : public QDialog {
    Q_OBJECT
  public:
    explicit TAboutBox(Platform& platform, QWidget* parent = nullptr);

    // The controls, for the tests.
    QLabel* Version() const { return Version_; }
    QLabel* Comments() const { return Comments_; }
    QWidget* Panel2() const { return Panel2_; }
    QLabel* ProgramIcon() const { return ProgramIcon_; }
    QLabel* ProductName() const { return ProductName_; }
    BevelFrame* Bevel1() const { return Bevel1_; }
    QToolButton* sbOK() const { return sbOK_; }
    LinkLabel* lbMail() const { return lbMail_; }
    LinkLabel* lbURL() const { return lbURL_; }

    void sbOKClick();
    void FormKeyDown(int key);
    void lbMailClick();
    void lbURLClick();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    QLabel* Version_ = nullptr;
    QLabel* Comments_ = nullptr;
    QWidget* Panel2_ = nullptr;
    QLabel* ProgramIcon_ = nullptr;
    QLabel* ProductName_ = nullptr;
    BevelFrame* Bevel1_ = nullptr;
    QToolButton* sbOK_ = nullptr;
    LinkLabel* lbMail_ = nullptr;
    LinkLabel* lbURL_ = nullptr;
    Platform& platform_;
};

} // namespace frangeur
