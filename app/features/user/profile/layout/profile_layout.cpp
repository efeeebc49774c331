/*
 * Turns a loaded profile into a scrolling page and keeps it in step with its controller. Each
 * notification goes to onControllerUpdate, which either celebrates a claimed reward or calls
 * rebuild; rebuild discards the rows and has a temporary ProfileSections make new ones for the
 * current width. The sections reach back through action callbacks, which push a route or start one
 * of the coroutines for emblems, medals and goals. Those coroutines and callbacks can outlast the
 * page, so they hold it through a guarded pointer wherever they use it later.
 */
#include "features/user/profile/layout/profile_layout.h"

#include "core/motion/app_entrance.h"
#include "core/motion/app_motion.h"
#include "core/utils/audio_helper.h"
#include "core/widgets/app_message.h"
#include "core/router/home_routes.h"
#include "features/user/profile/controllers/profile_controller.h"
#include "features/user/profile/layout/profile_sections.h"
#include "features/user/profile/models/showcase_achievements.h"
#include "features/user/profile/services/profile_page_service.h"
#include "features/user/profile/widgets/editors/emblem_picker.h"
#include "features/user/profile/widgets/editors/goal_editor.h"
#include "features/user/profile/widgets/editors/medal_editor.h"
#include "platform/async/async.h"
#include "platform/json/json.h"
#include "platform/ui/confetti_emitter.h"
#include "platform/ui/pull_to_refresh.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kelvra {

namespace {
// Holds the picker override shared by all pages. It starts as an empty function, which pickEmblems
// takes as a request for the normal picker.
ProfileLayout::EmblemPicker &layoutEmblemPicker()
{
    static ProfileLayout::EmblemPicker picker;
    return picker;
}

ui::ConfettiSpec claimConfetti()
{
    ui::ConfettiSpec s;
    s.burstDuration = std::chrono::milliseconds(900);
    s.particlesPerEmission = 18;
    s.emissionFrequency = 0.02;
    s.minBlastForce = 7;
    s.maxBlastForce = 18;
    s.gravity = 0.28;
    s.drag = 0.05;
    s.minimumSize = {20, 10};
    s.maximumSize = {30, 15};
    s.colors = {QColor(0xFFECC855), QColor(0xFF8B45A3), QColor(0xFFAB68C4), QColor(0xFF4CAF50)};
    s.origin = {0.5, 0};
    return s;
}
} // namespace

void ProfileLayout::setEmblemPicker(EmblemPicker picker)
{
    layoutEmblemPicker() = std::move(picker);
}

