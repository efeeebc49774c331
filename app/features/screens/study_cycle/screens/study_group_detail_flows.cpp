// The group detail's flows: reloading, the study windows, the group form, the one-tap
// mock exam, study of the priority without the timer, a passed deadline, export and
// publishing, the group's archive, restore and delete; and the structure's operations on
// subjects and topics with their toasts. Each checks after every wait that the screen is
// still shown and otherwise ends without a word.

#include "features/screens/study_cycle/screens/study_group_detail_screen.h"

#include "core/widgets/app_message.h"
#include "core/widgets/custom_dialog.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/utils/cycle_actions.h"
#include "features/screens/study_cycle/widgets/bulk_topic_sheet.h"
#include "features/screens/study_cycle/widgets/commitment_sheet.h"
#include "features/screens/study_cycle/widgets/deadline_passed_sheet.h"
#include "features/screens/study_cycle/widgets/exam_event_sheet.h"
#include "features/screens/study_cycle/widgets/group/group_glyphs.h"
#include "features/screens/study_cycle/widgets/group_form_sheet.h"
#include "features/screens/study_cycle/widgets/library/export_group_sheet.h"
#include "features/screens/study_cycle/widgets/manual_session_dialog.h"
#include "features/screens/study_cycle/widgets/node_form_sheet.h"
#include "features/screens/study_cycle/widgets/reorder_nodes_sheet.h"
#include "features/screens/study_cycle/widgets/window_editor_sheet.h"
#include "platform/router/router.h"
#include "platform/router/router_back.h"

#include <algorithm>

