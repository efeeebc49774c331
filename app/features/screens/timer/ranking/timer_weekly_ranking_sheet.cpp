/*
 * Shows the weekly ranking in one of two forms picked in show(): a dialog with a side rail, or a
 * bottom sheet with its parts stacked. Tab, refresh and state choices go to the model; its changed
 * signal runs follow(), which rebuilds the variable parts in build(), places them through
 * resizeEvent() and repaints. The two lists, the goal card and the tab selection are created once,
 * while the header, summary, state pill and rail are replaced. Work that waits runs in coroutines
 * holding QPointers, since the widget may close meanwhile.
 */
#include "features/screens/timer/ranking/timer_weekly_ranking_sheet.h"

#include "core/router/app_router.h"
#include "core/utils/study_day.h"
#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_dialog_header.h"
#include "core/widgets/desktop_dialog_option.h"
#include "core/widgets/desktop_dialog_section.h"
#include "core/widgets/segmented_tab_bar.h"
#include "core/widgets/br_state_picker_dialog.h"
#include "core/services/ranking/br_states.h"
#include "features/screens/timer/ranking/weekly_ranking_board_list.h"
#include "features/screens/timer/ranking/weekly_ranking_summary.h"
#include "features/screens/timer/ranking/weekly_ranking_swipe.h"
#include "features/screens/timer/widgets/weekly_goal_card.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/router/router.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tab_selection.h"
#include "platform/ui/tokens.h"

#include <QMouseEvent>
#include <QPainterPath>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace kelvra {

namespace {

using ui::FontWeight;

// Rebuilt parts go at the next turn of the loop: the tap that changed the model may be
// running inside one of them.
void wsDrop(QWidget *&part)
{
    if (!part)
        return;
    // Hidden at once so that the old part does not show beside its replacement until the deletion
    // runs. The pointer is then cleared, which makes a second drop harmless and lets resizeEvent()
    // skip a part that is gone.
    part->hide();
    part->deleteLater();
    part = nullptr;
}
constexpr QRgb kWsGold = 0xFFECC855;
constexpr QRgb kWsPurple = 0xFF8B45A3;
constexpr QRgb kWsGrey = 0xFF9A9A9A;
constexpr QRgb kWsSurface = 0xFF1E1E1E;
constexpr char32_t kWsTrophy = 0xE373;
constexpr char32_t kWsRefresh = 0xE145;
constexpr char32_t kWsPin = 0xE111;
constexpr char32_t kWsGlobe = 0xE0E8;
constexpr char32_t kWsChevrons = 0xE211;
constexpr char32_t kWsRise = 0xE191; // trending-up: the summary without a place
// These heights serve both as the parts' own sizes and as the steps resizeEvent() adds up for the
// bottom sheet, so the two stay in line when a value changes here.
constexpr int kWsHandleH = 20;
constexpr int kWsHeaderH = 60;
constexpr int kWsSummaryH = 66;
constexpr int kWsTabsH = 44;
constexpr int kWsPillH = 46;
constexpr int kWsPad = 16;

std::function<std::optional<QString>()> g_pickerAnswer;

QDate wsToday()
{
    return StudyDay::today();
}

// A tappable painted widget: a press and a release inside run the action.
class WsTappable : public QWidget {
public:
    std::function<void()> onTap;
    bool enabled = true;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Qt sends the release to the widget that received the press, even when the pointer has
        // left it, so the rect() test is what lets a user cancel by dragging away. An unset onTap
        // makes the widget inert.
        if (enabled && onTap && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            onTap();
    }
};

// The round refresh button: a spinner-like dimmed glyph while a refresh runs.
class WsRefreshButton : public WsTappable {
public:
    explicit WsRefreshButton(bool busy) : m_busy(busy)
    {
        // The busy state is fixed for the button's life; build() makes a new button when the model
        // reports a change, and that is how the glyph comes back and taps work again.
        enabled = !busy;
        setFixedSize(40, 40);
        setToolTip(QStringLiteral("Atualizar"));
        setAccessibleName(QStringLiteral("Atualizar"));
        setCursor(busy ? Qt::ArrowCursor : Qt::PointingHandCursor);
    }
    [[nodiscard]] QSize sizeHint() const override { return {40, 40}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 16));
        p.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
        if (m_busy) {
            p.setPen(QPen(QColor::fromRgba(kWsGold), 2, Qt::SolidLine, Qt::RoundCap));
            // Qt counts arcs in sixteenths of a degree: this starts at 12 o'clock and runs 270
            // degrees clockwise to 9 o'clock, leaving a quarter open. Nothing animates it.
            p.drawArc(QRectF(rect()).adjusted(12, 12, -12, -12), 90 * 16, -270 * 16);
            return;
        }
        ui::IconGlyph{kWsRefresh, 17, QColor::fromRgba(kWsGold)}.paint(p, QRectF(rect()));
    }

