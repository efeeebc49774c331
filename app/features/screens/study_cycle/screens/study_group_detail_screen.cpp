/*
 * Shows one study group, found by its id in the state of a cycle controller, with its blocks read
 * from a second controller; the screen creates both. A change signal from either leads to redraw,
 * which updates the app bar and then lets rebuildBody choose between a spinner, a not-found view
 * and a frame around two columns. The summary and structure columns are made once and move from
 * frame to frame when the width crosses the two-column threshold. buildSummary and buildStructure
 * compare what their views show with remembered keys, so views with unchanged inputs stay alive.
 * Body work waits for the first show, and most actions look the group up again when they run.
 */
#include "features/screens/study_cycle/screens/study_group_detail_screen.h"

#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/fullscreen_overlay.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/models/cycle_home_data.h"
#include "features/screens/study_cycle/models/study_cycle_visuals.h"
#include "core/models/study_topic_ref.h"
#include "features/screens/study_cycle/screens/group_detail_layouts.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "features/screens/study_cycle/utils/block_flows.h"
#include "features/screens/study_cycle/utils/cycle_actions.h"
#include "features/screens/study_cycle/widgets/block_edit_sheet.h"
#include "features/screens/study_cycle/widgets/cycle_now_card.h"
#include "features/screens/study_cycle/widgets/deadline_passed_banner.h"
#include "features/screens/study_cycle/widgets/distribution_panel.h"
#include "features/screens/study_cycle/widgets/exam_event_sheet.h"
#include "features/screens/study_cycle/widgets/group/group_glyphs.h"
#include "features/screens/study_cycle/widgets/group/group_hero.h"
#include "features/screens/study_cycle/widgets/group/group_panels.h"
#include "features/screens/study_cycle/widgets/group/group_summary_cards.h"
#include "features/screens/study_cycle/widgets/group/laid_out_size.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "features/screens/study_cycle/widgets/study_cycle_priority_card.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/bouncing_scroll.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace kelvra {

namespace {

constexpr int kDetailMenuIcon = 16;
constexpr int kSummaryGap = 14;
constexpr int kStructureGap = 12;
// How far down the structure column new sections build their tiles with it (about two
// desktop screenfuls); the sections below build theirs one per turn of the event loop
// after the frame, or at once when a scroll comes near them.
constexpr int kEagerStructureHeight = 1800;
constexpr int kDetailChipGap = 8;
// Bounds of the timer length offered from the priority card: 3 remaining minutes open a timer of
// 5, 45 stay 45, and 200 are cut to 120.
constexpr int kPriorityMinMinutes = 5;
constexpr int kPriorityMaxMinutes = 120;
constexpr char kDetailMenuStyle[] =
    "QMenu{background:#242424;border:1px solid #3D3D3D;border-radius:10px;padding:6px;color:white;}"
    "QMenu::item{padding:0 16px 0 10px;min-height:44px;border-radius:6px;}"
    "QMenu::icon{padding-left:10px;}"
    "QMenu::item:selected{background:#2E2E2E;}";

// A task that is finished as soon as it runs. Plain lambdas that must return a task hand this one
// back when there is nothing to do, so they need not be coroutines themselves. A coroutine lambda
// would read its captures through the lambda object, which may be gone after a suspension.
QCoro::Task<> detailNothing()
{
    co_return;
}

// The switch has no default, so a compiler can warn when a menu item is added without a glyph; the
// return below it serves values outside the enum.
char32_t detailMenuGlyph(StudyGroupDetailScreen::MenuItem item)
{
    using M = StudyGroupDetailScreen::MenuItem;
    switch (item) {
    case M::progress: return groupui::glyph::ChartColumn;
    case M::exportGroup: return groupui::glyph::FileDown;
    case M::publish: return groupui::glyph::Upload;
    case M::archive: return groupui::glyph::Archive;
    case M::restore: return groupui::glyph::ArchiveRestore;
    case M::remove: return groupui::glyph::Trash;
    }
    return groupui::glyph::ChartColumn;
}

// The column the screen keeps: a plain vertical box.
QWidget *detailColumn(QVBoxLayout **box, int gap)
{
    // Created without a parent: the screen hands the column to one frame after another and sees to
    // its deletion itself in the destructor.
    auto *column = new groupui::LaidOutBox;
    *box = new QVBoxLayout(column);
    (*box)->setContentsMargins(0, 0, 0, 0);
    (*box)->setSpacing(gap);
    return column;
}

// Hides the views at once and deletes them on a later turn of the event loop. The delay matters
// because a rebuild may start in the click handler of one of these views, such as a filter chip,
// which must still exist when its handler returns. Entries already destroyed elsewhere read as
// null and are skipped.
void dropItems(QList<QPointer<QWidget>> &items)
{
    for (const QPointer<QWidget> &w : std::as_const(items)) {
        if (w) {
            if (QWidget *holder = w->parentWidget(); holder && holder->layout())
                holder->layout()->removeWidget(w);
            w->hide();
            w->deleteLater();
        }
    }
    items.clear();
}

// Brings a column's layout to the given sequence of widgets: what left is taken out, what
// came or moved is put in at its place and shown, what stayed in place is left alone (a
// widget added again to a shown layout is shown again later, and each show lays the whole
// column out again).
void syncColumn(QVBoxLayout *box, const QList<QWidget *> &desired)
{
    // Walks backwards so that taking an item out does not shift the indexes still to be visited.
    // Deleting the layout item leaves its widget alive as a child of the column, so the caller has
    // to hide or delete what it dropped.
    for (int i = box->count() - 1; i >= 0; --i) {
        QWidget *w = box->itemAt(i)->widget();
        if (!w || !desired.contains(w))
            delete box->takeAt(i);
    }
    // Before step i the first i places already match, so a wanted widget found elsewhere lies
    // further down and taking it out does not disturb them. With A, B, C in the layout and A, C, D
    // desired, the first pass removes B, then A and C are left alone and D goes in at index 2. The
    // list must hold no widget twice and no null.
    for (int i = 0; i < desired.size(); ++i) {
        QWidget *w = desired.at(i);
        QLayoutItem *at = i < box->count() ? box->itemAt(i) : nullptr;
        if (at && at->widget() == w)
            continue;
        if (const int from = box->indexOf(w); from >= 0)
            delete box->takeAt(from);
        box->insertWidget(i, w);
        w->show();
    }
}

// A chip of the topic filter.
CycleButton *filterChip(const Responsive &r, const QString &label, bool selected, QColor color, std::function<void()> onTap)
{
    // Colours are settled when the chip is made. A change of filter makes new chips, because the
    // filter is part of the head key in buildStructure.
    CycleButtonStyle style;
    style.foreground = selected ? groupui::readable(color) : cyclehome::Grey.color();
    style.border = selected ? color : cyclehome::PanelRaisedBorder.color();
    if (selected)
        style.fill = groupui::withAlpha(color, 0.16);
    style.height = 34;
    style.paddingH = 12;
    style.textPx = 12.5;
    auto *chip = new CycleButton(r, label, 0, style, std::move(onTap));
    // The row scrolls sideways: a chip keeps its whole label.
    chip->setMinimumWidth(chip->sizeHint().width());
    ui::setAccessibleSelected(chip, selected);
    return chip;
}

} // namespace

