/*
 * Shows a form for one timer session in two modes: capture, for a session just finished, and edit,
 * for one already stored. Both build the same fields; capture adds the length, recent tags, an
 * optional topic link, the check against the session limits and draft keeping. The entry passed in
 * stays unchanged: edited() combines it with the fields whenever a draft or a save needs a result.
 * The static functions open the sheet, wait, and decode the value it was closed with, so what
 * doSave and discard pass to timerCloseSheet must match what they test for.
 */
#include "features/screens/timer/widgets/save_session_dialog.h"

#include "core/utils/study_day.h"
#include "core/widgets/today_buttons.h"
#include "core/models/timer_session_limits.h"
#include "core/services/user_activity_service.h"
#include "features/screens/timer/widgets/timer_sheet.h"
#include "platform/async/async.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kSsdPencil = 0xE172; // square-pen
constexpr char32_t kSsdCheck = 0xE06C;  // check
constexpr char32_t kSsdLink = 0xE102;   // link
constexpr int kSsdRecentShown = 8;

// «25 min», «1h 05min», «45 s» for what the rules refuse anyway.
QString ssdLengthText(int seconds)
{
    if (seconds < 60)
        return QStringLiteral("%1 s").arg(seconds);
    // Leftover seconds are dropped: 119 s reads "1 min", and 3900 s is 65 minutes, so "1h 05min"
    // with the minutes padded to two digits.
    const int minutes = seconds / 60;
    if (minutes < 60)
        return QStringLiteral("%1 min").arg(minutes);
    return QStringLiteral("%1h %2min").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Declarations without a selector; each field wraps them in its own class name and braces, so the
// style doesn't spread to other kinds of child widget.
const QString kSsdFieldStyle = QStringLiteral(
    "background:#2E2E2E;color:white;border:1px solid #3D3D3D;border-radius:10px;padding:8px 10px;"
    "selection-background-color:#8B45A3;");

ui::TextBlockView *ssdLabel(const QString &text)
{
    return new ui::TextBlockView(text, {13, ui::FontWeight::SemiBold, 0, 0}, ui::color::TextBody.color(), 1);
}
} // namespace

// Splits at commas, strips leading # signs and drops blanks and repeats, keeping the first order:
// "#mat, ##fis, mat, ," gives mat and fis. The comparison is case-sensitive, so "Mat" and "mat"
// both stay.
QStringList SaveSessionDialog::parseTags(const QString &text)
{
    QStringList out;
    for (QString part : text.split(QLatin1Char(','))) {
        part = part.trimmed();
        // Trimmed again after each sign, so that "# #mat" also comes down to "mat".
        while (part.startsWith(QLatin1Char('#')))
            part = part.mid(1).trimmed();
        if (!part.isEmpty() && !out.contains(part))
            out << part;
    }
    return out;
}

SaveSessionDialog::SaveSessionDialog(TimerSessionEntry entry, Update update, QWidget *parent)
    : QWidget(parent), m_entry(std::move(entry)), m_update(std::move(update)), m_topic(m_entry.studyTopic),
      m_activity(m_entry.activityType)
{
    build();
}

// Differs from the edit constructor by setting m_capture and the options. build() reads both, so
// they must be in place before it runs.
SaveSessionDialog::SaveSessionDialog(TimerSessionEntry entry, Update update, CaptureDialogOptions options, QWidget *parent)
    : QWidget(parent), m_entry(std::move(entry)), m_update(std::move(update)), m_capture(true), m_options(std::move(options)),
      m_topic(m_entry.studyTopic), m_activity(m_entry.activityType)
{
    build();
}

