/*
 * Builds the card that shows a finishing place, either as two faces side by side or as a list of
 * rows. The result_standing functions choose the form and prepare the data, so this code only
 * turns Versus and Podium values into widgets. The constructor asks versus() first and falls back
 * to podium() when that gives nothing. Both forms draw people through ResultFace, which hosts an
 * avatar or paints an initial itself. The widgets are built once from the result and have no way
 * to update; a new result needs a new card.
 */
#include "features/screens/simulations/widgets/results/result_standing_card.h"

#include "core/user/widgets/user_avatar_widget.h"
#include "features/screens/simulations/widgets/results/result_figures.h"
#include "features/screens/simulations/widgets/results/result_glyphs.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kStandFaceSide = 46;
constexpr int kStandRowFace = 24;
// Both the ring's pen width and the space ResultFace adds on each side for it, so the ring never
// covers the face.
constexpr int kStandRing = 2;
constexpr int kStandPad = 14;
constexpr int kStandRowGap = 6;
// Letter size as a share of the disc: a 46 px disc gets about 19 px, a 24 px disc about 10 px.
constexpr qreal kStandInitialShare = 0.42;
constexpr double kStandCardFill = 0.24;
constexpr double kStandCardBorder = 0.08;
constexpr double kStandMeFill = 0.18;
constexpr double kStandMeBorder = 0.5;
constexpr double kStandRowFill = 0.03;
constexpr ui::Rgba kStandRingIdle{0xFF3A3340};
constexpr ui::Rgba kStandFaceTop{0xFFAB68C4};
constexpr ui::Rgba kStandFaceBottom{0xFF6A2F80};

ui::TextBlockView *standText(const QString &text, qreal px, ui::FontWeight weight, QColor colour, Qt::Alignment align = Qt::AlignLeft)
{
    auto *t = new ui::TextBlockView(text, ui::TextStyle{px, weight}, colour, 1);
    t->setAlignment(align);
    return t;
}

// A face inside its ring, the winner's with the crown above it.
QWidget *standSide(const SimulationPodiumEntry &entry, bool winner, const QString &label)
{
    auto *side = new QWidget;
    auto *col = new QVBoxLayout(side);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::Px4);
    // The loser's side gets an empty glyph of the same fixed height, so both faces start at the
    // same level.
    auto *crown = new ui::IconGlyphView(ui::IconGlyph{winner ? result_glyph::Winner : 0, 16, ui::color::Gold});
    crown->setFixedHeight(16);
    col->addWidget(crown, 0, Qt::AlignHCenter);
    auto *ring = new ResultFace(entry.userId, entry.name, kStandFaceSide, winner ? ui::color::Gold.color() : kStandRingIdle.color());
    ring->setObjectName(winner ? QStringLiteral("winnerFace") : QStringLiteral("face"));
    col->addWidget(ring, 0, Qt::AlignHCenter);
    col->addWidget(standText(label, 12, ui::FontWeight::Medium, ui::color::TextBody, Qt::AlignHCenter));
    col->addWidget(standText(QString::number(entry.scorePct) + QLatin1Char('%'), 22, ui::FontWeight::ExtraBold,
                             winner ? ui::color::Gold.color() : ui::color::TextPrimary.color(), Qt::AlignHCenter));
    // The time is optional; without it the side is simply one line shorter.
    if (entry.timeSpent)
        col->addWidget(standText(result_figures::fmtTime(*entry.timeSpent), 11, ui::FontWeight::Regular, ui::color::TextMuted,
                                 Qt::AlignHCenter));
    // Reads as one phrase, such as "Você: 80%, venceu", so the win is not told by the gold colour
    // and the crown alone.
    side->setAccessibleName(label + QStringLiteral(": ") + QString::number(entry.scorePct) + QLatin1Char('%') +
                            (winner ? QStringLiteral(", venceu") : QString()));
    return side;
}
} // namespace

// The size is that of the face alone. With a ring, 46 becomes a widget of 46 + 2 × 2 = 50, and the
// avatar moves in by 2 to stay centred. An empty user id means no avatar child, and paintEvent()
// then draws the disc.
ResultFace::ResultFace(const QString &userId, const QString &name, int size, std::optional<QColor> ring, QWidget *parent)
    : QWidget(parent), m_avatar(!userId.isEmpty()), m_initial(result_standing::faceInitial(name)), m_ring(ring)
{
    const int inset = ring ? kStandRing : 0;
    setFixedSize(size + 2 * inset, size + 2 * inset);
    setAccessibleName(name);
    if (m_avatar) {
        auto *avatar = new UserAvatarWidget({.userId = userId, .name = name, .size = size}, this);
        avatar->move(inset, inset);
    }
}

void ResultFace::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal inset = m_ring ? kStandRing : 0;
    if (m_ring) {
        p.setPen(QPen(*m_ring, kStandRing));
        p.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the path moves in by half the pen width: the 2 px ring
        // then fills exactly the outer 2 px that the constructor added.
        p.drawEllipse(QRectF(rect()).adjusted(inset / 2, inset / 2, -inset / 2, -inset / 2));
    }
    // The avatar is a child widget and paints itself on top; only the ring is drawn here.
    if (m_avatar)
        return;
    const QRectF disc = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QLinearGradient fill(disc.topLeft(), disc.bottomRight());
    fill.setColorAt(0, kStandFaceTop.color());
    fill.setColorAt(1, kStandFaceBottom.color());
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawEllipse(disc);
    p.setFont(ui::font(ui::TextStyle{disc.height() * kStandInitialShare, ui::FontWeight::Bold}));
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(disc, Qt::AlignCenter, m_initial);
}

