#pragma once
// The picture of the reconstruction window: the reconstructed intensity,
// fitted to the control with its proportions kept (averaged when reduced,
// so that a focused point of one pixel stays visible; pixels enlarged as
// squares), and a small circle where each point of the scene at about that
// depth should focus.

#include "synthesis/ReconstructionDepths.h"

#include <QImage>
#include <QWidget>

#include <vector>

namespace frangeur {

// Colour of the focus marks (the selection in the views is yellow).
inline constexpr QRgb kFocusMarkColour = 0xFFFF3030;
// Radius of a focus mark on the screen, in pixels.
inline constexpr int kFocusMarkRadius = 6;

class ReconstructionView : public QWidget {
    Q_OBJECT
  public:
    explicit ReconstructionView(QWidget* parent = nullptr);

    // The picture (side x side) and the image pixels to mark on it.
    void setPicture(const QImage& picture, std::vector<FocusMark> marks);
    void clear();
    // The side of the pictures to come, which sets the size the control asks
    // for (its own, within reason).
    void setPictureSide(int side);

    const QImage& picture() const { return picture_; }
    const std::vector<FocusMark>& marks() const { return marks_; }

    // Where the centre of an image pixel lies on the control.
    QPointF toControl(int x, int y) const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QRect pictureRect() const;
    const QImage& fitted();

    QImage picture_;
    QImage fitted_; // the picture at the size it is drawn, made when needed
    std::vector<FocusMark> marks_;
    int pictureSide_ = 0;
};

} // namespace frangeur
