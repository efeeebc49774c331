/*
 * Turns the controller's state into widgets: each changed signal runs rebuild, which puts the list
 * or one state view on the list side and, on wide windows, brings the detail side up to date. The
 * rows live in one source object that outlasts the list widgets, so a change of layout swaps the
 * list and keeps the data. A tap selects in the wide layout and opens a dialog or sheet in the
 * narrow one; an action pressed in either ends in runAction. Async work holds QPointers, since the
 * screen may be gone when it resumes.
 */
#include "features/screens/announcements/screens/announcements_screen.h"

#include "core/router/app_router.h"
#include "core/services/admin_dialog.h"
#include "core/utils/open_url.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/announcements/controllers/announcements_controller.h"
#include "features/screens/announcements/widgets/announcement_card.h"
#include "features/screens/announcements/widgets/announcement_detail_frames.h"
#include "features/screens/announcements/widgets/announcement_detail_view.h"
#include "features/screens/announcements/widgets/announcements_refresh_button.h"
#include "features/screens/announcements/widgets/announcements_states.h"
#include "platform/async/async.h"
#include "platform/router/router.h"
#include "platform/ui/pull_to_refresh.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tokens.h"
#include "platform/ui/virtual_list.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr char32_t kScreenMegaphoneGlyph = 0xE235; // megaphone
constexpr char32_t kNewsScreenRefreshGlyph = 0xE145;   // refresh-cw
constexpr int kNewsCardSide = ui::space::Gap;
constexpr int kCardGap = 2 * ui::space::Px5;
constexpr int kEstimatedCard = 150;
// A picture adds its fixed height to the guess: 150 + 130 = 280.
constexpr int kEstimatedPictureCard = kEstimatedCard + AnnouncementCard::kPictureHeight;
// The sheet opens at one of its own snap points; the opening share must stay between the minimum
// and the maximum.
constexpr qreal kSheetInitial = 0.75;
constexpr qreal kSheetMin = 0.45;
constexpr qreal kSheetMax = 0.95;

class AnnouncementsPageFill : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), ui::color::PageBackground.color()); }
};

class AnnouncementsDivider : public QWidget {
public:
    AnnouncementsDivider() { setFixedWidth(ui::space::Hairline); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), ui::color::Hairline.color()); }
};

// The route comes by value so that it lives in the coroutine's frame: a reference would dangle
// once runAction has returned and push is still waiting.
QCoro::Task<> pushAnnouncementRoute(QString route)
{
    (void)co_await appRouter().push(route);
}

// Taking over the task keeps it alive until the dialog closes; the dialog's result is dropped.
QCoro::Task<> awaitAnnouncementDialog(QCoro::Task<QVariant> shown)
{
    (void)co_await std::move(shown);
}

} // namespace

// The cards of the list, made only as they scroll into view.
class AnnouncementRows : public ui::VirtualListSource {
public:
    std::function<void(const AnnouncementModel &)> onTap;
    // Replaced whole by rebuild, which must call rowsReset on the list afterwards.
    QList<AnnouncementModel> rows;
    QString selectedId;
    bool markSelection = false;

    [[nodiscard]] int rowCount() const override { return int(rows.size()); }
    // Only a first guess by kind of card; the real height depends on the width and on how the
    // texts wrap.
    [[nodiscard]] int estimatedRowHeight(int row, int) const override
    {
        return rows.at(row).hasImage() ? kEstimatedPictureCard : kEstimatedCard;
    }
    // The row number is ignored: a card is made blank and gets its record in bindRow, so it is not
    // tied to one row.
    QWidget *createRow(int, QWidget *parent) override
    {
        auto *card = new AnnouncementCard(parent);
        // Reads the source's onTap when the tap comes, so the handler may be set or changed after
        // the card was made.
        card->onTap = [this](const AnnouncementModel &a) {
            if (onTap)
                onTap(a);
        };
        return card;
    }
    void bindRow(QWidget *widget, int row) override
    {
        const AnnouncementModel &a = rows.at(row);
        // The cast holds because createRow makes nothing but AnnouncementCards. Without
        // markSelection a card stays unmarked even when its id is the selected one.
        static_cast<AnnouncementCard *>(widget)->setRecord(a, markSelection && a.id == selectedId);
    }
};

