/*
 * Draws a one-line caption in capitals. The text is converted once, on construction, and that same
 * string is measured, painted and announced, so the three cannot differ.
 */
#include "features/user/presentation/stages/stage_label.h"

#include "features/user/presentation/stages/stage_palette.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr ui::TextStyle kStageLabelText{9, ui::FontWeight::SemiBold, 0.9};
} // namespace

StageLabel::StageLabel(const QString &text, QWidget *parent) : QWidget(parent), m_shown(text.toUpper())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(m_shown);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StageLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

QSize StageLabel::sizeHint() const
{
    const QFontMetricsF metrics(ui::font(kStageLabelText));
    // Measured with the font that paintEvent uses and rounded up, so a fractional width loses no
    // part of the last letter.
    return {int(std::ceil(metrics.horizontalAdvance(m_shown))), int(std::ceil(metrics.height()))};
}

QSize StageLabel::minimumSizeHint() const
{
    // A zero width lets a narrow column shrink the caption without being forced wider by it; the
    // height stays firm.
    return {0, sizeHint().height()};
}

void StageLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(ui::font(kStageLabelText));
    p.setPen(stage_palette::Caption.color());
    // Vertical centring is added here, so callers of setAlignment need to give only the horizontal
    // part.
    p.drawText(QRectF(rect()), int(m_alignment | Qt::AlignVCenter) | Qt::TextSingleLine, m_shown);
}

} // namespace kelvra

#include "moc_stage_label.cpp"
