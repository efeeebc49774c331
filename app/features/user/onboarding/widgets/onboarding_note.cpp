/*
 * Lays out an icon beside a text that takes the remaining width, and paints a rounded box behind
 * them. The one colour given is used as it is for icon and text, and at two low opacities for the
 * fill and the outline.
 */
#include "features/user/onboarding/widgets/onboarding_note.h"

#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr double kOnboardingNoteFill = 0.08;
constexpr double kOnboardingNoteOutline = 0.22;
constexpr qreal kOnboardingNoteRadius = ui::radius::Card;
constexpr int kInsetX = ui::space::Px14;
constexpr int kInsetY = 11;
constexpr int kOnboardingNoteIcon = ui::space::Px16;
constexpr int kIconNudge = ui::space::Px1;
constexpr int kOnboardingNoteIconGap = ui::space::Px10;
constexpr ui::TextStyle kOnboardingNoteText{12.5, ui::FontWeight::Medium, 0, 1.4};
} // namespace

OnboardingNote::OnboardingNote(char32_t icon, const QString &text, const QColor &color, QWidget *parent)
    : QWidget(parent), m_color(color)
{
    auto *glyph = new ui::IconGlyphView(ui::IconGlyph{icon, kOnboardingNoteIcon, color});
    glyph->setFixedSize(kOnboardingNoteIcon, kOnboardingNoteIcon);
    auto *iconColumn = new QVBoxLayout;
    // The top margin and the stretch below hold the icon near the first line when the text wraps
    // to several.
    iconColumn->setContentsMargins(0, kIconNudge, 0, 0);
    iconColumn->addWidget(glyph);
    iconColumn->addStretch();
    auto *label = new ui::TextBlockView(text, kOnboardingNoteText, color);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kInsetX, kInsetY, kInsetX, kInsetY);
    row->setSpacing(kOnboardingNoteIconGap);
    row->addLayout(iconColumn);
    row->addWidget(label, 1);
}

void OnboardingNote::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Works on copies, since setAlphaF() replaces the colour's own alpha and m_color must keep it.
    QColor fill = m_color;
    fill.setAlphaF(float(kOnboardingNoteFill));
    QColor outline = m_color;
    outline.setAlphaF(float(kOnboardingNoteOutline));
    p.setBrush(fill);
    p.setPen(QPen(outline, ui::space::Hairline));
    // Half a pixel in on each side puts a one pixel line on whole pixels: in a box 200 wide it
    // runs at 0.5 and 199.5, filling columns 0 and 199.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kOnboardingNoteRadius, kOnboardingNoteRadius);
}

} // namespace kelvra

#include "moc_onboarding_note.cpp"