// The order matters: the button and the bar must exist before updateRefreshControls, and the
// stack, divider and detail side before the first rebuild, which uses them without a check.
AnnouncementsScreen::AnnouncementsScreen(QWidget *parent)
    : QWidget(parent), m_controller(new AnnouncementsController(this)), m_rows(std::make_unique<AnnouncementRows>())
{
    setObjectName(QStringLiteral("AnnouncementsScreen"));
    setAccessibleName(QString::fromUtf8(kTitle));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_refresh = new AnnouncementsRefreshButton;
    m_refresh->onRefresh = [this] { fireAndForget(handleRefresh(), "announcements refresh"); };
    CustomAppBarOptions bar;
    bar.title = QString::fromUtf8(kTitle);
    bar.actions = {m_refresh};
    bar.featureIcon = kScreenMegaphoneGlyph;
    m_bar = new CustomAppBar(bar);
    column->addWidget(m_bar);
    updateRefreshControls();

    m_body = new AnnouncementsPageFill;
    auto *row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_listSide = new QWidget;
    m_listStack = new QStackedLayout(m_listSide);
    row->addWidget(m_listSide);
    m_divider = new AnnouncementsDivider;
    row->addWidget(m_divider);
    m_detailSide = new QWidget;
    auto *detailColumn = new QVBoxLayout(m_detailSide);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_detailSide, 1);
    column->addWidget(m_body, 1);

    // One handler serves both layouts, because the layout is looked up at the tap and not when the
    // handler is set.
    m_rows->onTap = [this](const AnnouncementModel &a) {
        if (m_desktop)
            m_controller->select(a);
        else
            openAnnouncement(a);
    };

    // Connected before init starts, so that no change made while loading is missed. The rebuild by
    // hand gives the page its first list and state without waiting for a signal.
    connect(m_controller, &AnnouncementsController::changed, this, &AnnouncementsScreen::rebuild);
    rebuild();
    fireAndForget(m_controller->init(), "announcements init");
}

AnnouncementsScreen::~AnnouncementsScreen()
{
    m_controller->dispose();
    // The rows are a member and die before the QWidget base deletes its children, the list among
    // them. Without this the list would hold a dangling source while it is being destroyed.
    if (m_list)
        m_list->setSource(nullptr);
}

void AnnouncementsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Only crossing the limit rebuilds: 859 to 860 does, 900 to 1200 does not.
    if ((width() >= kDesktopWidth) != m_desktop)
        rebuild();
}

// Emptiness is asked only after a success, so a list that is still loading or has failed is not
// reported as "empty".
QString AnnouncementsScreen::listState() const
{
    switch (m_controller->status()) {
    case AnnouncementsStatus::error: return QStringLiteral("error");
    case AnnouncementsStatus::loading: return QStringLiteral("loading");
    case AnnouncementsStatus::success: break;
    }
    return m_controller->isEmpty() ? QStringLiteral("empty") : QStringLiteral("list");
}

// An error shows only the placeholder here, as the list side carries the message and the retry.
// "detail" is returned only when something is selected, and rebuildDesktopDetail relies on that
// when it dereferences the selection.
QString AnnouncementsScreen::detailState() const
{
    if (m_controller->status() == AnnouncementsStatus::loading)
        return QStringLiteral("loading");
    if (m_controller->status() == AnnouncementsStatus::error || m_controller->isEmpty() || !m_controller->selected())
        return QStringLiteral("placeholder");
    return QStringLiteral("detail");
}

// Makes a new view without a parent; the caller's addWidget gives it one. Whatever is neither
// "error" nor "loading" gets the empty view, so "list" must not be passed in.
QWidget *AnnouncementsScreen::stateView(const QString &state)
{
    if (state == QLatin1String("error")) {
        QPointer<AnnouncementsController> controller(m_controller);
        return new AnnouncementsErrorState(m_controller->errorMessage().value_or(QString()), [controller] {
            if (controller)
                fireAndForget(controller->retry(), "announcements retry");
        });
    }
    if (state == QLatin1String("loading")) {
        auto *shimmer = new AnnouncementsShimmer;
        return shimmer;
    }
    return new AnnouncementsEmptyState;
}

