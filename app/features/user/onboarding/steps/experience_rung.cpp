/*
 * Draws one experience level as a horizontal row: icon plate, title with subtitle, and a small
 * ladder of bars that shows how high the level is. The position given to the constructor fixes how
 * many bars are lit, and the option's key fixes the tier colour. setMarked changes the colours and
 * the selected state, not the layout, and the ladder picks its bar colours afresh at each repaint.
 */
#include "features/user/onboarding/steps/experience_rung.h"

#include "features/user/onboarding/steps/step_texts.h"
#include "features/user/onboarding/widgets/icon_plate.h"
#include "core/widgets/onboarding_palette.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kRungRadius = ui::radius::Px16;
constexpr int kRungInset = ui::space::Px14;
constexpr qreal kRungPlate = 44;
constexpr int kLadderBars = 4;
constexpr int kLadderBarWidth = ui::space::Px5;
constexpr int kLadderGap = ui::space::Px2;
constexpr int kLadderBase = ui::space::Px8;
constexpr int kLadderStep = ui::space::Px4;
constexpr double kLadderUnmarked = 0.6;
constexpr ui::TextStyle kRungTitle{15, ui::FontWeight::ExtraBold};
constexpr ui::TextStyle kRungSubtitle{12, ui::FontWeight::Regular};

// Changes two roles in a copy of the label's palette and sets it back, leaving the other roles
// alone.
void tintLabel(QLabel *label, const QColor &color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::ButtonText, color); // what a label inside a button reads
    label->setPalette(pal);
}
} // namespace

// Four bars on one base, each taller than the last; bars up to the level are lit.
class RungLadder : public QWidget {
public:
    RungLadder(int level, QColor tier, QWidget *parent) : QWidget(parent), m_level(level), m_tier(tier)
    {
        // Four bars have three gaps between them, and the last bar is three steps above the base
        // height. The size fits the drawing exactly, so a change to the bar count or step carries
        // through here and in paintEvent.
        setFixedSize(kLadderBars * kLadderBarWidth + (kLadderBars - 1) * kLadderGap,
                     kLadderBase + (kLadderBars - 1) * kLadderStep);
    }
    void setMarked(bool marked)
    {
        m_marked = marked;
        update();
    }
    [[nodiscard]] QColor barColor(int i) const
    {
        // The level counts from 0 and its own bar is included: level 1 lights bars 0 and 1 and
        // leaves 2 and 3 in the track colour, and level 0 still lights one. Marking affects the
        // lit bars alone, which go from 0.6 opacity to the full tier colour.
        if (i > m_level)
            return onboarding_palette::Track;
        return m_marked ? m_tier : ui::withAlpha(m_tier, kLadderUnmarked);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        for (int i = 0; i < kLadderBars; ++i) {
            const int h = kLadderBase + kLadderStep * i;
            p.setBrush(barColor(i));
            // Subtracting the bar's height from the widget's stands every bar on the bottom edge;
            // the last one reaches the top.
            p.drawRoundedRect(QRectF(i * (kLadderBarWidth + kLadderGap), height() - h, kLadderBarWidth, h), 1, 1);
        }
    }

private:
    int m_level;
    QColor m_tier;
    bool m_marked = false;
};

ExperienceRung::ExperienceRung(const OnboardingOption &option, int position, QWidget *parent)
    : ChoiceSurface(nullptr, QMargins(kRungInset, kRungInset, kRungInset, kRungInset), kRungRadius,
                    experienceTierColor(option.key), parent),
      m_key(option.key), m_tier(experienceTierColor(option.key)), m_plate(new IconPlate(option.icon, m_tier, kRungPlate)),
      m_title(new QLabel(option.title)), m_ladder(new RungLadder(position, m_tier, nullptr))
{
    setAccessibleLabel(option.title + QStringLiteral(". ") + option.subtitle);
    auto *content = new QWidget;
    // Lets presses anywhere on the texts, plate or ladder reach the surface, which handles the
    // tap.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Px14);
    row->addWidget(m_plate);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::GapText);
    m_title->setFont(ui::font(kRungTitle));
    tintLabel(m_title, ui::color::TextPrimary);
    texts->addWidget(m_title);
    auto *subtitle = new QLabel(option.subtitle);
    subtitle->setFont(ui::font(kRungSubtitle));
    subtitle->setWordWrap(true);
    tintLabel(subtitle, ui::color::TextMuted);
    texts->addWidget(subtitle);
    // The texts take all the spare width, which keeps the ladder at the right end of the row.
    row->addLayout(texts, 1);
    // The ladder was made in the initialiser list, before there was a content widget to own it.
    m_ladder->setParent(content);
    row->addWidget(m_ladder, 0, Qt::AlignVCenter);
    layout()->addWidget(content);
}

// The title returns to the primary text colour when unmarked, so the call is needed for the row
// that loses the choice as well as for the one that gains it.
void ExperienceRung::setMarked(bool marked)
{
    setSelected(marked);
    m_plate->setActive(marked);
    tintLabel(m_title, marked ? m_tier : QColor(ui::color::TextPrimary));
    m_ladder->setMarked(marked);
}

// Asks the ladder for the same colour its painting uses, so the answer follows the marked state.
QColor ExperienceRung::ladderColor(int i) const
{
    return m_ladder->barColor(i);
}

} // namespace kelvra

#include "moc_experience_rung.cpp"
