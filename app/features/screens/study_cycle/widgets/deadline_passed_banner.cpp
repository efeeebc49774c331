/*
 * Lays out a warning icon, a sentence and a chevron on a pressable surface and paints the frame
 * behind them. text() builds the sentence once per banner, and the constructor uses it both as the
 * visible label and as the accessible name, so the two cannot differ. The icons and the label let
 * mouse events through, which leaves the whole surface to Pressable; paintEvent reads its hover
 * and press state to tint the fill.
 */
#include "features/screens/study_cycle/widgets/deadline_passed_banner.h"

#include "core/utils/dash_formats.h"
#include "features/screens/study_cycle/widgets/cycle_card_glyphs.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kDeadlineBorderOpacity = 0.5;
constexpr qreal kDeadlineRadius = 12;

QWidget *deadlineGlyph(char32_t glyph, qreal size, QColor color)
{
    auto *view = new ui::IconGlyphView(ui::IconGlyph{glyph, size, color});
    // Rounded up so that a scaled glyph of fractional size, such as 18.4, gets a 19-pixel box and
    // is not cut at the edge.
    view->setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}
} // namespace

QString DeadlinePassedBanner::text(const StudyCycleGroup &g, bool showGroupName)
{
    // Without an effective date the sentence has to do without a day; the optional is dereferenced
    // only on the branch that has tested it.
    const QString body = g.effectiveTargetDate
                           ? QStringLiteral("Sua prova foi dia ") + fmtDayMonth(g.effectiveTargetDate->date()) + QStringLiteral(". E agora?")
                           : QStringLiteral("A data da sua prova passou. E agora?");
    return showGroupName ? g.label + QStringLiteral(": ") + body : body;
}

DeadlinePassedBanner::DeadlinePassedBanner(const Responsive &r, const StudyCycleGroup &group, std::function<void()> onTap,
                                           bool showGroupName, QWidget *parent)
    : ui::Pressable(parent)
{
    const QString shown = text(group, showGroupName);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(shown);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    onPressed = std::move(onTap);
    auto *row = new QHBoxLayout(this);
    const int pad = int(std::round(r.space(ui::space::Px14)));
    row->setContentsMargins(pad, int(std::round(r.space(ui::space::Px12))), pad, int(std::round(r.space(ui::space::Px12))));
    row->setSpacing(int(std::round(r.space(ui::space::Px10))));
    row->addWidget(deadlineGlyph(cyclehome::glyph::TriangleAlert, r.icon(18), cyclehome::Orange), 0, Qt::AlignVCenter);
    QWidget *label = cycleText(r, shown, 13, ui::FontWeight::SemiBold, cyclehome::White, 0);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label, 1, Qt::AlignVCenter);
    row->addWidget(deadlineGlyph(cyclehome::glyph::ChevronRight, r.icon(18), cyclehome::GreyDim), 0, Qt::AlignVCenter);
}

void DeadlinePassedBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor border = cyclehome::Orange;
    border.setAlphaF(kDeadlineBorderOpacity);
    p.setPen(QPen(border, ui::space::Hairline));
    // Pressed is tested before hovered, since a pressed banner is normally hovered too; alpha 0
    // leaves just the frame.
    QColor highlight(255, 255, 255, isPressed() ? 24 : isHovered() ? 10 : 0);
    p.setBrush(highlight);
    // The pen is centred on its path, so half a pixel inward keeps a one-pixel line inside the
    // widget and sharp.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kDeadlineRadius, kDeadlineRadius);
}

} // namespace kelvra

#include "moc_deadline_passed_banner.cpp"
