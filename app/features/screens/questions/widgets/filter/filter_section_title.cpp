/*
 * Draws the single-line texts of the filter editors straight with QPainter, in colours read from
 * the display notifier at each paint. Both widgets follow one pattern: the constructor stores the
 * text, exposes it as the accessible name and fixes the height from sizeHint(), and paintEvent()
 * then draws with the font that sizeHint() measured. The muted text can be replaced later, while
 * the title keeps the text it was built with.
 */
#include "features/screens/questions/widgets/filter/filter_section_title.h"

#include "core/services/questions/questions_display_notifier.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kFilterTitlePx = 14;
constexpr qreal kFilterTitleSpacing = 0.3;
constexpr int kSectionTitleBelow = ui::space::Px10;

// Shared by sizeHint() and paintEvent(): measuring with one font and drawing with another would
// cut the text or leave a gap.
QFont sectionTitleFont()
{
    return ui::font(ui::TextStyle{kFilterTitlePx, ui::FontWeight::SemiBold, kFilterTitleSpacing});
}
} // namespace

FilterSectionTitle::FilterSectionTitle(QString text, QWidget *parent) : QuestionsThemedView(parent), m_text(std::move(text))
{
    ui::setAccessibleRole(this, QAccessible::Heading);
    setAccessibleName(m_text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

QSize FilterSectionTitle::sizeHint() const
{
    const QFontMetricsF fm(sectionTitleFont());
    // Rounded up so that no fraction of a pixel is cut: a text 80.3 wide and 16.4 high asks for 81
    // by 17, plus the gap below.
    return {int(std::ceil(fm.horizontalAdvance(m_text))), int(std::ceil(fm.height())) + kSectionTitleBelow};
}

void FilterSectionTitle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(sectionTitleFont());
    p.setPen(notifier().textPrimary());
    // The gap is taken off the bottom first, so the text is centred in its own line and not in the
    // whole widget.
    p.drawText(QRectF(0, 0, width(), height() - kSectionTitleBelow), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

FilterMutedText::FilterMutedText(QString text, qreal px, QWidget *parent)
    : QuestionsThemedView(parent), m_text(std::move(text)), m_px(px)
{
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(m_text);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(sizeHint().height());
}

void FilterMutedText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(m_text);
    // Only the width hint depends on the text. The height fixed in the constructor comes from the
    // font size, so it still fits.
    updateGeometry();
    update();
}

QSize FilterMutedText::sizeHint() const
{
    const QFontMetricsF fm(ui::font(ui::TextStyle{m_px}));
    return {int(std::ceil(fm.horizontalAdvance(m_text))), int(std::ceil(fm.height()))};
}

void FilterMutedText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(ui::font(ui::TextStyle{m_px}));
    p.setPen(notifier().textTertiary());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

} // namespace kelvra

#include "moc_filter_section_title.cpp"