// Creates the fields from top to bottom, and the order counts: rebuildChips needs m_chipRow with
// its layout, and refreshCapture needs the rejection text, the save button and the topic row.
void SaveSessionDialog::build()
{
    setAccessibleName(m_capture ? QStringLiteral("Salvar sessão") : QStringLiteral("Editar sessão"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::GapLarge);
    QPointer<SaveSessionDialog> self(this);
    if (m_capture) {
        auto *length = new ui::TextBlockView(ssdLengthText(m_entry.durationSeconds), {28, ui::FontWeight::Bold, -0.5, 1.1},
                                             ui::color::TextPrimary.color(), 1);
        length->setObjectName(QStringLiteral("length"));
        col->addWidget(length);
        col->addWidget(new ui::TextBlockView(m_entry.mode == TimerMode::pomodoro ? QStringLiteral("Pomodoro · começou às ") +
                                                                                     StudyDay::format(m_entry.startedAt, QStringLiteral("HH:mm"))
                                                                               : QStringLiteral("Cronômetro · começou às ") +
                                                                                     StudyDay::format(m_entry.startedAt, QStringLiteral("HH:mm")),
                                             {13, ui::FontWeight::Regular, 0, 1.3}, ui::color::TextBody.color(), 1));
    }
    col->addWidget(ssdLabel(QStringLiteral("Atividade")));
    m_chipRow = new QWidget;
    // rebuildChips casts this layout to QGridLayout without a check, so the type here must stay
    // the same.
    new QGridLayout(m_chipRow);
    m_chipRow->layout()->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_chipRow);
    rebuildChips();

    col->addWidget(ssdLabel(QStringLiteral("Tags")));
    m_tags = new QLineEdit;
    m_tags->setAccessibleName(QStringLiteral("Tags"));
    m_tags->setPlaceholderText(QStringLiteral("matéria, conteúdo, tipo de estudo"));
    m_tags->setText(m_entry.tags.join(QStringLiteral(", ")));
    m_tags->setStyleSheet(QStringLiteral("QLineEdit{") + kSsdFieldStyle + QLatin1Char('}'));
    m_tags->setFont(ui::font(ui::TextStyle{14, ui::FontWeight::Regular}));
    col->addWidget(m_tags);
    if (m_capture && !m_options.recentTags.isEmpty()) {
        auto *recent = new QWidget;
        recent->setObjectName(QStringLiteral("recentTags"));
        auto *flow = new ui::FlowLayout(ui::space::GapSmall, recent);
        flow->setContentsMargins(0, 0, 0, 0);
        // Takes the first eight at most, in the order given.
        for (const QString &tag : m_options.recentTags.mid(0, kSsdRecentShown)) {
            auto *chip = new TodayGhostButton(QStringLiteral("#") + tag, 0, [self, tag] {
                if (self)
                    self->addTag(tag);
            });
            chip->setAccessibleName(QStringLiteral("#") + tag);
            flow->addWidget(chip);
        }
        col->addWidget(recent);
    }

    col->addWidget(ssdLabel(QStringLiteral("Observações")));
    m_notes = new QPlainTextEdit;
    m_notes->setAccessibleName(QStringLiteral("Observações"));
    m_notes->setPlainText(m_entry.notes.value_or(QString()));
    m_notes->setStyleSheet(QStringLiteral("QPlainTextEdit{") + kSsdFieldStyle + QLatin1Char('}'));
    m_notes->setFont(ui::font(ui::TextStyle{14, ui::FontWeight::Regular}));
    m_notes->setFixedHeight(m_capture ? 72 : 96);
    col->addWidget(m_notes);

    // Without a pickTopic function the row isn't built, and refreshCapture skips it by testing
    // m_topicRow.
    if (m_capture && m_options.pickTopic) {
        m_topicRow = new QWidget;
        auto *topicCol = new QVBoxLayout(m_topicRow);
        topicCol->setContentsMargins(0, 0, 0, 0);
        topicCol->setSpacing(ui::space::GapSmall);
        topicCol->addWidget(ssdLabel(QStringLiteral("Ciclo de estudos")));
        m_topicButton = new TodayGhostButton(QString(), kSsdLink, [self] {
            // One pick at a time, and none during a save, whose entry has already been put
            // together.
            if (self && !self->m_picking && !self->m_saving)
                fireAndForget(self->doPickTopic(), "save dialog topic");
        });
        m_topicButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        topicCol->addWidget(m_topicButton);
        col->addWidget(m_topicRow);
    }

    m_rejection = new ui::TextBlockView(QString(), {13, ui::FontWeight::SemiBold, 0, 1.4}, ui::color::Warning.color(), 3);
    m_rejection->setObjectName(QStringLiteral("rejection"));
    m_rejection->hide();
    col->addWidget(m_rejection);

    m_error = new ui::TextBlockView(QString(), {13, ui::FontWeight::Regular, 0, 1.4}, ui::color::Danger.color(), 3);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->hide();
    col->addWidget(m_error);

    auto *row = new QHBoxLayout;
    row->setSpacing(ui::space::Gap);
    // The same button has two meanings: in capture it gives up the session through discard(), in
    // edit it closes the sheet without a result. During a save it does nothing.
    auto *cancel = new TodayGhostButton(m_capture ? QStringLiteral("Descartar") : QStringLiteral("Cancelar"), 0, [self] {
        if (!self || self->m_saving)
            return;
        if (self->m_capture)
            self->discard();
        else
            timerCloseSheet(self);
    });
    m_saveButton = new TodayPrimaryButton(QStringLiteral("Salvar"), kSsdCheck, [self] {
        if (self)
            self->save();
    }, true);
    cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->addWidget(cancel, 1);
    row->addWidget(m_saveButton, 1);
    col->addLayout(row);
    // Sets the first state of the refusal, the save button and the topic row, which otherwise
    // change when an activity or topic is chosen.
    refreshCapture();
    // Connected last, so filling the fields above doesn't report a draft before the user has
    // changed anything.
    if (m_capture && m_options.keepDraft) {
        connect(m_tags, &QLineEdit::textChanged, this, &SaveSessionDialog::keepDraft);
        connect(m_notes, &QPlainTextEdit::textChanged, this, &SaveSessionDialog::keepDraft);
    }
}

