/*
 * Paints a row of equal segments followed by a trophy, each with a colour taken from an animated
 * number. The constructor seeds those numbers from the step states, so the first paint shows them
 * without a fade. setIndex() and setDoneAhead() store the new state first, then animate() works
 * out every target from the stored fields and renews the spoken name. Painting reads only the
 * running values, while segmentTarget() gives the colour a segment is heading for.
 */
#include "features/user/onboarding/widgets/journey_bar.h"

#include "core/widgets/onboarding_palette.h"
#include "platform/ui/icon_glyph.h"

#include <QPainter>
#include <algorithm>

namespace kelvra {

namespace {
constexpr char32_t kTrophyGlyph = 0xE373;
constexpr qreal kSegmentHeight = ui::space::Px6;
constexpr qreal kSegmentRadius = 3;
constexpr qreal kSegmentGap = ui::space::Px4;
constexpr qreal kTrophyGap = ui::space::Px8;
constexpr qreal kJourneyBarTrophy = ui::space::Px16;
constexpr auto kJourneyBarChange = std::chrono::milliseconds(350);

// With index 2 and doneAhead {4}, steps 0 to 4 give 2, 2, 1, 0, 2.
double stepState(int i, int index, const QList<int> &doneAhead)
{
    if (i < index || (i > index && doneAhead.contains(i)))
        return 2;
    return i == index ? 1 : 0;
}

// One number spans two blends: 0 to 1 is grey to purple, 1 to 2 is purple to gold. So 1.5 is
// halfway to gold, and a segment going straight from 0 to 2 passes through purple.
QColor colorAt(double v)
{
    if (v <= 1)
        return ui::blend(onboarding_palette::Track, onboarding_palette::Purple, v);
    return ui::blend(onboarding_palette::Purple, onboarding_palette::Gold, v - 1);
}
} // namespace

// trophyLit() reads m_index and m_count, so both must stay declared before m_trophy. The count is
// at least 1, which keeps the division in segmentRect() valid.
JourneyBar::JourneyBar(int stepCount, int index, QWidget *parent)
    : QWidget(parent), m_count(std::max(1, stepCount)), m_index(index), m_trophy(trophyLit() ? 1 : 0)
{
    for (int i = 0; i < m_count; ++i)
        m_looks.push_back(std::make_unique<ui::ValueAnimation>(stepState(i, m_index, m_doneAhead)));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    announce();
}

JourneyBar::~JourneyBar() = default;

void JourneyBar::setIndex(int index)
{
    if (index == m_index)
        return;
    m_index = index;
    animate();
}

void JourneyBar::setDoneAhead(QList<int> pages)
{
    if (pages == m_doneAhead)
        return;
    m_doneAhead = std::move(pages);
    animate();
}

void JourneyBar::animate()
{
    for (int i = 0; i < m_count; ++i)
        m_looks[i]->animateTo([this] { update(); }, stepState(i, m_index, m_doneAhead), kJourneyBarChange);
    m_trophy.animateTo([this] { update(); }, trophyLit() ? 1 : 0, kJourneyBarChange);
    announce();
}

void JourneyBar::announce()
{
    setAccessibleName(QStringLiteral("Passo %1 de %2").arg(m_index + 1).arg(m_count));
}

QRectF JourneyBar::segmentRect(int i) const
{
    const qreal room = width() - kTrophyGap - kJourneyBarTrophy - (m_count - 1) * kSegmentGap;
    // A bar too narrow for its gaps and trophy gets segments of zero width, not negative ones.
    const qreal w = std::max<qreal>(0, room / m_count);
    return {i * (w + kSegmentGap), (height() - kSegmentHeight) / 2, w, kSegmentHeight};
}

QColor JourneyBar::segmentTarget(int i) const
{
    return colorAt(stepState(i, m_index, m_doneAhead));
}

QSize JourneyBar::sizeHint() const
{
    return {m_count * int(kJourneyBarTrophy * 2), int(kJourneyBarTrophy)};
}

void JourneyBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < m_count; ++i) {
        p.setBrush(colorAt(m_looks[i]->value()));
        p.drawRoundedRect(segmentRect(i), kSegmentRadius, kSegmentRadius);
    }
    const QRectF trophy(width() - kJourneyBarTrophy, (height() - kJourneyBarTrophy) / 2, kJourneyBarTrophy, kJourneyBarTrophy);
    ui::IconGlyph{kTrophyGlyph, kJourneyBarTrophy, ui::blend(ui::color::TextMuted, onboarding_palette::Gold, m_trophy.value())}.paint(p, trophy);
}

} // namespace kelvra

#include "moc_journey_bar.cpp"
