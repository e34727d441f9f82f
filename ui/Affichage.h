#pragma once
// The hologram window: created hidden at start with its caption and a
// 200 x 200 client area. Its image and behaviour are bound separately.

#include <QWidget>

namespace frangeur {

class TFHolo : public QWidget {
    Q_OBJECT
  public:
    explicit TFHolo(QWidget* parent = nullptr);
};

} // namespace frangeur
