/*
 * Draws a small bar and an upper-case caption on one line, sized from the notifier's font scale.
 * The size hints and the painting share labelFont and lineHeight, so what is measured is what is
 * drawn. A theme change can alter both, so it asks for new geometry as well as a repaint.
 */
#include "core/widgets/questions/question/question_text_label.h"

#include "core/services/questions/questions_display_notifier.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kCaptionSize = 12;
constexpr qreal kCaptionBodySize = 16;
constexpr qreal kCaptionBodyLineHeight = 1.62;
constexpr qreal kCaptionBarWidth = ui::space::Px3;
constexpr qreal kCaptionBarHeight = ui::space::Px14;
constexpr qreal kCaptionBarGap = ui::space::Px8;
constexpr qreal kCaptionSpacing = 0.6;
} // namespace

QuestionTextLabel::QuestionTextLabel(QString label, QWidget *parent) : QuestionsThemedView(parent), m_label(std::move(label))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(shownText());
}

QFont QuestionTextLabel::labelFont() const
{
    QFont f = ui::font(ui::TextStyle{notifier().scaledFont(kCaptionSize), ui::FontWeight::Bold, kCaptionSpacing});
    return f;
}

int QuestionTextLabel::lineHeight() const
{
    // Where the scale leaves 16 as it is, 16 × 1.62 = 25.92 is rounded up to 26.
    return int(std::ceil(notifier().scaledFont(kCaptionBodySize) * kCaptionBodyLineHeight));
}

QSize QuestionTextLabel::sizeHint() const
{
    const QFontMetricsF fm(labelFont());
    return {int(std::ceil(kCaptionBarWidth + kCaptionBarGap + fm.horizontalAdvance(shownText()))), lineHeight()};
}

QSize QuestionTextLabel::minimumSizeHint() const
{
    // The text is left out, so a layout may squeeze the label below its natural width; paintEvent
    // then shrinks the font.
    return {int(kCaptionBarWidth + kCaptionBarGap), lineHeight()};
}

void QuestionTextLabel::themeChanged()
{
    updateGeometry();
    update();
}

void QuestionTextLabel::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = notifier();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal midY = height() / 2.0;
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Gold.color());
    p.drawRoundedRect(QRectF(0, midY - kCaptionBarHeight / 2, kCaptionBarWidth, kCaptionBarHeight), ui::radius::Handle, ui::radius::Handle);

    QFont f = labelFont();
    const qreal room = width() - kCaptionBarWidth - kCaptionBarGap;
    const qreal natural = QFontMetricsF(f).horizontalAdvance(shownText());
    // Shrinks in proportion: a 12 px font with 90 of room for 120 of text becomes 9 px. Rounding
    // down keeps the text inside the room, the floor of 1 keeps the size valid for QFont, and a
    // room of zero or less is skipped.
    if (natural > room && room > 0)
        f.setPixelSize(std::max(1, int(std::floor(f.pixelSize() * room / natural))));
    p.setFont(f);
    p.setPen(n.textSecondary());
    p.drawText(QRectF(kCaptionBarWidth + kCaptionBarGap, 0, room, height()), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

} // namespace kelvra

#include "moc_question_text_label.cpp"