private:
    bool m_busy;
};

// The bottom sheet's header: badge, "Ranking Semanal", the week under it, the refresh.
class WsSheetHeader : public QWidget {
public:
    WsSheetHeader(QString week, QWidget *refresh) : m_week(std::move(week)), m_refresh(refresh)
    {
        // Reparenting hands the button to the header, so dropping the header in build() deletes
        // the button too.
        refresh->setParent(this);
        setFixedHeight(kWsHeaderH);
    }

protected:
    void resizeEvent(QResizeEvent *) override { m_refresh->move(width() - kWsPad - m_refresh->width(), (height() - 40) / 2); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF badge(kWsPad, (height() - 40) / 2.0, 40, 40);
        p.setPen(QPen(QColor(0xEC, 0xC8, 0x55, 82), 1));
        p.setBrush(QColor(0xEC, 0xC8, 0x55, 36));
        p.drawRoundedRect(badge, 12, 12);
        ui::IconGlyph{kWsTrophy, 19, QColor::fromRgba(kWsGold)}.paint(p, badge);
        p.setPen(Qt::white);
        p.setFont(ui::font(ui::TextStyle{17, FontWeight::Bold}));
        // The text starts at 68 and is width() - 140 wide. In a header of 390 it ends at 318,
        // which is 16 before the refresh button's left edge at 334.
        p.drawText(QRectF(badge.right() + 12, badge.top() - 1, width() - 140, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Ranking Semanal"));
        p.setPen(QColor::fromRgba(kWsGrey));
        p.setFont(ui::font(ui::TextStyle{12.5, FontWeight::Regular}));
        p.drawText(QRectF(badge.right() + 12, badge.top() + 21, width() - 140, 18), Qt::AlignLeft | Qt::AlignVCenter, m_week);
    }

private:
    QString m_week;
    QWidget *m_refresh;
};

// The summary line: a square badge ("#n", or an icon), the title and the body.
class WsSummary : public QWidget {
public:
    explicit WsSummary(WeeklyRankingLine line) : m_line(std::move(line)) { setFixedHeight(kWsSummaryH); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0, 4, 0, -4);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 10));
        p.drawRoundedRect(box, 14, 14);
        // In the 66 pixel line the box spans 4 to 62 and the badge 13 to 53; the title at 12 to 32
        // and the body at 33 to 53 line up with the badge, so these offsets have to move together.
        const QRectF badge(box.left() + 10, box.center().y() - 20, 40, 40);
        const QColor tone = m_line.badge ? QColor::fromRgba(kWsGold) : QColor::fromRgba(kWsPurple);
        p.setBrush(QColor(tone.red(), tone.green(), tone.blue(), 40));
        p.drawRoundedRect(badge, 10, 10);
        if (m_line.badge) {
            p.setPen(tone);
            // Up to three characters, such as "#99", use the larger size; "#100" has four and gets
            // the smaller one to fit the 40 pixel badge.
            p.setFont(ui::font(ui::TextStyle{m_line.badge->size() > 3 ? 11.0 : 14.0, FontWeight::Bold}));
            p.drawText(badge, Qt::AlignCenter, *m_line.badge);
        } else {
            ui::IconGlyph{kWsRise, 18, tone}.paint(p, badge);
        }
        const qreal x = badge.right() + 12;
        const int w = int(box.right() - x - 10);
        p.setPen(Qt::white);
        p.setFont(ui::font(ui::TextStyle{13.5, FontWeight::Bold}));
        p.drawText(QRectF(x, box.top() + 8, w, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m_line.title, Qt::ElideRight, w));
        p.setPen(QColor(0xB0, 0xB0, 0xB0));
        p.setFont(ui::font(ui::TextStyle{12, FontWeight::Regular}));
        p.drawText(QRectF(x, box.top() + 29, w, 20), Qt::AlignLeft | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(m_line.body, Qt::ElideRight, w));
    }

private:
    WeeklyRankingLine m_line;
};

