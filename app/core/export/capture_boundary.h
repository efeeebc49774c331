#pragma once
// The part of a page that is captured as an image: one child laid out at an exact
// logical size (fractions kept for the image size), under a neutral media environment.
// The boundary lives in a window of its own that is never put on screen, so its layout
// happens once at the export size; the page shows it scaled (CardPreview).

#include "core/widgets/single_child_host.h"

#include <QSizeF>

namespace kelvra {

class CaptureBoundary : public SingleChildHost {
    Q_OBJECT
public:
    // Takes the card; logicalSize may have fractions (400 × 711.11…).
    CaptureBoundary(QWidget *card, QSizeF logicalSize);
    ~CaptureBoundary() override;

    [[nodiscard]] QSizeF logicalSize() const { return m_logicalSize; }

Q_SIGNALS:
    // Something inside asked to be repainted: previews of the boundary follow it.
    void contentChanged();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);

    QSizeF m_logicalSize;
};

} // namespace kelvra
