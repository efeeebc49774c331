/*
 * Reduces a room to a list of facts once, in the constructor, and shows each as a glyph and a
 * label in a wrapping flow layout. The same list feeds the accessible name and shownFacts(), so
 * the three agree. There is no setter, so a changed room needs a new card. The flow decides the
 * height for a given width, and the size hints go through heightForWidth() to follow it.
 */
#include "features/screens/simulations/widgets/lobby/wait_config_info_card.h"

#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/lobby/lobby_look.h"
#include "platform/ui/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <algorithm>

namespace kelvra {

namespace {
constexpr qreal kFactText = 13;
constexpr qreal kFactGlyph = 14;
// Shown when the room's question count is zero or negative, so the card then reads "10 questões".
constexpr qint64 kFactDefaultCount = 10;
} // namespace

// Static, so the list can be worked out without a widget. Kind, count and duration are present for
// every room, in that order; level, stage and year follow only when set, which gives three to six
// facts.
QList<WaitConfigFact> WaitConfigInfoCard::facts(const SimulationRoom &room, const std::optional<QString> &olympiadName)
{
    QList<WaitConfigFact> out;
    if (room.simulationType() == QLatin1String("enem")) {
        out << WaitConfigFact{lobby::kGlyphEnem, QStringLiteral("ENEM"), lobby::kBlue.color()};
    } else {
        // A missing name and an empty one both fall back to the generic word.
        const QString name = olympiadName && !olympiadName->isEmpty() ? *olympiadName : QStringLiteral("Olimpíada");
        out << WaitConfigFact{lobby::kGlyphTrophy, name, lobby::kGold.color()};
    }
    const qint64 count = room.questionCount() > 0 ? room.questionCount() : kFactDefaultCount;
    out << WaitConfigFact{lobby::kGlyphQuestions, QStringLiteral("%1 questões").arg(count), std::nullopt};
    out << WaitConfigFact{lobby::kGlyphClock, room.durationLabel(), std::nullopt};
    // Zero stands for "not set" here and for the stage below: level 2 gives "N2", stage 0 adds
    // nothing.
    if (room.levelConfig() != 0)
        out << WaitConfigFact{lobby::kGlyphLevel, QStringLiteral("N%1").arg(room.levelConfig()), std::nullopt};
    if (room.stageConfig() != 0)
        out << WaitConfigFact{lobby::kGlyphStage, QStringLiteral("%1ª Fase").arg(room.stageConfig()), std::nullopt};
    // The year is tested for presence, not for being non-zero as the two above are.
    if (const auto year = room.yearConfig())
        out << WaitConfigFact{lobby::kGlyphYear, QString::number(*year), std::nullopt};
    return out;
}

WaitConfigInfoCard::WaitConfigInfoCard(const SimulationRoom &room, const std::optional<QString> &olympiadName, QWidget *parent)
    : QWidget(parent), m_facts(facts(room, olympiadName))
{
    setObjectName(QStringLiteral("WaitConfigInfoCard"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    auto *flow = new ui::FlowLayout(ui::space::GapLarge, this);
    flow->setContentsMargins(ui::space::GapLarge, ui::space::PaddingCard, ui::space::GapLarge, ui::space::PaddingCard);
    QStringList names;
    for (const WaitConfigFact &fact : std::as_const(m_facts)) {
        auto *item = new QWidget;
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ui::space::GapSmall - ui::space::Px2);
        row->addWidget(lobby::glyphLabel(fact.glyph, kFactGlyph, fact.color.value_or(ui::color::TextMuted.color())));
        // A fact with a colour of its own is also set in semibold; one without gets the body grey
        // and a muted glyph.
        auto *text = configLabel(fact.text, kFactText, fact.color ? ui::Rgba{fact.color->rgba()} : ui::color::TextBody,
                                 fact.color ? ui::FontWeight::SemiBold : ui::FontWeight::Regular);
        // Wrapping is left to the flow, which moves a whole fact to the next row instead of
        // breaking its text.
        text->setWordWrap(false);
        row->addWidget(text);
        flow->addWidget(item);
        names << fact.text;
    }
    setAccessibleName(names.join(QStringLiteral(" · ")));
}

int WaitConfigInfoCard::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

QSize WaitConfigInfoCard::sizeHint() const
{
    // Measured at the current width, but not below the layout's minimum, so the hinted height
    // changes as the card is resized.
    const int w = std::max(width(), layout()->minimumSize().width());
    return {w, heightForWidth(w)};
}

QSize WaitConfigInfoCard::minimumSizeHint() const
{
    // Pairs the smallest width with the height needed at the current one; the height at the
    // smallest width would demand room for rows that are not wrapped now.
    return {layout()->minimumSize().width(), heightForWidth(std::max(width(), layout()->minimumSize().width()))};
}

void WaitConfigInfoCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(ui::color::Surface.color());
    p.setPen(QPen(ui::color::Hairline.color(), ui::space::Hairline));
    // The half-pixel inset keeps a one-pixel outline inside the widget instead of cutting it at
    // the edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
}

} // namespace kelvra

#include "moc_wait_config_info_card.cpp"