ProfileLayout::ProfileLayout(ProfileController *controller, QWidget *parent) : QWidget(parent), m_ctrl(controller)
{
    setObjectName(QStringLiteral("ProfileLayout"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("ProfileScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    auto *holder = new QWidget;
    holder->setAutoFillBackground(false);
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->setSpacing(0);
    m_column = new QWidget;
    m_column->setObjectName(QStringLiteral("ProfileColumn"));
    m_rows = new QVBoxLayout(m_column);
    m_rows->setSpacing(0);
    centre->addWidget(m_column, 1);
    m_scroll->setWidget(holder);
    outer->addWidget(m_scroll);
    QPointer<ProfileController> ctrl = m_ctrl;
    ui::PullToRefresh::attach(m_scroll, [ctrl]() -> QCoro::Task<> {
        if (ctrl)
            co_await ctrl->refresh();
    });
    // The confetti layer is in no layout: its geometry is set by hand here and in resizeEvent, and
    // it is raised so that it stays above the scroll area.
    m_confetti = new ui::ConfettiEmitter(claimConfetti(), this);
    m_confetti->setGeometry(rect());
    m_confetti->raise();
    if (m_ctrl)
        connect(m_ctrl, &ProfileController::changed, this, &ProfileLayout::onControllerUpdate);
    // rebuild() chooses the arrangement from m_wide, so the flag is set before the first call.
    m_wide = width() >= ProfileSections::kWideFrom;
    rebuild();
}

ProfileLayout::~ProfileLayout()
{
    // Children are deleted later, by the QWidget destructor, so the emitter still exists at this
    // point.
    if (m_confetti)
        m_confetti->stop();
}

void ProfileLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_confetti->setGeometry(rect());
    m_confetti->raise();
    const bool wide = event->size().width() >= ProfileSections::kWideFrom;
    m_column->setMaximumWidth(wide ? kMaxWidth : QWIDGETSIZE_MAX);
    // Rows are rebuilt only when the breakpoint is crossed; other resizes just let the layouts
    // stretch them.
    if (wide != m_wide) {
        m_wide = wide;
        rebuild();
    }
}

// A pending reward is handled instead of a rebuild. Consuming it notifies again, and that nested
// call finds no reward and rebuilds the page, so the outer call returns without doing the same
// work twice.
void ProfileLayout::onControllerUpdate()
{
    if (!m_ctrl)
        return;
    if (const auto reward = m_ctrl->claimReward()) {
        if (!AppMotion::isReduced())
            m_confetti->play();
        fireAndForget(AudioHelper::play(QStringLiteral("xp")), "profile claim sound");
        // Haptic feedback has no desktop counterpart.
        AppMessage::success(this, QStringLiteral("Missão concluída · +%1 XP").arg(*reward), {.duration = kRewardToast});
        ++m_celebrations;
        m_ctrl->consumeClaimReward(); // notifies again, with no reward left
        return;
    }
    rebuild();
}

// Without a controller or a loaded showcase it returns before touching anything, so the rows
// already shown stay. m_built also stays unset then, which saves the entrance for the first build
// that has data.
void ProfileLayout::rebuild()
{
    if (!m_ctrl || !m_ctrl->showcase())
        return;
    // Read before the rows are removed, because the bar's range shrinks with the content; the
    // value is given back at the end.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // takeAt hands over only the layout item: the widget stays a child of the column and has to be
    // hidden and deleted separately. deleteLater also keeps a widget alive until control returns
    // to the event loop, in case its own handler led to this rebuild.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_entries.clear();

    QPointer<ProfileLayout> self(this);
    ProfileSectionActions actions;
    actions.push = [self](const QString &location) {
        if (self)
            pushFrom(self, location);
    };
    actions.pickEmblems = [self](const ShowcaseAchievements &block) {
        if (self)
            fireAndForget(self->pickEmblems(block), "profile emblem pick");
    };
    actions.editMedal = [self](std::optional<OlympicMedal> medal) {
        if (self)
            fireAndForget(self->editMedal(std::move(medal)), "profile medal editor");
    };
    actions.editGoal = [self](std::optional<ProfileGoal> goal) {
        if (self)
            fireAndForget(self->editGoal(std::move(goal)), "profile goal editor");
    };
    // This object lives only until the end of the function while the widgets it makes stay on the
    // page, so their callbacks must hold copies and not refer to it.
    const ProfileSections sections(m_ctrl, m_wide, std::move(actions));
    const ProfileSections::Arrangement a = m_wide ? sections.desktop() : sections.mobile();
    const int inset = m_wide ? kDesktopInset : kPhoneInset;
    // In the phone form each row brings its own side inset, so the shared margins are zero except
    // at the bottom.
    m_rows->setContentsMargins(m_wide ? inset : 0, m_wide ? ProfileSections::kGap : 0, m_wide ? inset : 0, kBottomGap);
    m_hero = a.hero;
    if (!m_wide) {
        // The hero's phone form lays its lines out from its own left edge: it sits in the
        // same 16 px inset as the sections.
        auto *heroInset = new QWidget;
        auto *box = new QVBoxLayout(heroInset);
        box->setContentsMargins(kPhoneInset, kPhoneInset, kPhoneInset, 0);
        box->addWidget(a.hero);
        m_rows->addWidget(heroInset);
    } else {
        m_rows->addWidget(a.hero);
    }
    m_rows->addSpacing(ProfileSections::kGap);
    int index = 0;
    for (QWidget *entry : a.entries) {
        m_entries << entry;
        // Only the first build wraps an entry in AppEntrance, with its index. m_entries keeps the
        // bare section in both cases, so entries() does not depend on the wrapper.
        QWidget *placed = m_built ? entry : new AppEntrance(entry, index);
        if (!m_wide) {
            auto *inset16 = new QWidget;
            auto *box = new QVBoxLayout(inset16);
            box->setContentsMargins(kPhoneInset, 0, kPhoneInset, ProfileSections::kGap);
            box->addWidget(placed);
            m_rows->addWidget(inset16);
        } else {
            // The gap after the hero already precedes entry 0. In the phone form the gap is the
            // bottom margin of each inset box instead.
            if (index > 0)
                m_rows->addSpacing(ProfileSections::kGap);
            m_rows->addWidget(placed);
        }
        ++index;
    }
    m_rows->addStretch(1);
    m_built = true;
    m_scroll->verticalScrollBar()->setValue(scrolled);
}

// The block comes by value, so it lives in the coroutine frame across the awaits. The page may be
// destroyed during either await, hence the test of self after each one before this is used again.
QCoro::Task<> ProfileLayout::pickEmblems(ShowcaseAchievements block)
{
    QPointer<ProfileLayout> self(this);
    QStringList initial;
    // The shown emblems are preselected only if the owner pinned them; otherwise the picker starts
    // with no selection.
    if (block.pinned)
        for (const Achievement &a : block.showcase)
            initial << a.id;
    // A copy of the function is kept for the whole await, so setEmblemPicker can replace the
    // shared one meanwhile.
    EmblemPicker picker = layoutEmblemPicker() ? layoutEmblemPicker() : EmblemPicker(&pickShowcaseEmblems);
    const std::optional<QStringList> chosen = co_await picker(this, initial, int(block.slots));
    // No value means the picker was closed and nothing is saved. An empty list is a choice and is
    // saved as an empty array.
    if (!self || !chosen)
        co_return;
    Json ids = Json::array();
    for (const QString &id : *chosen)
        ids.push_back(id);
    Json patch{{"showcase_achievements", ids}};
    const std::optional<QString> error = co_await ProfilePageService::instance().saveSettingsPatch(std::move(patch));
    if (!self)
        co_return;
    // The returned error only selects the failure message; its own text is not shown.
    if (error)
        AppMessage::error(this, kEmblemsFailed);
    else
        AppMessage::success(this, kEmblemsSaved);
}

// The editor's result is dropped on purpose of the flow: neither outcome shows a message or
// rebuilds the page from here.
QCoro::Task<> ProfileLayout::editMedal(std::optional<OlympicMedal> existing)
{
    QCoro::Task<std::optional<bool>> editor = showMedalEditor(this, std::move(existing));
    (void)co_await std::move(editor);
}

QCoro::Task<> ProfileLayout::editGoal(std::optional<ProfileGoal> existing)
{
    QCoro::Task<std::optional<bool>> editor = showGoalEditor(this, std::move(existing));
    (void)co_await std::move(editor);
}

} // namespace kelvra

#include "moc_profile_layout.cpp"