namespace kelvra {

namespace {

// Length of the one-tap mock exam in minutes, used when the group has no examMinutes.
constexpr int kQuickExamMinutes = 180;
// The success message of quickExam names "sábado" in fixed text, so this day and that text must
// change together.
constexpr int kQuickExamWeekday = 6;
// Suggestion for a topic whose weekly target is below one second, where there is no remaining time
// to derive it from.
constexpr int kNoTargetMinutes = 30;
constexpr int kMinSuggested = 5;

// Swallows any exception from the refresh, so a round that fails to load never turns an operation
// that already succeeded into an error for the user.
QCoro::Task<> refreshBlocksQuietly(QPointer<StudyBlockController> blocks)
{
    if (!blocks)
        co_return;
    try {
        co_await blocks->refresh();
    } catch (...) {
        // The last round stays on screen.
    }
}

// Reads the controller's last error at the moment of the call, so it belongs right after the
// failed operation. Only an absent error or a missing controller gives the fallback, which is
// decoded as UTF-8 because the literals carry accents.
QString detailFailure(const QPointer<StudyCycleController> &cycle, const char *fallback)
{
    const std::optional<QString> error = cycle ? cycle->lastError() : std::nullopt;
    return error.value_or(QString::fromUtf8(fallback));
}

// The save of a reorder sheet: the ids in their new order, through the controller.
QCoro::Task<bool> saveOrder(QPointer<StudyCycleController> cycle, bool subjects, QStringList ids)
{
    // A controller that went away while the sheet was open makes the save report false.
    if (!cycle)
        co_return false;
    if (subjects)
        co_return co_await cycle->reorderSubjects(std::move(ids));
    co_return co_await cycle->reorderTopics(std::move(ids));
}

QString detailQuoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

// Without a weekly target the answer is 30, whatever the cap. Otherwise the remaining minutes are
// held between 5 and cap: with a cap of 120, 3 becomes 5, 45 stays 45 and 200 becomes 120. The cap
// must be at least 5, because std::clamp is undefined when its lower bound exceeds the upper one.
int StudyGroupDetailScreen::suggestedMinutes(const StudyCycleTopic &topic, int cap)
{
    if (topic.targetSecondsWeek < 1)
        return kNoTargetMinutes;
    return std::clamp(topic.remainingMinutes(), kMinSuggested, cap);
}

// Builds the complete order, not just the moved id: for topics a, b, c, moving c gives c, a, b.
// The others keep their relative order, and moving the first topic gives the same list again.
QStringList StudyGroupDetailScreen::moveToTopIds(const StudyCycleSubject &subject, const QString &topicId)
{
    QStringList ids{topicId};
    for (const StudyCycleTopic &t : subject.topics)
        if (t.id != topicId)
            ids.append(t.id);
    return ids;
}

// ---- group flows ----

QCoro::Task<> StudyGroupDetailScreen::refreshAll()
{
    QPointer<StudyGroupDetailScreen> self(this);
    QPointer<StudyCycleController> cycle(m_cycle);
    QPointer<StudyBlockController> blocks(m_blocks);
    if (!cycle)
        co_return;
    try {
        co_await cycle->refresh();
    } catch (...) {
        // Without a new state the round is left as it was, and the failure is not reported.
        co_return;
    }
    // Only destruction stops the second step. The controller is reached through the local copy, so
    // a screen that is merely hidden still has its round refreshed.
    if (!self)
        co_return;
    co_await refreshBlocksQuietly(blocks);
}

QCoro::Task<> StudyGroupDetailScreen::openWindows()
{
    QPointer<StudyGroupDetailScreen> self(this);
    const std::optional<bool> saved = co_await WindowEditorSheet::show(this, m_cycle);
    // A closed sheet gives an empty optional, which differs from true just as false does, so
    // neither one leads to a refresh or a message.
    if (!self || !self->shown() || saved != true)
        co_return;
    co_await refreshBlocksQuietly(self->m_blocks);
    if (!self || !self->shown() || !self->m_cycle)
        co_return;
    // An adjusted block length replaces the plain confirmation, so a save shows exactly one
    // message. The two arg calls fill %1 with the old length and %2 with the new one, in that
    // order.
    if (const std::optional<StudyBlockFit> fit = self->m_cycle->consumeBlockFit())
        AppMessage::info(self, QStringLiteral("Seus horários são curtos para blocos de %1 min, então os blocos agora têm %2 min.")
                                   .arg(fit->from)
                                   .arg(fit->to));
    else
        AppMessage::info(self, QStringLiteral("Horários atualizados!"));
}

QCoro::Task<> StudyGroupDetailScreen::editGroup()
{
    // The copy lives in the coroutine's frame for as long as the sheet is open, so the sheet does
    // not depend on the state staying the same meanwhile.
    const std::optional<StudyCycleGroup> g = group();
    if (!g || !m_cycle)
        co_return;
    (void)co_await GroupFormSheet::show(this, m_cycle, *g);
}

QCoro::Task<> StudyGroupDetailScreen::quickExam(StudyCycleGroup g)
{
    QPointer<StudyGroupDetailScreen> self(this);
    QPointer<StudyCycleController> cycle(m_cycle);
    if (!cycle)
        co_return;
    // A date that is set and not yet passed gives the automatic frequency. A group without a date,
    // or with one already behind it, gets an exam every two weeks, and the same flag picks the
    // matching words in the success message.
    const bool paced = g.effectiveTargetDate && !g.deadlinePassed;
    const CommitmentFrequency frequency = paced ? CommitmentFrequency::automatic : CommitmentFrequency::biweekly;
    const int minutes = g.examMinutes.value_or(kQuickExamMinutes);
    const bool ok = co_await cycle->setExamEvent(g.id, kQuickExamWeekday, minutes, frequency);
    if (!self || !self->shown())
        co_return;
    if (!ok) {
        AppMessage::error(self, detailFailure(cycle, "Não deu para ligar o simulado."));
        co_return;
    }
    // The round is fetched before the toast, because the text tells the user that the exam enters
    // the round by itself.
    co_await refreshBlocksQuietly(self->m_blocks);
    if (!self || !self->shown())
        co_return;
    AppMessage::success(self, QStringLiteral("Simulado ligado: sábado, %1, %2. Ele entra sozinho na rodada.")
                                  .arg(examDurationLabel(minutes), paced ? QStringLiteral("no ritmo da prova") : QStringLiteral("a cada 2 semanas")));
}

QCoro::Task<> StudyGroupDetailScreen::markPriorityManual(StudyCyclePriority priority)
{
    QPointer<StudyGroupDetailScreen> self(this);
    // The suggested minutes come from the priority itself, not from suggestedMinutes with its cap
    // as in markManual. An empty result means that no session was recorded, and the flow ends
    // there.
    const std::optional<StudyCreditResult> credit =
        co_await ManualSessionDialog::show(this, parseHexColor(priority.groupColor).color(), m_cycle, priority.topicId, priority.suggestedMinutes(),
                                           priority.topicName, priority.subjectName);
    if (!self || !self->shown() || !credit)
        co_return;
    AppMessage::success(self, creditMessage(credit, credit->minutes));
    // Comes last, after the credit message, and nothing here uses the screen once it returns.
    co_await maybeCelebrateStreak(self);
}

QCoro::Task<> StudyGroupDetailScreen::resolveDeadline(StudyCycleGroup g)
{
    QPointer<StudyGroupDetailScreen> self(this);
    const bool archived = co_await DeadlinePassedSheet::show(this, m_cycle, std::move(g));
    // Only archiving closes the page; any other outcome of the sheet leaves it open. The empty
    // text makes closeWithToast skip the toast.
    if (archived && self && self->shown())
        self->closeWithToast(QString());
}

QCoro::Task<> StudyGroupDetailScreen::publish(StudyCycleGroup g)
{
    co_await LibraryPublishSheet::show(this, m_libraryAccess, m_cycle, std::move(g));
}

QCoro::Task<> StudyGroupDetailScreen::exportGroup(StudyCycleGroup g)
{
    co_await ExportGroupSheet::show(this, m_cycle, std::move(g));
}

void StudyGroupDetailScreen::backToCycle()
{
    popOrGo(this, QStringLiteral("/ciclo-de-estudos"));
}

// A plain function, so the message reference stays valid until it returns. Going back can end this
// screen, which is why callers do nothing with it afterwards.
void StudyGroupDetailScreen::closeWithToast(const QString &message)
{
    // The window outlives this screen: the toast stays over the page below.
    QPointer<QWidget> host(window());
    // The window has to be taken before this call; afterwards the screen may no longer be there to
    // ask for it.
    backToCycle();
    if (host && !message.isEmpty())
        AppMessage::success(host, message);
}

QCoro::Task<> StudyGroupDetailScreen::archiveGroup(StudyCycleGroup g)
{
    QPointer<StudyGroupDetailScreen> self(this);
    QPointer<StudyCycleController> cycle(m_cycle);
    CustomDialogOptions options;
    options.subtitle = QStringLiteral("O grupo sai do ciclo e deixa de consumir seu tempo disponível, mas a estrutura e o histórico ficam guardados.");
    options.iconColor = cyclehome::Orange.color();
    options.secondaryAction = DialogAction{QStringLiteral("Cancelar"), 0, DialogAction::returning(false)};
    // The action and the title are named locals that are moved in, so the awaited call creates no
    // temporaries for them.
    DialogAction archive{QStringLiteral("Arquivar"), 0, DialogAction::returning(true)};
    QString title = QStringLiteral("Arquivar ") + detailQuoted(g.label) + QLatin1Char('?');
    const std::optional<bool> yes =
        co_await CustomDialog::show<bool>(this, groupui::glyph::Archive, std::move(archive), std::move(title), std::move(options));
    // Cancel gives false and a closed dialog gives an empty optional; both stop here. The
    // controller is tested only now because it may have gone while the dialog was open.
    if (!self || !self->shown() || yes != true || !cycle)
        co_return;
    const bool ok = co_await cycle->setGroupActive(g.id, false);
    if (!self || !self->shown())
        co_return;
    // Success leaves the page, as the group is no longer part of the cycle. A failure keeps the
    // user here with the reason.
    if (ok)
        self->closeWithToast(QStringLiteral("Grupo arquivado."));
    else
        AppMessage::error(self, detailFailure(cycle, "Não foi possível arquivar."));
}

QCoro::Task<> StudyGroupDetailScreen::restoreGroup(StudyCycleGroup g)
{
    QPointer<StudyGroupDetailScreen> self(this);
    QPointer<StudyCycleController> cycle(m_cycle);
    if (!cycle)
        co_return;
    const bool ok = co_await cycle->setGroupActive(g.id, true);
    // Only a failure speaks. After a successful restore the page stays open without a toast.
    if (self && self->shown() && !ok)
        AppMessage::error(self, detailFailure(cycle, "Não foi possível reativar."));
}

// Gives true only for the confirming button; closing the dialog counts as no. It does not check
// the screen after its wait, so each caller must do that before acting on the answer.
QCoro::Task<bool> StudyGroupDetailScreen::confirmDelete(QString subtitle, QString title)
{
    CustomDialogOptions options;
    options.subtitle = std::move(subtitle);
    options.iconColor = cyclehome::Red.color();
    options.secondaryAction = DialogAction{QStringLiteral("Cancelar"), 0, DialogAction::returning(false)};
    DialogAction remove{QStringLiteral("Excluir"), 0, DialogAction::returning(true), true};
    const std::optional<bool> yes = co_await CustomDialog::show<bool>(this, groupui::glyph::Trash, std::move(remove), std::move(title), std::move(options));
    co_return yes.value_or(false);
}

QCoro::Task<> StudyGroupDetailScreen::deleteGroup(StudyCycleGroup g)
{
    QPointer<StudyGroupDetailScreen> self(this);
    QPointer<StudyCycleController> cycle(m_cycle);
    // Awaits a member coroutine, yet the screen may be destroyed meanwhile, so what follows goes
    // through self and the local controller copy.
    const bool yes = co_await confirmDelete(
        QStringLiteral("Matérias, conteúdos e o tempo investido somem de vez. O histórico de semanas fechadas é preservado."),
        QStringLiteral("Excluir ") + detailQuoted(g.label) + QLatin1Char('?'));
    if (!self || !self->shown() || !yes || !cycle)
        co_return;
    const bool ok = co_await cycle->deleteGroup(g.id);
    if (!self || !self->shown())
        co_return;
    // The page shows the group that was just deleted, so success has to leave it, unlike deleting
    // a subject or a topic, where the page remains.
    if (ok)
        self->closeWithToast(QStringLiteral("Grupo excluído."));
    else
        AppMessage::error(self, detailFailure(cycle, "Não foi possível excluir."));
}

// ---- subjects ----

QCoro::Task<> StudyGroupDetailScreen::addSubject(StudyCycleGroup g)
{
    // No nodeId is set, which is what sets this input apart from the one for editing. For a
    // subject the parent is the group.
    NodeFormInput in;
    in.kind = StudyNodeKind::subject;
    in.mode = g.mode;
    in.parentId = g.id;
    in.accent = groupui::groupColor(g.colorHex);
    (void)co_await NodeFormSheet::show(this, m_cycle, std::move(in));
}

QCoro::Task<> StudyGroupDetailScreen::editSubject(StudyCycleGroup g, StudyCycleSubject s)
{
    NodeFormInput in;
    in.kind = StudyNodeKind::subject;
    in.mode = g.mode;
    in.parentId = g.id;
    in.accent = groupui::groupColor(g.colorHex);
    in.nodeId = s.id;
    in.initialName = s.name;
    in.initialWeight = s.weight;
    in.initialDifficulty = s.difficulty;
    // A subject without its own sessionsPerRound opens the form with the planned blocks: unset
    // with a plan of 4 shows 4, while 2 with a plan of 4 shows 2.
    in.initialSessions = s.sessionsPerRound ? s.sessionsPerRound : std::optional<int>(s.planRoundBlocks);
    in.initialBlockMinutes = s.blockMinutes;
    // Only phase 2 ticks the second-phase option; any other value leaves it off.
    in.initialSecondPhase = s.examPhase == 2;
    (void)co_await NodeFormSheet::show(this, m_cycle, std::move(in));
}

QCoro::Task<> StudyGroupDetailScreen::deleteSubject(StudyCycleSubject s)
{
    QPointer<StudyGroupDetailScreen> self(this);
    QPointer<StudyCycleController> cycle(m_cycle);
    const bool yes = co_await confirmDelete(QStringLiteral("Os conteúdos dessa matéria e o tempo investido neles também somem."),
                                            QStringLiteral("Excluir ") + detailQuoted(s.name) + QLatin1Char('?'));
    if (!self || !self->shown() || !yes || !cycle)
        co_return;
    const bool ok = co_await cycle->deleteSubject(s.id);
    // Nothing is said on success and the page stays open.
    if (self && self->shown() && !ok)
        AppMessage::error(self, detailFailure(cycle, "Não foi possível excluir."));
}

// No round refresh follows the save, in line with the subtitle: this order affects only how
// subjects are listed, not the time each one gets.
QCoro::Task<> StudyGroupDetailScreen::reorderSubjects(StudyCycleGroup g)
{
    QPointer<StudyCycleController> cycle(m_cycle);
    ReorderSheetInput in;
    in.title = QStringLiteral("Ordenar matérias");
    in.subtitle = QStringLiteral("Arraste pela alça. Isso muda só a ordem em que as matérias aparecem aqui, o tempo de cada uma continua vindo do peso.");
    in.accent = groupui::groupColor(g.colorHex);
    for (const StudyCycleSubject &s : g.subjects()) {
        // The count picks the wording: 1 gives "1 conteúdo", while 0 and 2 give "0 conteúdos" and
        // "2 conteúdos".
        const qsizetype n = s.topics.size();
        in.items.append({s.id, s.name, n == 1 ? QStringLiteral("1 conteúdo") : QStringLiteral("%1 conteúdos").arg(n)});
    }
    // The lambda holds the guarded controller and not the screen. It is not a coroutine itself: it
    // hands its values to saveOrder, whose frame keeps its own copies, so the running save does
    // not depend on the lambda's captures.
    in.onSave = [cycle](QStringList ids) { return saveOrder(cycle, true, std::move(ids)); };
    // Evaluated when the sheet asks, so it reads the error of the latest attempt and not one from
    // the time the sheet was opened.
    in.errorText = [cycle]() -> std::optional<QString> { return cycle ? cycle->lastError() : std::nullopt; };
    (void)co_await ReorderNodesSheet::show(this, std::move(in));
}

QCoro::Task<> StudyGroupDetailScreen::addTopic(StudyCycleGroup g, StudyCycleSubject s)
{
    (void)co_await BulkTopicSheet::show(this, m_cycle, g.mode, s.id, s.name);
}

QCoro::Task<> StudyGroupDetailScreen::reorderTopics(StudyCycleGroup g, StudyCycleSubject s)
{
    QPointer<StudyGroupDetailScreen> self(this);
    QPointer<StudyCycleController> cycle(m_cycle);
    ReorderSheetInput in;
    in.title = QStringLiteral("Ordenar ") + s.name;
    in.subtitle = QStringLiteral("O ciclo passa pelos conteúdos de cima para baixo. Deixe primeiro o que é base para os outros.");
    in.accent = groupui::groupColor(g.colorHex);
    // Topics carry no detail text, unlike the subjects with their topic counts.
    for (const StudyCycleTopic &t : s.topics)
        in.items.append({t.id, t.name, std::nullopt});
    in.onSave = [cycle](QStringList ids) { return saveOrder(cycle, false, std::move(ids)); };
    in.errorText = [cycle]() -> std::optional<QString> { return cycle ? cycle->lastError() : std::nullopt; };
    const std::optional<bool> saved = co_await ReorderNodesSheet::show(this, std::move(in));
    // Topic order decides what the cycle passes through first, so a saved order needs a new round.
    // A closed sheet changes nothing and skips the fetch.
    if (saved == true && self && self->shown())
        co_await refreshBlocksQuietly(self->m_blocks);
}

QCoro::Task<> StudyGroupDetailScreen::commitments(StudyCycleGroup g, StudyCycleSubject s)
{
    co_await CommitmentSheet::show(this, groupui::groupColor(g.colorHex), m_cycle, std::move(s));
}

QCoro::Task<> StudyGroupDetailScreen::raiseDifficulty(StudyCycleGroup g, StudyCycleSubject s)
{
    QPointer<StudyGroupDetailScreen> self(this);
    QPointer<StudyCycleController> cycle(m_cycle);
    if (!cycle)
        co_return;
    // Computed once from the subject as it was when the flow began, so the value saved and the
    // value named in the toast are the same.
    const int next = StruggleHint::nextDifficulty(s);
    CycleSubjectOptions options;
    options.id = s.id;
    const std::optional<QString> id = co_await cycle->saveSubject(g.id, s.name, s.weight, next, options);
    if (!self || !self->shown())
        co_return;
    // The save answers with an id; an empty one means failure, and then the hint is kept so that
    // the user can try again.
    if (!id) {
        AppMessage::error(self, detailFailure(cycle, "Não deu certo."));
        co_return;
    }
    // The hint goes only after the difficulty was saved. The result of the dismissal is dropped,
    // so the success message appears even if that step fails.
    if (cycle)
        (void)co_await cycle->dismissDifficultyHint(s.id);
    if (self && self->shown())
        AppMessage::success(self, s.name + QStringLiteral(" subiu para dificuldade %1 e ganha mais tempo.").arg(next));
}

QCoro::Task<> StudyGroupDetailScreen::dismissHint(StudyCycleSubject s)
{
    // The member is used directly because nothing runs after the wait.
    if (m_cycle)
        (void)co_await m_cycle->dismissDifficultyHint(s.id);
}

// ---- topics ----

QCoro::Task<> StudyGroupDetailScreen::onTopicAction(StudyCycleGroup g, StudyCycleSubject s, StudyCycleTopic t, TopicAction action)
{
    const QString name = detailQuoted(t.name);
    // Manual study, editing, moving and removal have flows of their own. The remaining actions
    // differ only in the state string and the success text, and go through topicState. The group,
    // subject and topic are values in this frame, so they outlive whichever flow is awaited.
    switch (action) {
    case TopicAction::manual: co_await markManual(g, s, t); break;
    case TopicAction::edit: co_await editTopic(g, s, t); break;
    case TopicAction::moveTop: co_await moveTopicToTop(s, t); break;
    case TopicAction::known:
        co_await topicState(t, QStringLiteral("known"), name + QStringLiteral(" foi para revisão. A primeira é em 2 semanas."));
        break;
    case TopicAction::relearn: co_await topicState(t, QStringLiteral("relearn"), name + QStringLiteral(" voltou para a fila de estudo.")); break;
    case TopicAction::scopeOn:
        co_await topicState(t, QStringLiteral("scope_on"),
                            name + QStringLiteral(" voltou para antes da prova. Se não couber tudo, outro de prioridade igual ou menor sai no lugar."));
        break;
    case TopicAction::scopeOff: co_await topicState(t, QStringLiteral("scope_off"), QStringLiteral("O prazo volta a decidir.")); break;
    case TopicAction::archive:
        co_await topicState(t, QStringLiteral("archive"), name + QStringLiteral(" saiu do ciclo. O histórico continua guardado."));
        break;
    case TopicAction::unarchive: co_await topicState(t, QStringLiteral("unarchive"), name + QStringLiteral(" voltou para o ciclo.")); break;
    case TopicAction::resetSize:
        // The size named here comes from the copy of the topic taken before the reset.
        co_await topicState(t, QStringLiteral("reset_size"), name + QStringLiteral(" voltou ao tamanho ") + topicSizeName(t.size) + QLatin1Char('.'));
        break;
    case TopicAction::remove: co_await deleteTopic(t); break;
    }
}

// The shared path of the topic state changes: send the action, fetch the round again, then show
// the text. A refused action shows the error and skips the refresh. The strings are taken by value
// so that they last across both waits.
QCoro::Task<> StudyGroupDetailScreen::topicState(StudyCycleTopic t, QString action, QString successText)
{
    QPointer<StudyGroupDetailScreen> self(this);
    QPointer<StudyCycleController> cycle(m_cycle);
    if (!cycle)
        co_return;
    const bool ok = co_await cycle->setTopicState(t.id, action);
    if (!self || !self->shown())
        co_return;
    if (!ok) {
        AppMessage::error(self, detailFailure(cycle, "Não deu certo."));
        co_return;
    }
    co_await refreshBlocksQuietly(self->m_blocks);
    // Checked again because the refresh was a second wait. A refresh that failed does not hold
    // back the message, as the state change itself went through.
    if (self && self->shown())
        AppMessage::success(self, successText);
}

QCoro::Task<> StudyGroupDetailScreen::deleteTopic(StudyCycleTopic t)
{
    QPointer<StudyGroupDetailScreen> self(this);
    QPointer<StudyCycleController> cycle(m_cycle);
    const bool yes = co_await confirmDelete(
        QStringLiteral("O tempo investido nele some junto. Se só quer parar de estudar, use \"Tirar do ciclo\": guarda o histórico."),
        QStringLiteral("Excluir ") + detailQuoted(t.name) + QLatin1Char('?'));
    // Confirmation, a visible screen and a live controller are all required before the deletion is
    // sent.
    if (!self || !self->shown() || !yes || !cycle)
        co_return;
    const bool ok = co_await cycle->deleteTopic(t.id);
    if (self && self->shown() && !ok)
        AppMessage::error(self, detailFailure(cycle, "Não foi possível excluir."));
}

QCoro::Task<> StudyGroupDetailScreen::moveTopicToTop(StudyCycleSubject s, StudyCycleTopic t)
{
    QPointer<StudyGroupDetailScreen> self(this);
    QPointer<StudyCycleController> cycle(m_cycle);
    if (!cycle)
        co_return;
    // Reordering takes the subject's whole list of ids, so the new order is built from the copy of
    // the subject passed to this flow.
    const bool ok = co_await cycle->reorderTopics(moveToTopIds(s, t.id));
    if (!self || !self->shown())
        co_return;
    if (!ok) {
        AppMessage::error(self, detailFailure(cycle, "Não deu para mudar a ordem."));
        co_return;
    }
    // The first topic has changed, so the round is fetched before the toast announces it.
    co_await refreshBlocksQuietly(self->m_blocks);
    if (self && self->shown())
        AppMessage::success(self, detailQuoted(t.name) + QStringLiteral(" agora é o primeiro."));
}

QCoro::Task<> StudyGroupDetailScreen::editTopic(StudyCycleGroup g, StudyCycleSubject s, StudyCycleTopic t)
{
    NodeFormInput in;
    in.kind = StudyNodeKind::topic;
    in.mode = g.mode;
    // A topic hangs under its subject, so the parent is the subject's id here and not the group's
    // as in the subject forms.
    in.parentId = s.id;
    in.accent = groupui::groupColor(g.colorHex);
    in.nodeId = t.id;
    in.initialName = t.name;
    in.initialSize = t.size;
    in.initialPriority = t.priority;
    in.initialNote = t.note;
    in.initialLink = t.linkUrl;
    (void)co_await NodeFormSheet::show(this, m_cycle, std::move(in));
}

QCoro::Task<> StudyGroupDetailScreen::markManual(StudyCycleGroup g, StudyCycleSubject s, StudyCycleTopic t)
{
    QPointer<StudyGroupDetailScreen> self(this);
    // The dialog's own maximum is the cap, so the suggested value never starts above what the
    // dialog allows.
    const int minutes = suggestedMinutes(t, ManualSessionDialog::kMaxMinutes);
    const std::optional<StudyCreditResult> credit =
        co_await ManualSessionDialog::show(this, groupui::groupColor(g.colorHex), m_cycle, t.id, minutes, t.name, s.name);
    if (!self || !self->shown() || !credit)
        co_return;
    AppMessage::success(self, creditMessage(credit, credit->minutes));
    co_await maybeCelebrateStreak(self);
}

// Not a coroutine, so its reference parameters are used only while the caller still holds them;
// the fields the timer needs are copied into the ref.
void StudyGroupDetailScreen::studyTopic(const StudyCycleGroup &g, const StudyCycleSubject &s, const StudyCycleTopic &t)
{
    StudyTopicRef ref;
    ref.topicId = t.id;
    ref.topicName = t.name;
    ref.subjectName = s.name;
    ref.groupId = g.id;
    ref.groupLabel = g.label;
    ref.colorHex = g.colorHex;
    // The timer gets at most 120 minutes: 200 remaining gives 120, and a topic without a weekly
    // target gives 30.
    openTimerForTopic(this, ref, suggestedMinutes(t, 120));
}

QCoro::Task<> StudyGroupDetailScreen::toggleListItem(StudyCycleTopic t, bool ticked)
{
    QPointer<StudyGroupDetailScreen> self(this);
    QPointer<StudyCycleController> cycle(m_cycle);
    if (!cycle)
        co_return;
    // Ticking and unticking are two states of one call. Success shows no message; only a failure
    // is reported.
    const bool ok = co_await cycle->setTopicState(t.id, ticked ? QStringLiteral("done") : QStringLiteral("undone"));
    if (self && self->shown() && !ok)
        AppMessage::error(self, detailFailure(cycle, "Não deu certo."));
}

} // namespace kelvra
