#include "features/screens/simulations/widgets/home/sim_history_row_desktop.h"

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
#include "platform/ui/icon_glyph_view.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr std::chrono::milliseconds kDeleteFade{120};
constexpr qreal kDeskBadge = 40;
constexpr qreal kDeskDial = 40;
constexpr qreal kDeskMedal = 15;
constexpr qreal kDeskTitle = 14;
constexpr qreal kDeskSmall = 12;
constexpr qreal kDeskHeader = 10.5;
constexpr qreal kHubDeskIcon = 16;
constexpr char32_t kOpensGlyph = 57408; // chevron-right
constexpr double kDeleteTint = 0.12;

int deskPx(qreal v)
{
    return int(std::lround(v));
}

QWidget *fixedCell(QWidget *child, int width, Qt::Alignment align, QWidget *parent)
{
    auto *cell = new QWidget(parent);
    cell->setFixedWidth(width);
    auto *l = new QHBoxLayout(cell);
    l->setContentsMargins(0, 0, 0, 0);
    if (child)
        l->addWidget(child, 0, align);
    return cell;
}

// The row's delete button: a grey trash glyph, red-tinted while pointed at, faded by the
// row's hover; it takes the pointer only while shown.
class HistoryDeleteButton : public QWidget {
public:
    HistoryDeleteButton(qreal iconSize, const ui::ValueAnimation *shown, std::function<void()> onPress, QWidget *parent)
        : QWidget(parent), m_icon(iconSize), m_shown(shown), m_onPress(std::move(onPress))
    {
        setFixedSize(deskPx(iconSize * 2), deskPx(iconSize * 2));
        setToolTip(QStringLiteral("Apagar do histórico"));
        setAccessibleName(QStringLiteral("Apagar do histórico"));
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const double shown = m_shown->value();
        if (shown <= 0)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(shown);
        if (underMouse()) {
            p.setPen(Qt::NoPen);
            p.setBrush(ui::withAlpha(simhome::ScorePoor.color(), kDeleteTint));
            p.drawRoundedRect(QRectF(rect()), ui::radius::Control, ui::radius::Control);
        }
        ui::IconGlyph{SimHomeActions::kTrashGlyph, m_icon, simhome::TextSecondary.color()}.paint(p, QRectF(rect()));
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (const auto press = m_onPress)
            press();
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    qreal m_icon;
    const ui::ValueAnimation *m_shown;
    std::function<void()> m_onPress;
};

class HistoryDesktopFace : public QWidget {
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
        p.drawRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
    }
};

} // namespace

SimHistoryHeaderDesktop::SimHistoryHeaderDesktop(const Responsive &r, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    const int pad = deskPx(r.space(ui::space::Gap));
    row->setContentsMargins(pad, 0, pad, 0);
    row->setSpacing(0);
    const QFont f = simKitFont(r, kDeskHeader, ui::FontWeight::SemiBold);
    const auto text = [&](const char *t) { return new SimLineText(QString::fromUtf8(t), f, simhome::TextSecondary, this); };
    row->addWidget(fixedCell(nullptr, deskPx(r.space(SimHistoryColumns::badge)), {}, this));
    row->addWidget(text("PROVA"), 1);
    row->addWidget(fixedCell(text("QUANDO"), deskPx(r.space(SimHistoryColumns::date)), Qt::AlignLeft, this));
    row->addWidget(fixedCell(text("ACERTOS"), deskPx(r.space(SimHistoryColumns::score)), Qt::AlignLeft, this));
    row->addWidget(fixedCell(text("NOTA"), deskPx(r.space(SimHistoryColumns::dial)), Qt::AlignCenter, this));
    row->addWidget(fixedCell(nullptr, deskPx(r.space(SimHistoryColumns::actions)), {}, this));
}

