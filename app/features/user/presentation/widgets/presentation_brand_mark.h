#pragma once
// The app icon beside the gold wordmark, as the presentation's bars show them.

#include <QWidget>

namespace kelvra {

class PresentationBrandMark : public QWidget {
    Q_OBJECT
public:
    PresentationBrandMark(int iconHeight, int gap, int wordmarkHeight, QWidget *parent = nullptr);
};

} // namespace kelvra