// ---- construction ----

StudyGroupDetailScreen::StudyGroupDetailScreen(QString groupId, QWidget *parent) : QWidget(parent), m_groupId(std::move(groupId))
{
    setObjectName(QStringLiteral("StudyGroupDetailScreen"));
    // Both controllers are children of the screen, yet they are held through guarded pointers that
    // later calls test before use.
    m_cycle = new StudyCycleController(this);
    m_blocks = new StudyBlockController(this);
    connect(m_cycle, &StudyCycleController::changed, this, &StudyGroupDetailScreen::redraw);
    connect(m_blocks, &StudyBlockController::changed, this, &StudyGroupDetailScreen::redraw);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("groupDetailBody"));
    auto *bodyColumn = new QVBoxLayout(m_body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    // The choice between one and two columns depends on the width of the body, so its resize
    // events are watched rather than those of the screen.
    m_body->installEventFilter(this);
    // Runs before the body joins the layout. While the controller has no state the bar carries the
    // generic title, and a later redraw replaces it once the group is found.
    rebuildAppBar();
    m_column->addWidget(m_body, 1);
    m_summary = detailColumn(&m_summaryBox, 0);
    m_structure = detailColumn(&m_structureBox, 0);
    // Started last, when the members it touches exist. Should the answer come at once, redraw
    // still returns early because the screen has not been shown yet.
    fireAndForget(loadLibraryAccess(), "library access");
}

StudyGroupDetailScreen::~StudyGroupDetailScreen()
{
    // The columns and the body read the controllers: they go first.
    delete m_body;
    m_body = nullptr;
    // A column that sits in a frame has already died with the body, and its guarded pointer then
    // reads null, which makes the delete do nothing. A column outside a frame is freed here.
    delete m_summary.data();
    delete m_structure.data();
    if (m_blocks) {
        // Disconnected before dispose, so that a change signalled during the teardown cannot call
        // redraw on a screen whose body is gone.
        disconnect(m_blocks, nullptr, this, nullptr);
        m_blocks->dispose();
    }
    if (m_cycle) {
        disconnect(m_cycle, nullptr, this, nullptr);
        m_cycle->dispose();
    }
}

QCoro::Task<> StudyGroupDetailScreen::loadLibraryAccess()
{
    // The screen may be closed while the request runs, so the members are reached through this
    // guard after the wait. Without either permission the stored access keeps its initial value
    // and no redraw is needed.
    QPointer<StudyGroupDetailScreen> self(this);
    const LibraryAccess access = co_await StudyCycleService::instance().getLibraryAccess();
    if (!self || !(access.uploadsEnabled || access.canPublish))
        co_return;
    self->m_libraryAccess = access;
    self->redraw();
}

StudyCycleController *StudyGroupDetailScreen::cycleController() const
{
    return m_cycle.data();
}

StudyBlockController *StudyGroupDetailScreen::blockController() const
{
    return m_blocks.data();
}

// Looks the group up in the current state on each call, so the answer can differ between two
// calls. It is empty while there is no state and also once the group has left it, which is why
// delayed actions ask again instead of relying on an earlier answer.
std::optional<StudyCycleGroup> StudyGroupDetailScreen::group() const
{
    const StudyCycleStatePtr state = m_cycle ? m_cycle->state() : nullptr;
    return state ? state->groupById(m_groupId) : std::nullopt;
}

// Null while the phone layout, the spinner or the not-found view is in place; phoneLayout works
// the same way for the other frame.
GroupDetailDesktop *StudyGroupDetailScreen::desktopLayout() const
{
    return qobject_cast<GroupDetailDesktop *>(m_frame.data());
}

GroupDetailPhone *StudyGroupDetailScreen::phoneLayout() const
{
    return qobject_cast<GroupDetailPhone *>(m_frame.data());
}

void StudyGroupDetailScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

void StudyGroupDetailScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Until the first show redraw does nothing, so controller changes that arrive earlier cost no
    // building and are picked up together here. Later shows keep the body that is already there.
    if (m_built)
        return;
    m_built = true;
    redraw();
}

// Rebuilds only when the width crosses the two-column threshold; other resizes are left to the
// layouts. The spinner and the not-found view have no frame and do not depend on the threshold.
// The event is passed on in either case, so the body still handles its own resize.
bool StudyGroupDetailScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_body && event->type() == QEvent::Resize && m_built && m_frame) {
        const bool desktop = availableWidth() >= kTwoColumnsFrom;
        if (desktop != m_frameDesktop)
            rebuildBody();
    }
    return QWidget::eventFilter(watched, event);
}

int StudyGroupDetailScreen::availableWidth() const
{
    // The responsive section's content width.
    const int w = m_body ? m_body->width() : width();
    // A wide body loses 64 in total and is capped at the section's maximum, a narrow one loses 32:
    // a narrow body of 400 leaves 368. If these margins differed from those of ResponsiveSection,
    // the column choice would rest on a width the content does not have.
    return w >= ResponsiveSection::kWideFrom ? std::min(w - 64, kSectionMaxWidth) : w - 32;
}

// Slot for both controllers. The bar is brought up to date first, including when the body ends up
// as a spinner or a not-found view.
void StudyGroupDetailScreen::redraw()
{
    if (!m_built)
        return;
    followAppBar();
    rebuildBody();
}

// ---- app bar ----