SimHistoryRowDesktop::SimHistoryRowDesktop(const Responsive &r, SimulationListItem item, std::function<void()> onDeleted, QWidget *parent)
    : QWidget(parent), m_item(std::move(item)), m_onDeleted(std::move(onDeleted))
{
    auto *face = new HistoryDesktopFace;
    auto *row = new QHBoxLayout(face);
    const int pad = deskPx(r.space(ui::space::Gap));
    row->setContentsMargins(pad, deskPx(r.space(ui::space::GapSmall)), pad, deskPx(r.space(ui::space::GapSmall)));
    row->setSpacing(0);
    row->addWidget(fixedCell(new RoomStyleBadge(m_item.color, m_item.icon, m_item.mode, deskPx(r.space(kDeskBadge))),
                             deskPx(r.space(SimHistoryColumns::badge)), Qt::AlignLeft | Qt::AlignVCenter, face));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(deskPx(r.space(ui::space::GapText)));
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(deskPx(r.space(ui::space::GapTight)));
    titleRow->addWidget(new SimLineText(m_item.displayTitle(), simKitFont(r, kDeskTitle, ui::FontWeight::SemiBold), Qt::white, face));
    if (m_item.medal)
        titleRow->addWidget(new SimMedalBadge(m_item.medal, deskPx(r.icon(kDeskMedal)), face), 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    texts->addWidget(new SimLineText(subtitleLine(), simKitFont(r, kDeskSmall, ui::FontWeight::Regular), simhome::TextSecondary, face));
    row->addLayout(texts, 1);
    const QFont small = simKitFont(r, kDeskSmall, ui::FontWeight::Regular);
    const QString date = simRelativeDate(m_item.completedAt ? m_item.completedAt : m_item.createdAt);
    row->addWidget(fixedCell(new SimLineText(date, small, simhome::TextTertiary), deskPx(r.space(SimHistoryColumns::date)),
                             Qt::AlignLeft | Qt::AlignVCenter, face));
    row->addWidget(fixedCell(new SimLineText(m_item.scoreLabel(), simKitFont(r, kDeskSmall, ui::FontWeight::SemiBold), Qt::white),
                             deskPx(r.space(SimHistoryColumns::score)), Qt::AlignLeft | Qt::AlignVCenter, face));
    row->addWidget(fixedCell(new SimScoreDial(simHistoryScore(m_item), deskPx(r.space(kDeskDial))), deskPx(r.space(SimHistoryColumns::dial)),
                             Qt::AlignCenter, face));

    const QPointer<SimHistoryRowDesktop> self(this);
    auto *actions = new QWidget(face);
    actions->setFixedWidth(deskPx(r.space(SimHistoryColumns::actions)));
    auto *actionRow = new QHBoxLayout(actions);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(deskPx(r.space(ui::space::GapTight)));
    actionRow->addStretch(1);
    auto *del = new HistoryDeleteButton(r.icon(kHubDeskIcon), &m_deleteShown, [self] {
        if (!self || !self->deleteOffered())
            return;
        fireAndForget(
            [](QPointer<SimHistoryRowDesktop> row, SimulationListItem item) -> QCoro::Task<> {
                const bool deleted = co_await SimHomeActions::deleteItem(row, std::move(item));
                if (deleted && row && row->m_onDeleted)
                    row->m_onDeleted();
            }(self, self->m_item),
            "history row delete");
    }, actions);
    m_delete = del;
    actionRow->addWidget(del, 0, Qt::AlignVCenter);
    auto *opens = new ui::IconGlyphView(ui::IconGlyph{kOpensGlyph, r.icon(kHubDeskIcon), simhome::TextSecondary.color()}, actions);
    actionRow->addWidget(opens, 0, Qt::AlignVCenter);
    row->addWidget(actions);

    std::function<void()> open;
    if (m_item.historyRoute())
        open = [this] { fireAndForget(SimHomeActions::open(this, m_item), "history row open"); };
    m_surface = new SimTappable(face, open, this);
    m_surface->setAccessibleName(m_item.displayTitle());
    del->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    connect(m_surface, &SimTappable::hoveredChanged, this, [this, face, del, opens](bool hovered) {
        face->lit = hovered;
        face->update();
        opens->setColor(hovered ? simhome::LinkPurple.color() : simhome::TextSecondary.color());
        const bool offer = hovered && m_item.isDeletable();
        del->setAttribute(Qt::WA_TransparentForMouseEvents, !offer);
        m_deleteShown.animateTo([del] { del->update(); }, offer ? 1 : 0, kDeleteFade);
    });
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_surface);
}

bool SimHistoryRowDesktop::deleteOffered() const
{
    return m_surface && m_surface->isHovered() && m_item.isDeletable();
}

QString SimHistoryRowDesktop::subtitleLine() const
{
    QString line = simHistorySubtitle(m_item);
    if (const auto note = simHistoryStatusNote(m_item))
        line += QStringLiteral(" · ") + *note;
    return line;
}

} // namespace kelvra

#include "moc_sim_history_row_desktop.cpp"
