#include "features/screens/simulations/widgets/home/sim_history_row_mobile.h"

#include "core/utils/responsive.h"
#include "features/screens/simulations/widgets/home/sim_history_subtitle.h"
#include "features/screens/simulations/widgets/home/sim_home_actions.h"
#include "features/screens/simulations/widgets/home/sim_home_palette.h"
#include "features/screens/simulations/widgets/home/sim_kit_font.h"
#include "features/screens/simulations/widgets/home/sim_line_text.h"
#include "features/screens/simulations/widgets/home/sim_relative_date.h"
#include "features/screens/simulations/widgets/home/sim_score_dial.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "features/screens/simulations/widgets/shared/room_style_badge.h"
#include "features/screens/simulations/widgets/shared/sim_medal_badge.h"
#include "platform/async/async.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/swipe_dismiss_row.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr qreal kRowBadge = 42;
constexpr qreal kRowDial = 42;
constexpr qreal kRowMedal = 14;
constexpr qreal kHubRowTitle = 14;
constexpr qreal kRowDetail = 12;
constexpr qreal kRowSwipeIcon = 20;
constexpr double kRowSwipeWash = 0.15;

QCoro::Task<bool> rowKept()
{
    co_return false;
}

int rowPx(qreal v)
{
    return int(std::lround(v));
}

// The row's surface: rounded, lit while hovered.
class HistoryRowFace : public QWidget {
public:
    using QWidget::QWidget;
    bool lit = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!lit)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(Qt::white, 0.04));
        p.drawRoundedRect(QRectF(rect()), ui::radius::Dialog, ui::radius::Dialog);
    }
};

} // namespace

SimHistoryRowMobile::SimHistoryRowMobile(const Responsive &r, SimulationListItem item, std::function<void()> onDeleted, QWidget *parent)
    : QWidget(parent), m_item(std::move(item)), m_onDeleted(std::move(onDeleted))
{
    auto *face = new HistoryRowFace;
    auto *row = new QHBoxLayout(face);
    const int padH = rowPx(r.space(ui::space::Gap));
    const int padV = rowPx(r.space(ui::space::GapSmall + ui::space::Px2));
    row->setContentsMargins(padH, padV, padH, padV);
    row->setSpacing(rowPx(r.space(ui::space::Gap)));
    row->addWidget(new RoomStyleBadge(m_item.color, m_item.icon, m_item.mode, rowPx(r.space(kRowBadge)), face), 0, Qt::AlignVCenter);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(rowPx(r.space(ui::space::GapText)));
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(rowPx(r.space(ui::space::GapTight)));
    titleRow->addWidget(new SimLineText(m_item.displayTitle(), simKitFont(r, kHubRowTitle, ui::FontWeight::SemiBold), Qt::white, face));
    if (m_item.medal)
        titleRow->addWidget(new SimMedalBadge(m_item.medal, rowPx(r.icon(kRowMedal)), face), 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    texts->addWidget(new SimLineText(detailLine(), simKitFont(r, kRowDetail, ui::FontWeight::Regular), simhome::TextSecondary, face));
    row->addLayout(texts, 1);
    row->addWidget(new SimScoreDial(simHistoryScore(m_item), rowPx(r.space(kRowDial)), face), 0, Qt::AlignVCenter);

    const QPointer<SimHistoryRowMobile> self(this);
    std::function<void()> open;
    if (m_item.isHistoryNavigable())
        open = [this] { fireAndForget(SimHomeActions::open(this, m_item), "history row open"); };
    m_surface = new SimTappable(face, open);
    m_surface->setAccessibleName(m_item.displayTitle());
    connect(m_surface, &SimTappable::hoveredChanged, face, [face](bool hovered) {
        face->lit = hovered;
        face->update();
    });

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    if (!m_item.isDeletable()) {
        column->addWidget(m_surface);
        return;
    }
    const qreal iconSize = r.icon(kRowSwipeIcon);
    const QFont labelFont = simKitFont(r, kRowDetail, ui::FontWeight::SemiBold);
    const qreal inset = r.space(ui::space::GapLarge);
    auto paintBehind = [iconSize, labelFont, inset](QPainter &p, const QRectF &box, double) {
        const QColor red = simhome::ScorePoor.color();
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(red, kRowSwipeWash));
        p.drawRoundedRect(box, ui::radius::Dialog, ui::radius::Dialog);
        const QFontMetricsF fm(labelFont);
        const QString label = QStringLiteral("Apagar");
        const qreal labelW = fm.horizontalAdvance(label);
        const qreal right = box.right() - inset;
        p.setFont(labelFont);
        p.setPen(red);
        p.drawText(QRectF(right - labelW, box.top(), labelW + 1, box.height()), Qt::AlignVCenter | Qt::AlignLeft, label);
        ui::IconGlyph{SimHomeActions::kTrashGlyph, iconSize, red}
            .paint(p, QRectF(right - labelW - ui::space::GapSmall - iconSize, box.center().y() - iconSize / 2, iconSize, iconSize));
    };
    m_swipe = new ui::SwipeDismissRow(
        m_surface, [self, item = m_item]() { return self ? SimHomeActions::deleteItem(self, item) : rowKept(); },
        paintBehind, this);
    m_swipe->setObjectName(key());
    connect(m_swipe, &ui::SwipeDismissRow::dismissed, this, [this] {
        if (const auto done = m_onDeleted)
            done();
    });
    column->addWidget(m_swipe);
}

QString SimHistoryRowMobile::detailLine() const
{
    QStringList parts{simHistorySubtitle(m_item, true)};
    const QString date = simRelativeDate(m_item.completedAt ? m_item.completedAt : m_item.createdAt);
    if (!date.isEmpty())
        parts << date;
    if (const auto note = simHistoryStatusNote(m_item))
        parts << *note;
    return parts.join(QStringLiteral(" · "));
}

} // namespace kelvra

#include "moc_sim_history_row_mobile.cpp"
