/*
 * Turns pasted or typed text into a list of topic names and sends them to the controller in one
 * call. names() is the single parser: refresh() uses it for the count and the button state, save()
 * for the names it sends. The sheet owns the chosen size and priority; the picker reports a press
 * through a callback and gets the values back from refresh(). After a successful save the sheet
 * closes with true, which travels through presentPlanningSheet's QVariant to the caller of show().
 */
#include "features/screens/study_cycle/widgets/bulk_topic_sheet.h"

#include "core/widgets/app_message.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include "core/widgets/planning/planning_style.h"
#include "core/widgets/planning/planning_text_field.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/widgets/topic_size_priority_picker.h"
#include "platform/async/async.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kBulkGlyphAdd = 57661;
constexpr int kBulkMinLines = 5;
constexpr int kBulkMaxLines = 8;

// \d stays ASCII: Unicode properties are not enabled.
const QRegularExpression &bulkMarker()
{
    // Anchored at the start and matched once, so a single marker goes: "10) Óptica" becomes
    // "Óptica", "- 2) Ondas" becomes "2) Ondas". A number without "." or ")" is part of the name,
    // as in "2 leis". The blanks after the marker are optional, so "-Ondas" is stripped too.
    static const QRegularExpression marker(QStringLiteral("^([-*•]|\\d+[.)])\\s*"));
    return marker;
}
} // namespace

QStringList BulkTopicSheet::names(const QString &text)
{
    QStringList out;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        // Trimming first lets the anchored pattern see a marker behind an indent, and also drops
        // the carriage return of pasted text with CRLF line ends.
        QString line = raw.trimmed();
        const QRegularExpressionMatch m = bulkMarker().match(line);
        if (m.hasMatch())
            line.remove(0, m.capturedLength());
        line = line.trimmed();
        // Tested after the marker is gone, so a line holding just "-" or "3." adds no empty topic.
        if (!line.isEmpty())
            out << line;
    }
    return out;
}

QString BulkTopicSheet::countText(int count)
{
    if (count == 0)
        return QStringLiteral("Nenhum conteúdo ainda");
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QStringLiteral("conteúdo") : QStringLiteral("conteúdos"));
}

QString BulkTopicSheet::successText(int added, bool truncated)
{
    if (truncated)
        return QStringLiteral("%1 conteúdos adicionados, o resto passou do limite da matéria.").arg(added);
    return QStringLiteral("%1 %2.").arg(added).arg(added == 1 ? QStringLiteral("conteúdo adicionado") : QStringLiteral("conteúdos adicionados"));
}

QCoro::Task<std::optional<bool>> BulkTopicSheet::show(QWidget *context, StudyCycleController *controller, StudyGroupMode mode,
                                                      QString subjectId, QString subjectName)
{
    if (!context || !controller)
        co_return std::nullopt;
    // Guarded because the builder may run after the controller is destroyed; it then returns null
    // instead of a sheet.
    QPointer<StudyCycleController> held(controller);
    auto build = [held, mode, subjectId, subjectName](bool) -> QWidget * {
        return held ? new BulkTopicSheet(held, mode, subjectId, subjectName) : nullptr;
    };
    // Arguments of a co_await are named locals (see the coroutine pitfalls in docs/async.md).
    std::function<QWidget *(bool)> builder = std::move(build);
    PlanningPresentation presentation;
    presentation.label = QStringLiteral("Conteúdos");
    presentation.dialogMaxWidth = kDialogMaxWidth;
    const QVariant result = co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
    // save() closes the sheet with a bool; a result of another type means it ended without adding,
    // which callers must be able to tell from an answer.
    if (result.typeId() != QMetaType::Bool)
        co_return std::nullopt;
    co_return result.toBool();
}

