#pragma once
// The save dialog of a timer session, in its edit form: the activity (chips of the
// student's activities), the tags (separated by commas) and the notes. "Salvar" sends the
// edit through TimerSyncService::updateSession; a synced or queued edit closes it with a
// SaveSessionResult, a refusal keeps it open with the server's text. Neither a tap
// outside nor the system back closes it; "Cancelar" closes it without a result.

#include "core/db/timer_session_entry.h"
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

class SaveSessionDialog : public QWidget {
    Q_OBJECT
public:
    using Update = std::function<QCoro::Task<SessionSaveOutcome>(TimerSessionEntry)>;

    SaveSessionDialog(TimerSessionEntry entry, Update update, QWidget *parent = nullptr);

    // Edit mode; update defaults to a TimerSyncService's updateSession.
    static QCoro::Task<std::optional<SaveSessionResult>> showEdit(QWidget *context, TimerSessionEntry entry, Update update = {});

    // The tags of the field's text: split at commas, "#" and blanks trimmed, empties and
    // repeats dropped, in order.
    [[nodiscard]] static QStringList parseTags(const QString &text);
    [[nodiscard]] TimerSessionEntry edited() const;
    [[nodiscard]] const QString &chosenActivity() const { return m_activity; }
    void chooseActivity(const QString &key);
    [[nodiscard]] QLineEdit *tagsField() const { return m_tags; }
    [[nodiscard]] QPlainTextEdit *notesField() const { return m_notes; }
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] bool saving() const { return m_saving; }
    // "Salvar": nothing while a save runs.
    void save();

private:
    QCoro::Task<> doSave();
    void rebuildChips();

    TimerSessionEntry m_entry;
    Update m_update;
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
