/*
 * Builds the weekly ranking widget and opens it in one of two frames, a desktop dialog or a bottom
 * sheet. The constructor lays out the fixed parts, fills the body for the loading state and starts
 * load(), which stores the reply and refreshes the summary text, the body and the frame's height.
 * rebuildBody() redraws from m_loading and m_ranking alone, so both must be set before it is
 * called. In the dialog the title and summary belong to the dialog's header, which follows
 * summaryChanged; in the sheet they are part of the scrolled column.
 */
#include "features/screens/simulations/widgets/weekly/weekly_ranking_sheet.h"

#include "core/user/widgets/user_avatar_widget.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_dialog_header.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "platform/async/async.h"
#include "features/screens/simulations/widgets/home/sim_line_text.h"
#include "features/screens/simulations/widgets/shared/sim_sheet_surface.h"
#include "platform/ui/bouncing_scroll.h"
#include "platform/ui/busy_ring.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/text_block_view.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr char32_t kRankingTrophyGlyph = 0xE373; // trophy
constexpr int kRankingAvatar = 28;
constexpr int kRankingTileHeight = 48;
constexpr int kRankingSpinner = 28;
const ui::Rgba kRankingPurple{0xFF8B45A3};
const ui::Rgba kRankingTile{0xFF1A1A1A};
const ui::Rgba kRankingGold{0xFFECC855};
const ui::Rgba kRankingSilver{0xFFC0C0C0};
const ui::Rgba kRankingBronze{0xFFCD7F32};
const ui::Rgba kRankingGrey{0xFF808080};

QFont rankingFont(qreal px, ui::FontWeight weight)
{
    return ui::font(ui::TextStyle{px, weight});
}

// `_RankTile`: one line of the ranking.
class RankTile : public QWidget {
public:
    // The row is read only here; of it the tile keeps just m_own, which picks the background in
    // paintEvent.
    RankTile(const WeeklyRankRow &row) : m_own(row.isMe)
    {
        setObjectName(QStringLiteral("WeeklyRankTile"));
        setFixedHeight(kRankingTileHeight);
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(ui::space::Px12, 0, ui::space::Px12, 0);
        line->setSpacing(ui::space::Px10);
        auto *rank = new SimLineText(QString::number(row.rank) + QStringLiteral("º"), rankingFont(14, ui::FontWeight::Bold),
                                     WeeklyRankingSheet::rankColor(row.rank));
        rank->setObjectName(QStringLiteral("rank"));
        rank->setMinimumWidth(ui::space::Px28);
        line->addWidget(rank);
        // A row without a user id gets no avatar, so its name moves left into that place. The
        // avatar config is passed on only when it is a JSON object with content; otherwise the
        // parameter keeps its default.
        if (!row.userId.isEmpty()) {
            UserAvatarParams avatar{.userId = row.userId, .name = row.name, .size = kRankingAvatar};
            if (row.avatarConfig.is_object() && !row.avatarConfig.empty())
                avatar.avatarConfig = row.avatarConfig;
            auto *view = new UserAvatarWidget(avatar);
            view->setObjectName(QStringLiteral("avatar"));
            line->addWidget(view);
        }
        const QString name = row.name + (row.isMe ? QStringLiteral(" (você)") : QString());
        // The stretch of 1 gives the name all the spare width, which pushes the score and the time
        // to the right edge.
        line->addWidget(new SimLineText(name, rankingFont(13, ui::FontWeight::Medium), ui::color::TextPrimary.color()), 1);
        line->addWidget(new SimLineText(QString::number(row.scorePct) + QLatin1Char('%'), rankingFont(13, ui::FontWeight::Bold),
                                        ui::color::TextPrimary.color()));
        // time() returns an empty string for the no-time value, and the label is then left out, so
        // the score ends the line.
        const QString time = WeeklyRankingSheet::time(row.timeSpent);
        if (!time.isEmpty()) {
            auto *t = new SimLineText(time, rankingFont(11, ui::FontWeight::Regular), kRankingGrey.color());
            t->setObjectName(QStringLiteral("time"));
            line->addWidget(t);
        }
        setAccessibleName(QString::number(row.rank) + QStringLiteral("º ") + name);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_own ? kRankingPurple.withAlpha(0.12).color() : kRankingTile.color());
        p.drawRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
    }

private:
    bool m_own;
};

// Returned without a parent: the layout it is added to gives it one. The palette colour shows only
// because autoFillBackground is on.
QWidget *rankingDivider()
{
    auto *line = new QWidget;
    line->setObjectName(QStringLiteral("WeeklyRankDivider"));
    line->setFixedHeight(1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, ui::color::Hairline.color());
    line->setPalette(pal);
    return line;
}

} // namespace

