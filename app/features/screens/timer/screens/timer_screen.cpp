/*
 * Builds the focus timer page and keeps it in step with its TimerController, which owns the run,
 * the mode and the session waiting to be saved. Taps go to the controller, its changed signal
 * comes back to onControllerChanged, and that refreshes the face, texts and buttons before it
 * measures the page again. A finished session is held in m_capture until the save dialog settles
 * or discards it, and meanwhile the page offers no new run. Sheets and dialogs are coroutines that
 * hold a QPointer to the page and test it after each wait, because the page can close while they
 * are open.
 */
#include "features/screens/timer/screens/timer_screen.h"

#include "core/db/activity_item.h"
#include "core/router/app_router.h"
#include "core/services/app_tour_service.h"
#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/app_message.h"
#include "core/widgets/celebration_overlay.h"
#include "core/widgets/custom_app_bar.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/today_buttons.h"
#include "core/user/services/own_numbers.h"
#include "features/screens/study_cycle/widgets/study_topic_picker_sheet.h"
#include "core/models/timer_session_limits.h"
#include "features/screens/timer/ranking/timer_weekly_ranking_sheet.h"
#include "features/screens/timer/services/focus_cockpit_service.h"
#include "features/screens/timer/services/timer_beacon.h"
#include "core/services/timer_cache_service.h"
#include "features/screens/timer/services/timer_style_service.h"
#include "features/screens/timer/services/timer_tab_lock.h"
#include "core/services/user_activity_service.h"
#include "features/screens/timer/widgets/goal_edit_sheet.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "features/screens/timer/widgets/save_session_dialog.h"
#include "features/screens/timer/widgets/timer_face.h"
#include "features/screens/timer/widgets/timer_page_button.h"
#include "features/screens/timer/widgets/timer_screen_panels.h"
#include "features/screens/timer/widgets/timer_settings_sheet.h"
#include "features/screens/timer/widgets/timer_sheet.h"
#include "features/screens/timer/widgets/timer_target_sheet.h"
#include "platform/async/async.h"
#include "platform/async/timer_source.h"
#include "platform/backend_client/backend_error.h"
#include "platform/router/router.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/guided_tour.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QScrollArea>
#include <QTimer>
#include <QEvent>
#include <QUuid>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kTsFaceColumnMax = 560;
// Fixed width of a side column; the face takes what is left of the row, up to its own limit.
constexpr int kTsSideColumn = 360;
constexpr int kTsNarrowMax = 640;
constexpr char32_t kTsPlay = 0xE13C;     // play
constexpr char32_t kTsStop = 0xE167;     // square
constexpr char32_t kTsSkip = 0xE160;     // skip-forward
constexpr char32_t kTsPlus = 0xE13D;     // plus
constexpr char32_t kTsLink = 0xE102;     // link
constexpr char32_t kTsTarget = 0xE180;   // target
constexpr char32_t kTsSettings = 0xE154; // settings
constexpr char32_t kTsHistory = 0xE068;  // bar-chart
constexpr char32_t kTsTrophy = 0xE373;   // trophy
// From a minute of run on, throwing it away is asked first.
constexpr qint64 kTsAskFromSeconds = 60;
// Taken in turn by the student's own activities, by how many are already stored; the seventh would
// start over at the first colour.
constexpr QRgb kTsOwnColors[] = {0xFF29B6F6, 0xFFEC407A, 0xFF66BB6A, 0xFFFFA726, 0xFF26C6DA, 0xFFAB68C4};

// A row for buttons, centred and without margins of its own, so the face column's spacing alone
// sets the distance between rows. The layout is reached later through row->layout() when buttons
// are added or measured.
QWidget *tsFlowRow(QWidget *parent, const QString &name)
{
    auto *row = new QWidget(parent);
    row->setObjectName(name);
    auto *flow = new ui::FlowLayout(ui::space::GapSmall, row);
    flow->setCentredAlong(true);
    flow->setContentsMargins(0, 0, 0, 0);
    return row;
}

// The name field of "Nova atividade"; closes with the trimmed name.
QWidget *tsActivityForm()
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::GapLarge);
    col->addWidget(new ui::TextBlockView(QStringLiteral("Dê um nome curto para o que você faz no Modo Foco (até seis atividades no total)."),
                                         {14, ui::FontWeight::Regular, 0, 1.4}, ui::color::TextBody.color()));
    auto *field = new QLineEdit;
    field->setAccessibleName(QStringLiteral("Nome da atividade"));
    field->setMaxLength(24);
    field->setPlaceholderText(QStringLiteral("Ex.: Redação, Leitura, Lista de exercícios"));
    field->setStyleSheet(QStringLiteral("QLineEdit{background:#2E2E2E;color:white;border:1px solid #3D3D3D;border-radius:10px;padding:8px 10px;}"));
    field->setFont(ui::font(ui::TextStyle{14, ui::FontWeight::Regular}));
    col->addWidget(field);
    // The button's callback outlives this function, so it holds the field through a QPointer. A
    // blank name leaves the sheet open, because the sheet is closed just when some text remains
    // after trimming.
    QPointer<QLineEdit> f(field);
    col->addWidget(new TodayPrimaryButton(QStringLiteral("Adicionar"), kTsPlus, [f] {
        if (f && !f->text().trimmed().isEmpty())
            timerCloseSheet(f, f->text().trimmed());
    }, true));
    return body;
}
} // namespace

// Reads the route's loose map into typed arguments. Each key is checked by itself, so a missing or
// wrongly typed one is left unset and does not spoil the others; an extra that is not a map gives
// empty arguments.
TimerRouteArgs TimerRouteArgs::fromExtra(const QVariant &extra)
{
    TimerRouteArgs args;
    if (extra.typeId() != QMetaType::QVariantMap)
        return args;
    const QVariantMap map = extra.toMap();
    const QVariant topic = map.value(QStringLiteral("studyTopic"));
    if (topic.typeId() == QMetaType::QVariantMap) {
        // Written out as JSON and parsed again so that StudyTopicRef has a single reader, its
        // fromJson, whatever route the topic came by.
        const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(topic.toMap())).toJson(QJsonDocument::Compact);
        if (const auto json = parseJson(bytes))
            args.studyTopic = StudyTopicRef::fromJson(*json);
    }
    const QVariant key = map.value(QStringLiteral("activityKey"));
    if (key.typeId() == QMetaType::QString && !key.toString().isEmpty())
        args.activityKey = key.toString();
    const QVariant minutes = map.value(QStringLiteral("targetMinutes"));
    bool ok = false;
    const double value = minutes.toDouble(&ok);
    const bool numeric = minutes.typeId() == QMetaType::Int || minutes.typeId() == QMetaType::Double ||
                         minutes.typeId() == QMetaType::LongLong || minutes.typeId() == QMetaType::UInt;
    // NaN and infinity have no int value, so they are kept away from the cast.
    if (numeric && ok && std::isfinite(value))
        args.targetMinutes = int(std::trunc(value));
    return args;
}

