/*
 * Builds the tile of one weekly mission: icon, title and XP tag on top, then the description, the
 * progress and a slot at the bottom. The constructor picks the slot once from the mission's state:
 * a claim button while the reward can be claimed, otherwise a line of text. A press on the button
 * goes through its onPressed to the onClaim callback unless a claim is already running. The
 * widgets draw their own rounded backgrounds, and paintEvent() of the tile reads the mission again
 * to choose fill and border.
 */
#include "features/user/profile/widgets/missions/mission_tile.h"

#include "core/widgets/app_progress_bar.h"
#include "core/widgets/profile_type.h"
#include "features/user/profile/widgets/profile_text_view.h"
#include "platform/ui/busy_ring.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kMissionTilePad = 16;
constexpr qreal kMissionTileRadius = 16;
constexpr double kMissionTileClaimedFill = 0.5;
constexpr qreal kMissionTileClaimableBorder = 1.5;
constexpr int kMissionTileIconPad = 7;
constexpr qreal kMissionTileIconRadius = 8;
constexpr qreal kMissionTileIcon = 15;
constexpr double kMissionTileIconFill = 0.16;
constexpr double kMissionTileIconFillClaimed = 0.08;
constexpr char32_t kMissionTileCheck = 0xE06C;
// Button and text line share this height, so a tile keeps its slot the same size whichever of them
// it shows.
constexpr int kMissionTileSlot = 32;
constexpr int kMissionTileBar = 10;
constexpr double kMissionTileTagFill = 0.12;
constexpr qreal kMissionTileTagRadius = 8;
constexpr int kClaimSpinner = 14;
constexpr ui::Rgba kClaimInk{0xFF1A1A1A};
constexpr ui::Rgba kClaimGoldDeep{0xFFB8860B};
constexpr qreal kClaimRadius = 8;

ProfileTextStyle missionText(qreal size, ui::FontWeight weight, const QColor &color, qreal lineHeight = 1)
{
    return {size, int(weight), color, 0, lineHeight};
}

// Plain text mode shows any markup in mission texts as typed. The label is returned without a
// parent, so the caller must put it into a layout, which gives it one.
QLabel *missionLabel(const QString &text, const ProfileTextStyle &style)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    return label;
}

// The icon in its tinted square.
class MissionIconTile : public QWidget {
public:
    // A claimed mission swaps its own icon for the muted check glyph and gets the fainter fill,
    // though the fill still uses the mission's colour.
    MissionIconTile(const WeeklyMission &m)
        : m_icon(m.isClaimed ? ui::IconGlyph{kMissionTileCheck, kMissionTileIcon, ui::color::TextMuted.color()}
                             : ui::IconGlyph::of(m.iconData(), kMissionTileIcon, m.iconColor)),
          m_fill(ui::withAlpha(m.iconColor, m.isClaimed ? kMissionTileIconFillClaimed : kMissionTileIconFill))
    {
        // An icon of 15 with 7 of padding on each side makes a square of 29.
        const int side = int(kMissionTileIcon) + 2 * kMissionTileIconPad;
        setFixedSize(side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_fill);
        p.drawRoundedRect(QRectF(rect()), kMissionTileIconRadius, kMissionTileIconRadius);
        m_icon.paint(p, QRectF(kMissionTileIconPad, kMissionTileIconPad, kMissionTileIcon, kMissionTileIcon));
    }

private:
    ui::IconGlyph m_icon;
    QColor m_fill;
};