QList<DesktopAppBarAction> StudyGroupDetailScreen::desktopActions() const
{
    // Without a group there is nothing to refresh, schedule or edit, so the desktop bar gets no
    // actions.
    if (!group())
        return {};
    // The method is const, but the actions start non-const members later, hence the cast. The
    // guard makes an action do nothing after the screen is gone.
    const QPointer<StudyGroupDetailScreen> self(const_cast<StudyGroupDetailScreen *>(this));
    const bool loading = (m_cycle && m_cycle->loading() && !m_cycle->state()) || (m_blocks && m_blocks->loading());
    DesktopAppBarAction refresh{groupui::glyph::RefreshCw, QStringLiteral("Atualizar"), [self] {
                                    if (self)
                                        fireAndForget(self->refreshAll(), "group refresh");
                                }};
    // Loading blocks marks the button busy, while reloading a cycle whose state is already present
    // does not.
    refresh.busy = loading;
    return {refresh,
            DesktopAppBarAction{groupui::glyph::Clock, QStringLiteral("Horários"), [self] {
                                    if (self)
                                        fireAndForget(self->openWindows(), "group windows");
                                }},
            DesktopAppBarAction{groupui::glyph::Pencil, QStringLiteral("Editar grupo"), [self] {
                                    if (self)
                                        fireAndForget(self->editGroup(), "group edit");
                                }}};
}

void StudyGroupDetailScreen::rebuildAppBar()
{
    const std::optional<StudyCycleGroup> g = group();
    // What the bar draws from the group: label, icon and colour. While these stay the same the bar
    // is kept, because the options menu is a child of a button in the bar and replacing the bar
    // would take an open menu with it. The key is empty when there is no group.
    const QString key = g ? (g->label + QLatin1Char('|') + g->iconName + QLatin1Char('|') + g->colorHex) : QString();
    if (m_bar && key == m_barKey)
        return;
    m_barKey = key;
    const QPointer<StudyGroupDetailScreen> self(this);
    CustomAppBarOptions bar;
    bar.title = g ? g->label : QStringLiteral("Grupo");
    bar.showBack = true;
    bar.showAiButton = true;
    bar.featureIcon = StudyCycleVisuals::iconFor(g ? g->iconName : QString()).codePoint;
    bar.featureIconColor = groupui::groupColor(g ? g->colorHex : QString::fromLatin1(StudyCycleVisuals::defaultColor));
    bar.desktopActions = desktopActions();
    if (g) {
        const auto menuButton = [self](const QString &name) {
            auto *button = new AppBarIconButton(groupui::glyph::EllipsisVertical, name);
            button->setAccessibleName(name);
            button->setCursor(Qt::PointingHandCursor);
            // The menu is made anew on each press, so its entries follow the group and the library
            // access of that moment. It deletes itself on closing, and popup returns at once
            // instead of waiting for a choice.
            button->onPressed = [self, button] {
                if (!self)
                    return;
                QMenu *menu = self->makeMenu(button);
                menu->setAttribute(Qt::WA_DeleteOnClose);
                menu->popup(button->mapToGlobal(QPoint(0, button->height())));
            };
            return button;
        };
        // Edit and options travel as one widget in the phone actions. The desktop bar has its edit
        // action in desktopActions, so it needs just the options button, and that is a second
        // instance because a widget can sit in one place only.
        auto *phone = new QWidget;
        auto *row = new QHBoxLayout(phone);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *edit = new AppBarIconButton(groupui::glyph::Pencil, QStringLiteral("Editar grupo"));
        edit->setAccessibleName(QStringLiteral("Editar grupo"));
        edit->setCursor(Qt::PointingHandCursor);
        edit->onPressed = [self] {
            if (self)
                fireAndForget(self->editGroup(), "group edit");
        };
        row->addWidget(edit);
        row->addWidget(menuButton(QStringLiteral("Opções do grupo")));
        bar.actions = {phone};
        bar.desktopTrailing = menuButton(QStringLiteral("Opções do grupo"));
    }
    auto *next = new CustomAppBar(std::move(bar));
    if (m_bar) {
        // replaceWidget keeps the position and hands back the layout item of the old bar, which
        // the caller then owns, hence the delete. The bar itself goes later, since the change may
        // have started from one of its own buttons.
        delete m_column->replaceWidget(m_bar, next);
        m_bar->hide();
        m_bar->deleteLater();
    } else {
        // The first bar goes above whatever the column holds.
        m_column->insertWidget(0, next);
    }
    m_bar = next;
}

void StudyGroupDetailScreen::followAppBar()
{
    // The bar is often kept, so the actions are set separately each time; they carry the busy
    // mark, which is not part of the bar's key.
    rebuildAppBar();
    if (m_bar)
        m_bar->setDesktopActions(desktopActions());
}

// ---- group menu ----

QList<StudyGroupDetailScreen::MenuItem> StudyGroupDetailScreen::menuItems() const
{
    const std::optional<StudyCycleGroup> g = group();
    if (!g)
        return {};
    QList<MenuItem> items{MenuItem::progress, MenuItem::exportGroup};
    // Either permission brings up the entry, and menuLabel words it by the stronger one: with
    // canPublish it offers to publish, with uploads alone it offers to send.
    if (m_libraryAccess.uploadsEnabled || m_libraryAccess.canPublish)
        items.append(MenuItem::publish);
    // Archive and restore share one place, chosen by whether the group is active.
    items.append(g->isActive ? MenuItem::archive : MenuItem::restore);
    items.append(MenuItem::remove);
    return items;
}

QString StudyGroupDetailScreen::menuLabel(MenuItem item, const LibraryAccess &access)
{
    switch (item) {
    case MenuItem::progress: return QStringLiteral("Progresso deste grupo");
    case MenuItem::exportGroup: return QStringLiteral("Exportar grupo (.kvx)");
    case MenuItem::publish: return access.canPublish ? QStringLiteral("Publicar na biblioteca") : QStringLiteral("Enviar para a biblioteca");
    case MenuItem::archive: return QStringLiteral("Arquivar grupo");
    case MenuItem::restore: return QStringLiteral("Reativar grupo");
    case MenuItem::remove: return QStringLiteral("Excluir grupo");
    }
    return {};
}

// Builds a menu for the current group; without one the menu has no entries. The given parent owns
// it unless the caller arranges an earlier deletion.
QMenu *StudyGroupDetailScreen::makeMenu(QWidget *parent)
{
    auto *menu = new QMenu(parent);
    menu->setStyleSheet(QString::fromLatin1(kDetailMenuStyle));
    menu->setAccessibleName(QStringLiteral("Opções do grupo"));
    const QPointer<StudyGroupDetailScreen> self(this);
    for (const MenuItem item : menuItems()) {
        const QColor tint = item == MenuItem::remove ? cyclehome::Red.color() : ui::color::TextBody.color();
        QAction *a = menu->addAction(ui::IconGlyph{detailMenuGlyph(item), kDetailMenuIcon, tint}.icon(), menuLabel(item, m_libraryAccess));
        // The item travels with the action as a number, so an entry can be recognised without
        // comparing its translated label.
        a->setData(int(item));
        connect(a, &QAction::triggered, this, [self, item] {
            if (self)
                self->runMenuItem(item);
        });
    }
    return menu;
}

