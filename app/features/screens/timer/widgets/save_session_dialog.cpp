#include "features/screens/timer/widgets/save_session_dialog.h"

#include "features/pages/today/widgets/today_buttons.h"
#include "features/screens/timer/services/user_activity_service.h"
#include "features/screens/timer/widgets/timer_sheet.h"
#include "platform/async/async.h"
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

const QString kSsdFieldStyle = QStringLiteral(
    "background:#2E2E2E;color:white;border:1px solid #3D3D3D;border-radius:10px;padding:8px 10px;"
    "selection-background-color:#8B45A3;");

ui::TextBlockView *ssdLabel(const QString &text)
{
    return new ui::TextBlockView(text, {13, ui::FontWeight::SemiBold, 0, 0}, ui::color::TextBody.color(), 1);
}
} // namespace

QStringList SaveSessionDialog::parseTags(const QString &text)
{
    QStringList out;
    for (QString part : text.split(QLatin1Char(','))) {
        part = part.trimmed();
        while (part.startsWith(QLatin1Char('#')))
            part = part.mid(1).trimmed();
        if (!part.isEmpty() && !out.contains(part))
            out << part;
    }
    return out;
}

SaveSessionDialog::SaveSessionDialog(TimerSessionEntry entry, Update update, QWidget *parent)
    : QWidget(parent), m_entry(std::move(entry)), m_update(std::move(update)), m_activity(m_entry.activityType)
{
    setAccessibleName(QStringLiteral("Editar sessão"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::GapLarge);
    col->addWidget(ssdLabel(QStringLiteral("Atividade")));
    m_chipRow = new QWidget;
    new QGridLayout(m_chipRow);
    m_chipRow->layout()->setContentsMargins(0, 0, 0, 0);
    col->addWidget(m_chipRow);
    rebuildChips();

    col->addWidget(ssdLabel(QStringLiteral("Tags")));
    m_tags = new QLineEdit;
    m_tags->setAccessibleName(QStringLiteral("Tags"));
    m_tags->setPlaceholderText(QStringLiteral("matéria, conteúdo, tipo de estudo"));
    QStringList tags = m_entry.tags;
    m_tags->setText(tags.join(QStringLiteral(", ")));
    m_tags->setStyleSheet(QStringLiteral("QLineEdit{") + kSsdFieldStyle + QLatin1Char('}'));
    m_tags->setFont(ui::font(ui::TextStyle{14, ui::FontWeight::Regular}));
    col->addWidget(m_tags);

    col->addWidget(ssdLabel(QStringLiteral("Observações")));
    m_notes = new QPlainTextEdit;
    m_notes->setAccessibleName(QStringLiteral("Observações"));
    m_notes->setPlainText(m_entry.notes.value_or(QString()));
    m_notes->setStyleSheet(QStringLiteral("QPlainTextEdit{") + kSsdFieldStyle + QLatin1Char('}'));
    m_notes->setFont(ui::font(ui::TextStyle{14, ui::FontWeight::Regular}));
    m_notes->setFixedHeight(96);
    col->addWidget(m_notes);

    m_error = new ui::TextBlockView(QString(), {13, ui::FontWeight::Regular, 0, 1.4}, ui::color::Danger.color(), 3);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->hide();
    col->addWidget(m_error);

    QPointer<SaveSessionDialog> self(this);
    auto *row = new QHBoxLayout;
    row->setSpacing(ui::space::Gap);
    auto *cancel = new TodayGhostButton(QStringLiteral("Cancelar"), 0, [self] {
        if (self && !self->m_saving)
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
}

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
        grid->addWidget(chip, i / 3, i % 3);
        m_chips << chip;
    }
}

void SaveSessionDialog::chooseActivity(const QString &key)
{
    if (key == m_activity || m_saving)
        return;
    m_activity = key;
    // Rebuilt after the chip's own event has finished.
    QPointer<SaveSessionDialog> self(this);
    QMetaObject::invokeMethod(this, [self] { if (self) self->rebuildChips(); }, Qt::QueuedConnection);
}

TimerSessionEntry SaveSessionDialog::edited() const
{
    const QString notes = m_notes->toPlainText().trimmed();
    return m_entry.copyWith(m_activity, parseTags(m_tags->text()), notes.isEmpty() ? std::nullopt : std::optional(notes),
                            std::nullopt, notes.isEmpty());
}

QString SaveSessionDialog::errorText() const
{
    return m_error->isVisible() ? m_error->text() : QString();
}

void SaveSessionDialog::save()
{
    if (m_saving)
        return;
    fireAndForget(doSave(), "save session edit");
}

QCoro::Task<> SaveSessionDialog::doSave()
{
    QPointer<SaveSessionDialog> self(this);
    m_saving = true;
    m_error->hide();
    m_saveButton->setLabel(QStringLiteral("Salvando…"));
    const TimerSessionEntry entry = edited();
    Update update = m_update;
    const SessionSaveOutcome outcome = co_await update(entry);
    if (!self)
        co_return;
    m_saving = false;
    m_saveButton->setLabel(QStringLiteral("Salvar"));
    if (outcome.status == SessionSaveStatus::synced || outcome.status == SessionSaveStatus::pendingOffline) {
        timerCloseSheet(this, QVariant::fromValue(SaveSessionResult{entry, outcome}));
        co_return;
    }
    m_error->setText(outcome.message.value_or(QStringLiteral("Não foi possível salvar a edição. Tente de novo.")));
    m_error->show();
}

QCoro::Task<std::optional<SaveSessionResult>> SaveSessionDialog::showEdit(QWidget *context, TimerSessionEntry entry, Update update)
{
    if (!update) {
        update = [](TimerSessionEntry e) -> QCoro::Task<SessionSaveOutcome> {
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
    if (v.metaType() != QMetaType::fromType<SaveSessionResult>())
        co_return std::nullopt;
    co_return v.value<SaveSessionResult>();
}

} // namespace kelvra

#include "moc_save_session_dialog.cpp"