// The challenge is taken by value because the coroutine outlives the caller's expression. A null
// context completes at once with nothing shown.
QCoro::Task<> WeeklyRankingSheet::show(QWidget *context, WeeklyChallenge challenge)
{
    if (!context)
        co_return;
    if (DesktopDialog::applies(context)) {
        // The builder holds its own copy of the challenge. The subtitle is read after the sheet is
        // constructed and later changes arrive through summaryChanged, so the header is right
        // whether the reply comes early or late.
        std::function<QWidget *()> builder = [challenge]() -> QWidget * {
            auto *sheet = new WeeklyRankingSheet(challenge, true);
            auto *close = new CustomDialogButton(QStringLiteral("Fechar"), 0, false, false);
            DesktopDialogOptions options;
            options.icon = kRankingTrophyGlyph;
            options.accent = kRankingPurple.color();
            options.title = challenge.title;
            options.subtitle = sheet->summary();
            options.body = sheet;
            options.actions = {close};
            options.maxWidth = kDialogWidth;
            options.scrollable = true;
            auto *dialog = new DesktopDialog(options);
            // Set only now because the handler needs the dialog, which in turn is built from
            // options that already contain the button.
            close->onPressed = [dialog] { DesktopDialog::close(dialog); };
            // The dialog is the connection's context object, so the lambda is disconnected when
            // the dialog is destroyed and cannot touch a dead pointer.
            QObject::connect(sheet, &WeeklyRankingSheet::summaryChanged, dialog, [dialog](const QString &summary) {
                if (DesktopDialogHeader *header = dialog->header())
                    header->setSubtitle(summary);
            });
            return dialog;
        };
        (void)co_await DesktopDialog::show(context, std::move(builder), true);
        co_return;
    }
    ui::SheetOptions options;
    options.maxHeightFraction = kSheetHeightShare;
    options.barrierLabel = challenge.title;
    ui::SheetRoute *route = ui::SheetRoute::show(context, new WeeklyRankingSheet(challenge, false), options);
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    (void)co_await std::move(result);
}