void StudyGroupDetailScreen::runMenuItem(MenuItem item)
{
    // The group can disappear while the menu is open; the choice is then dropped. The item was
    // fixed when the menu was made, but it acts on the group as it is now.
    const std::optional<StudyCycleGroup> g = group();
    if (!g)
        return;
    switch (item) {
    case MenuItem::progress: pushCycleRoute(this, QStringLiteral("/ciclo-de-estudos/dashboard?range=12&group=") + g->id); break;
    case MenuItem::exportGroup: fireAndForget(exportGroup(*g), "group export"); break;
    case MenuItem::publish: fireAndForget(publish(*g), "group publish"); break;
    case MenuItem::archive: fireAndForget(archiveGroup(*g), "group archive"); break;
    case MenuItem::restore: fireAndForget(restoreGroup(*g), "group restore"); break;
    case MenuItem::remove: fireAndForget(deleteGroup(*g), "group delete"); break;
    }
}

// ---- filter, folds and tab ----

void StudyGroupDetailScreen::setFilter(TopicFilter filter)
{
    // Choosing the active filter again does nothing. A real change touches just the structure
    // column, where new chips are made and sections are placed or hidden.
    if (filter == m_filter)
        return;
    m_filter = filter;
    if (const std::optional<StudyCycleGroup> g = group())
        buildStructure(*g);
}

void StudyGroupDetailScreen::toggleFold(const QString &subjectId)
{
    // The set holds the ids of folded subjects. remove answers whether the id was in it, so a
    // folded subject is unfolded by the call itself and an open one is added. Since ids are stored
    // rather than widgets, a fold outlasts the section that showed it.
    if (!m_collapsed.remove(subjectId))
        m_collapsed.insert(subjectId);
    if (const std::optional<StudyCycleGroup> g = group())
        buildStructure(*g);
}

// Lists the sections in the order of the column, from top to bottom. Sections hidden by the filter
// are not in the layout and so are missing here, although m_sections still holds them.
QList<SubjectSection *> StudyGroupDetailScreen::sections() const
{
    QList<SubjectSection *> out;
    if (!m_structureBox)
        return out;
    for (int i = 0; i < m_structureBox->count(); ++i)
        if (auto *s = qobject_cast<SubjectSection *>(m_structureBox->itemAt(i)->widget()))
            out.append(s);
    return out;
}

// ---- body ----

void StudyGroupDetailScreen::setContent(QWidget *content)
{
    // Swaps in the spinner or the not-found view; placeColumns does its own swap for frames.
    if (m_content == content)
        return;
    // The columns are taken back before the old content is scheduled for deletion, because they
    // would otherwise be destroyed along with it.
    if (m_frame)
        m_frame->takeColumns();
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    m_frame = qobject_cast<GroupDetailFrame *>(content);
    if (!m_frame) {
        // Without a frame nobody places the columns, so they are hidden until placeColumns gives
        // them to a new one.
        if (m_summary)
            m_summary->hide();
        if (m_structure)
            m_structure->hide();
    }
    m_body->layout()->addWidget(content);
    content->show();
}

void StudyGroupDetailScreen::placeColumns(bool desktop)
{
    const std::optional<StudyCycleGroup> g = group();
    const QColor color = groupui::groupColor(g ? g->colorHex : QString());
    GroupDetailFrame *frame = nullptr;
    // The new frame takes the same two columns, so the old one has to let go of them first; their
    // contents survive the change of layout.
    if (m_frame)
        m_frame->takeColumns();
    if (desktop) {
        frame = new GroupDetailDesktop(m_summary, m_structure);
    } else {
        const QPointer<StudyGroupDetailScreen> self(this);
        auto *phone = new GroupDetailPhone(Responsive(this), m_summary, m_structure, color, m_mobileTab, [self]() -> QCoro::Task<> {
            if (!self)
                return detailNothing();
            return self->refreshAll();
        });
        // The chosen tab is kept in the screen, not in the frame. Widening to two columns and
        // narrowing again therefore opens the phone layout on the tab that was last in use.
        connect(phone, &GroupDetailPhone::tabChanged, this, [this](int index) { m_mobileTab = index; });
        phone->setContentsCount(g ? g->topicsCount() : 0);
        frame = phone;
    }
    m_frame = nullptr; // its columns are taken already
    auto *section = new ResponsiveSection(frame, kSectionMaxWidth);
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    // The content is the section around the frame, while m_frame points at the frame inside it.
    // Code that replaces the content works on the outer widget, and code that moves the columns on
    // the inner one.
    m_content = section;
    // Shown by rebuildBody once the columns are filled: each view shown into a shown column
    // would lay the whole column out again.
    section->hide();
    m_body->layout()->addWidget(section);
    m_frame = frame;
    m_frameDesktop = desktop;
    // A scroll towards sections whose tiles are still to come builds them before the frame
    // that shows them.
    for (QWidget *w = m_structure ? m_structure->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto *area = qobject_cast<QScrollArea *>(w)) {
            // The climb starts at the structure column and stops at the nearest scroll area above
            // it, the one whose movement brings sections into view. It works because the new frame
            // has already been placed in the body at this point.
            connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, area = QPointer<QScrollArea>(area)] {
                if (area)
                    buildSectionsNear(area);
            });
            break;
        }
}

void StudyGroupDetailScreen::rebuildBody()
{
    // Reached from redraw and from the resize filter. Nothing is built before the first show.
    if (!m_built || !m_body || !m_cycle || !m_blocks)
        return;
    const StudyCycleStatePtr state = m_cycle->state();
    if (!state && m_cycle->loading()) {
        // Loading may signal several times, so a spinner already in place is kept instead of being
        // restarted. A reload that still has a state does not come here and leaves the page
        // standing.
        if (!m_content || !m_content->findChild<FullscreenLoadingContent *>()) {
            auto *holder = new QWidget;
            auto *center = new QVBoxLayout(holder);
            center->addStretch(1);
            auto *spinner = new FullscreenLoadingContent(QString());
            spinner->setObjectName(QStringLiteral("groupSpinner"));
            center->addWidget(spinner, 0, Qt::AlignCenter);
            center->addStretch(1);
            setContent(holder);
        }
        return;
    }
    const std::optional<StudyCycleGroup> g = group();
    // Covers two cases: the state does not contain the id, or there is no state and loading has
    // ended. An existing not-found view is kept, as with the spinner.
    if (!g) {
        if (!qobject_cast<GroupNotFound *>(m_content.data())) {
            const QPointer<StudyGroupDetailScreen> self(this);
            setContent(new GroupNotFound([self] {
                if (self)
                    self->backToCycle();
            }));
        }
        return;
    }
    const bool desktop = availableWidth() >= kTwoColumnsFrom;
    // A frame is placed when there is none, as on the first build or after the spinner, or when
    // the width now asks for the other kind. Otherwise the frame stays and just the columns are
    // refreshed.
    const bool place = !m_frame || desktop != m_frameDesktop;
    if (place)
        placeColumns(desktop);
    // The count on the phone layout is refreshed on a kept frame too, since topics can change
    // without a new frame.
    if (auto *phone = qobject_cast<GroupDetailPhone *>(m_frame.data()))
        phone->setContentsCount(g->topicsCount());
    buildSummary(*g);
    buildStructure(*g);
    if (place)
        m_content->show();
}