// Takes the services, save steps, cockpit source and timers from deps when given and the app's
// defaults otherwise. The order of the body matters: the controller exists before the face and the
// button callbacks that use it, and the first refresh comes last, when each widget it touches has
// been made.
TimerScreen::TimerScreen(TimerRouteArgs args, TimerScreenDeps deps, QWidget *parent)
    : QWidget(parent), m_services(deps.services ? std::move(*deps.services) : TimerPageServices::defaults()),
      m_saveSteps(deps.saveSteps ? std::move(*deps.saveSteps) : TimerSaveSteps::defaults()),
      m_cockpit(deps.cockpit ? std::move(deps.cockpit) : [] { return FocusCockpitService::instance().value(); }),
      m_timers(deps.timers ? deps.timers : &TimerSource::system()), m_tourWanted(deps.tour)
{
    setObjectName(QStringLiteral("TimerScreen"));
    setAccessibleName(QStringLiteral("Modo Foco"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::color::PageBackground.color());
    setPalette(pal);
    // A run of this process still going on: the page opens on it again, nothing was recovered.
    // The run read back at start-up (the pill's) is not this process's: it was recovered.
    m_reentry = TimerBeacon::instance().current().has_value() && !TimerBeacon::instance().holdsStoredRun();

    CustomAppBarOptions bar;
    bar.title = QStringLiteral("Modo Foco");
    bar.showAiButton = false;
    m_rankingIcon = new AppBarIconButton(kTsTrophy, QStringLiteral("Ranking semanal"));
    m_rankingIcon->onPressed = [this] { fireAndForget(TimerWeeklyRankingSheet::show(this), "weekly ranking"); };
    m_historyIcon = new AppBarIconButton(kTsHistory, QStringLiteral("Painel do Foco"));
    m_historyIcon->onPressed = [] {
        fireAndForget([]() -> QCoro::Task<> { (void)co_await appRouter().push(QStringLiteral("/timer/history")); }(), "focus history");
    };
    m_settingsIcon = new AppBarIconButton(kTsSettings, QStringLiteral("Ajustes do timer"));
    m_settingsIcon->onPressed = [this] { fireAndForget(editSettings(), "timer settings"); };
    for (AppBarIconButton *b : {m_rankingIcon, m_historyIcon, m_settingsIcon})
        b->setCursor(Qt::PointingHandCursor);
    bar.actions = {m_rankingIcon, m_historyIcon, m_settingsIcon};
    m_bar = new CustomAppBar(std::move(bar), this);

    m_controller = new TimerController({args.activityKey, args.studyTopic, args.targetMinutes}, deps.timers,
                                       deps.hooks ? std::move(*deps.hooks) : TimerControllerHooks::defaults(), this);

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // relayout gives the body its width and height itself; a resizable scroll area would size it
    // by its own rules.
    m_scroll->setWidgetResizable(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("timerBody"));
    m_scroll->setWidget(m_body);
    // The viewport can change width without the page being resized, when the scroll bar comes or
    // goes; eventFilter catches that.
    m_scroll->viewport()->installEventFilter(this);

    m_faceColumn = new QWidget(m_body);
    auto *col = new QVBoxLayout(m_faceColumn);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::GapLarge);
    // Never shown on the desktop, where a second Kelvra hands over to the first.
    m_tabWarning = new ui::TextBlockView(QStringLiteral("O Modo Foco está aberto em outra janela do Kelvra. Use só uma para não contar o tempo duas vezes."),
                                         {13, ui::FontWeight::SemiBold, 0, 1.4}, ui::color::Warning.color());
    m_tabWarning->setAlignment(Qt::AlignHCenter);
    col->addWidget(m_tabWarning);
    // The warning's visibility is set in refreshTexts and changes the column's height, so the
    // whole refresh runs and not just the label's.
    connect(&TimerTabLock::instance(), &TimerTabLock::otherTabActiveChanged, this, &TimerScreen::onControllerChanged);
    m_modeRow = tsFlowRow(m_faceColumn, QStringLiteral("modeRow"));
    m_stopwatchTab = addButton(m_modeRow, QStringLiteral("Cronômetro"), TimerPageButton::chip, [this] { m_controller->setMode(TimerMode::stopwatch); });
    m_pomodoroTab = addButton(m_modeRow, QStringLiteral("Pomodoro"), TimerPageButton::chip, [this] { m_controller->setMode(TimerMode::pomodoro); });
    m_target = addButton(m_modeRow, QStringLiteral("Meta da sessão"), TimerPageButton::chip, [this] { fireAndForget(editTarget(), "timer target"); });
    m_target->setIcon(kTsTarget);
    col->addWidget(m_modeRow);
    m_activityRow = tsFlowRow(m_faceColumn, QStringLiteral("activityRow"));
    col->addWidget(m_activityRow);
    m_face = new TimerFace(*m_controller, m_faceColumn);
    col->addWidget(m_face);
    m_controlRow = tsFlowRow(m_faceColumn, QStringLiteral("controlRow"));
    // The session target belongs to the stopwatch, so a Pomodoro starts without one even if a
    // target was chosen before the mode was switched.
    m_start = addButton(m_controlRow, QStringLiteral("Iniciar"), TimerPageButton::filled, [this] {
        const bool stopwatch = m_controller->mode() == TimerMode::stopwatch;
        m_controller->start(stopwatch ? m_controller->initialTargetMinutes() : std::nullopt);
    });
    m_start->setIcon(kTsPlay);
    m_pause = addButton(m_controlRow, QStringLiteral("Pausar"), TimerPageButton::filled, [this] { m_controller->pause(); });
    m_resume = addButton(m_controlRow, QStringLiteral("Retomar"), TimerPageButton::filled, [this] { m_controller->resume(); });
    m_resume->setIcon(kTsPlay);
    m_stop = addButton(m_controlRow, QStringLiteral("Parar"), TimerPageButton::outlined,
                       [this] { fireAndForget(stopRun(), "TimerScreen.stop"); });
    m_stop->setIcon(kTsStop);
    m_skip = addButton(m_controlRow, QStringLiteral("Pular fase"), TimerPageButton::outlined, [this] { skipPhase(); });
    m_skip->setIcon(kTsSkip);
    m_discard = addButton(m_controlRow, QStringLiteral("Descartar sessão"), TimerPageButton::outlined,
                          [this] { fireAndForget(discardRun(), "TimerScreen.discard"); });
    m_review = addButton(m_controlRow, QStringLiteral("Revisar sessão"), TimerPageButton::filled,
                         [this] { fireAndForget(reviewCapture(), "TimerScreen.review"); });
    col->addWidget(m_controlRow);
    auto *linkRow = tsFlowRow(m_faceColumn, QStringLiteral("linkRow"));
    m_link = addButton(linkRow, QStringLiteral("Vincular ao ciclo"), TimerPageButton::chip, [this] { fireAndForget(linkTopic(), "TimerScreen.link"); });
    m_link->setIcon(kTsLink);
    col->addWidget(linkRow);
    m_topicLine = new ui::TextBlockView(QString(), {13, ui::FontWeight::SemiBold, 0, 1.35}, ui::color::Gold.color(), 2);
    m_topicLine->setAlignment(Qt::AlignHCenter);
    col->addWidget(m_topicLine);
    m_celebrationLine = new ui::TextBlockView(QString(), {14, ui::FontWeight::SemiBold, 0, 1.4}, ui::color::Gold.color());
    m_celebrationLine->setObjectName(QStringLiteral("celebrations"));
    m_celebrationLine->setAlignment(Qt::AlignHCenter);
    m_celebrationLine->hide();
    col->addWidget(m_celebrationLine);
    m_today = new ui::TextBlockView(QString(), {14, ui::FontWeight::Regular, 0, 1.35}, ui::color::TextBody.color(), 1);
    m_today->setAlignment(Qt::AlignHCenter);
    col->addWidget(m_today);

    TimerScreenPanels::Actions actions;
    actions.editGoal = [this] { fireAndForget(editGoal(), "timer goal"); };
    actions.openRanking = [this] { fireAndForget(TimerWeeklyRankingSheet::show(this), "weekly ranking"); };
    m_panels = new TimerScreenPanels(std::move(actions), m_body);
    // Rebuilt panels can have other heights, and the slots are placed by hand, so the page has to
    // be measured again.
    connect(m_panels, &TimerScreenPanels::rebuilt, this, &TimerScreen::relayout);
    connect(&FocusCockpitService::instance(), &FocusCockpitService::changed, this, &TimerScreen::refreshPanels);
    // The panels are given the seconds of the run under way along with the cockpit, so they are
    // refreshed as the run counts and not just when the service's value changes.
    connect(m_controller, &TimerController::liveFocusSecondsChanged, this, &TimerScreen::refreshPanels);
    OwnNumbers::follow(this, [this] { refreshPanels(); });
    fireAndForget(FocusCockpitService::instance().ensure(), "FocusCockpitService.ensure");

    connect(m_controller, &TimerController::changed, this, &TimerScreen::onControllerChanged);
    // The encouraging line changes every five minutes and may take another line.
    connect(m_controller, &TimerController::elapsedSecondsChanged, this, [this] {
        // Compares the height the face wants with the one it has, so a tick that leaves the text
        // on the same number of lines costs no layout pass. A face without a width has not been
        // placed yet and is left to the first pass.
        if (m_face->width() > 0 && m_face->heightForWidth(m_face->width()) != m_face->height())
            relayout();
    });
    connect(&TimerStyleService::instance(), &TimerStyleService::changed, this, &TimerScreen::relayout);
    if (m_services.watchActivities)
        m_services.watchActivities(this, [this] {
            rebuildActivities();
            relayout();
        });
    // Chips first, because onControllerChanged selects and enables them and then measures their
    // row. A waiting session found here does not open its dialog yet: the page is not visible, so
    // showEvent tries again.
    rebuildActivities();
    refreshPanels();
    onControllerChanged();
}