// «+40» on a faint pill of its own colour.
class MissionXpTag : public QLabel {
public:
    MissionXpTag(qint64 xp, bool claimed) : QLabel(QStringLiteral("+") + QString::number(xp))
    {
        setObjectName(QStringLiteral("MissionXpTag"));
        setTextFormat(Qt::PlainText);
        m_color = claimed ? ui::color::TextMuted.color() : ui::color::Gold.color();
        setFont(missionText(10, ui::FontWeight::Bold, m_color).font());
        QPalette palette = this->palette();
        palette.setColor(QPalette::WindowText, m_color);
        setPalette(palette);
        // The margins make room for the pill around the text, since paintEvent() fills the label's
        // whole rectangle.
        setContentsMargins(ui::space::Px6 + 1, ui::space::Px3, ui::space::Px6 + 1, ui::space::Px3);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        {
            // The inner block ends this painter before QLabel::paintEvent() opens its own; Qt
            // allows one active painter on a widget at a time. The pill has to come first or it
            // would cover the text.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(ui::withAlpha(m_color, kMissionTileTagFill));
            p.drawRoundedRect(QRectF(rect()), kMissionTileTagRadius, kMissionTileTagRadius);
        }
        QLabel::paintEvent(event);
    }

private:
    QColor m_color;
};

// Returns a box without a parent for the caller's layout to adopt. blockColor colours the bar, and
// the percentage too once there is progress; for a claimed mission the tile passes the muted
// colour, so both turn grey.
QWidget *missionProgress(const WeeklyMission &m, const QColor &blockColor)
{
    auto *box = new QWidget;
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(ui::space::Px8);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives this label the spare width and pushes the percentage to the right
    // edge.
    row->addWidget(missionLabel(m.progressLabel(), missionText(10, ui::FontWeight::SemiBold, ui::color::TextBody.color())), 1);
    auto *percent = missionLabel(MissionTile::percentText(m),
                              missionText(10, ui::FontWeight::SemiBold, m.progress > 0 ? blockColor : ui::color::TextMuted.color()));
    percent->setObjectName(QStringLiteral("MissionPercent"));
    row->addWidget(percent);
    v->addLayout(row);
    auto *bar = new AppProgressBar(m.progressPercent(), blockColor, kMissionTileBar);
    bar->setObjectName(QStringLiteral("MissionBar"));
    v->addWidget(bar);
    return box;
}
} // namespace

// While claiming, the button stays enabled and keeps its focus and gold look; the spinner takes
// the place of the text and presses do nothing.
MissionClaimButton::MissionClaimButton(bool claiming, std::function<void()> onClaim, QWidget *parent)
    : ui::Pressable(parent), m_claiming(claiming)
{
    setObjectName(QStringLiteral("MissionClaimButton"));
    setAccessibleName(claiming ? QStringLiteral("Resgatando") : QStringLiteral("Resgatar"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedHeight(kMissionTileSlot);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The test sits inside the handler, so a second press during a claim cannot send another one.
    // An empty onClaim is skipped as well.
    onPressed = [this, onClaim = std::move(onClaim)] {
        if (!m_claiming && onClaim)
            onClaim();
    };
    if (claiming) {
        ui::BusyRingStyle style;
        style.color = kClaimInk.color();
        style.stroke = 2;
        m_spinner = new ui::BusyRing(kClaimSpinner, style, this);
    }
}

// A gold gradient pill; «Resgatar» or the spinner centred.
void MissionClaimButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, width(), 0);
    g.setColorAt(0, ui::color::Gold.color());
    g.setColorAt(1, kClaimGoldDeep.color());
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(rect()), kClaimRadius, kClaimRadius);
    if (m_spinner) {
        // The spinner is a child widget, so it is placed here from the current width and paints
        // itself on top. Once it is in place, move() changes nothing and starts no new repaint.
        m_spinner->move((width() - kClaimSpinner) / 2, (height() - kClaimSpinner) / 2);
        return;
    }
    p.setFont(missionText(14, ui::FontWeight::Bold, kClaimInk.color()).font());
    p.setPen(kClaimInk.color());
    p.drawText(QRectF(rect()), Qt::AlignCenter, QStringLiteral("Resgatar"));
}

// Claimed is tested first and wins over the other states; claiming matters only for a mission that
// can be claimed. The text ends up in the tile's accessible name.
QString MissionTile::stateText(const WeeklyMission &m, bool claiming)
{
    if (m.isClaimed)
        return QStringLiteral("Recompensa resgatada");
    if (isClaimable(m))
        return claiming ? QStringLiteral("Resgatando") : QStringLiteral("Pronta para resgatar");
    return m.remainingLabel();
}