// ---- summary ----

void StudyGroupDetailScreen::buildSummary(const StudyCycleGroup &g)
{
    const Responsive r(this);
    // Read without a null test: rebuildBody calls this only after finding the group, and that
    // needs a state. The round may be null, and the code below allows for it.
    const StudyCycleStatePtr state = m_cycle->state();
    const StudyCycleRoundBlocksPtr round = m_blocks->roundBlocks();
    const QPointer<StudyGroupDetailScreen> self(this);
    m_summaryBox->setSpacing(groupui::px(r.space(kSummaryGap)));
    const GroupSummaryView view = summaryViewOf(g);

    // 1. Hero, kept while its inputs stay (its ring does not grow again from nothing).
    QSet<QString> roundTopics;
    // Counts distinct topics of this group in the round. Three blocks with topics A, A and none
    // give 1, because the set holds A once and a block without a topic is left out.
    if (round)
        for (const StudyBlock &b : round->blocks)
            if (b.groupId == g.id && !b.topicId.isEmpty())
                roundTopics.insert(b.topicId);
    const HeroInputs heroInputs{view, state->poolMinutesWeek, int(roundTopics.size())};
    // A change in the view, the weekly pool or the topic count makes a new hero; otherwise the
    // same widget stays.
    if (!m_hero || m_heroInputs != heroInputs) {
        if (m_hero) {
            m_summaryBox->removeWidget(m_hero);
            m_hero->hide();
            m_hero->deleteLater();
        }
        m_hero = new GroupHero(r, g, heroInputs.pool, heroInputs.roundTopics,
                               [self] {
                                   if (self)
                                       fireAndForget(self->openWindows(), "group windows");
                               },
                               [self] {
                                   if (self)
                                       fireAndForget(self->editGroup(), "group edit");
                               });
        m_heroInputs = heroInputs;
        m_summaryBox->insertWidget(0, m_hero);
    }
    m_hero->show();
    // The cards between the hero and the panel each stay while what they read stays; their
    // actions read the group of the moment they run.
    const auto refresh = [](QPointer<QWidget> &slot, bool shown, bool same, const std::function<QWidget *()> &make) {
        // A card is dropped when it should no longer show or when its key differs, and it is made
        // when it should show and the slot is empty. A shown card with an equal key passes both
        // tests untouched. Placing it in the column is left to syncColumn at the end.
        if (slot && (!shown || !same)) {
            slot->hide();
            slot->deleteLater();
            slot = nullptr;
        }
        if (shown && !slot)
            slot = make();
    };
    // 2. Stage prompt.
    const bool promptShown = g.askStage && g.isActive;
    refresh(m_prompt, promptShown, m_promptKey == view, [&]() -> QWidget * {
        return new StagePromptBanner(r, g, m_cycle, [self]() -> QCoro::Task<> {
            const std::optional<StudyCycleGroup> now = self ? self->group() : std::nullopt;
            if (!now)
                return detailNothing();
            return self->resolveDeadline(*now);
        }, this);
    });
    // Stored after the comparison above, which needs the previous value. It is stored even when no
    // prompt shows, which does no harm because an empty slot is filled whatever the key says.
    m_promptKey = view;
    // 3. Deadline banner or coverage.
    const bool deadlineShown = g.deadlinePassed && g.isActive;
    // Banner and coverage share one slot and exclude each other. An inactive group whose deadline
    // has passed gets neither: the first test wants an active group, the second a deadline that
    // has not passed.
    const bool coverageShown = !deadlineShown && g.mode == StudyGroupMode::planejado && g.effectiveTargetDate && !g.deadlinePassed
                            && g.coverage.planRatio;
    refresh(m_banner, deadlineShown || coverageShown, m_bannerKey == view, [&]() -> QWidget * {
        if (deadlineShown)
            return new DeadlinePassedBanner(r, g, [self] {
                if (self)
                    if (const std::optional<StudyCycleGroup> now = self->group())
                        fireAndForget(self->resolveDeadline(*now), "group deadline");
            }, false);
        return new CoverageCard(r, g, [self] {
            if (!self)
                return;
            // The filter changes the structure column alone, so on the phone the tap must also
            // move to the other tab. The desktop layout has no tabs and phoneLayout gives null
            // there.
            self->setFilter(TopicFilter::outOfScope);
            if (GroupDetailPhone *phone = self->phoneLayout())
                phone->setTab(1);
        });
    });
    m_bannerKey = view;
    // 4. Next block or priority.
    const std::optional<StudyBlock> next = g.isActive ? m_blocks->nextBlockOf(g.id) : std::nullopt;
    // The priority card needs a round that is missing or has no blocks at all. A round with two
    // blocks of another group shows no card here, even if this group holds the top priority.
    const bool priorityShown = !next && (!round || round->blocks.isEmpty()) && state->topPriority && state->topPriority->groupId == g.id;
    // The busy flag belongs to the key because blockActions reads it once, when the card is made;
    // a change of busy therefore has to make a new card.
    const NowKey nowKey{next, priorityShown ? state->topPriority : std::nullopt, m_blocks->busy() || m_cycle->busy(), g.focusKind};
    refresh(m_nowCard, next || priorityShown, m_nowKey == nowKey, [&]() -> QWidget * {
        if (next) {
            CycleNowCardInput in{CycleNow{*next, CycleNowKind::next, std::nullopt}, blockActions(), false, false, false,
                                 QStringLiteral("PRÓXIMO DESTE CICLO")};
            return new CycleNowCard(r, std::move(in));
        }
        // Reached only when priorityShown held, so the value is present. The copy lets the actions
        // below work with the priority the card shows, even after the controller has moved to
        // another state.
        const StudyCyclePriority priority = *state->topPriority;
        StudyCyclePriorityCardInput in;
        in.priority = priority;
        in.groupFocusKind = g.focusKind;
        in.onStudy = [self, priority] {
            if (self)
                openTimerForTopic(self, StudyTopicRef::fromPriority(priority),
                                  std::clamp(priority.remainingMinutes(), kPriorityMinMinutes, kPriorityMaxMinutes));
        };
        in.onRecord = [self, priority] {
            if (self)
                fireAndForget(self->markPriorityManual(priority), "priority manual");
        };
        return new StudyCyclePriorityCard(r, std::move(in));
    });
    m_nowKey = nowKey;
    // 5. Exam card.
    const ExamKey examKey{view.head, state->examEventOf(g.id), m_cycle->busy()};
    // The key takes the group without its subjects, the exam event and the busy flag. The topic
    // figures kept beside the head in the view are left out, so they do not make a new card by
    // themselves. List groups and inactive ones have no exam card.
    refresh(m_examCard, g.isActive && !g.isList(), m_examKey == examKey, [&]() -> QWidget * {
        GroupExamCard::Actions acts;
        acts.onEditDate = [self] {
            if (self)
                fireAndForget(self->editGroup(), "group edit");
        };
        acts.onSwitchOn = [self] {
            if (self)
                if (const std::optional<StudyCycleGroup> now = self->group())
                    fireAndForget(self->quickExam(*now), "quick exam");
        };
        acts.onAdjust = [self] {
            if (self && self->m_cycle)
                if (const std::optional<StudyCycleGroup> now = self->group())
                    fireAndForget(ExamEventSheet::show(self, self->m_cycle, *now), "exam event");
        };
        return new GroupExamCard(r, g, examKey.exam, examKey.busy, std::move(acts));
    });
    m_examKey = examKey;
    // 6. Distribution, kept across redraws with its open flag.
    const QList<StudyBlock> blocks = round ? round->blocks : QList<StudyBlock>{};
    const QString subtitle = g.mode == StudyGroupMode::rodizio ? QStringLiteral("Sessões por matéria e quanto cada uma leva")
                                                              : QStringLiteral("Peso, dificuldade e horas de cada matéria");
    // The panel is made once. When the group has no topics or is a list it is hidden rather than
    // deleted, so its open state and its content are still there when it returns.
    if (g.topicsCount() > 0 && !g.isList()) {
        if (!m_distributionPanel) {
            // Folded at first: the distribution is built when the panel first opens, and a
            // folded panel takes the latest figures when it opens again.
            m_distributionPanel = new CollapsiblePanel(r, groupui::glyph::PieChart, QStringLiteral("Como o tempo se divide"), subtitle, nullptr, false);
            m_distributionPanel->onToggled = [self](bool open) {
                // Runs long after this build, so it asks the controllers for the present state and
                // blocks instead of capturing those at hand now. Closing needs no work, and
                // opening without a state leaves the content as it was.
                if (!open || !self || !self->m_distributionPanel || !self->m_cycle || !self->m_blocks || !self->m_cycle->state())
                    return;
                const StudyCycleRoundBlocksPtr now = self->m_blocks->roundBlocks();
                const QList<StudyBlock> nowBlocks = now ? now->blocks : QList<StudyBlock>{};
                if (!self->m_distribution) {
                    auto *panel = new DistributionPanel(self->m_cycle, self->m_cycle->state(), self->m_groupId, nowBlocks);
                    self->m_distribution = panel;
                    self->m_distributionPanel->setContent(panel);
                } else {
                    self->m_distribution->setData(self->m_cycle->state(), nowBlocks);
                }
            };
            m_summaryBox->addWidget(m_distributionPanel);
        } else {
            // An open panel takes the new figures on each redraw, while a folded one waits for
            // onToggled.
            if (m_distribution && m_distributionPanel->isOpen())
                m_distribution->setData(state, blocks);
            if (m_distributionSubtitle != subtitle)
                m_distributionPanel->setSubtitle(subtitle);
        }
        m_distributionSubtitle = subtitle;
        m_distributionPanel->show();
    } else if (m_distributionPanel) {
        m_distributionPanel->hide();
    }
    // The column in order; only what left is taken out and only what came is put in.
    QList<QWidget *> desired;
    // isHidden reports the panel's own flag, set by the show or hide just above, and not whether
    // it is on the screen. The test therefore holds while the whole section is still hidden during
    // the first build. A hidden panel leaves the layout, so no gap remains in its place.
    for (QWidget *w : {m_hero.data(), m_prompt.data(), m_banner.data(), m_nowCard.data(), m_examCard.data(),
                       static_cast<QWidget *>(m_distributionPanel.data())})
        if (w && (w != m_distributionPanel || !m_distributionPanel->isHidden()))
            desired.append(w);
    syncColumn(m_summaryBox, desired);
}

