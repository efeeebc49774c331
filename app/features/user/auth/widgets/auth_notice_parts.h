#pragma once
// The pieces the recovery sheet and the reset screen share: the round purple-tinted badge
// with an icon over their title, and their centred, wrapping text lines.

#include <QRgb>
#include <QString>
#include <QWidget>

class QLabel;

namespace kelvra {

class AuthIconBadge : public QWidget {
public:
    AuthIconBadge(char32_t glyph, qreal side, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_glyph;
    qreal m_side;
};

// A centred label that wraps, in the app font at px with the given weight and colour.
[[nodiscard]] QLabel *authCentredLabel(const QString &text, int px, QRgb colour, int weight);

} // namespace kelvra