WeeklyRankingSheet::WeeklyRankingSheet(WeeklyChallenge challenge, bool asDialog, QWidget *parent)
    : QWidget(parent), m_challenge(std::move(challenge)), m_asDialog(asDialog)
{
    setObjectName(QStringLiteral("WeeklyRankingSheet"));
    setAccessibleName(QStringLiteral("Ranking do desafio"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_column = new QWidget;
    auto *col = new QVBoxLayout(m_column);
    col->setSpacing(ui::space::Px8);
    if (asDialog) {
        col->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(m_column);
    } else {
        col->setContentsMargins(ui::space::Px20, ui::space::Px24, ui::space::Px20, ui::space::Px24);
        // Reads m_challenge, not the parameter, which the initializer list has moved from.
        col->addWidget(new SimLineText(m_challenge.title, rankingFont(17, ui::FontWeight::Bold), ui::color::TextPrimary.color()));
        auto *summaryView = new ui::TextBlockView(summary(), {12, ui::FontWeight::Regular}, kRankingGrey.color());
        m_summary = summaryView;
        col->addWidget(summaryView);
        col->addSpacing(ui::space::Px8);
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The viewport stays unfilled so that the surface drawn in paintEvent shows behind the
        // rows.
        scroll->viewport()->setAutoFillBackground(false);
        scroll->setWidget(m_column);
        ui::useKitScrollBars(scroll);
        // Must come after setWidget(), which turns autoFillBackground on for the widget it
        // receives; set earlier, it would be undone and the column would cover the sheet's
        // surface.
        m_column->setAutoFillBackground(false);
        outer->addWidget(scroll);
    }
    // The rows have a layout of their own, so rebuildBody() can empty it without touching the
    // title and summary above. The stretch after it keeps short content at the top.
    m_body = new QVBoxLayout;
    m_body->setSpacing(ui::space::Px6);
    col->addLayout(m_body);
    col->addStretch(1);
    rebuildBody();
    fireAndForget(load(), "weekly ranking");
}

QCoro::Task<> WeeklyRankingSheet::load()
{
    const QPointer<WeeklyRankingSheet> self(this);
    const QString track = m_challenge.track;
    std::optional<WeeklyRanking> answer = co_await SimulationService::instance().getWeeklyRanking(track);
    // A sheet closed meanwhile is gone: its answer is dropped.
    if (!self)
        co_return;
    // An empty answer is stored as it is and ends the loading state too, so rebuildBody() shows
    // the empty text instead of the ring.
    m_ranking = std::move(answer);
    m_loading = false;
    // m_summary is null in the dialog, where the cast gives null and the signal below carries the
    // new text to the header instead.
    if (auto *view = qobject_cast<ui::TextBlockView *>(m_summary))
        view->setText(summary());
    Q_EMIT summaryChanged(summary());
    rebuildBody();
    askFrameToFit();
}

QString WeeklyRankingSheet::time(qint64 seconds)
{
    // Hours are not split off and the seconds are padded to two digits: 3725 gives 3725 / 60 = 62
    // and 3725 % 60 = 5, so "62min 05s".
    if (seconds >= kNoTime)
        return {};
    return QString::number(seconds / 60) + QStringLiteral("min ") + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'))
         + QLatin1Char('s');
}

QColor WeeklyRankingSheet::rankColor(qint64 rank)
{
    switch (rank) {
    case 1: return kRankingGold.color();
    case 2: return kRankingSilver.color();
    case 3: return kRankingBronze.color();
    default: return kRankingGrey.color();
    }
}

QString WeeklyRankingSheet::summary() const
{
    // Until a reply is stored, and after a failed request, the count comes from the challenge;
    // from then on the reply's own count replaces it.
    const qint64 count = m_ranking ? m_ranking->participants : m_challenge.participants;
    return QStringLiteral("Nota primeiro, tempo desempata. Vale só a primeira tentativa. ") + QString::number(count)
         + QStringLiteral(" participantes.");
}

QList<QWidget *> WeeklyRankingSheet::tiles() const
{
    // Finds the tiles by the object name set in RankTile, so renaming it there empties this list.
    return m_column->findChildren<QWidget *>(QStringLiteral("WeeklyRankTile"));
}

void WeeklyRankingSheet::rebuildBody()
{
    // takeAt() hands over the layout item but not the widget inside it, so each is released
    // separately. Hiding makes the old widget vanish at once, while deleteLater() waits for the
    // event loop. Spacers have no widget and only the item is deleted.
    while (QLayoutItem *item = m_body->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_ownAfterDivider = false;
    if (m_loading) {
        m_body->addSpacing(ui::space::Px32);
        m_body->addWidget(new ui::BusyRing(kRankingSpinner, {.color = kRankingPurple.color()}), 0, Qt::AlignHCenter);
        m_body->addSpacing(ui::space::Px32);
        return;
    }
    if (!m_ranking || m_ranking->rows.isEmpty()) {
        auto *text = new ui::TextBlockView(QString::fromUtf8(kEmptyText), {13, ui::FontWeight::Regular}, kRankingGrey.color());
        text->setAlignment(Qt::AlignHCenter);
        m_body->addSpacing(ui::space::Px24);
        m_body->addWidget(text);
        m_body->addSpacing(ui::space::Px24);
        return;
    }
    // The own row is appended only if no listed row is marked isMe. With ranks 1 to 10 listed and
    // the student at 14, the divider and a tile for 14 follow; with the student listed at 2,
    // nothing is added, so the row is not shown twice.
    bool ownInRows = false;
    for (const WeeklyRankRow &row : m_ranking->rows) {
        ownInRows = ownInRows || row.isMe;
        m_body->addWidget(new RankTile(row));
    }
    if (!ownInRows && m_ranking->me) {
        m_ownAfterDivider = true;
        m_body->addSpacing(ui::space::Px4);
        m_body->addWidget(rankingDivider());
        m_body->addSpacing(ui::space::Px4);
        m_body->addWidget(new RankTile(*m_ranking->me));
    }
}

void WeeklyRankingSheet::askFrameToFit()
{
    updateGeometry();
    // The sheet route follows its content's layout requests; the dialog frame sizes
    // itself when laid out, so a body that grew asks it again.
    QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    // Stops at the nearest dialog above; in the bottom sheet the walk normally ends without
    // finding one.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<DesktopDialog *>(w)) {
            QCoreApplication::postEvent(w, new QEvent(QEvent::LayoutRequest));
            break;
        }
}

int WeeklyRankingSheet::heightForWidth(int width) const
{
    if (m_asDialog)
        return QWidget::heightForWidth(width);
    // Measures the column rather than this widget's own layout, which holds the scroll area and
    // would not report the full content height. When nothing in the column wraps, the plain size
    // hint is enough.
    const QLayout *layout = m_column->layout();
    return layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : layout->totalSizeHint().height();
}

void WeeklyRankingSheet::paintEvent(QPaintEvent *)
{
    // In the dialog nothing is painted here, so the dialog's own background stays visible.
    if (!m_asDialog)
        paintSimSheetSurface(this);
}

} // namespace kelvra

#include "moc_weekly_ranking_sheet.cpp"