// Hands over a complete entry, not just the changed field. Besides the two text signals,
// chooseActivity and doPickTopic call it, because their changes don't pass through a text field.
void SaveSessionDialog::keepDraft()
{
    if (m_capture && m_options.keepDraft && !m_saving)
        m_options.keepDraft(edited());
}

// Brings the widgets into line with m_activity and m_topic, so it must run after either changes.
// In edit mode it returns at once, and the session limits neither show a refusal nor disable
// saving there.
void SaveSessionDialog::refreshCapture()
{
    if (!m_capture)
        return;
    const QString refusal = rejectionText();
    m_rejection->setText(refusal);
    m_rejection->setVisible(!refusal.isEmpty());
    m_saveButton->setEnabled(refusal.isEmpty());
    if (m_topicRow) {
        // Hiding the row keeps m_topic, so going from focus to a break and back brings the link
        // back; edited() leaves it out for the break.
        m_topicRow->setVisible(TimerSessionLimits::isFocus(m_activity));
        m_topicButton->setLabel(m_topic ? QStringLiteral("Tópico: ") + m_topic->topicName : QStringLiteral("Vincular ao ciclo"));
    }
}

// An empty string means the session is acceptable. The result depends on the chosen activity as
// well as the length, so a refused session may pass after another activity is picked.
QString SaveSessionDialog::rejectionText() const
{
    if (!m_capture)
        return {};
    return TimerSessionLimits::rejectionFor(m_activity, m_entry.durationSeconds).value_or(QString());
}

bool SaveSessionDialog::canSave() const
{
    // save() tests this itself, so a call that doesn't come from the button is held to the same
    // rules.
    return !m_saving && rejectionText().isEmpty();
}

void SaveSessionDialog::addTag(const QString &tag)
{
    QStringList tags = parseTags(m_tags->text());
    // The tag is compared with the parsed tags, so a typed "#mat" counts as "mat". If it is
    // already there, the text stays exactly as typed.
    if (tags.contains(tag))
        return;
    tags << tag;
    // Rewrites the whole field in tidy form: "#a,b" plus c becomes "a, b, c". Setting the text
    // also fires textChanged, which keeps the draft up to date without a call here.
    m_tags->setText(tags.join(QStringLiteral(", ")));
}