// The state tab's pill and, beside it, "Você não é deste estado".
class WsStatePill : public WsTappable {
public:
    WsStatePill(QString text, bool outside) : m_text(std::move(text)), m_outside(outside)
    {
        setFixedHeight(kWsPillH);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont f = ui::font(ui::TextStyle{13, FontWeight::SemiBold});
        const qreal tw = QFontMetricsF(f).horizontalAdvance(m_text);
        // The 64 added to the text covers the 56 taken by the icons and margins plus 8 spare, so a
        // name that fits is not elided. In a widget 390 wide the pill stops at 234, which leaves
        // 178 for the text. Only the pill is painted, but the whole width of the widget takes the
        // tap.
        const QRectF pill(kWsPad, 7, std::min<qreal>(width() * 0.6, tw + 64), 32);
        p.setPen(QPen(QColor(0xEC, 0xC8, 0x55, 82), 1));
        p.setBrush(QColor(0xEC, 0xC8, 0x55, 30));
        p.drawRoundedRect(pill, 16, 16);
        ui::IconGlyph{kWsPin, 14, QColor::fromRgba(kWsGold)}.paint(p, QRectF(pill.left() + 10, pill.top(), 16, pill.height()));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(pill.left() + 32, pill.top(), pill.width() - 56, pill.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetricsF(f).elidedText(m_text, Qt::ElideRight, pill.width() - 56));
        ui::IconGlyph{kWsChevrons, 13, QColor::fromRgba(kWsGrey)}.paint(p, QRectF(pill.right() - 24, pill.top(), 16, pill.height()));
        if (m_outside) {
            const QFont nf = ui::font(ui::TextStyle{11, FontWeight::SemiBold});
            const QString note = QStringLiteral("Você não é deste estado");
            const qreal nw = QFontMetricsF(nf).horizontalAdvance(note) + 18;
            // The note gets its own width or what is left up to the right margin, whichever is
            // less. At a width of 300 with the pill at its limit of 180, 80 remain and the note is
            // elided.
            const QRectF badge(pill.right() + 8, pill.top() + 4, std::min(nw, width() - pill.right() - 8 - kWsPad), 24);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x29, 0xB6, 0xF6, 36));
            p.drawRoundedRect(badge, 12, 12);
            p.setFont(nf);
            p.setPen(QColor(0x29, 0xB6, 0xF6));
            p.drawText(badge, Qt::AlignCenter, QFontMetricsF(nf).elidedText(note, Qt::ElideRight, badge.width() - 12));
        }
    }

private:
    QString m_text;
    bool m_outside;
};

// A line of text that can be tapped ("Ver outro estado") or not (the note).
class WsTextLine : public WsTappable {
public:
    WsTextLine(QString text, QColor color, bool tappable) : m_text(std::move(text)), m_color(std::move(color))
    {
        // The flag only sets the cursor. Whether a tap does anything depends on onTap, which
        // build() sets for the link and leaves empty for the note.
        setFixedHeight(30);
        if (tappable)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(ui::font(ui::TextStyle{13, FontWeight::SemiBold}));
        p.setPen(m_color);
        p.drawText(QRectF(rect()).adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, m_text);
    }

private:
    QString m_text;
    QColor m_color;
};

