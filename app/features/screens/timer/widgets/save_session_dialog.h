#pragma once
// The save dialog of a timer session. Its edit form (the focus history) holds the
// activity (chips of the student's activities), the tags (separated by commas) and the
// notes; "Salvar" sends the edit through TimerSyncService::updateSession. Its capture form
// (the timer page, after a run) also shows the length, the recent tags as chips, the
// study topic (for a focus activity) and, when the length rules refuse the session for
// the chosen activity, why, with "Salvar" off; "Descartar" drops the session.
// A synced or queued save closes it with a SaveSessionResult; a refusal keeps it open
// with the server's text. Neither a tap outside nor the system back closes it.

#include "core/db/timer_session_entry.h"
#include "core/models/study_topic_ref.h"
#include "features/screens/timer/services/timer_sync_service.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPlainTextEdit;

namespace kelvra {

namespace ui {
class TextBlockView;
}
class TodayButton;
class TodayPrimaryButton;

struct SaveSessionResult {
    TimerSessionEntry entry;
    SessionSaveOutcome outcome;
};

// The capture form's answer: the saved session, or discarded, or neither (the dialog
// closed with its page).
struct CaptureDialogAnswer {
    std::optional<SaveSessionResult> saved;
    bool discarded = false;
};

// What the capture form gets beyond the session.
struct CaptureDialogOptions {
    QStringList recentTags;
    std::function<void(const QString &)> onActivityChanged;
    // Opens the topic picker; answers the topic to link, or none to keep the current one.
    std::function<QCoro::Task<std::optional<std::optional<StudyTopicRef>>>(std::optional<QString> currentId)> pickTopic;
    // Each edit of the form (tags, notes, activity, topic) as the session it would save: the
    // page keeps it with the waiting session, so a killed process loses no typed tag.
    std::function<void(const TimerSessionEntry &)> keepDraft;
};

class SaveSessionDialog : public QWidget {
    Q_OBJECT
public:
    using Update = std::function<QCoro::Task<SessionSaveOutcome>(TimerSessionEntry)>;

    SaveSessionDialog(TimerSessionEntry entry, Update update, QWidget *parent = nullptr);
    // The capture form; update is the page's save.
    SaveSessionDialog(TimerSessionEntry entry, Update update, CaptureDialogOptions options, QWidget *parent = nullptr);

    // Edit mode; update defaults to a TimerSyncService's updateSession.
    static QCoro::Task<std::optional<SaveSessionResult>> showEdit(QWidget *context, TimerSessionEntry entry, Update update = {});
    static QCoro::Task<CaptureDialogAnswer> showCapture(QWidget *context, TimerSessionEntry entry, Update save,
                                                        CaptureDialogOptions options);

    // The tags of the field's text: split at commas, "#" and blanks trimmed, empties and
    // repeats dropped, in order.
    [[nodiscard]] static QStringList parseTags(const QString &text);
    [[nodiscard]] TimerSessionEntry edited() const;
    [[nodiscard]] const QString &chosenActivity() const { return m_activity; }
    void chooseActivity(const QString &key);
    [[nodiscard]] QLineEdit *tagsField() const { return m_tags; }
    [[nodiscard]] QPlainTextEdit *notesField() const { return m_notes; }
    [[nodiscard]] QString errorText() const;
    // The length rules' refusal for the chosen activity (capture form); empty when none.
    [[nodiscard]] QString rejectionText() const;
    [[nodiscard]] bool canSave() const;
    [[nodiscard]] bool saving() const { return m_saving; }
    [[nodiscard]] const std::optional<StudyTopicRef> &studyTopic() const { return m_topic; }
    // "Salvar": nothing while a save runs or while the length rules refuse it.
    void save();
    // "Descartar" of the capture form.
    void discard();
    // Adds a recent tag to the field (once).
    void addTag(const QString &tag);

private:
    void build();
    QCoro::Task<> doSave();
    QCoro::Task<> doPickTopic();
    void rebuildChips();
    void refreshCapture();
    void keepDraft();

    TimerSessionEntry m_entry;
    Update m_update;
    bool m_capture = false;
    CaptureDialogOptions m_options;
    std::optional<StudyTopicRef> m_topic;
    ui::TextBlockView *m_rejection = nullptr;
    TodayButton *m_topicButton = nullptr;
    QWidget *m_topicRow = nullptr;
    bool m_picking = false;
    QString m_activity;
    QList<TodayButton *> m_chips;
    QWidget *m_chipRow = nullptr;
    QLineEdit *m_tags = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    ui::TextBlockView *m_error = nullptr;
    TodayPrimaryButton *m_saveButton = nullptr;
    bool m_saving = false;
};

} // namespace kelvra

Q_DECLARE_METATYPE(kelvra::SaveSessionResult)