TimerScreen::~TimerScreen()
{
    if (m_tour)
        m_tour->dismiss();
    // The controller is a child of the page, which QObject deletes after this body; it is still
    // whole here and can end its work in order.
    m_controller->dispose();
}

QString TimerScreen::clockText() const
{
    return m_face->clockText();
}

QString TimerScreen::statusText() const
{
    return m_face->statusText();
}

QString TimerScreen::todayText() const
{
    return m_today->text();
}

QString TimerScreen::topicText() const
{
    return m_topicLine->text();
}

// The label keeps its old text while hidden, so hidden answers an empty string. isHidden is asked
// rather than isVisible, which would also be false for a shown line on a page that is not on
// screen.
QString TimerScreen::celebrationText() const
{
    return m_celebrationLine->isHidden() ? QString() : m_celebrationLine->text();
}

// Makes a button owned by the row and adds it to the row's layout. The look travels as an int and
// is cast back, so it has to be a value of TimerPageButton::Look.
TimerPageButton *TimerScreen::addButton(QWidget *row, const QString &label, int look, std::function<void()> onTap)
{
    auto *b = new TimerPageButton(label, TimerPageButton::Look(look), row);
    b->onPressed = std::move(onTap);
    row->layout()->addWidget(b);
    // Shown now, not on the layout's queued show: a row measured before that (a chip added
    // to a page on screen) counts it, and the face below is placed where the row ends.
    b->show();
    return b;
}