// The phone form's state picker: "Selecionar estado", "Meu estado", the 27 states.
class WsStatePickerSheet : public QWidget {
public:
    WsStatePickerSheet(std::optional<QString> selected, std::optional<QString> own, std::function<void(QString)> pick)
        : m_selected(std::move(selected)), m_own(std::move(own)), m_pick(std::move(pick))
    {
        // The whole list is one painted widget: 20 + 48 + 27 * 44 = 1256 pixels. The minimum keeps
        // a resizable scroll area from squeezing it to the viewport, which would cut off rows
        // instead of scrolling. The 27 has to follow the size of brStates.
        setMinimumHeight(kWsHandleH + 48 + 27 * 44);
    }
    [[nodiscard]] QSize sizeHint() const override { return {360, kWsHandleH + 48 + 27 * 44}; }
    void setPick(std::function<void(QString)> pick) { m_pick = std::move(pick); }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (!m_pick)
            return;
        const QPointF at = event->position();
        // "Meu estado" is painted text, not a widget, so its tap area is the right 120 pixels
        // above the first row. It exists only when the user's own state is known, just as in
        // paintEvent().
        if (m_own && at.y() < kWsHandleH + 48 && at.x() > width() - 120) {
            m_pick(*m_own);
            return;
        }
        const int row = int((at.y() - kWsHandleH - 48) / 44);
        // The test on y is needed besides row >= 0 because int() cuts toward zero: a tap at y 30
        // gives -38 / 44, which becomes row 0. A tap at y 156 gives 88 / 44, row 2. The offsets
        // must match the rows drawn in paintEvent().
        if (at.y() >= kWsHandleH + 48 && row >= 0 && row < int(brStates.size()))
            m_pick(QString::fromLatin1(brStates[size_t(row)].code));
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawRoundedRect(QRectF(width() / 2.0 - 20, 8, 40, 4), 2, 2);
        p.setPen(Qt::white);
        p.setFont(ui::font(ui::TextStyle{16, FontWeight::Bold}));
        p.drawText(QRectF(kWsPad, kWsHandleH, width() - 2 * kWsPad, 48), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("Selecionar estado"));
        if (m_own) {
            p.setPen(QColor::fromRgba(kWsGold));
            p.setFont(ui::font(ui::TextStyle{13, FontWeight::SemiBold}));
            p.drawText(QRectF(kWsPad, kWsHandleH, width() - 2 * kWsPad, 48), Qt::AlignVCenter | Qt::AlignRight,
                       QStringLiteral("Meu estado"));
        }
        for (size_t i = 0; i < brStates.size(); ++i) {
            const QString code = QString::fromLatin1(brStates[i].code);
            const QRectF row(0, kWsHandleH + 48 + 44.0 * i, width(), 44);
            const bool selected = m_selected && *m_selected == code;
            if (selected)
                p.fillRect(QRectF(kWsPad - 8, row.top() + 12, 3, 20), QColor::fromRgba(kWsGold));
            p.setPen(selected ? QColor::fromRgba(kWsGold) : QColor(Qt::white));
            p.setFont(ui::font(ui::TextStyle{14, selected ? FontWeight::Bold : FontWeight::Regular}));
            const QString name = QString::fromUtf8(brStates[i].name);
            p.drawText(row.adjusted(kWsPad, 0, -kWsPad, 0), Qt::AlignVCenter | Qt::AlignLeft, name);
            if (m_own && *m_own == code) {
                // The pill is placed right after the name, so its position depends on the font set
                // for this row; measuring must come before the smaller font is set below.
                const qreal nx = kWsPad + p.fontMetrics().horizontalAdvance(name) + 8;
                const QRectF pill(nx, row.center().y() - 9, 72, 18);
                p.setPen(Qt::NoPen);
                p.setBrush(QColor(0xEC, 0xC8, 0x55, 40));
                p.drawRoundedRect(pill, 9, 9);
                p.setPen(QColor::fromRgba(kWsGold));
                p.setFont(ui::font(ui::TextStyle{10, FontWeight::Bold}));
                p.drawText(pill, Qt::AlignCenter, QStringLiteral("meu estado"));
            }
            p.setPen(QColor::fromRgba(kWsGrey));
            p.setFont(ui::font(ui::TextStyle{12, FontWeight::SemiBold}));
            p.drawText(row.adjusted(kWsPad, 0, -kWsPad, 0), Qt::AlignVCenter | Qt::AlignRight, code);
        }
    }

private:
    std::optional<QString> m_selected;
    std::optional<QString> m_own;
    std::function<void(QString)> m_pick;
};

// Waits until the route gives its result. The route pointer is used only before the wait, so the
// coroutine does not touch it again after resuming.
QCoro::Task<QVariant> wsAwaitRoute(ui::ModalRoute *route)
{
    QCoro::Task<QVariant> result = route->result();
    co_return co_await std::move(result);
}

// The username is taken by value because it has to live in the coroutine's frame while the pushed
// page is open. A widget that is already gone, or one without a router, ends the call quietly.
QCoro::Task<> wsOpenProfile(QPointer<QWidget> from, QString username)
{
    if (!from)
        co_return;
    if (Router *router = Router::of(from))
        (void)co_await router->push(QStringLiteral("/profile/") + username);
}

} // namespace

// Opens the ranking and finishes when it is closed, whichever form was used. The form is settled
// here and passed to the constructor; an open widget does not switch between them. The sheet's
// height limit of 0.87 is the same fraction that sizeHint() asks for, so the two should change
// together.
QCoro::Task<> TimerWeeklyRankingSheet::show(QWidget *context)
{
    if (!context)
        co_return;
    if (DesktopDialog::applies(context)) {
        std::function<QWidget *()> builder = [] { return new TimerWeeklyRankingSheet(true); };
        (void)co_await DesktopDialog::show(context, std::move(builder), true);
        co_return;
    }
    ui::SheetOptions sheet;
    sheet.barrierLabel = QStringLiteral("Ranking Semanal");
    sheet.maxHeightFraction = 0.87;
    ui::SheetRoute *route = ui::SheetRoute::show(context, new TimerWeeklyRankingSheet(false), sheet);
    (void)co_await wsAwaitRoute(route);
}

// Replaces the state picker for the whole process until it is set again; an empty function brings
// the real picker back. An answer of nullopt acts like a picker closed without a choice.
void TimerWeeklyRankingSheet::setPickerForTests(std::function<std::optional<QString>()> answer)
{
    g_pickerAnswer = std::move(answer);
}

