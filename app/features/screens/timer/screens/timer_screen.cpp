#include "features/screens/timer/screens/timer_screen.h"

#include "core/router/app_router.h"
#include "core/widgets/app_bar_icon_button.h"
#include "platform/router/router.h"
#include "core/db/activity_item.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "features/screens/study_cycle/widgets/study_topic_picker_sheet.h"
#include "features/screens/timer/models/timer_running_info.h"
#include "features/screens/timer/ranking/timer_weekly_ranking_sheet.h"
#include "platform/async/async.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kTimerColumnWidth = 560;
constexpr int kTimerButtonHeight = 44;
constexpr int kTimerChipHeight = 34;
constexpr ui::TextStyle kTimerClockStyle{72, ui::FontWeight::Bold, -1};
constexpr ui::TextStyle kTimerLineStyle = ui::textStyle(ui::FontRole::BodyMedium);
constexpr ui::TextStyle kTimerCardTitleStyle = ui::textStyle(ui::FontRole::TitleMedium);
constexpr ui::TextStyle kTimerButtonStyle = ui::textStyle(ui::FontRole::LabelLarge);

enum TimerButtonLook { kFilledLook, kOutlinedLook, kChipLook };

QString minutesText(int seconds)
{
    return QStringLiteral("%1 min").arg(seconds / 60);
}
} // namespace

// A stadium button: filled purple, outlined gold, or a chip that shows whether it is chosen.
class TimerPageButton : public ui::Pressable {
public:
    TimerPageButton(const QString &label, int look, QWidget *parent)
        : ui::Pressable(parent), m_label(label, kTimerButtonStyle), m_look(look)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(label);
        m_label.layout(QWIDGETSIZE_MAX);
    }
    void setSelected(bool selected)
    {
        if (selected == m_selected)
            return;
        m_selected = selected;
        setAccessibleDescription(selected ? QStringLiteral("selecionado") : QString());
        update();
    }
    [[nodiscard]] bool isSelected() const { return m_selected; }
    void setChipColor(QColor c)
    {
        m_chipColor = c;
        update();
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const int h = m_look == kChipLook ? kTimerChipHeight : kTimerButtonHeight;
        return {int(std::ceil(m_label.naturalWidth())) + 2 * ui::space::PaddingPanel, h};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal r = box.height() / 2;
        QColor text = ui::color::TextPrimary;
        const bool off = !isEnabled();
        switch (m_look) {
        case kFilledLook:
            p.setPen(Qt::NoPen);
            p.setBrush(off ? ui::color::Hairline.color() : isPressed() ? ui::color::AccentLight.color() : ui::color::Accent.color());
            break;
        case kOutlinedLook:
            p.setPen(QPen(off ? ui::color::Outline.color() : ui::color::Gold.color(), ui::space::Hairline));
            p.setBrush(ui::color::Surface.color());
            text = off ? ui::color::TextMuted.color() : ui::color::Gold.color();
            break;
        default:
            p.setPen(QPen(m_selected ? m_chipColor : ui::color::Outline.color(), ui::space::Hairline));
            p.setBrush(m_selected ? ui::withAlpha(m_chipColor, 0.25) : ui::color::Surface.color());
            text = m_selected ? ui::color::TextPrimary.color() : ui::color::TextBody.color();
            if (off)
                text = ui::color::TextMuted.color();
            break;
        }
        p.drawRoundedRect(box, r, r);
        m_label.paint(p, QPointF((width() - m_label.naturalWidth()) / 2, (height() - m_label.height()) / 2), text);
    }

private:
    ui::TextBlock m_label;
    int m_look;
    bool m_selected = false;
    QColor m_chipColor = ui::color::Accent.color();
};