// Throws the activity chips away and makes them again from the current list, then the chip that
// adds one when there is room. The caller has to call relayout afterwards if the page is on
// screen, because this does not place anything.
void TimerScreen::rebuildActivities()
{
    // Out of the row at once: a chip waiting for its deletion would still be measured.
    const auto drop = [this](TimerPageButton *b) {
        m_activityRow->layout()->removeWidget(b);
        b->hide();
        // Deleted on a later turn of the event loop, so a rebuild that starts from a chip's own
        // tap does not destroy the chip while its callback runs.
        b->deleteLater();
    };
    for (TimerPageButton *chip : std::as_const(m_activityChips))
        drop(chip);
    m_activityChips.clear();
    if (m_addActivity)
        drop(m_addActivity);
    m_addActivity = nullptr;
    const QList<ActivityItem> items = m_services.activities ? m_services.activities() : ActivityItem::defaults();
    for (const ActivityItem &item : items) {
        // Copied for the callback, which runs long after this local list is gone.
        const QString key = item.key;
        auto *chip = addButton(m_activityRow, item.label, TimerPageButton::chip, [this, key] { m_controller->setActivity(key); });
        chip->setChipColor(QColor::fromRgba(item.color));
        // refreshButtons reads this back to find the chip of the controller's activity, so the two
        // property names have to match.
        chip->setProperty("activityKey", key);
        m_activityChips << chip;
    }
    // At the limit the chip is left out and m_addActivity stays null, which refreshButtons tests
    // for.
    if (items.size() < UserActivityService::kMaxActivities) {
        m_addActivity = addButton(m_activityRow, QStringLiteral("Nova atividade"), TimerPageButton::chip,
                                  [this] { fireAndForget(addActivity(), "timer add activity"); });
        m_addActivity->setIcon(kTsPlus);
    }
    // New chips know nothing of the selected activity or of a run that locks them, so their state
    // is set here.
    refreshButtons();
}

// The one place that brings the page in line with the controller; the sheets call it too when they
// close. It can run at any time and again without harm: the restore message has its own latch and
// a session already held is not replaced. Texts and buttons come before relayout because showing
// or hiding one changes the heights measured there.
void TimerScreen::onControllerChanged()
{
    TimerController &c = *m_controller;
    if (c.isInitialized() && !m_restoreShown) {
        m_restoreShown = true;
        // The flag and the message are both taken from the controller before deciding, so a
        // message that is not shown now does not turn up later.
        const bool restored = c.consumeRestoredFlag();
        const std::optional<QString> message = c.consumeRestoredMessage();
        // A run that goes on after the page was only closed was never lost: nothing to tell.
        const bool stillOurs = m_reentry && c.state() != TimerState::idle;
        if (restored && message && !stillOurs)
            AppMessage::info(this, *message);
    }
    // Moves a finished session from the controller to the page and marks it to open its dialog by
    // itself. With a session already in m_capture the new one is left with the controller.
    if (c.state() == TimerState::idle && c.pendingSession() && !m_capture) {
        m_capture = c.consumePendingSession();
        m_autoReview = true;
    }
    m_face->refresh();
    refreshTexts();
    refreshButtons();
    relayout();
    maybeReview();
}

// Tries to open the save dialog by itself and does nothing unless all its conditions hold, so it
// is called after each change and each show. reviewCapture clears m_autoReview as it starts; a
// dialog closed without an answer is therefore not opened again by the next change.
void TimerScreen::maybeReview()
{
    // Only on screen: a page the router builds has no window yet, and the dialog's form
    // (a desktop dialog or a phone sheet) follows the window's width.
    if (m_capture && m_autoReview && !m_reviewing && m_controller->isInitialized() && isVisible())
        fireAndForget(reviewCapture(), "TimerScreen.review");
}

void TimerScreen::refreshTexts()
{
    const TimerController &c = *m_controller;
    // The topic is named here while idle; during a run the text is emptied, and an empty line is
    // hidden so that it leaves no gap in the column.
    m_topicLine->setText(c.studyTopic() && c.state() == TimerState::idle ? QStringLiteral("Tópico: ") + c.studyTopic()->topicName
                                                                          : QString());
    m_topicLine->setVisible(!m_topicLine->text().isEmpty());
    m_today->setText(QStringLiteral("Hoje: %1 min de foco").arg(c.todayTotalMinutes()));
    m_tabWarning->setVisible(TimerTabLock::instance().otherTabActive());
    const auto target = c.initialTargetMinutes();
    // A target of 0 reads the same as none: the chip goes back to its plain label.
    m_target->setLabel(target && *target > 0 ? QStringLiteral("Meta: %1 min").arg(*target) : QStringLiteral("Meta da sessão"));
}

// Works out each button's state afresh from the controller, m_capture, m_reviewing and
// m_busySheet. None of it is remembered in between, so whoever changes one of those flags has to
// call this for the change to show.
void TimerScreen::refreshButtons()
{
    const TimerController &c = *m_controller;
    const bool idle = c.state() == TimerState::idle;
    // Idle alone is not enough to change the setup: a session waiting for review keeps mode,
    // target, activity and link locked until it is saved or discarded.
    const bool free = idle && !m_capture;
    m_stopwatchTab->setSelected(c.mode() == TimerMode::stopwatch);
    m_pomodoroTab->setSelected(c.mode() == TimerMode::pomodoro);
    m_stopwatchTab->setEnabled(free);
    m_pomodoroTab->setEnabled(free);
    m_target->setVisible(c.mode() == TimerMode::stopwatch && idle);
    m_target->setEnabled(free);
    m_target->setSelected(c.initialTargetMinutes().has_value());
    for (TimerPageButton *chip : std::as_const(m_activityChips)) {
        chip->setSelected(chip->property("activityKey").toString() == c.activityKey());
        chip->setEnabled(free);
    }
    if (m_addActivity)
        m_addActivity->setEnabled(free && !m_busySheet);
    // These two take turns in the same place: Start when nothing waits, "Revisar sessão" when a
    // session waits and its dialog is not open.
    m_start->setVisible(idle && !m_capture);
    m_review->setVisible(idle && m_capture && !m_reviewing);
    m_link->setVisible(idle);
    m_link->parentWidget()->setVisible(idle); // its row takes no room while a run goes on
    m_link->setEnabled(free && !m_busySheet);
    m_link->setSelected(bool(c.studyTopic()));
    m_link->setChipColor(c.studyTopic() ? c.studyTopic()->color().color() : ui::color::Accent.color());
    m_pause->setVisible(c.state() == TimerState::running);
    m_resume->setVisible(c.state() == TimerState::paused);
    m_stop->setVisible(!idle);
    // Also shown while idle when the next phase is a break: after a work phase ends, the student
    // can pass over the break without starting it. Idle before a work phase there is nothing to
    // skip.
    m_skip->setVisible(c.mode() == TimerMode::pomodoro && (!idle || c.pomodoroSession().currentPhase != PomodoroPhase::work));
    m_skip->setLabel(c.pomodoroSession().currentPhase == PomodoroPhase::work ? QStringLiteral("Pular fase") : QStringLiteral("Pular pausa"));
    m_skip->setEnabled(!m_capture);
    m_discard->setVisible(!idle);
}

