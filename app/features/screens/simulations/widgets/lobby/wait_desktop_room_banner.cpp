/*
 * Derives a fill ratio and a full flag from the room's member count and limit, then builds the
 * caption row, the title and the bar row around them. All of it happens in the constructor and
 * nothing is updated later, so a changed room or host needs a new banner. The accessors report
 * what was computed or created there.
 */
#include "features/screens/simulations/widgets/lobby/wait_desktop_room_banner.h"

#include "core/utils/responsive.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/home/sim_live_dot.h"
#include "features/screens/simulations/widgets/lobby/lobby_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {
constexpr qreal kRoomBannerCaption = 12;
constexpr double kRoomBannerCaptionSpacing = 1.0;
constexpr qreal kRoomBannerTitle = 30;
constexpr qreal kRoomBannerCount = 14;
constexpr qreal kRoomBannerBadge = 11;
constexpr int kRoomBannerBar = 8;
} // namespace

// The thin fill bar of the banner.
class WaitBannerBar : public QWidget {
public:
    // Expects fill between 0 and 1 and does not limit it; the banner clamps the value before
    // passing it.
    WaitBannerBar(double fill, const QColor &color, QWidget *parent) : QWidget(parent), m_fill(fill), m_color(color)
    {
        setFixedHeight(kRoomBannerBar);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Hairline.color());
        p.drawRoundedRect(QRectF(rect()), kRoomBannerBar / 2.0, kRoomBannerBar / 2.0);
        if (m_fill > 0) {
            p.setBrush(m_color);
            // The fill is drawn over the full-width track: at 0.375 on a 400 px bar it covers 150
            // px.
            p.drawRoundedRect(QRectF(0, 0, width() * m_fill, height()), kRoomBannerBar / 2.0, kRoomBannerBar / 2.0);
        }
    }

private:
    double m_fill;
    QColor m_color;
};

WaitDesktopRoomBanner::WaitDesktopRoomBanner(const SimulationRoom &room, bool isHost, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WaitDesktopRoomBanner"));
    const qint64 count = room.currentMembersCount;
    const qint64 limit = room.maxMembers;
    // A room over its limit also counts as full, and so does an empty room with a limit of 0.
    m_full = count >= limit;
    // 3 of 8 gives 0.375, and 9 of 8 is held at 1. A limit of zero or less skips the division and
    // shows a full bar.
    m_fill = limit > 0 ? std::clamp(double(count) / double(limit), 0.0, 1.0) : 1.0;
    const ui::Rgba state = m_full ? lobby::kGreen : lobby::kViolet;

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Gap);
    auto *top = new QHBoxLayout;
    top->setSpacing(ui::space::GapSmall);
    // The banner is only part of the desktop layout, so it takes the desktop sizes.
    top->addWidget(new SimLiveDot(Responsive::forWidth(1024), this), 0, Qt::AlignVCenter);
    auto *caption = configLabel(QStringLiteral("Sala de Espera"), kRoomBannerCaption, lobby::kGrey, ui::FontWeight::Bold);
    caption->setWordWrap(false);
    // font() returns a copy, so the spacing takes effect only once the font is set back on the
    // label.
    QFont f = caption->font();
    f.setLetterSpacing(QFont::AbsoluteSpacing, kRoomBannerCaptionSpacing);
    caption->setFont(f);
    top->addWidget(caption);
    if (isHost) {
        auto *badge = new QWidget;
        badge->setObjectName(QStringLiteral("waitHostBadge"));
        badge->setAccessibleName(QStringLiteral("HOST"));
        badge->setAttribute(Qt::WA_StyledBackground);
        // The selector by object name keeps background and border on the badge itself; a bare rule
        // would also apply to the glyph and label inside it.
        badge->setStyleSheet(QStringLiteral("QWidget#waitHostBadge { background: rgba(236,200,85,30); border: 1px solid rgba(236,200,85,110);"
                                            " border-radius: 6px; }"));
        auto *row = new QHBoxLayout(badge);
        row->setContentsMargins(ui::space::GapSmall, ui::space::Px2, ui::space::GapSmall, ui::space::Px2);
        row->setSpacing(ui::space::GapTight);
        row->addWidget(lobby::glyphLabel(lobby::kGlyphCrown, kRoomBannerBadge + 1, lobby::kGold.color()));
        auto *host = configLabel(QStringLiteral("HOST"), kRoomBannerBadge, lobby::kGold, ui::FontWeight::Bold);
        host->setWordWrap(false);
        row->addWidget(host);
        top->addWidget(badge);
        // Set only for the host; showsHostBadge() relies on it staying null otherwise.
        m_hostBadge = badge;
    }
    top->addStretch(1);
    column->addLayout(top);
    auto *title = configLabel(room.title, kRoomBannerTitle, ui::color::TextPrimary, ui::FontWeight::ExtraBold);
    title->setObjectName(QStringLiteral("waitBannerTitle"));
    column->addWidget(title);
    auto *fillRow = new QHBoxLayout;
    fillRow->setSpacing(ui::space::Gap);
    // The stretch of 1 gives the bar all the width that the count leaves.
    fillRow->addWidget(new WaitBannerBar(m_fill, state.color(), this), 1, Qt::AlignVCenter);
    // The text uses the unclamped numbers, so it can read "9 / 8" while the bar stays full.
    m_count = configLabel(QStringLiteral("%1 / %2").arg(count).arg(limit), kRoomBannerCount, m_full ? lobby::kGreen : lobby::kGrey,
                          ui::FontWeight::SemiBold);
    m_count->setWordWrap(false);
    fillRow->addWidget(m_count);
    column->addLayout(fillRow);
}

QString WaitDesktopRoomBanner::countText() const
{
    // Read back from the label, so it is exactly the text on show.
    return m_count->text();
}

} // namespace kelvra

#include "moc_wait_desktop_room_banner.cpp"