void SaveSessionDialog::discard()
{
    if (m_saving)
        return;
    // showCapture looks for this exact string; change both together.
    timerCloseSheet(this, QStringLiteral("discard"));
}

QCoro::Task<> SaveSessionDialog::doPickTopic()
{
    QPointer<SaveSessionDialog> self(this);
    m_picking = true;
    std::optional<QString> current;
    if (m_topic)
        current = m_topic->topicId;
    // Copied out of m_options because the dialog, and the options with it, may be destroyed while
    // the picker is open.
    auto pick = m_options.pickTopic;
    const auto picked = co_await pick(current);
    // Everything below touches members, so it may run only if the dialog is still there.
    if (!self)
        co_return;
    m_picking = false;
    // An empty answer leaves the topic as it was, and no draft is sent for it.
    if (picked)
        m_topic = *picked;
    refreshCapture();
    if (picked)
        keepDraft();
}

// Builds all chips anew, since the selected one is a different class from the others and can't
// just be restyled. The old ones are deleted on the spot, so this must not be called directly from
// a chip's click handler.
void SaveSessionDialog::rebuildChips()
{
    auto *grid = static_cast<QGridLayout *>(m_chipRow->layout());
    qDeleteAll(m_chips);
    m_chips.clear();
    grid->setSpacing(ui::space::GapSmall);
    const QList<ActivityItem> items = UserActivityService::instance().activities();
    QPointer<SaveSessionDialog> self(this);
    for (int i = 0; i < items.size(); ++i) {
        const ActivityItem &a = items.at(i);
        const QString key = a.key;
        TodayButton *chip = nullptr;
        if (key == m_activity)
            chip = new TodayPrimaryButton(a.label, 0, [self, key] { if (self) self->chooseActivity(key); }, true);
        else
            chip = new TodayGhostButton(a.label, 0, [self, key] { if (self) self->chooseActivity(key); });
        chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        chip->setProperty("activityKey", key);
        // Three to a row: item 4 goes to row 1, column 1, counting from 0.
        grid->addWidget(chip, i / 3, i % 3);
        m_chips << chip;
    }
}

void SaveSessionDialog::chooseActivity(const QString &key)
{
    // Choosing the current activity again changes nothing, so no draft or notification goes out.
    // During a save the choice is frozen, since the entry being stored already holds the old one.
    if (key == m_activity || m_saving)
        return;
    // Set before the calls below, because the refusal, the topic row and the draft are all worked
    // out from it.
    m_activity = key;
    refreshCapture();
    keepDraft();
    if (m_capture && m_options.onActivityChanged)
        m_options.onActivityChanged(key);
    // Rebuilt after the chip's own event has finished.
    QPointer<SaveSessionDialog> self(this);
    // Until this queued call runs, the old chip still looks selected although m_activity has
    // already changed. The guarded pointer covers a dialog closed in between.
    QMetaObject::invokeMethod(this, [self] { if (self) self->rebuildChips(); }, Qt::QueuedConnection);
}

// Builds the entry from the current fields without changing m_entry or the dialog, so it can be
// called on each keystroke for a draft and again for the save.
TimerSessionEntry SaveSessionDialog::edited() const
{
    const QString notes = m_notes->toPlainText().trimmed();
    // A break never counts for a topic.
    const std::optional<StudyTopicRef> topic = TimerSessionLimits::isFocus(m_activity) ? m_topic : std::nullopt;
    // The last two arguments are true exactly when the notes or the topic are missing. Notes of
    // blanks alone are trimmed to nothing, so they go in as nullopt with the flag set.
    return m_entry.copyWith(m_activity, parseTags(m_tags->text()), notes.isEmpty() ? std::nullopt : std::optional(notes), topic,
                            notes.isEmpty(), !topic.has_value());
}

QString SaveSessionDialog::errorText() const
{
    // Empty while the sheet isn't on screen, even if a message has been set, because isVisible()
    // depends on the parents too.
    return m_error->isVisible() ? m_error->text() : QString();
}