// Hands the cockpit and the live seconds to the panels. The cockpit may be absent, and the panels
// are told so rather than left with old values.
void TimerScreen::refreshPanels()
{
    // A copy of the source's value, so the place written into its race line below stays on this
    // page.
    std::optional<FocusCockpit> cockpit = m_cockpit();
    // The race line names the place held for the national weekly focus board, the same
    // place the board and the player card name.
    if (const std::optional<OwnPlace> held = OwnNumbers::place(QStringLiteral("foco_nacional"), QStringLiteral("week")); cockpit && held)
        cockpit->race = cockpit->race.atPlace(held->position, held->total);
    m_panels->show(cockpit, m_controller->liveFocusSeconds());
}

// Tells why a session that has just been dropped was not kept; when the limits give no reason for
// that activity and length, nothing is shown.
void TimerScreen::tellDropped(qint64 seconds, const QString &activity)
{
    if (const auto refusal = TimerSessionLimits::rejectionFor(activity, seconds))
        AppMessage::warning(this, *refusal);
}

// Asks before a run is thrown away and answers true just when "Descartar" was chosen and there is
// still a run to drop. It changes nothing in the run itself; the caller stops or discards it.
QCoro::Task<bool> TimerScreen::confirmLoss(QString why)
{
    QPointer<TimerScreen> self(this);
    // While the question is open, stopRun and discardRun return at once, so a second tap does not
    // stack another dialog.
    m_confirming = true;
    // Whole minutes, cut down: 119,000 ms reads as 1 min. The number is the one at the moment of
    // asking.
    const qint64 minutes = m_controller->milliseconds() / 60'000;
    // Named first: GCC 12 destroys temporaries of a co_await's arguments twice.
    DialogAction drop{.label = QStringLiteral("Descartar"), .callback = DialogAction::returning(true), .destructive = true};
    const QString lost = QStringLiteral("Os %1 min desta sessão não serão guardados.").arg(minutes);
    CustomDialogOptions options{.subtitle = why.isEmpty() ? lost : why + QLatin1Char(' ') + lost,
                                .iconColor = ui::color::Warning.color(),
                                .secondaryAction = DialogAction{.label = QStringLiteral("Continuar"), .callback = DialogAction::returning(false)},
                                .dismissible = true};
    QString title = QStringLiteral("Descartar esta sessão?");
    const std::optional<bool> answer = co_await CustomDialog::show<bool>(this, kTsStop, std::move(drop), std::move(title), std::move(options));
    // The page is gone, so not even m_confirming may be touched; the answer counts as a no.
    if (!self)
        co_return false;
    m_confirming = false;
    // Closing the dialog without a choice keeps the run. The state is read again because the run
    // may have ended while the question was open.
    co_return answer.value_or(false) && m_controller->state() != TimerState::idle;
}

// Ends the run in one of three ways. With enough time it stops and the session comes back through
// onControllerChanged for review; under the minimum it is asked about from 60 s on, and below that
// it is stopped and the loss is told in a message.
QCoro::Task<> TimerScreen::stopRun()
{
    TimerController &c = *m_controller;
    if (c.state() == TimerState::idle || m_confirming)
        co_return;
    // The controller drops a run under the history's minimum: minutes that would be lost
    // are asked for first, a few seconds are only told.
    if (!c.hasMinimumTime()) {
        // Length and activity are read before the stop, since the message afterwards is about the
        // run that ended.
        const qint64 seconds = c.milliseconds() / 1000;
        const QString activity = c.activityKey();
        // The limits' own reason, put before the count of minutes in the question; empty when they
        // have none, and then the question names the minutes alone.
        const QString why = TimerSessionLimits::rejectionFor(activity, seconds).value_or(QString());
        if (seconds >= kTsAskFromSeconds) {
            QPointer<TimerScreen> self(this);
            const bool drop = co_await confirmLoss(why);
            if (!self || !drop)
                co_return;
            m_controller->stop();
            co_return;
        }
        c.stop();
        tellDropped(seconds, activity);
        co_return;
    }
    c.stop();
}

// Throws the run away whatever its length. At 59 s it goes at once, from 60 s on the student is
// asked first; unlike stopRun, the question carries no reason, because the loss is the student's
// choice.
QCoro::Task<> TimerScreen::discardRun()
{
    if (m_controller->state() == TimerState::idle || m_confirming)
        co_return;
    if (m_controller->milliseconds() / 1000 >= kTsAskFromSeconds) {
        QPointer<TimerScreen> self(this);
        const bool drop = co_await confirmLoss(QString());
        if (!self || !drop)
            co_return;
    }
    m_controller->discard();
}

// Passes to the next phase without a question, and tells of a run dropped for being too short. The
// facts are gathered before c.skipPhase(), which moves the controller on; a phase skipped at 0 s
// or skipped while idle has lost nothing, so it gets no message.
void TimerScreen::skipPhase()
{
    TimerController &c = *m_controller;
    const bool running = c.state() != TimerState::idle;
    const bool dropped = running && !c.hasMinimumTime();
    const qint64 seconds = c.milliseconds() / 1000;
    const QString activity = c.activityKey();
    c.skipPhase();
    if (dropped && seconds > 0)
        tellDropped(seconds, activity);
}

