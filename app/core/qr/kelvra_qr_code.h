#pragma once
// A QR code tile: a rounded white square, an optional thin accent border, and inside
// its padding the symbol of the text with smooth, fully rounded dark modules.

#include "platform/documents/qr_matrix.h"

#include <QColor>
#include <QWidget>
#include <optional>

namespace kelvra {

struct KelvraQrCodeOptions {
    QString data;
    qreal size = 260;
    QColor foreground{0xFF1A1A1A};
    QColor background{Qt::white};
    std::optional<QColor> accent{}; // a 1 px border at 45 % when set
    qreal padding = 14;
    qreal radius = 8;
};

class KelvraQrCode : public QWidget {
    Q_OBJECT
public:
    explicit KelvraQrCode(KelvraQrCodeOptions options, QWidget *parent = nullptr);

    [[nodiscard]] const KelvraQrCodeOptions &options() const { return m_options; }
    [[nodiscard]] const documents::QrMatrix &matrix() const { return m_matrix; }
    // Where the symbol and its quiet zone are drawn, in the widget's coordinates.
    [[nodiscard]] QRectF symbolBox() const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KelvraQrCodeOptions m_options;
    documents::QrMatrix m_matrix;
};

} // namespace kelvra