TimerWeeklyRankingSheet::TimerWeeklyRankingSheet(bool dialog, QWidget *parent) : QWidget(parent), m_dialog(dialog)
{
    setObjectName(QStringLiteral("TimerWeeklyRankingSheet"));
    setAccessibleName(QStringLiteral("Ranking Semanal"));
    m_model = new WeeklyRankingSheetModel(this);
    m_tabs = new ui::TabSelection(2, 0, this);
    // Index 0 stands for the state tab. The pages below and the tab bar in build() are added in
    // that same order, and the Tab values are cast straight to indexes, so all of these must
    // agree.
    connect(m_tabs, &ui::TabSelection::changed, this, [this] {
        m_model->setTab(m_tabs->index() == 0 ? WeeklyRankingSheetModel::estadual : WeeklyRankingSheetModel::nacional);
    });
    const auto open = [self = QPointer<QWidget>(this)](QString username) {
        fireAndForget(wsOpenProfile(self, std::move(username)), "weekly ranking profile");
    };
    // The lists and the goal card have to exist before the first follow(), because build() fills
    // the lists and resizeEvent() measures the card without checking for null.
    m_pages = new QStackedWidget(this);
    m_stateList = new WeeklyRankingBoardList(open);
    m_nationalList = new WeeklyRankingBoardList(open);
    m_pages->addWidget(m_stateList);
    m_pages->addWidget(m_nationalList);
    m_goal = new WeeklyGoalCard(!dialog, this);
    if (!dialog) {
        // In the sheet the lists also swipe from one tab to the other.
        new WeeklyRankingSwipe(
            this, [this](QPoint at) { return m_pages->geometry().contains(at); },
            [this](int step) { selectTab(step > 0 ? WeeklyRankingSheetModel::nacional : WeeklyRankingSheetModel::estadual); });
    }
    connect(m_model, &WeeklyRankingSheetModel::changed, this, [this] { follow(); });
    // The first build happens before open(), so the header is in place for the first layout and
    // paint while the data is still loading. The signal is connected earlier still, so a change
    // made during open() is not missed.
    follow();
    fireAndForget(m_model->open(), "weekly ranking open");
}

TimerWeeklyRankingSheet::~TimerWeeklyRankingSheet() = default;

QString TimerWeeklyRankingSheet::weekLabel() const
{
    return weeklyRankingWeekLabel(m_model->national(), m_model->stateBoard(), wsToday());
}

bool TimerWeeklyRankingSheet::summaryShown() const
{
    return m_summary != nullptr;
}

// Works the line out again from the current board instead of reading the widget, but answers with
// an empty text when no summary is on show, so it follows what the user sees.
QString TimerWeeklyRankingSheet::summaryTitle() const
{
    const auto &board = m_model->currentBoard();
    if (!summaryShown() || !board)
        return {};
    return WeeklyRankingLine::fromData(*board, weeklyRankingPlace(m_model->tab() == WeeklyRankingSheetModel::estadual, *board)).title;
}

QString TimerWeeklyRankingSheet::summaryBody() const
{
    const auto &board = m_model->currentBoard();
    if (!summaryShown() || !board)
        return {};
    return WeeklyRankingLine::fromData(*board, weeklyRankingPlace(m_model->tab() == WeeklyRankingSheetModel::estadual, *board)).body;
}

bool TimerWeeklyRankingSheet::outsideBadgeShown() const
{
    return m_model->tab() == WeeklyRankingSheetModel::estadual && m_model->outsideOwnState();
}

WeeklyRankingBoardList *TimerWeeklyRankingSheet::currentList() const
{
    return m_model->tab() == WeeklyRankingSheetModel::estadual ? m_stateList : m_nationalList;
}

// Moves the tab selection and the model together. The rail's options and the swipe call this; a
// change made on the tab bar arrives through the selection's changed signal instead.
void TimerWeeklyRankingSheet::selectTab(WeeklyRankingSheetModel::Tab tab)
{
    m_tabs->setIndex(int(tab));
    m_model->setTab(tab);
}

void TimerWeeklyRankingSheet::pressRefresh()
{
    fireAndForget(runRefresh(QPointer<TimerWeeklyRankingSheet>(this)), "weekly ranking refresh");
}

QCoro::Task<> TimerWeeklyRankingSheet::runRefresh(QPointer<TimerWeeklyRankingSheet> self)
{
    if (!self)
        co_return;
    // The sheet can be closed during the wait, so it is tested again before the message. A
    // positive result is the number of seconds still to wait: 12 shows "Aguarde 12s para
    // atualizar."
    QPointer<WeeklyRankingSheetModel> model = self->m_model;
    const int left = co_await model->refresh();
    if (self && left > 0)
        AppMessage::warning(self.data(), QStringLiteral("Aguarde %1s para atualizar.").arg(left));
}

