/*
 * Paints the heading over the alternatives, with the title at the left and, when asked for, a
 * smaller striking hint at the right of the same line. Both texts take their size and colour from
 * the display settings on each paint, so nothing is cached between paints.
 */
#include "core/widgets/questions/question/alternatives_section_label.h"

#include "core/services/questions/questions_display_notifier.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kSectionTitleSize = 13;
constexpr qreal kSectionHintSize = 11;
constexpr qreal kSectionSpacing = 0.4;
const QString kSectionTitle = QStringLiteral("Alternativas");
const QString kSectionHint = QStringLiteral("Botão direito para riscar");
} // namespace

AlternativesSectionLabel::AlternativesSectionLabel(bool withStrikeHint, QWidget *parent)
    : QuestionsThemedView(parent), m_hint(withStrikeHint)
{
    // The height stays at the size hint, while the width may grow with the layout, which is what
    // pushes the hint away from the title.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    // The texts are painted rather than held by child labels, so the accessible name has to carry
    // them, hint included.
    setAccessibleName(m_hint ? kSectionTitle + QStringLiteral(" — ") + kSectionHint : kSectionTitle);
}

QSize AlternativesSectionLabel::sizeHint() const
{
    const QFontMetricsF fm(ui::font(ui::TextStyle{notifier().scaledFont(kSectionTitleSize), ui::FontWeight::SemiBold}));
    // The title sets the height for both texts, as its base size of 13 is larger than the hint's
    // 11.
    return {int(std::ceil(fm.horizontalAdvance(kSectionTitle))), int(std::ceil(fm.height()))};
}

void AlternativesSectionLabel::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = notifier();
    QPainter p(this);
    p.setFont(ui::font(ui::TextStyle{n.scaledFont(kSectionTitleSize), ui::FontWeight::SemiBold, kSectionSpacing}));
    p.setPen(n.textSecondary());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, kSectionTitle);
    if (m_hint) {
        p.setFont(ui::font(ui::TextStyle{n.scaledFont(kSectionHintSize)}));
        p.setPen(n.textTertiary());
        p.drawText(rect(), Qt::AlignRight | Qt::AlignVCenter, kSectionHint);
    }
}

} // namespace kelvra

#include "moc_alternatives_section_label.cpp"
