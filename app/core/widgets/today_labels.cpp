/*
 * Two small widgets whose text and look are fixed when they are built. The caption hands its
 * capitals and colour to a text view and merely wraps it; the key cap measures and paints its own
 * text, so sizeHint() and paintEvent() must use the same font and string.
 */
#include "core/widgets/today_labels.h"

#include "core/theme/app_theme.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kEyebrowText = 10;
constexpr qreal kEyebrowSpacing = 1.2;
constexpr qreal kKeyCapText = 11;
constexpr int kKeyCapPadX = 8;
constexpr int kKeyCapHeight = 22;
} // namespace

TodayEyebrow::TodayEyebrow(const QString &text, const QColor &color, QWidget *parent)
    : QWidget(parent),
      m_label(new ui::TextBlockView(text.toUpper(), {kEyebrowText, ui::FontWeight::Bold, kEyebrowSpacing},
                                    AppTheme::readableOnDark(color), 1))
{
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(m_label);
}

QString TodayEyebrow::text() const
{
    // Read back from the view, which was given the upper-cased string, not the caller's spelling.
    return m_label->text();
}

TodayKeyCap::TodayKeyCap(QWidget *parent) : QWidget(parent)
{
    // The text is painted, not held by a label, so a screen reader needs it as the name.
    setAccessibleName(QString::fromLatin1(kText));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TodayKeyCap::sizeHint() const
{
    const QFontMetricsF fm(ui::font(ui::TextStyle{kKeyCapText, ui::FontWeight::SemiBold}));
    // An advance of 36.4 gives 37 + 2 × 8 = 53 wide, 22 high.
    return {int(std::ceil(fm.horizontalAdvance(QString::fromLatin1(kText)))) + 2 * kKeyCapPadX, kKeyCapHeight};
}

void TodayKeyCap::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
    p.setBrush(ui::color::Hairline.color());
    p.drawRoundedRect(box, ui::radius::Control - 2, ui::radius::Control - 2);
    p.setFont(ui::font(ui::TextStyle{kKeyCapText, ui::FontWeight::SemiBold}));
    p.setPen(ui::color::TextBody.color());
    p.drawText(rect(), Qt::AlignCenter, QString::fromLatin1(kText));
}

} // namespace kelvra

#include "moc_today_labels.cpp"
