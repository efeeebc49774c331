/*
 * Builds the card for one daily-time option and switches its look between chosen and not chosen.
 * The constructor lays out the gauge, the mark and, for one key, a badge above the time and the
 * plan's name, then calls setMarked() for the starting look. From then on setMarked() is the one
 * place that changes what depends on the choice, so the mark, the badge and the time's colour stay
 * in step.
 */
#include "features/user/onboarding/steps/plan_card.h"

#include "core/widgets/elided_label.h"
#include "core/widgets/intensity_bars.h"
#include "core/widgets/onboarding_palette.h"
#include "core/widgets/select_mark.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kPlanRadius = ui::radius::Px16;
constexpr int kPlanInset = ui::space::Px14;
constexpr qreal kPlanGauge = 22;
constexpr qreal kPlanMark = 20;
constexpr qreal kPlanIcon = 13;
constexpr int kBadgeRadius = ui::space::Px6;
constexpr double kBadgeFill = 0.14;
constexpr ui::TextStyle kMostChosenText{9, ui::FontWeight::Bold};
constexpr ui::TextStyle kPlanTime{18, ui::FontWeight::ExtraBold, -0.3};
constexpr ui::TextStyle kPlanTitle{12, ui::FontWeight::Regular};

void colourLabel(QLabel *label, const QColor &color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::ButtonText, color); // what a label inside a button reads
    label->setPalette(pal);
}

} // namespace

PlanCard::PlanCard(const OnboardingOption &option, int position, QWidget *parent)
    : ChoiceSurface(nullptr, QMargins(kPlanInset, kPlanInset, kPlanInset, kPlanInset), kPlanRadius, onboarding_palette::Purple, parent),
      m_key(option.key), m_mark(new SelectMark(false, false, kPlanMark)), m_time(new QLabel(option.subtitle))
{
    setAccessibleLabel(option.title + QStringLiteral(", ") + option.subtitle + QStringLiteral(" por dia"));
    auto *content = new QWidget;
    // Mouse events skip the content and everything inside it and reach the card beneath, so a
    // press on the time or the gauge counts as a press on the card.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Px2);

    auto *top = new QHBoxLayout;
    // Positions count from 0 and the gauge from 1: the first card passes 1, the third passes 3.
    top->addWidget(new IntensityBars(position + 1, kPlanGauge), 0, Qt::AlignTop);
    top->addStretch(1);
    top->addWidget(m_mark, 0, Qt::AlignTop);
    // For any other key m_badge stays null, which is what setMarked() tests before it swaps badge
    // and mark.
    if (m_key == kMostChosen) {
        m_badge = new QLabel(QStringLiteral("Mais escolhido"));
        m_badge->setFont(ui::font(kMostChosenText));
        m_badge->setContentsMargins(ui::space::Px6, ui::space::Px3, ui::space::Px6, ui::space::Px3);
        // The two-string arg() fills %1 and %2 and the next one fills %3. The fill is written as
        // HexArgb because the plain name() would drop its alpha.
        m_badge->setStyleSheet(QStringLiteral("color: %1; background: %2; border-radius: %3px;")
                                   .arg(QColor(onboarding_palette::Gold).name(),
                                        QColor(onboarding_palette::Gold.withAlpha(kBadgeFill)).name(QColor::HexArgb))
                                   .arg(kBadgeRadius));
        top->addWidget(m_badge, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    column->addStretch(1);
    m_time->setFont(ui::font(kPlanTime));
    colourLabel(m_time, ui::color::TextPrimary);
    column->addWidget(m_time);
    auto *foot = new QHBoxLayout;
    foot->setSpacing(ui::space::Px4);
    auto *glyph = new ui::IconGlyphView(ui::IconGlyph{option.icon, kPlanIcon, ui::color::TextMuted});
    glyph->setFixedSize(int(kPlanIcon), int(kPlanIcon));
    foot->addWidget(glyph);
    auto *title = new ElidedLabel(option.title);
    title->setFont(ui::font(kPlanTitle));
    colourLabel(title, ui::color::TextMuted);
    foot->addWidget(title, 1);
    column->addLayout(foot);
    layout()->addWidget(content);
    // Has to come last: it needs the badge, and the content must already sit inside the card,
    // since showing a widget that has no parent opens it as a window of its own.
    setMarked(false);
}

// Can be called repeatedly with the same value. On a card without a badge the mark stays visible
// in both states and only its selected look changes.
void PlanCard::setMarked(bool marked)
{
    setSelected(marked);
    m_mark->setSelected(marked);
    // The most chosen plan shows its badge in place of the mark until it is chosen.
    if (m_badge) {
        m_badge->setVisible(!marked);
        m_mark->setVisible(marked);
    }
    colourLabel(m_time, marked ? QColor(onboarding_palette::Gold) : QColor(ui::color::TextPrimary));
}

} // namespace kelvra

#include "moc_plan_card.cpp"