StudyGroupDetailScreen::GroupSummaryView StudyGroupDetailScreen::summaryViewOf(const StudyCycleGroup &g)
{
    GroupSummaryView view;
    // The subjects are dropped from the copy and replaced by figures drawn from them, so comparing
    // two views does not go through the topics. Renaming a topic leaves the view equal, and the
    // cards standing, unless another field of the group changes with it.
    view.head = g;
    view.head.allSubjects.clear();
    view.topics = g.topicsCount();
    view.mastered = g.topicsMastered();
    view.listDone = g.listDone();
    view.outOfScope = g.topicsOutOfScope();
    view.inScope = int(g.topicsInScope().size());
    view.secondPhase = g.hasSecondPhaseSubject();
    return view;
}

// ---- structure ----

void StudyGroupDetailScreen::buildStructure(const StudyCycleGroup &g)
{
    const Responsive r(this);
    const StudyCycleStatePtr state = m_cycle ? m_cycle->state() : nullptr;
    const bool busy = m_cycle && m_cycle->busy();
    const QColor color = groupui::groupColor(g.colorHex);
    const QPointer<StudyGroupDetailScreen> self(this);
    const QList<StudyCycleSubject> subjects = g.subjects();
    // Must test the same conditions as the loop that adds the hints further down, because the head
    // is reused on the strength of this answer.
    const bool anyHint = std::any_of(subjects.begin(), subjects.end(), [&](const StudyCycleSubject &s) {
        return s.struggling && g.isActive && g.mode == StudyGroupMode::planejado;
    });
    // The header, the chips and the empty view stay while what they show stays; the
    // column is laid out again only when its sequence of views changes.
    const QString headKey = QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(subjects.size() > 1)
                                .arg(int(m_filter))
                                .arg(g.colorHex)
                                .arg(!g.isList() && g.topicsCount() > 0)
                                .arg(subjects.isEmpty());
    // Hints are kept in the same list as the head, so the head can be reused only when there are
    // none now and there were none last time; old hints would otherwise return with it. In the
    // key, going from two subjects to three changes nothing, while going from one to two does,
    // because the order button appears.
    const bool keepHead = !anyHint && !m_structureHints && headKey == m_structureHeadKey && !m_structureItems.isEmpty();
    m_structureHeadKey = headKey;
    m_structureHints = anyHint;
    QList<QWidget *> desired;
    if (keepHead) {
        for (const QPointer<QWidget> &w : std::as_const(m_structureItems))
            if (w)
                desired.append(w);
    } else {
        // Takes away the head and the hints but not the sections, which are tracked in m_sections.
        dropItems(m_structureItems);
    }
    m_structureBox->setSpacing(groupui::px(r.space(kStructureGap)));
    // Views added without keep are owned by the head list and dropped at its next rebuild.
    // Sections pass keep, since they must survive that.
    const auto add = [&](QWidget *w, bool keep = false) {
        desired.append(w);
        if (!keep)
            m_structureItems.append(w);
    };
    // The sections stay put when only the head above them changes.
    const auto place = [&] { syncColumn(m_structureBox, desired); };

    // 1. Header row.
    if (!keepHead) {
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(groupui::px(r.space(4)));
    row->addWidget(cycleText(r, QStringLiteral("Matérias e conteúdos"), 16, ui::FontWeight::Bold, cyclehome::White), 1);
    // A single subject has nothing to put in order.
    if (subjects.size() > 1) {
        CycleButton *order = CycleButton::text(r, QStringLiteral("Ordenar"), cyclehome::Grey.color(), [self] {
            if (self)
                if (const std::optional<StudyCycleGroup> now = self->group())
                    fireAndForget(self->reorderSubjects(*now), "reorder subjects");
        });
        // Remembered so that the busy flag can be applied later without rebuilding the head.
        m_orderButton = order;
        row->addWidget(order);
    }
    CycleButtonStyle addStyle;
    addStyle.foreground = groupui::readable(color);
    addStyle.paddingH = 8;
    auto *addSubjectButton = new CycleButton(r, QStringLiteral("Matéria"), groupui::glyph::Plus, addStyle, [self] {
        if (self)
            if (const std::optional<StudyCycleGroup> now = self->group())
                fireAndForget(self->addSubject(*now), "add subject");
    });
    m_addSubjectButton = addSubjectButton;
    row->addWidget(addSubjectButton);
    add(header);

    // 2. Filter chips.
    if (!g.isList() && g.topicsCount() > 0) {
        auto *chips = new QScrollArea;
        chips->setFrameShape(QFrame::NoFrame);
        chips->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        chips->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        chips->setWidgetResizable(true);
        // The row lies on the page: no surface of its own.
        QPalette clear = chips->palette();
        clear.setColor(QPalette::Window, Qt::transparent);
        clear.setColor(QPalette::Base, Qt::transparent);
        chips->setPalette(clear);
        chips->viewport()->setPalette(clear);
        chips->viewport()->setAutoFillBackground(false);
        auto *strip = new QWidget;
        strip->setPalette(clear);
        strip->setAutoFillBackground(false);
        auto *chipRow = new QHBoxLayout(strip);
        chipRow->setContentsMargins(0, 0, 0, 0);
        chipRow->setSpacing(groupui::px(r.space(kDetailChipGap)));
        for (const TopicFilter f : topicFilters()) {
            chipRow->addWidget(filterChip(r, topicFilterLabel(f), f == m_filter, color, [self, f] {
                if (self)
                    self->setFilter(f);
            }));
        }
        chipRow->addStretch(1);
        chips->setWidget(strip);
        // With both scroll bars off, the area is made exactly as tall as its row; a scroll area's
        // own height hint would not follow the chips.
        chips->setFixedHeight(strip->sizeHint().height());
        ui::enableBouncingScroll(chips);
        add(chips);
    }
    if (subjects.isEmpty()) {
        add(new EmptyStructure(r, color, [self] {
            if (self)
                if (const std::optional<StudyCycleGroup> now = self->group())
                    fireAndForget(self->addSubject(*now), "add subject");
        }));
    }
    } // the head

    // The head's buttons follow the busy flag in place.
    for (QWidget *button : {m_orderButton.data(), m_addSubjectButton.data()})
        if (button)
            button->setEnabled(!busy);

    // 3. No subject yet.
    if (subjects.isEmpty()) {
        // Includes the sections a filter was hiding, since none of them has a subject any more.
        for (const QPointer<SubjectSection> &s : std::as_const(m_sections))
            if (s) {
                s->hide();
                s->deleteLater();
            }
        m_sections.clear();
        place();
        return;
    }

    // 4. The subjects in server order, each after its struggle hint.
    QHash<QString, QPointer<SubjectSection>> old = std::move(m_sections);
    // Emptied explicitly because a moved-from container has no promised content. The loop moves
    // the sections still needed back from old, and what remains there at the end belongs to
    // subjects that are gone.
    m_sections.clear();
    // Adds up the estimated heights of new sections only; kept sections have their widgets already
    // and do not count.
    int estimatedTop = 0;
    for (const StudyCycleSubject &subject : subjects) {
        if (subject.struggling && g.isActive && g.mode == StudyGroupMode::planejado) {
            // Added before the filter is asked, so the hint shows even when the filter leaves its
            // subject out. Hints are made anew on each build, and their busy state is given at
            // that moment.
            add(new StruggleHint(r, subject, color, busy,
                                 [self, g, subject] {
                                     if (self)
                                         fireAndForget(self->raiseDifficulty(g, subject), "raise difficulty");
                                 },
                                 [self, subject] {
                                     if (self)
                                         fireAndForget(self->dismissHint(subject), "dismiss hint");
                                 }));
        }
        QPointer<SubjectSection> section = old.take(subject.id);
        // A section that leaves the layout remains a child of the column and would still be drawn,
        // so it is hidden. It gets no new data while hidden; setData brings it up to date when the
        // filter admits it again. A subject without a section gets none made for it here.
        if (!SubjectSection::drawn(subject, m_filter)) {
            if (section) {
                section->hide();
                m_sections.insert(subject.id, section); // kept for when the filter lets it back
            }
            continue;
        }
        SubjectSectionInput in{g, subject, m_filter, state ? state->commitmentsOf(subject.id) : QList<StudyCommitment>{},
                               m_collapsed.contains(subject.id), busy};
        SubjectSectionActions acts;
        const QString sid = subject.id;
        acts.onToggleFold = [self, sid] {
            if (self)
                self->toggleFold(sid);
        };
        // Group and subject are captured by value, because the local list they come from is gone
        // when the action runs. A kept section receives fresh copies with the next setData, so its
        // actions do not fall behind the last build.
        acts.onAddTopics = [self, g, subject] {
            if (self)
                fireAndForget(self->addTopic(g, subject), "add topics");
        };
        acts.onEditSubject = [self, g, subject] {
            if (self)
                fireAndForget(self->editSubject(g, subject), "edit subject");
        };
        acts.onDeleteSubject = [self, subject] {
            if (self)
                fireAndForget(self->deleteSubject(subject), "delete subject");
        };
        acts.onReorderTopics = [self, g, subject] {
            if (self)
                fireAndForget(self->reorderTopics(g, subject), "reorder topics");
        };
        acts.onCommitments = [self, g, subject] {
            if (self)
                fireAndForget(self->commitments(g, subject), "commitments");
        };
        acts.onStudy = [self, g, subject](StudyCycleTopic t) {
            if (self)
                self->studyTopic(g, subject, t);
        };
        acts.onTopicAction = [self, g, subject](StudyCycleTopic t, TopicAction a) {
            if (self)
                fireAndForget(self->onTopicAction(g, subject, std::move(t), a), "topic action");
        };
        acts.onListToggle = [self](StudyCycleTopic t, bool ticked) {
            if (self)
                fireAndForget(self->toggleListItem(std::move(t), ticked), "list item");
        };
        if (section) {
            // Updating in place keeps the widget and its position, so syncColumn has nothing to
            // move for it.
            section->setData(std::move(in), std::move(acts));
        } else {
            // Decided before the section's own height is added. With an estimate of 900 and a gap
            // of 12 the tops are 0, 912 and 1824, so the third section is the first to be
            // deferred, and the first new one has its tiles at once. The estimate has to come
            // before the input is moved into the section.
            in.deferTiles = estimatedTop > kEagerStructureHeight;
            estimatedTop += SubjectSection::estimatedHeight(r, in) + groupui::px(r.space(kStructureGap));
            section = new SubjectSection(r, std::move(in), std::move(acts));
        }
        add(section, true);
        m_sections.insert(subject.id, section);
    }
    for (const QPointer<SubjectSection> &s : std::as_const(old))
        if (s) {
            s->hide();
            s->deleteLater();
        }
    place();
    scheduleDeferredSections();
}