// Shows the save dialog for the session in m_capture and acts on the answer: saved, discarded, or
// closed with the session still waiting. It is started by maybeReview or by "Revisar sessão".
QCoro::Task<> TimerScreen::reviewCapture()
{
    if (!m_capture || m_reviewing)
        co_return;
    QPointer<TimerScreen> self(this);
    m_autoReview = false;
    // Set before the first wait, so a change signal or a tap that arrives while the tags load does
    // not start a second review.
    m_reviewing = true;
    refreshButtons();
    const QStringList recent = co_await TimerCacheService().loadRecentTags();
    if (!self)
        co_return;
    CaptureDialogOptions options;
    options.recentTags = recent;
    // The dialog's callbacks can run after the page has closed, so each one goes through self.
    options.onActivityChanged = [self](const QString &key) {
        if (self)
            self->m_controller->setLastWorkActivity(key);
    };
    // Two levels of optional tell three answers apart: an empty outer one means the picker was
    // closed and the topic stays, an outer one holding an empty inner one removes the topic, and a
    // filled inner one is the new topic.
    options.pickTopic = [self](std::optional<QString> current) -> QCoro::Task<std::optional<std::optional<StudyTopicRef>>> {
        if (!self)
            co_return std::nullopt;
        const std::optional<StudyTopicPickResult> picked = co_await StudyTopicPickerSheet::show(self, current);
        if (picked && picked->cleared)
            co_return std::optional<std::optional<StudyTopicRef>>(std::optional<StudyTopicRef>());
        if (picked && picked->ref)
            co_return std::optional<std::optional<StudyTopicRef>>(picked->ref);
        co_return std::nullopt;
    };
    // What the student types is kept with the waiting session: a killed process brings
    // the dialog back as it was, and "Revisar sessão" opens it so too.
    options.keepDraft = [self](const TimerSessionEntry &draft) {
        // Written to storage even when the page is gone. The copy in memory is replaced just when
        // it is the same session, so a late draft does not overwrite another one.
        TimerStorageService().keepPendingDraft(draft);
        if (self && self->m_capture && self->m_capture->id == draft.id)
            self->m_capture = draft;
    };
    // Copied out of the page's services, so the lambda below does not have to reach into the page
    // for it.
    SessionSaver save = m_services.save;
    SaveSessionDialog::Update update = [self, save](TimerSessionEntry entry) -> QCoro::Task<SessionSaveOutcome> {
        if (self)
            self->m_saving = true;
        SessionSaveOutcome outcome = co_await save(std::move(entry));
        if (self)
            self->m_saving = false;
        co_return outcome;
    };
    const CaptureDialogAnswer answer = co_await SaveSessionDialog::showCapture(this, *m_capture, update, options);
    if (!self)
        co_return;
    m_reviewing = false;
    if (answer.saved) {
        m_celebrationLine->hide();
        // Settled before m_capture is emptied, because onControllerChanged takes up a pending
        // session whenever m_capture is empty. The refresh that follows then finds nothing waiting
        // and brings Start back, before the slower steps of afterSaved.
        m_controller->settlePendingSession();
        m_capture.reset();
        m_controller->refreshTodayTotal();
        onControllerChanged();
        co_await afterSaved(answer.saved->entry, answer.saved->outcome);
        co_return;
    }
    if (answer.discarded) {
        // The same order as after a save: the controller lets go of the session first, then the
        // page.
        m_controller->discardPendingSession();
        m_capture.reset();
    }
    // Neither: the dialog closed without an answer; the capture waits, "Revisar sessão"
    // opens it again.
    onControllerChanged();
}

// Tells how the save went, then runs the steps that follow a saved session and shows what they
// found to celebrate. A session that was queued rather than synced also counts as kept, so it gets
// a success message with its own wording and goes through the same steps.
QCoro::Task<> TimerScreen::afterSaved(TimerSessionEntry entry, SessionSaveOutcome outcome)
{
    QPointer<TimerScreen> self(this);
    if (outcome.status == SessionSaveStatus::synced) {
        // A break earns no XP: its toast names none.
        if (TimerSessionLimits::isFocus(entry.activityType))
            AppMessage::success(this, QStringLiteral("Sessão salva! +%1 XP").arg(focusXpFor(entry.durationSeconds, m_controller->creditedTodaySeconds())));
        else
            AppMessage::success(this, QStringLiteral("Sessão salva!"));
    } else {
        AppMessage::success(this, kSessionQueuedMessage);
    }
    // The steps get the page as a QPointer, since they may take longer than the page stays open.
    const std::vector<FocusCelebration> celebrations = co_await runAfterSessionSaved(QPointer<QWidget>(this), entry, m_saveSteps);
    if (!self)
        co_return;
    presentCelebrations(celebrations);
    refreshPanels();
}

// Writes one line for each celebration under the face and, when there is at least one, plays the
// effect over the page. An empty list clears the lines of the save before.
void TimerScreen::presentCelebrations(const std::vector<FocusCelebration> &celebrations)
{
    // Under the face until the next save: toasts take turns, and these come several at once.
    QStringList lines;
    for (const FocusCelebration &c : celebrations)
        lines << focusCelebrationText(c);
    // Set and shown before relayout, which gives the column room for the new lines.
    m_celebrationLine->setText(lines.join(QLatin1Char('\n')));
    m_celebrationLine->setVisible(!lines.isEmpty());
    relayout();
    if (celebrations.empty())
        return;
    // Confetti and the effect over the page, once; the overlay goes once it has played.
    if (m_celebration)
        m_celebration->deleteLater();
    // A child of the page outside its layouts: it is placed by hand here, and relayout gives it
    // the page's new size after a resize.
    auto *overlay = new CelebrationOverlay(nullptr, false, QStringLiteral("triumph"), {}, this);
    m_celebration = overlay;
    overlay->setObjectName(QStringLiteral("timerCelebration"));
    // Taps go through to the page, so the timer can be used while the effect plays.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->setGeometry(rect());
    overlay->show();
    overlay->raise();
    overlay->setCelebrate(true);
    // The timer's callback may come after the overlay was replaced by a newer one or went with the
    // page; the guard is then null and nothing is deleted twice.
    QPointer<CelebrationOverlay> guard(overlay);
    m_celebrationEnd = m_timers->singleShot(std::chrono::seconds(4), [guard] {
        if (guard)
            guard->deleteLater();
    });
}

// Lets the student tie the next run to a topic of the study cycle. Refused during a run, where the
// topic is already set.
QCoro::Task<> TimerScreen::linkTopic()
{
    if (m_busySheet || m_controller->state() != TimerState::idle)
        co_return;
    QPointer<TimerScreen> self(this);
    // Shared by the topic, settings, target, goal and new-activity sheets, so one of them is open
    // at a time. Each of them has to clear it after its wait, or the others would stay refused.
    m_busySheet = true;
    refreshButtons();
    std::optional<QString> current;
    if (const auto &topic = m_controller->studyTopic())
        current = topic->topicId;
    const std::optional<StudyTopicPickResult> picked = co_await StudyTopicPickerSheet::show(this, current);
    if (!self)
        co_return;
    m_busySheet = false;
    // Removing the link and choosing a topic are separate answers; a picker closed without either
    // leaves the topic as it was.
    if (picked && picked->cleared)
        m_controller->setStudyTopic(std::nullopt);
    else if (picked && picked->ref)
        m_controller->setStudyTopic(picked->ref);
    onControllerChanged();
}