// Brings the whole page in line with the controller and the width. It may be called at any time
// and as often as needed: the list is made anew only when the layout changes, and the views only
// when their state asks for it.
void AnnouncementsScreen::rebuild()
{
    const bool desktop = width() >= kDesktopWidth;
    // The missing list forces the first pass through here even on a narrow window, where the
    // layout flag already has its right value, false.
    if (desktop != m_desktop || !m_list) {
        m_desktop = desktop;
        // Each layout gets its own list: only the phone list pulls to refresh.
        if (m_list) {
            // The old list lives on until the event loop deletes it. Taking its source away first
            // keeps two lists from working on the same rows.
            m_list->setSource(nullptr);
            m_list->deleteLater();
        }
        m_list = new ui::VirtualList;
        m_list->setBackgroundColor(ui::color::PageBackground.color());
        m_list->setRowSpacing(kCardGap);
        m_list->setContentMargins(desktop ? QMargins(kNewsCardSide, ui::space::Px10, kNewsCardSide, ui::space::Px10)
                                          : QMargins(kNewsCardSide, ui::space::Px8, kNewsCardSide, ui::space::Px24));
        m_list->setAccessibleName(QStringLiteral("Lista de comunicados"));
        if (!desktop) {
            QPointer<AnnouncementsScreen> self(this);
            ui::PullToRefresh::attach(m_list, [self]() -> QCoro::Task<> {
                if (self)
                    co_await self->handleRefresh();
            });
        }
        m_listStack->addWidget(m_list);
        m_list->setSource(m_rows.get());
        // Equal minimum and maximum pin the list at 360 beside the detail; 0 and QWIDGETSIZE_MAX
        // undo that, so the list can fill a narrow window.
        m_listSide->setMinimumWidth(desktop ? kListWidth : 0);
        m_listSide->setMaximumWidth(desktop ? kListWidth : QWIDGETSIZE_MAX);
        m_divider->setVisible(desktop);
        m_detailSide->setVisible(desktop);
        // Forgetting what was shown makes the comparisons below fail, so the views are made afresh
        // for the new layout.
        m_listStateShown.clear();
        m_detailStateShown.clear();
        m_detailId.clear();
    }
    updateRefreshControls();

    const QString state = listState();
    if (state == QLatin1String("list")) {
        if (m_listStateView)
            m_listStateView->deleteLater();
        // Cleared at once, because deleteLater leaves the pointer set until the event loop runs,
        // and the next pass would take the dying view for a usable one.
        m_listStateView = nullptr;
        // Rows, marking and selected id are all set before rowsReset, so that cards are not bound
        // to a mix of old and new values.
        m_rows->rows = m_controller->announcements();
        m_rows->markSelection = m_desktop;
        m_rows->selectedId = m_controller->selected() ? m_controller->selected()->id : QString();
        m_list->rowsReset();
        m_listStack->setCurrentWidget(m_list);
    } else if (state != m_listStateShown || !m_listStateView || state == QLatin1String("error")) {
        if (m_listStateView)
            m_listStateView->deleteLater();
        m_listStateView = stateView(state);
        m_listStack->addWidget(m_listStateView);
        m_listStack->setCurrentWidget(m_listStateView);
    }
    m_listStateShown = state;
    if (m_desktop)
        rebuildDesktopDetail();
}

// Replaces the detail view only when the state changes or another announcement is selected. A
// signal that changes neither, such as one from a refresh, leaves the reader's place alone.
void AnnouncementsScreen::rebuildDesktopDetail()
{
    const QString state = detailState();
    const QString id = m_controller->selected() ? m_controller->selected()->id : QString();
    // The id counts only in "detail"; the shimmer and the placeholder look the same whatever is
    // selected.
    if (state == m_detailStateShown && (state != QLatin1String("detail") || id == m_detailId))
        return;
    if (m_detailView) {
        // Deletion waits for the event loop, so without hiding it the old view would share the
        // column with the new one for a moment.
        m_detailView->hide();
        m_detailView->deleteLater();
    }
    // A plain pointer, unlike m_detailView, so it must be cleared by hand or detail() would hand
    // out a view about to be deleted.
    m_detail = nullptr;
    if (state == QLatin1String("loading")) {
        m_detailView = new AnnouncementDetailShimmer;
    } else if (state == QLatin1String("placeholder")) {
        m_detailView = new AnnouncementsPlaceholder;
    } else {
        // Made afresh for each selection, so a new one starts at its top.
        m_detail = new AnnouncementDetailView(*m_controller->selected(), false, true, ui::space::Px28);
        connect(m_detail, &AnnouncementDetailView::actionPressed, this, &AnnouncementsScreen::runAction);
        m_detailView = m_detail;
    }
    m_detailSide->layout()->addWidget(m_detailView);
    m_detailStateShown = state;
    m_detailId = id;
}