void SaveSessionDialog::save()
{
    if (!canSave())
        return;
    fireAndForget(doSave(), "save session");
}

QCoro::Task<> SaveSessionDialog::doSave()
{
    QPointer<SaveSessionDialog> self(this);
    // Set before the first wait, so a second save, a discard, a topic pick or a change of activity
    // is turned away until the answer arrives.
    m_saving = true;
    m_error->hide();
    m_saveButton->setLabel(QStringLiteral("Salvando…"));
    // Taken once: the same entry goes to the update function and into the result, so the caller
    // gets what was sent and not what the fields hold later.
    const TimerSessionEntry entry = edited();
    // The local copy keeps the function alive through the wait even if the dialog is destroyed.
    Update update = m_update;
    const SessionSaveOutcome outcome = co_await update(entry);
    if (!self)
        co_return;
    m_saving = false;
    m_saveButton->setLabel(QStringLiteral("Salvar"));
    // A session waiting to be sent offline counts as saved as well: the sheet closes, and the
    // caller can tell the two apart by the outcome in the result.
    if (outcome.status == SessionSaveStatus::synced || outcome.status == SessionSaveStatus::pendingOffline) {
        timerCloseSheet(this, QVariant::fromValue(SaveSessionResult{entry, outcome}));
        co_return;
    }
    // The outcome's own message wins; the general text stands in when there is none. The dialog
    // stays open with the fields as they are, ready for another try.
    m_error->setText(outcome.message.value_or(m_capture ? QStringLiteral("Não foi possível salvar a sessão. Tente de novo.")
                                                        : QStringLiteral("Não foi possível salvar a edição. Tente de novo.")));
    m_error->show();
}

QCoro::Task<std::optional<SaveSessionResult>> SaveSessionDialog::showEdit(QWidget *context, TimerSessionEntry entry, Update update)
{
    if (!update) {
        update = [](TimerSessionEntry e) -> QCoro::Task<SessionSaveOutcome> {
            // The service is a local of the coroutine, so it lives until updateSession has
            // finished. The lambda captures nothing, so it needs no closure to outlive the wait.
            TimerSyncService sync;
            co_return co_await sync.updateSession(std::move(e));
        };
    }
    TimerSheetOptions o;
    o.dismissible = false;
    o.accent = ui::color::Accent.color();
    o.maxWidth = 520;
    std::function<QWidget *()> body = [entry, update] { return new SaveSessionDialog(entry, update); };
    const QVariant v = co_await showTimerSheet(context, std::move(body), kSsdPencil, QStringLiteral("Editar sessão"), o);
    // Cancelling closes the sheet without a value, so its type doesn't match and the caller gets
    // nullopt.
    if (v.metaType() != QMetaType::fromType<SaveSessionResult>())
        co_return std::nullopt;
    co_return v.value<SaveSessionResult>();
}

QCoro::Task<CaptureDialogAnswer> SaveSessionDialog::showCapture(QWidget *context, TimerSessionEntry entry, Update save,
                                                                CaptureDialogOptions options)
{
    TimerSheetOptions o;
    o.dismissible = false;
    o.accent = ui::color::Accent.color();
    o.maxWidth = 520;
    // Captures copies, so the body doesn't depend on this function's own parameters.
    std::function<QWidget *()> body = [entry, save, options] { return new SaveSessionDialog(entry, save, options); };
    const QVariant v = co_await showTimerSheet(context, std::move(body), kSsdCheck, QStringLiteral("Sessão concluída"), o);
    CaptureDialogAnswer answer;
    // A saved result and the discard string exclude each other. Anything else leaves the answer as
    // it was constructed, so a caller should check for that third case and not take "not saved" to
    // mean discarded.
    if (v.metaType() == QMetaType::fromType<SaveSessionResult>())
        answer.saved = v.value<SaveSessionResult>();
    else if (v.typeId() == QMetaType::QString && v.toString() == QLatin1String("discard"))
        answer.discarded = true;
    co_return answer;
}

} // namespace kelvra

#include "moc_save_session_dialog.cpp"