void TimerWeeklyRankingSheet::openPicker()
{
    // Ignores a second tap while a picker is open. A QCoro task runs up to its first wait as soon
    // as it is called, so runPicker() has set the flag before this method returns.
    if (m_pickerOpen)
        return;
    fireAndForget(runPicker(QPointer<TimerWeeklyRankingSheet>(this)), "weekly ranking state picker");
}

// Lets the user choose a state and passes the choice to the model. The selected and own states are
// copied before any wait, and the three sources, test answer, dialog and sheet, all end in one
// optional; when that stays empty the model is left alone.
QCoro::Task<> TimerWeeklyRankingSheet::runPicker(QPointer<TimerWeeklyRankingSheet> self)
{
    if (!self)
        co_return;
    self->m_pickerOpen = true;
    const std::optional<QString> selected = self->m_model->selectedState();
    const std::optional<QString> own = self->m_model->ownState();
    std::optional<QString> picked;
    if (g_pickerAnswer) {
        picked = g_pickerAnswer();
    } else if (self->m_dialog) {
        picked = co_await showBrStatePickerDialog(self.data(), selected, own);
    } else {
        // Shared between the tap handler and this coroutine, because the list that holds the
        // handler may already be deleted when the wait ends and the choice is read.
        auto chosen = std::make_shared<std::optional<QString>>();
        ui::SheetOptions options;
        options.barrierLabel = QStringLiteral("Selecionar estado");
        options.maxHeightFraction = 0.8;
        // Made without a handler, since the handler needs the list's own pointer; the list ignores
        // taps until setPick() supplies it.
        auto *list = new WsStatePickerSheet(selected, own, {});
        // A pick closes the picker at once.
        list->setPick([chosen, list](QString code) {
            *chosen = std::move(code);
            // Looked up at the time of the tap because the list belongs to no route until the
            // sheet is shown further down. Closing the route is what ends the wait below.
            if (ui::ModalRoute *route = ui::ModalRoute::of(list))
                route->close();
        });
        auto *scroll = new QScrollArea;
        scroll->setWidget(list);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setMinimumHeight(420);
        ui::SheetRoute *route = ui::SheetRoute::show(self.data(), scroll, options);
        list->setAttribute(Qt::WA_TranslucentBackground);
        (void)co_await wsAwaitRoute(route);
        picked = *chosen;
    }
    // The sheet may have gone while the picker was open; then there is no flag to clear and no
    // model to tell.
    if (!self)
        co_return;
    self->m_pickerOpen = false;
    if (picked) {
        QPointer<WeeklyRankingSheetModel> model = self->m_model;
        // The choice lives in this coroutine's frame, so it stays valid for the whole wait.
        // Nothing of the sheet is used afterwards, so it may close in the meantime.
        co_await model->pickState(*picked);
    }
}

// New parts have no geometry yet, so the layout must run right after the build even though the
// size did not change; the null event tells resizeEvent() that no real resize took place.
void TimerWeeklyRankingSheet::follow()
{
    build();
    resizeEvent(nullptr);
    update();
}