BulkTopicSheet::BulkTopicSheet(StudyCycleController *controller, StudyGroupMode mode, QString subjectId, QString subjectName,
                               QWidget *parent)
    : QWidget(parent), m_controller(controller), m_mode(mode), m_subjectId(std::move(subjectId))
{
    setObjectName(QStringLiteral("BulkTopicSheet"));
    auto *header = new QWidget;
    auto *hc = new QVBoxLayout(header);
    hc->setContentsMargins(0, 0, 0, 0);
    hc->setSpacing(ui::space::GapTight);
    hc->addWidget(planning::label(QStringLiteral("Conteúdos de ") + subjectName, planning::text::Title, ui::color::TextPrimary.color(),
                                  ui::FontWeight::Bold));
    hc->addWidget(planning::label(QStringLiteral("Um por linha. Pode colar direto de uma lista. Marcadores e numeração são removidos "
                                                 "automaticamente."),
                                  planning::text::Hint, planning::SecondaryText.color()));

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapLarge);
    m_list = new PlanningTextField({.hint = QStringLiteral("Geometria plana\nÁlgebra\nTrigonometria\nProbabilidade"),
                                    .minLines = kBulkMinLines, .maxLines = kBulkMaxLines});
    // Nothing may change the text before the footer is built, because refresh() writes to
    // m_countLabel and m_add, which are created further down.
    m_list->onChanged = [this](const QString &) { refresh(); };
    column->addWidget(m_list);
    // In a Lista group m_picker stays null, so code that uses it has to test it first, as
    // refresh() does.
    if (m_mode != StudyGroupMode::lista) {
        column->addWidget(planning::label(QStringLiteral("Valem para todos da lista"), planning::text::Section, ui::color::TextPrimary.color(),
                                          ui::FontWeight::Bold));
        m_picker = new TopicSizePriorityPicker({planning::DefaultAccent.color(), m_mode == StudyGroupMode::planejado});
        // The press is stored here and refresh() sets it on the picker again, so m_size and
        // m_priority remain the values that save() sends.
        m_picker->onSize = [this](TopicSize s) {
            m_size = s;
            refresh();
        };
        m_picker->onPriority = [this](TopicPriority p) {
            m_priority = p;
            refresh();
        };
        column->addWidget(m_picker);
        column->addWidget(planning::label(QStringLiteral("Dá para ajustar um por um depois, no menu de cada conteúdo."), planning::text::Hint,
                                          planning::MutedText.color()));
    }

    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::Gap);
    m_countLabel = planning::label(QString(), planning::text::Body, planning::MutedText.color(), ui::FontWeight::SemiBold);
    row->addWidget(m_countLabel, 1);
    m_add = new PlanningMainButton(QStringLiteral("Adicionar"), kBulkGlyphAdd, QStringLiteral("Adicionar"));
    m_add->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_add->onPressed = [this] { fireAndForget(save(), "bulk topics save"); };
    row->addWidget(m_add);

    auto *frame = new PlanningSheetFrame(header, body, footer, {.grabBar = true, .padding = 20});
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    refresh();
    QPointer<PlanningTextField> list(m_list);
    // Deferred to the event loop because the sheet is still under construction and not yet shown.
    // With this as context the call is dropped if the sheet dies first.
    QTimer::singleShot(0, this, [list] {
        if (list)
            list->focusEditor();
    });
}

QString BulkTopicSheet::shownCount() const
{
    return m_countLabel->text();
}

void BulkTopicSheet::refresh()
{
    // For the lines "-", "1. Ondas" and "Ondas" this gives 2: the bare marker is dropped and the
    // duplicate counts.
    m_count = int(names(m_list->text()).size());
    m_countLabel->setText(countText(m_count));
    planning::setLabelColor(m_countLabel, m_count == 0 ? planning::MutedText.color() : planning::DefaultAccent.color());
    if (m_picker) {
        m_picker->setSize(m_size);
        m_picker->setPriority(m_priority);
        m_picker->setEnabled(!m_saving);
    }
    m_add->setBusy(m_saving);
    // The list field itself stays editable during a save; only the picker and the button are
    // locked.
    m_add->setEnabled(!m_saving && m_count >= 1);
}

QCoro::Task<> BulkTopicSheet::save()
{
    // Parsed once before the wait, so later typing does not change what is sent.
    const QStringList list = names(m_list->text());
    if (list.isEmpty() || m_saving || !m_controller)
        co_return;
    PlanningLiveness live(this);
    QPointer<StudyCycleController> controller = m_controller;
    // Taken while the sheet is still in its window, since the success message is shown after the
    // sheet is closed. The guarded pointer turns null if the window is destroyed meanwhile.
    QPointer<QWidget> host = window();
    m_saving = true;
    refresh();
    const bool isList = m_mode == StudyGroupMode::lista;
    std::optional<TopicSize> size;
    std::optional<TopicPriority> priority;
    // For a Lista group both stay empty, although m_size and m_priority hold their defaults.
    if (!isList) {
        size = m_size;
        priority = m_priority;
    }
    const QString subjectId = m_subjectId;
    const std::optional<Json> reply = co_await controller->bulkAddTopics(subjectId, list, size, priority);
    if (!live.alive())
        co_return;
    m_saving = false;
    refresh();
    // No reply means failure: the sheet stays open, and refresh() has already unlocked it for
    // another try.
    if (!reply) {
        const std::optional<QString> error = controller ? controller->lastError() : std::nullopt;
        AppMessage::error(this, error.value_or(QStringLiteral("Não deu para adicionar.")));
        co_return;
    }
    // A reply that is not an object, or has no numeric "added", counts as 0 instead of throwing on
    // access. The number is read as a double, so 3 and 3.0 both give 3.
    const Json added = reply->is_object() ? reply->value("added", Json()) : Json();
    const int count = added.is_number() ? int(added.get<double>()) : 0;
    // The order of the tests matters: at() throws on a missing key and get<bool>() on another
    // type, so each is reached only after its check.
    const bool truncated = reply->is_object() && reply->contains("truncated") && reply->at("truncated").is_boolean()
        && reply->at("truncated").get<bool>();
    closePlanningSheet(this, true);
    AppMessage::success(host, successText(count, truncated));
}

// The outer layout has no margins and holds just the frame, so the frame's height is the sheet's.
// The frame must remain the first item of that layout.
int BulkTopicSheet::heightForWidth(int width) const
{
    return layout()->itemAt(0)->widget()->heightForWidth(width);
}

} // namespace kelvra

#include "moc_bulk_topic_sheet.cpp"