// The row is moved into m_row before the body runs, so everything below must read m_row and not
// the emptied parameter.
ResultPodiumRow::ResultPodiumRow(result_standing::PodiumRow row, QWidget *parent) : QWidget(parent), m_row(std::move(row))
{
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(ui::space::Px10, ui::space::Px6, ui::space::Px10, ui::space::Px6);
    line->setSpacing(ui::space::Px8);
    auto *position = standText(QString::number(m_row.position) + QStringLiteral("º"), 13, ui::FontWeight::Bold,
                               result_standing::positionColour(m_row.position));
    // A fixed width, so that faces and names line up between rows whatever the number of digits.
    // The name takes the stretch and pushes the percentage to the right edge.
    position->setFixedWidth(28);
    line->addWidget(position);
    line->addWidget(new ResultFace(m_row.userId, m_row.name, kStandRowFace));
    line->addWidget(standText(m_row.shownName(), 13, m_row.isMe ? ui::FontWeight::Bold : ui::FontWeight::Medium,
                              ui::color::TextPrimary),
                    1);
    line->addWidget(standText(QString::number(m_row.percent) + QLatin1Char('%'), 13, ui::FontWeight::Bold, ui::color::TextPrimary,
                              Qt::AlignRight));
    setAccessibleName(QStringLiteral("%1º %2 %3%").arg(m_row.position).arg(m_row.shownName()).arg(m_row.percent));
}

void ResultPodiumRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The student's own row stands out by an accent fill and border, besides the bold name set in
    // the constructor.
    if (m_row.isMe) {
        p.setPen(QPen(ui::color::Accent.withAlpha(kStandMeBorder).color(), 1));
        p.setBrush(ui::color::Accent.withAlpha(kStandMeFill).color());
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::TextPrimary.withAlpha(kStandRowFill).color());
    }
    p.drawRoundedRect(box, ui::radius::Px10, ui::radius::Px10);
}

ResultStandingCard::ResultStandingCard(const SimulationResultModel &result, QWidget *parent) : QWidget(parent)
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(kStandPad, kStandPad, kStandPad, kStandPad);
    col->setSpacing(ui::space::Px10);
    // versus() has a value only for a duel-like result with at least two podium entries. A duel
    // with a shorter list therefore appears as a podium, and m_form keeps its default.
    const std::optional<result_standing::Versus> v = result_standing::versus(result);
    if (v) {
        m_form = Form::versus;
        m_heading = QStringLiteral("PLACAR DO DUELO");
    } else {
        m_heading = QStringLiteral("PÓDIO · %1 NA SALA").arg(result.standing ? result.standing->rankedTotal : 0);
    }
    col->addWidget(standText(m_heading, 11, ui::FontWeight::Bold, ui::color::TextMuted,
                             m_form == Form::versus ? Qt::AlignHCenter : Qt::AlignLeft));
    // Without a standing neither branch applies and only the heading is left, with a count of 0. A
    // missing score counts as 0 percent in the podium.
    if (v)
        col->addWidget(buildVersus(*v));
    else if (result.standing)
        col->addWidget(buildPodium(result_standing::podium(*result.standing, result.scorePct.value_or(0))));
    setAccessibleName(m_heading);
}

QWidget *ResultStandingCard::buildVersus(const result_standing::Versus &v)
{
    auto *row = new QWidget;
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(ui::space::Px8);
    // The same flag, once negated, goes to the two sides, so exactly one of them wears the crown.
    // The scores are not compared here: with equal percentages the rank still decides.
    line->addWidget(standSide(v.me, v.iWon, QStringLiteral("Você")), 1);
    line->addWidget(standText(QStringLiteral("VS"), 14, ui::FontWeight::ExtraBold, ui::color::TextMuted, Qt::AlignHCenter), 0,
                    Qt::AlignVCenter);
    line->addWidget(standSide(v.opponent, !v.iWon, v.opponent.name), 1);
    return row;
}

QWidget *ResultStandingCard::buildPodium(const result_standing::Podium &podium)
{
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(kStandRowGap);
    for (qsizetype i = 0; i < podium.rows.size(); ++i) {
        // The dots mark places left out between the list and the student's own row. With three
        // rows and an appended fourth they come before index 3; when the own row is already among
        // the first three there are none. An empty list leaves just the own row, still below the
        // dots.
        if (podium.ownRowAppended && i == podium.rows.size() - 1) {
            auto *more = new ui::IconGlyphView(ui::IconGlyph{result_glyph::More, 14, ui::color::TextMuted});
            more->setFixedHeight(14);
            more->setAccessibleName(QStringLiteral("…"));
            col->addWidget(more, 0, Qt::AlignHCenter);
        }
        col->addWidget(new ResultPodiumRow(podium.rows.at(i)));
    }
    return box;
}

void ResultStandingCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::color::TextPrimary.withAlpha(kStandCardBorder).color(), 1));
    p.setBrush(ui::color::Shadow.withAlpha(kStandCardFill).color());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Dialog, ui::radius::Dialog);
}

} // namespace kelvra

#include "moc_result_standing_card.cpp"