void StudyGroupDetailScreen::scheduleDeferredSections()
{
    // One timer at a time: several redraws in a row would otherwise queue several builds for the
    // same turn.
    if (m_deferredScheduled)
        return;
    const bool any = std::any_of(m_sections.cbegin(), m_sections.cend(), [](const QPointer<SubjectSection> &s) { return s && s->tilesDeferred(); });
    if (!any)
        return;
    m_deferredScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the build, because buildDeferredSection asks for the next turn itself and
        // would be refused while the flag stands. With four deferred sections this gives four
        // turns, after which the check above finds none and the chain ends. The timer is bound to
        // the screen and does not fire once it is gone.
        m_deferredScheduled = false;
        buildDeferredSection();
    });
}

void StudyGroupDetailScreen::buildSectionsNear(QScrollArea *area)
{
    // The viewport and one viewport's height on either side.
    QWidget *port = area->viewport();
    // In coordinates of the viewport: with a height of 800 the reach runs from -800 up to 1600, so
    // a section starting at 1500 gets its tiles and one starting at 1700 waits.
    const QRect reach = port->rect().adjusted(0, -port->height(), 0, port->height());
    for (SubjectSection *section : sections())
        if (section->tilesDeferred() && section->isVisible() && port->isAncestorOf(section)
            && QRect(section->mapTo(port, QPoint(0, 0)), section->size()).intersects(reach))
            section->ensureTiles();
}