// Opens the settings sheet and passes on what was changed. It may be opened during a run, and new
// Pomodoro lengths are then announced as valid from the next one.
QCoro::Task<> TimerScreen::editSettings()
{
    if (m_busySheet)
        co_return;
    QPointer<TimerScreen> self(this);
    m_busySheet = true;
    // During a run the sheet shows the lengths the next run takes.
    const TimerSettingsChoice current{m_controller->nextPomodoroConfig(), TimerStyleService::instance().current()};
    const std::optional<TimerSettingsChoice> chosen = co_await TimerSettingsSheet::show(this, current);
    if (!self)
        co_return;
    m_busySheet = false;
    if (!chosen)
        co_return;
    // Compared with the choice the sheet was opened with, so saving without a change writes
    // nothing and does not show the message about new lengths.
    if (chosen->pomodoro != current.pomodoro) {
        // Read before the update, so the message depends on the run as it was when the student
        // confirmed.
        const bool running = m_controller->state() != TimerState::idle;
        m_controller->updatePomodoroConfig(chosen->pomodoro);
        if (running)
            AppMessage::info(this, QStringLiteral("Os novos tempos do Pomodoro valem depois desta sessão. Pare ou termine a fase para aplicar."));
    }
    if (chosen->style != current.style)
        TimerStyleService::instance().update(chosen->style);
    onControllerChanged();
}

QCoro::Task<> TimerScreen::editTarget()
{
    if (m_busySheet || m_controller->state() != TimerState::idle)
        co_return;
    QPointer<TimerScreen> self(this);
    m_busySheet = true;
    // The sheet speaks in plain numbers, with 0 for no target; the value is turned back into an
    // empty optional below. An empty answer means the sheet was closed and the target stays.
    const std::optional<int> chosen = co_await TimerTargetSheet::show(this, m_controller->initialTargetMinutes().value_or(0));
    if (!self)
        co_return;
    m_busySheet = false;
    if (chosen)
        m_controller->setInitialTargetMinutes(*chosen > 0 ? std::optional<int>(*chosen) : std::nullopt);
    onControllerChanged();
}

// Edits the weekly goal, starting from the service's present value or from 0 when no cockpit has
// loaded. The panels are refreshed whether or not it was saved.
QCoro::Task<> TimerScreen::editGoal()
{
    if (m_busySheet)
        co_return;
    QPointer<TimerScreen> self(this);
    m_busySheet = true;
    const auto cockpit = FocusCockpitService::instance().value();
    const bool saved = co_await GoalEditSheet::show(this, cockpit ? cockpit->week.goalMinutes : 0);
    if (!self)
        co_return;
    m_busySheet = false;
    if (saved)
        AppMessage::success(this, QStringLiteral("Meta semanal atualizada"));
    refreshPanels();
}

// Asks for a name, stores a new activity and selects it. Leaving the sheet, a refused store and a
// backend error all end in the same release of m_busySheet at the bottom.
QCoro::Task<> TimerScreen::addActivity()
{
    if (m_busySheet)
        co_return;
    QPointer<TimerScreen> self(this);
    m_busySheet = true;
    // m_busySheet is already set, so this greys out the add and link chips while the sheet is
    // open.
    refreshButtons();
    TimerSheetOptions o;
    o.maxWidth = 460;
    const QVariant name = co_await showTimerSheet(this, tsActivityForm, kTsPlus, QStringLiteral("Nova atividade"), o);
    if (!self)
        co_return;
    // The form closes with a trimmed, non-empty string; any other value means it was left without
    // a name.
    if (name.typeId() == QMetaType::QString && !name.toString().isEmpty()) {
        // Chooses the colour: with 2 activities stored, 2 % 6 takes the third of the list, and
        // with 6 it is back at the first.
        const int own = int(UserActivityService::instance().storedItems().size());
        // The key is made from ten hex digits of a fresh UUID and not from the name, so two
        // activities of the same name stay apart.
        ActivityItem item{QStringLiteral("own_") + QUuid::createUuid().toString(QUuid::Id128).left(10), name.toString(),
                          QStringLiteral("star"), kTsOwnColors[own % std::size(kTsOwnColors)], false};
        try {
            const std::optional<ActivityItem> stored = co_await UserActivityService::instance().upsert(item);
            if (!self)
                co_return;
            // An empty answer means the activity was not stored; the selected activity is changed
            // just when there is a stored one to point at, under the key that came back.
            if (stored) {
                m_controller->setActivity(stored->key);
                AppMessage::success(this, QStringLiteral("Atividade criada"));
            } else {
                AppMessage::error(this, QStringLiteral("Não deu para criar a atividade agora. Confira a conexão e tente de novo."));
            }
        } catch (const backend_client::BackendError &e) {
            if (self)
                AppMessage::error(self, e.message());
        }
    }
    if (!self)
        co_return;
    m_busySheet = false;
    refreshButtons();
}

// Measures the page again now that it is shown, and starts the two things that wait for a visible
// page: the tour of the icons and the dialog of a session found before the page was on screen.
void TimerScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout();
    checkTour();
    maybeReview();
}

// Starts the tour of the three app bar icons if it was asked for and has not been seen. The latch
// is set before the service is asked, so the question is put once per page, however often it is
// shown again.
void TimerScreen::checkTour()
{
    if (m_tourChecked || !m_tourWanted)
        return;
    m_tourChecked = true;
    if (!AppTourService::shouldShowFeatureTour(QString::fromLatin1(AppTourService::kTimerIcons)))
        return;
    QPointer<TimerScreen> self(this);
    // Put off to the next turn of the event loop, when the show under way has finished. The page
    // may have been hidden or closed by then, so both are tested again.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->isVisible())
            return;
        // The app bar places its icons on a posted layout request: placed first, the ring
        // finds them where they are drawn, not at the bar's corner over the back arrow.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The targets are functions, asked when a step needs its widget, and answer null once the
        // page is gone.
        QList<ui::GuidedTourStep> steps{
            {[self]() -> QWidget * { return self ? self->m_rankingIcon : nullptr; }, QStringLiteral("Ranking da semana"),
             QStringLiteral("Veja quem mais focou nesta semana no seu estado e no Brasil.")},
            {[self]() -> QWidget * { return self ? self->m_historyIcon : nullptr; }, QStringLiteral("Painel do Foco"),
             QStringLiteral("Seu histórico: gráficos, recordes e todas as sessões salvas.")},
            {[self]() -> QWidget * { return self ? self->m_settingsIcon : nullptr; }, QStringLiteral("Ajustes do timer"),
             QStringLiteral("Mude os tempos do Pomodoro, o mostrador e a cor do timer.")}};
        const auto buttons = [](int step) {
            // Counts on the three steps above, numbered 0 to 2: step 0 has no way back and step 2
            // shows done in place of next. Adding a step means changing both numbers here.
            return ui::GuidedTourButtons{.previous = step > 0, .next = step < 2, .done = step == 2};
        };
        self->m_tour = ui::GuidedTour::start(self, steps, buttons);
        if (!self->m_tour)
            return;
        // Leaving the tour early and finishing it both mark it as seen, so it is not offered
        // again.
        const auto seen = [] { AppTourService::markFeatureTourSeen(QString::fromLatin1(AppTourService::kTimerIcons)); };
        connect(self->m_tour, &ui::GuidedTour::dismissed, self, seen);
        connect(self->m_tour, &ui::GuidedTour::finished, self, seen);
    });
}