TimerRouteArgs TimerRouteArgs::fromExtra(const QVariant &extra)
{
    TimerRouteArgs args;
    if (extra.typeId() != QMetaType::QVariantMap)
        return args;
    const QVariantMap map = extra.toMap();
    const QVariant topic = map.value(QStringLiteral("studyTopic"));
    if (topic.typeId() == QMetaType::QVariantMap) {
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
    if (numeric && ok && std::isfinite(value))
        args.targetMinutes = int(std::trunc(value));
    return args;
}

TimerScreen::TimerScreen(TimerRouteArgs args, TimerScreenDeps deps, QWidget *parent)
    : QWidget(parent), m_services(deps.services ? std::move(*deps.services) : TimerPageServices::defaults()),
      m_topic(QString(), kTimerLineStyle), m_clock(QStringLiteral("00:00"), kTimerClockStyle), m_status(QString(), kTimerLineStyle),
      m_today(QString(), kTimerLineStyle), m_captureTitle(QStringLiteral("Sessão concluída"), kTimerCardTitleStyle),
      m_captureLine(QString(), kTimerLineStyle)
{
    setObjectName(QStringLiteral("TimerScreen"));
    setAccessibleName(QStringLiteral("Modo Foco"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    for (ui::TextBlock *b : {&m_topic, &m_clock, &m_status, &m_today, &m_captureTitle, &m_captureLine})
        b->setAlignment(Qt::AlignHCenter);

    CustomAppBarOptions bar;
    bar.title = QStringLiteral("Modo Foco");
    bar.showAiButton = false;
    // The way to the focus history.
    auto *history = new AppBarIconButton(char32_t(0xE2A3), QStringLiteral("Painel do Foco"));
    history->setCursor(Qt::PointingHandCursor);
    history->onPressed = [] {
        fireAndForget([]() -> QCoro::Task<> { (void)co_await appRouter().push(QStringLiteral("/timer/history")); }(), "focus history");
    };
    auto *ranking = new AppBarIconButton(char32_t(0xE373), QStringLiteral("Ranking semanal")); // trophy
    ranking->setCursor(Qt::PointingHandCursor);
    ranking->onPressed = [this] { fireAndForget(TimerWeeklyRankingSheet::show(this), "weekly ranking"); };
    bar.actions = {ranking, history};
    m_bar = new CustomAppBar(std::move(bar), this);

    m_controller = new TimerController({args.activityKey, args.studyTopic, args.targetMinutes}, deps.timers,
                                       deps.hooks ? std::move(*deps.hooks) : TimerControllerHooks::defaults(), this);

    m_stopwatchTab = addButton(QStringLiteral("Cronômetro"), kChipLook, [this] { m_controller->setMode(TimerMode::stopwatch); });
    m_pomodoroTab = addButton(QStringLiteral("Pomodoro"), kChipLook, [this] { m_controller->setMode(TimerMode::pomodoro); });
    m_start = addButton(QStringLiteral("Iniciar"), kFilledLook, [this] {
        const bool stopwatch = m_controller->mode() == TimerMode::stopwatch;
        m_controller->start(stopwatch ? m_controller->initialTargetMinutes() : std::nullopt);
    });
    m_pause = addButton(QStringLiteral("Pausar"), kFilledLook, [this] { m_controller->pause(); });
    m_resume = addButton(QStringLiteral("Retomar"), kFilledLook, [this] { m_controller->resume(); });
    m_stop = addButton(QStringLiteral("Parar"), kOutlinedLook, [this] { m_controller->stop(); });
    m_discard = addButton(QStringLiteral("Descartar sessão"), kOutlinedLook, [this] { m_controller->discard(); });
    m_link = addButton(QStringLiteral("Vincular ao ciclo"), kChipLook, [this] { fireAndForget(linkTopic(), "TimerScreen.link"); });
    m_save = addButton(QStringLiteral("Salvar"), kFilledLook, [this] { fireAndForget(saveCapture(), "TimerScreen.save"); });
    m_dropCapture = addButton(QStringLiteral("Descartar"), kOutlinedLook, [this] {
        if (m_saving)
            return;
        m_controller->discardPendingSession();
        m_capture.reset();
        onControllerChanged();
    });

    connect(m_controller, &TimerController::changed, this, &TimerScreen::onControllerChanged);
    connect(m_controller, &TimerController::elapsedMsChanged, this, [this] {
        const QString text = m_controller->formattedTime();
        if (text != m_clock.text()) {
            m_clock.setText(text);
            (void)m_clock.layout(m_column); // same width: only the glyphs change
            update();
        }
    });
    if (m_services.watchActivities)
        m_services.watchActivities(this, [this] {
            rebuildActivities();
            relayout();
        });
    rebuildActivities();
    onControllerChanged();
}

TimerScreen::~TimerScreen()
{
    m_controller->dispose();
}

TimerPageButton *TimerScreen::addButton(const QString &label, int look, std::function<void()> onTap)
{
    auto *b = new TimerPageButton(label, look, this);
    b->onPressed = std::move(onTap);
    return b;
}

void TimerScreen::rebuildActivities()
{
    qDeleteAll(m_activityChips);
    m_activityChips.clear();
    const QList<ActivityItem> items = m_services.activities ? m_services.activities() : ActivityItem::defaults();
    for (const ActivityItem &item : items) {
        const QString key = item.key;
        auto *chip = addButton(item.label, kChipLook, [this, key] { m_controller->setActivity(key); });
        chip->setChipColor(QColor::fromRgba(item.color));
        chip->setProperty("activityKey", key);
        chip->show();
        m_activityChips << chip;
    }
    refreshButtons();
}

void TimerScreen::onControllerChanged()
{
    TimerController &c = *m_controller;
    if (c.isInitialized() && !m_restoreShown) {
        m_restoreShown = true;
        if (c.consumeRestoredFlag()) {
            if (const auto message = c.consumeRestoredMessage())
                AppMessage::info(this, *message);
        }
    }
    if (c.state() == TimerState::idle && c.pendingSession())
        m_capture = c.consumePendingSession();
    m_clock.setText(c.formattedTime());
    refreshTexts();
    refreshButtons();
    relayout();
    update();
}

void TimerScreen::refreshTexts()
{
    const TimerController &c = *m_controller;
    m_topic.setText(c.studyTopic() ? QStringLiteral("Tópico: ") + c.studyTopic()->topicName : QString());
    QString status;
    if (c.mode() == TimerMode::pomodoro) {
        status = TimerRunningInfo::phaseLabel(c.pomodoroSession().currentPhase);
        if (c.pomodoroSession().currentPhase == PomodoroPhase::work)
            status += QStringLiteral(" · sessão %1").arg(c.pomodoroSession().completedSessions + 1);
    } else if (const auto target = c.targetMinutes()) {
        status = QStringLiteral("Meta: %1 min").arg(*target);
    } else if (c.state() == TimerState::idle && c.initialTargetMinutes()) {
        status = QStringLiteral("Meta: %1 min").arg(*c.initialTargetMinutes());
    } else {
        status = QStringLiteral("Cronômetro livre");
    }
    if (c.state() == TimerState::paused)
        status += QStringLiteral(" · em pausa");
    m_status.setText(status);
    m_today.setText(QStringLiteral("Hoje: %1 min de foco").arg(c.todayTotalMinutes()));
    if (m_capture) {
        const ActivityItem activity = [&] {
            for (const ActivityItem &item : m_services.activities ? m_services.activities() : ActivityItem::defaults())
                if (item.key == m_capture->activityType)
                    return item;
            return ActivityItem{m_capture->activityType, m_capture->activityType, {}, ActivityItem::kDefaultColor, false};
        }();
        m_captureLine.setText(minutesText(m_capture->durationSeconds) + QStringLiteral(" de ") + activity.label);
    } else {
        m_captureLine.setText(QString());
    }
}

void TimerScreen::refreshButtons()
{
    const TimerController &c = *m_controller;
    const bool idle = c.state() == TimerState::idle;
    m_stopwatchTab->setSelected(c.mode() == TimerMode::stopwatch);
    m_pomodoroTab->setSelected(c.mode() == TimerMode::pomodoro);
    m_stopwatchTab->setEnabled(idle);
    m_pomodoroTab->setEnabled(idle);
    for (TimerPageButton *chip : std::as_const(m_activityChips)) {
        chip->setSelected(chip->property("activityKey").toString() == c.activityKey());
        chip->setEnabled(idle);
    }
    m_start->setVisible(idle && !m_capture);
    // The link is chosen before a run: the controller keeps it fixed while one goes on.
    m_link->setVisible(idle && !m_capture);
    m_link->setEnabled(!m_linking);
    m_link->setSelected(bool(c.studyTopic()));
    m_link->setChipColor(c.studyTopic() ? c.studyTopic()->color().color() : ui::color::Accent.color());
    m_pause->setVisible(c.state() == TimerState::running);
    m_resume->setVisible(c.state() == TimerState::paused);
    m_stop->setVisible(!idle);
    m_discard->setVisible(!idle);
    m_save->setVisible(bool(m_capture));
    m_dropCapture->setVisible(bool(m_capture));
    m_save->setEnabled(!m_saving);
    m_dropCapture->setEnabled(!m_saving);
}

QCoro::Task<> TimerScreen::linkTopic()
{
    if (m_linking || m_controller->state() != TimerState::idle)
        co_return;
    QPointer<TimerScreen> self(this);
    m_linking = true;
    refreshButtons();
    std::optional<QString> current;
    if (const auto &topic = m_controller->studyTopic())
        current = topic->topicId;
    const std::optional<StudyTopicPickResult> picked = co_await StudyTopicPickerSheet::show(this, current);
    if (!self)
        co_return;
    m_linking = false;
    if (picked && picked->cleared)
        m_controller->setStudyTopic(std::nullopt);
    else if (picked && picked->ref)
        m_controller->setStudyTopic(picked->ref);
    onControllerChanged();
}

QCoro::Task<> TimerScreen::saveCapture()
{
    if (!m_capture || m_saving)
        co_return;
    QPointer<TimerScreen> self(this);
    m_saving = true;
    refreshButtons();
    const CaptureSaveReply reply =
        co_await saveCapturedSession(*m_capture, m_controller->creditedTodaySeconds(), m_services.save);
    if (!self)
        co_return;
    m_saving = false;
    switch (reply.kind) {
    case CaptureSaveReply::Kind::warning: AppMessage::warning(this, reply.message); break;
    case CaptureSaveReply::Kind::success: AppMessage::success(this, reply.message); break;
    case CaptureSaveReply::Kind::info: AppMessage::info(this, reply.message); break;
    case CaptureSaveReply::Kind::error: AppMessage::error(this, reply.message); break;
    }
    if (reply.settled) {
        m_controller->settlePendingSession();
        m_capture.reset();
        m_controller->refreshTodayTotal();
    }
    onControllerChanged();
}

//   [app bar]
//   ↕ 24   mode chips (Cronômetro, Pomodoro), centred
//   ↕ 16   activity chips, wrapped and centred
//   ↕ 24   linked topic (when there is one)
//          clock (72 px, bold)
//          status line (phase and session, target, paused)
//   ↕ 24   buttons of the state, centred in one row
//   ↕ 12   "Vincular ao ciclo" (idle, without a capture)
//   ↕ 24   today's total
//   ↕ 24   captured-session card: title, length and activity, "Salvar" and "Descartar"
void TimerScreen::relayout()
{
    int top = 0;
    if (m_bar) {
        m_bar->setGeometry(0, 0, width(), m_bar->preferredHeight());
        top = m_bar->height();
    }
    const int column = std::clamp(width() - 2 * ui::space::PaddingPanel, 1, kTimerColumnWidth);
    m_column = column;
    const int left = (width() - column) / 2;
    qreal y = top + ui::space::GapSection;

    auto row = [&](const QList<TimerPageButton *> &buttons) {
        QList<TimerPageButton *> shown;
        for (TimerPageButton *b : buttons)
            if (!b->isHidden())
                shown << b;
        // Wrapped lines, each centred.
        int i = 0;
        while (i < shown.size()) {
            int lineWidth = 0;
            int j = i;
            while (j < shown.size()) {
                const int w = shown[j]->sizeHint().width() + (j > i ? ui::space::GapSmall : 0);
                if (j > i && lineWidth + w > column)
                    break;
                lineWidth += w;
                ++j;
            }
            int x = left + (column - lineWidth) / 2;
            int h = 0;
            for (int k = i; k < j; ++k) {
                const QSize hint = shown[k]->sizeHint();
                shown[k]->setGeometry(x, int(y), std::min(hint.width(), column), hint.height());
                x += hint.width() + ui::space::GapSmall;
                h = std::max(h, hint.height());
            }
            y += h + ui::space::GapSmall;
            i = j;
        }
        y -= ui::space::GapSmall;
    };

    row({m_stopwatchTab, m_pomodoroTab});
    y += ui::space::GapLarge;
    row(m_activityChips);
    y += ui::space::GapSection;
    if (!m_topic.text().isEmpty()) {
        m_topicAt = QPointF(left, y);
        y += m_topic.layout(column) + ui::space::GapSmall;
    }
    m_clockAt = QPointF(left, y);
    y += m_clock.layout(column);
    m_statusAt = QPointF(left, y);
    y += m_status.layout(column) + ui::space::GapSection;
    row({m_start, m_pause, m_resume, m_stop, m_discard});
    if (!m_link->isHidden()) {
        y += ui::space::Gap;
        row({m_link});
    }
    y += ui::space::GapSection;
    m_todayAt = QPointF(left, y);
    y += m_today.layout(column) + ui::space::GapSection;
    if (m_capture) {
        const qreal cardTop = y;
        y += ui::space::PaddingCard;
        m_captureTitleAt = QPointF(left, y);
        y += m_captureTitle.layout(column) + ui::space::GapTight;
        m_captureLineAt = QPointF(left, y);
        y += m_captureLine.layout(column) + ui::space::Gap;
        row({m_save, m_dropCapture});
        y += ui::space::PaddingCard;
        m_captureCard = QRectF(left, cardTop, column, y - cardTop);
    } else {
        m_captureCard = QRectF();
    }
}

void TimerScreen::resizeEvent(QResizeEvent *)
{
    relayout();
}

void TimerScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), ui::color::PageBackground.color());
    if (!m_topic.text().isEmpty())
        m_topic.paint(p, m_topicAt, ui::color::Gold);
    m_clock.paint(p, m_clockAt, ui::color::TextPrimary);
    m_status.paint(p, m_statusAt, ui::color::TextBody);
    m_today.paint(p, m_todayAt, ui::color::TextBody);
    if (!m_captureCard.isNull()) {
        p.setPen(QPen(ui::color::Outline.color(), ui::space::Hairline));
        p.setBrush(ui::color::Surface.color());
        p.drawRoundedRect(m_captureCard, ui::radius::Card, ui::radius::Card);
        m_captureTitle.paint(p, m_captureTitleAt, ui::color::TextPrimary);
        m_captureLine.paint(p, m_captureLineAt, ui::color::TextBody);
    }
}

} // namespace kelvra

#include "moc_timer_screen.cpp"