void StudyGroupDetailScreen::buildDeferredSection()
{
    // Down the column first; then the sections the filter hides, so none stays deferred.
    bool built = false;
    // Stops at the first section that reports a build, which limits the work of one turn to a
    // single section.
    for (SubjectSection *section : sections())
        if ((built = section->ensureTiles()))
            break;
    // Reached when the column had nothing left to build. The hidden sections come in the order of
    // the hash, which is not that of the subjects and does not matter while they are out of sight.
    if (!built)
        for (const QPointer<SubjectSection> &s : std::as_const(m_sections))
            if (s && s->ensureTiles())
                break;
    // Keeps the chain going until no section is deferred.
    scheduleDeferredSections();
}

// ---- the now card's table ----

CycleHomeActions StudyGroupDetailScreen::blockActions()
{
    const QPointer<StudyGroupDetailScreen> self(this);
    const QPointer<StudyBlockController> blocks(m_blocks);
    using Block = CycleHomeActions::BlockAction;
    // Turns a free function taking the parent widget, the controller and the block into an action
    // of the card. Both pointers are checked when the action runs, as the card's handler may
    // outlive either.
    const auto flow = [self, blocks](QCoro::Task<> (*run)(QWidget *, StudyBlockController *, StudyBlock)) -> Block {
        return [self, blocks, run](StudyBlock b) -> QCoro::Task<> {
            if (!self || !blocks)
                return detailNothing();
            return run(self, blocks, std::move(b));
        };
    };
    const Block study = [self](StudyBlock b) -> QCoro::Task<> {
        if (self)
            openTimerForBlock(self, b);
        return detailNothing();
    };
    const Block edit = [self, blocks](StudyBlock b) -> QCoro::Task<> {
        if (!self || !blocks)
            return detailNothing();
        return BlockEditSheet::show(self, std::move(b), blocks);
    };
    // An empty action tells the caller that the block has no tool; the route is asked for first,
    // so no action is made that would lead nowhere.
    const CycleHomeActions::ToolActionFor tool = [self](const StudyBlock &b) -> CycleHomeActions::Action {
        if (!blockToolRoute(b))
            return {};
        return [self, b]() -> QCoro::Task<> {
            if (self)
                openBlockTool(self, b);
            return detailNothing();
        };
    };
    // Busy in either controller blocks the card. The value is fixed at this moment, and NowKey
    // holds the same flag so that a change leads to a new table.
    const bool busy = (m_blocks && m_blocks->busy()) || (m_cycle && m_cycle->busy());
    // Starts from a table of actions that do nothing, so entries not replaced here stay without
    // effect. The arguments go by position, and several share one type, so a swapped pair would
    // still compile.
    return CycleHomeActions::noop().copyWith(busy, study, flow(&completeBlockFlow), flow(&skipBlockFlow), edit, flow(&needMoreTimeFlow), tool);
}

} // namespace kelvra

#include "moc_study_group_detail_screen.cpp"