//   [app bar]
//   narrow (below 900): one column, at most 640 wide: the face column, then the panels.
//   900 and wider: the face column, and at its right a 360-wide column of every panel.
//   1240 and wider: the goal, the ranking and today at the left, the face in the middle,
//   this week and the records at the right.
void TimerScreen::relayout()
{
    // Buttons shown or hidden since the last pass: the rows and the column are measured
    // and laid out now, not on the next turn of the event loop.
    for (QWidget *row : m_faceColumn->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (row->layout()) {
            row->layout()->invalidate();
            row->updateGeometry();
        }
    m_faceColumn->layout()->invalidate();
    // The bar keeps its height and the scroll area takes the rest, or 0 when the window is lower
    // than the bar.
    const int barH = m_bar->preferredHeight();
    m_bar->setGeometry(0, 0, width(), barH);
    m_scroll->setGeometry(0, barH, width(), std::max(0, height() - barH));
    // The viewport's width and not the page's, since a visible scroll bar may take part of it. At
    // least 1, so the sums below work on a page that has no size yet.
    const int w = std::max(1, m_scroll->viewport()->width());
    const int pad = w < 600 ? ui::space::GapLarge : ui::space::PaddingPanel;
    const int inner = std::max(1, w - 2 * pad);
    // Decided on the width inside the padding, so the window has to be wider than the limits by
    // twice the pad.
    m_columns = inner >= kTwoSidesFrom ? 3 : inner >= kOneSideFrom ? 2 : 1;
    const int gap = ui::space::GapSection;
    // Sets one widget at the given width and answers the y below it, which becomes the start of
    // the next. Widgets whose text wraps are asked for their height at that width, the others give
    // their size hint.
    auto place = [&](QWidget *wdg, int x, int y, int width) {
        const int h = wdg->hasHeightForWidth() ? wdg->heightForWidth(width) : wdg->sizeHint().height();
        wdg->setGeometry(x, y, width, std::max(0, h));
        return y + std::max(0, h);
    };
    // Puts panels one under the other and answers the y where they end. The gap goes before each
    // shown panel but the first, so a panel without height leaves no double gap and no empty space
    // at the top.
    auto stack = [&](const QList<TimerScreenPanels::Slot> &slots, int x, int y, int width) {
        bool first = true;
        for (const TimerScreenPanels::Slot s : slots) {
            QWidget *slot = m_panels->slot(s);
            if (slot->heightForWidth(width) <= 0) { // the goal card before its cockpit
                slot->setGeometry(x, y, width, 0);
                continue;
            }
            if (!first)
                y += ui::space::GapLarge;
            first = false;
            y = place(slot, x, y, width);
        }
        return y;
    };
    const int top = ui::space::GapSection;
    int bottom = 0;
    using S = TimerScreenPanels;
    if (m_columns == 1) {
        // Centred once the limit is reached: an inner width of 700 gives a column of 640, with the
        // rest shared by the two sides.
        const int cw = std::min(inner, kTsNarrowMax);
        const int x = (w - cw) / 2;
        int y = place(m_faceColumn, x, top, cw) + gap;
        bottom = stack({S::goal, S::week, S::today, S::ranking, S::records}, x, y, cw);
    } else if (m_columns == 2) {
        // The face takes what the side column and the gap leave, up to 560. Past that the pair
        // stops growing and is centred as a whole through total.
        const int faceW = std::min(kTsFaceColumnMax, inner - kTsSideColumn - gap);
        const int total = faceW + gap + kTsSideColumn;
        const int x = (w - total) / 2;
        bottom = std::max(place(m_faceColumn, x, top, faceW),
                          stack({S::goal, S::week, S::today, S::ranking, S::records}, x + faceW + gap, top, kTsSideColumn));
    } else {
        // Two side columns and two gaps are taken off first, and the face may grow to 640 here, 80
        // more than beside a single column.
        const int faceW = std::min(kTsFaceColumnMax + 80, inner - 2 * (kTsSideColumn + gap));
        const int total = faceW + 2 * (kTsSideColumn + gap);
        const int x = (w - total) / 2;
        const int left = stack({S::goal, S::ranking, S::today}, x, top, kTsSideColumn);
        const int mid = place(m_faceColumn, x + kTsSideColumn + gap, top, faceW);
        const int right = stack({S::week, S::records}, x + kTsSideColumn + gap + faceW + gap, top, kTsSideColumn);
        // The columns end at different heights; the longest one sets how far the page scrolls.
        bottom = std::max({left, mid, right});
    }
    // The new height can show or hide the scroll bar and so change the viewport's width;
    // eventFilter then runs this method again with that width.
    m_body->resize(w, bottom + ui::space::GapSection);
    // The column is activated before its rows, because a row can place its buttons properly just
    // when it has its own final size.
    m_faceColumn->layout()->activate();
    for (QWidget *row : m_faceColumn->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (row->layout())
            row->layout()->activate();
    if (m_celebration)
        m_celebration->setGeometry(rect());
    // The window's resize reached the tour before this page placed its app bar's icons.
    if (m_tour)
        m_tour->relayout();
}

void TimerScreen::resizeEvent(QResizeEvent *)
{
    relayout();
}

// The width test is what ends the exchange with relayout: after a pass the body is as wide as the
// viewport, so a resize that leaves the width alone starts no new one.
bool TimerScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The body's new height showed or hid the scroll bar (narrowed from a wide window, the
    // page grows past the window): the body takes the viewport's new width.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && m_body->width() != m_scroll->viewport()->width())
        relayout();
    // The event is watched and not taken, so the scroll area still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

} // namespace kelvra

#include "moc_timer_screen.cpp"