// Brings the widget in line with the model, first the parts common to both forms and then those of
// one form. It sets no positions, so resizeEvent() has to do its work afterwards. In the sheet the
// tab bar is made once and kept; the header, summary and pill are made anew.
void TimerWeeklyRankingSheet::build()
{
    const WeeklyRankingSheetModel &m = *m_model;
    // The lists.
    if (m.stateMissing())
        m_stateList->setMessage(QString::fromUtf8(kNoState));
    else
        m_stateList->setBoard(m.stateLoading(), m.stateBoard());
    m_nationalList->setBoard(m.nationalLoading(), m.national());
    m_pages->setCurrentIndex(int(m.tab()));
    // Set only when it differs, so a change that began in the tab selection does not go round
    // through its signal again.
    if (m_tabs->index() != int(m.tab()))
        m_tabs->setIndex(int(m.tab()));

    // The header, with the week and the refresh.
    wsDrop(m_header);
    auto *refresh = new WsRefreshButton(m.refreshing());
    refresh->onTap = [this] { pressRefresh(); };
    if (m_dialog) {
        m_header = new DesktopDialogHeader(kWsTrophy, QColor::fromRgba(kWsGold), QStringLiteral("Ranking Semanal"), weekLabel(),
                                           refresh, this);
    } else {
        m_header = new WsSheetHeader(weekLabel(), refresh);
        m_header->setParent(this);
    }
    // A child added to a parent that is already visible stays hidden until it is shown, hence the
    // explicit show() here and on the parts below.
    m_header->show();

    // The summary of the current tab.
    if (!m_dialog)
        wsDrop(m_summary);
    // In the dialog the old summary sits in the rail and is deleted with it, so only the pointer
    // is cleared; dropping it here as well would be redundant.
    m_summary = nullptr;
    const auto &board = m.currentBoard();
    // A board that is still loading gives no summary, even if older data is there. The sheet also
    // leaves it out when wide, while the dialog ignores m_narrow.
    const bool wantSummary = board && !m.currentLoading() && (m_dialog || m_narrow);
    const QString stateName = m.selectedState() ? brStateName(*m.selectedState()) : QString();

    if (!m_dialog) {
        if (wantSummary) {
            m_summary = new WsSummary(WeeklyRankingLine::fromData(*board, weeklyRankingPlace(m.tab() == WeeklyRankingSheetModel::estadual, *board)));
            m_summary->setParent(this);
            m_summary->show();
        }
        if (!m_tabBar) {
            TabBarLook look;
            look.selectedInk = QColor::fromRgba(kWsGold);
            look.idleInk = QColor::fromRgba(kWsGrey);
            look.indicator = QColor::fromRgba(kWsGold);
            look.divider = QColor(255, 255, 255, 24);
            m_tabBar = new MobileTabBar(m_tabs, {{kWsPin, QStringLiteral("Estadual")}, {kWsGlobe, QStringLiteral("Nacional")}},
                                        TabBarGeometry{}, [look] { return look; }, kWsTabsH, this);
            m_tabBar->show();
        }
        // The pill belongs to the state tab alone. On the national tab the pointer stays null and
        // the layout gives its 46 pixels to the list.
        wsDrop(m_statePill);
        if (m.tab() == WeeklyRankingSheetModel::estadual) {
            auto *pill = new WsStatePill(m.selectedState() ? stateName : QStringLiteral("Selecionar estado"), m.outsideOwnState());
            pill->onTap = [this] { openPicker(); };
            m_statePill = pill;
            m_statePill->setParent(this);
            m_statePill->show();
        }
        return;
    }

    // The dialog's rail.
    m_goal->setParent(this);
    // The goal card has just been moved out of the old rail because a deleted widget takes its
    // children along. Without that step the card would be lost at the first rebuild and m_goal
    // would dangle.
    wsDrop(m_rail);
    auto *rail = new QWidget;
    auto *column = new QVBoxLayout(rail);
    column->setContentsMargins(kWsPad, kWsPad, kWsPad, kWsPad);
    column->setSpacing(8);
    m_goal->setParent(rail);
    column->addWidget(m_goal);
    // setParent() hides a widget, so the card has to be shown again each time it changes rails.
    m_goal->show();
    column->addSpacing(8);
    column->addWidget(new DesktopDialogSection(QStringLiteral("Ranking")));
    DesktopDialogOptionConfig est;
    est.icon = kWsPin;
    est.accent = QColor::fromRgba(kWsGold);
    est.title = QStringLiteral("Estadual");
    est.subtitle = m.selectedState() ? stateName : QStringLiteral("Sem estado");
    est.selected = m.tab() == WeeklyRankingSheetModel::estadual;
    est.onTap = [this] { selectTab(WeeklyRankingSheetModel::estadual); };
    column->addWidget(new DesktopDialogOption(est));
    DesktopDialogOptionConfig nat;
    nat.icon = kWsGlobe;
    nat.accent = QColor::fromRgba(kWsGold);
    nat.title = QStringLiteral("Nacional");
    nat.subtitle = QStringLiteral("Brasil todo");
    nat.selected = m.tab() == WeeklyRankingSheetModel::nacional;
    nat.onTap = [this] { selectTab(WeeklyRankingSheetModel::nacional); };
    column->addWidget(new DesktopDialogOption(nat));
    if (m.tab() == WeeklyRankingSheetModel::estadual) {
        auto *other = new WsTextLine(QStringLiteral("Ver outro estado"), QColor::fromRgba(kWsGold), true);
        other->onTap = [this] { openPicker(); };
        column->addWidget(other);
        if (m.outsideOwnState())
            column->addWidget(new WsTextLine(QStringLiteral("Você não é deste estado"), QColor(0x29, 0xB6, 0xF6), false));
    }
    if (wantSummary) {
        column->addWidget(new DesktopDialogSection(QStringLiteral("Você")));
        m_summary = new WsSummary(
            WeeklyRankingLine::fromData(*board, weeklyRankingPlace(m.tab() == WeeklyRankingSheetModel::estadual, *board)));
        column->addWidget(m_summary);
    }
    // Takes up the spare height so that the rail's entries stay together at the top.
    column->addStretch();
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(rail);
    scroll->viewport()->setAutoFillBackground(false);
    rail->setAutoFillBackground(false); // setWidget turns it on; the dialog's surface shows through
    rail->setAttribute(Qt::WA_TranslucentBackground);
    m_rail = scroll;
    m_rail->show();
}