// Feeds one flag to both refresh controls so that they cannot disagree. The desktop action is
// handed over whole each time because its busy mark is part of the value.
void AnnouncementsScreen::updateRefreshControls()
{
    const bool refreshing = m_controller->isRefreshing();
    m_refresh->setRefreshing(refreshing);
    QPointer<AnnouncementsScreen> self(this);
    m_bar->setDesktopActions({DesktopAppBarAction{.icon = kNewsScreenRefreshGlyph,
                                                  .label = QStringLiteral("Atualizar"),
                                                  .callback = [self] {
                                                      if (self)
                                                          fireAndForget(self->handleRefresh(), "announcements refresh");
                                                  },
                                                  .busy = refreshing}});
}

// Shared by the button, the app bar action and the pull. A false answer from the controller means
// the refresh was held back, and the user is told how long to wait: with 12 seconds left, "Aguarde
// 12s para atualizar novamente."
QCoro::Task<> AnnouncementsScreen::handleRefresh()
{
    QPointer<AnnouncementsScreen> self(this);
    const bool ran = co_await m_controller->refresh();
    // The screen may have been destroyed during the wait, so self is tested before any member is
    // touched.
    if (!self || ran)
        co_return;
    AppMessage::warning(this, QStringLiteral("Aguarde %1s para atualizar novamente.").arg(m_controller->secondsLeft()));
}

void AnnouncementsScreen::openAnnouncement(const AnnouncementModel &record)
{
    QPointer<AnnouncementsScreen> self(this);
    // The connection has the detail view as its context and ends with it. The screen is checked
    // apart from that, since the view sits in a dialog or sheet and not in the screen's own
    // layout.
    auto connectAction = [self](AnnouncementDetailView *detail) {
        QObject::connect(detail, &AnnouncementDetailView::actionPressed, detail, [self](const AnnouncementModel &a) {
            if (self)
                self->runAction(a);
        });
    };
    if (DesktopDialog::applies(this)) {
        // The record is captured by copy, so the builder does not depend on how long the caller's
        // reference lives.
        auto builder = [record, connectAction]() -> QWidget * {
            auto *frame = new AnnouncementDialogFrame(record);
            frame->onClose = [frame] { DesktopDialog::close(frame); };
            connectAction(frame->detail());
            return frame;
        };
        QCoro::Task<QVariant> shown = DesktopDialog::show(this, builder);
        fireAndForget(awaitAnnouncementDialog(std::move(shown)), "announcement dialog");
        return;
    }
    auto *frame = new AnnouncementSheetFrame(record);
    connectAction(frame->detail());
    ui::SheetOptions options;
    options.barrierColor = ui::color::Shadow.withAlpha(0.54);
    // Opens at 0.75, can be dragged between 0.45 and 0.95, and settles at 0.55, 0.75 or 0.95.
    options.extent = ui::SheetExtent{.initial = kSheetInitial, .min = kSheetMin, .max = kSheetMax, .snaps = {0.55, 0.75, 0.95}};
    ui::SheetRoute::show(this, frame, options);
}

// Runs what the announcement's action asks for: a route inside the app, or else a web link. A
// value that does not pass its check is dropped without a message.
void AnnouncementsScreen::runAction(const AnnouncementModel &record)
{
    // Must stay ahead of the dereference of actionValue below, which is optional.
    if (!record.hasAction())
        return;
    const QString value = *record.actionValue;
    if (record.actionType == AnnouncementActionType::router) {
        // A path from data reaches the router only in the shape every outside path must have.
        if (AdminDialogButton::isSafeRoute(value))
            fireAndForget(pushAnnouncementRoute(value), "announcement route");
        return;
    }
    // Each type other than router ends up here, and only a value that yields a link target is
    // opened.
    const std::optional<QUrl> target = webLinkTarget(value);
    if (!target)
        return;
    try {
        openURL(target->toString());
    } catch (const std::exception &) {
        // A link that cannot be opened changes nothing on screen.
    }
}

} // namespace kelvra

#include "moc_announcements_screen.cpp"