QString MissionTile::percentText(const WeeklyMission &m)
{
    // Turns the fraction into a whole percentage, with halves rounded up: 0.125 gives 12.5 and so
    // 13%.
    return QString::number(qint64(std::llround(m.progressPercent() * 100))) + QLatin1Char('%');
}

MissionTile::MissionTile(const WeeklyMission &mission, const QColor &accent, bool claiming, std::function<void()> onClaim,
                         QWidget *parent)
    : QWidget(parent), m_mission(mission)
{
    setObjectName(QStringLiteral("MissionTile"));
    setAccessibleName(mission.title + QStringLiteral(", ") + stateText(mission, claiming));
    // paintEvent() fills only a rounded box, so Qt must not paint a background into the corners.
    setAttribute(Qt::WA_NoSystemBackground);
    const bool claimed = mission.isClaimed;
    const QColor muted = ui::color::TextMuted.color();
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(kMissionTilePad, kMissionTilePad, kMissionTilePad, kMissionTilePad);
    // The gaps differ from row to row and are added one by one, so the layout adds none of its
    // own.
    v->setSpacing(0);
    auto *head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(0);
    head->addWidget(new MissionIconTile(mission), 0, Qt::AlignVCenter);
    head->addSpacing(ui::space::Px8);
    auto *title = profileTextView(mission.title,
                                  missionText(14, ui::FontWeight::SemiBold, claimed ? muted : ui::color::TextPrimary.color()), 1);
    title->setObjectName(QStringLiteral("MissionTitle"));
    head->addWidget(title, 1, Qt::AlignVCenter);
    head->addSpacing(ui::space::Px8);
    head->addWidget(new MissionXpTag(mission.xpReward, claimed), 0, Qt::AlignVCenter);
    v->addLayout(head);
    v->addSpacing(ui::space::Px8);
    v->addWidget(profileTextView(mission.description, missionText(12, ui::FontWeight::Regular, ui::color::TextBody.color(), 1.35), 2));
    // The stretch takes the spare height, which keeps progress and slot at the bottom when the
    // tile is taller than its content. The fixed spacing after it remains when there is no height
    // to spare.
    v->addStretch(1);
    v->addSpacing(ui::space::Px12);
    v->addWidget(missionProgress(mission, claimed ? muted : accent));
    v->addSpacing(ui::space::Px8);
    // Only this branch uses onClaim; in the other states the callback is dropped with the
    // constructor's arguments.
    if (isClaimable(mission)) {
        m_button = new MissionClaimButton(claiming, std::move(onClaim));
        v->addWidget(m_button);
    } else {
        auto *line = missionLabel(claimed ? QStringLiteral("Recompensa resgatada") : mission.remainingLabel(),
                               missionText(12, ui::FontWeight::Medium, claimed ? ui::color::Success.color() : muted));
        line->setObjectName(QStringLiteral("MissionSlot"));
        line->setFixedHeight(kMissionTileSlot);
        line->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        v->addWidget(line);
    }
}

// The box: surface fill (half-transparent once claimed), a gold border while claimable.
void MissionTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool claimable = isClaimable(m_mission);
    const qreal border = claimable ? kMissionTileClaimableBorder : ui::space::Hairline;
    // The stroke is centred on the path, so moving in by half its width keeps it whole: 0.75 for
    // the 1.5 gold border.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    p.setBrush(m_mission.isClaimed ? ui::withAlpha(ui::color::Surface.color(), kMissionTileClaimedFill) : ui::color::Surface.color());
    p.setPen(QPen(claimable ? ui::color::Gold.color() : ui::color::Hairline.color(), border));
    p.drawRoundedRect(box, kMissionTileRadius, kMissionTileRadius);
}

} // namespace kelvra

#include "moc_mission_tile.cpp"