QSize TimerWeeklyRankingSheet::sizeHint() const
{
    const QWidget *top = window();
    // The dialog's height is 0.88 of the window's, kept within 420 and 760: a window of 900 gives
    // 792 and is cut to 760, one of 400 gives 352 and is raised to 420.
    const int h = top ? top->height() : 900;
    if (m_dialog)
        return {kDialogMaxWidth, std::clamp(int(h * 0.88), 420, 760)};
    return {390, int(h * 0.87)};
}

bool TimerWeeklyRankingSheet::event(QEvent *event)
{
    // The bottom sheet places its parts by hand: a part whose height changed (the goal card
    // once its cockpit is in) asks its parent to lay out again, so the parts below move.
    if (event->type() == QEvent::LayoutRequest && !m_dialog && m_header)
        resizeEvent(nullptr);
    return QWidget::event(event);
}

// Places the parts for both forms. It also runs with a null event, from follow() and from a layout
// request, and then skips the base class. The sheet stacks its parts with a running y and leaves
// the rest to the lists; the dialog puts the rail and lists side by side under the header.
void TimerWeeklyRankingSheet::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    const int w = width();
    if (!m_dialog) {
        const bool narrow = w < kWideSummaryFrom;
        if (narrow != m_narrow) {
            // Stored before build(), which reads it to decide on the summary. build() is called
            // rather than follow(), which would enter this method again; the code below then
            // places the new parts.
            m_narrow = narrow;
            build(); // the summary shows only below 1024
        }
        int y = kWsHandleH;
        m_header->setGeometry(0, y, w, kWsHeaderH);
        y += kWsHeaderH;
        const int goalH = m_goal->heightForWidth(w - 2 * kWsPad);
        m_goal->setGeometry(kWsPad, y, w - 2 * kWsPad, goalH);
        // A card with no height takes no gap either. With a card of 100 and the other parts shown,
        // the summary starts at 188, the tabs at 254, the pill at 298 and the lists at 344.
        y += goalH + (goalH > 0 ? 8 : 0);
        if (m_summary) {
            m_summary->setGeometry(kWsPad, y, w - 2 * kWsPad, kWsSummaryH);
            y += kWsSummaryH;
        }
        if (m_tabBar) {
            m_tabBar->setGeometry(0, y, w, kWsTabsH);
            y += kWsTabsH;
        }
        if (m_statePill) {
            m_statePill->setGeometry(0, y, w, kWsPillH);
            y += kWsPillH;
        }
        m_pages->setGeometry(0, y, w, std::max(0, height() - y));
        return;
    }
    const int headerH = m_header->heightForWidth(w);
    m_header->setGeometry(0, 0, w, headerH);
    // The one pixel left free under the header and beside the rail is where paintEvent() draws the
    // dividing lines; without it the rail and lists would cover them.
    m_rail->setGeometry(0, headerH + 1, kRailWidth, std::max(0, height() - headerH - 1));
    m_pages->setGeometry(kRailWidth + 1, headerH + 1, std::max(0, w - kRailWidth - 1), std::max(0, height() - headerH - 1));
}

void TimerWeeklyRankingSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(kWsSurface));
    if (m_dialog) {
        p.drawRoundedRect(QRectF(rect()), 20, 20);
        p.fillRect(QRectF(0, m_header->height(), width(), 1), QColor(255, 255, 255, 20));
        p.fillRect(QRectF(kRailWidth, m_header->height(), 1, height() - m_header->height()), QColor(255, 255, 255, 20));
        return;
    }
    QPainterPath top;
    // The shape reaches 24 pixels below the widget, as much as its corner radius, so the lower
    // corners fall outside and the clip leaves a straight bottom edge with only the top rounded.
    top.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, 24), 24, 24);
    p.setClipRect(rect());
    p.drawPath(top);
    p.setBrush(QColor(255, 255, 255, 60));
    // The drag handle lies at 8 to 12, inside the 20 pixel strip that resizeEvent() keeps free
    // above the header.
    p.drawRoundedRect(QRectF(width() / 2.0 - 20, 8, 40, 4), 2, 2);
}

} // namespace kelvra

#include "moc_timer_weekly_ranking_sheet.cpp"
