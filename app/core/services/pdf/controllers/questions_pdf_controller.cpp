/*
 * Converts four kinds of question source (olympiad list, ENEM list, running simulation, answer
 * key) into one QuestionsPdfConfig and passes it to generate, which shows the toasts and calls the
 * PDF service. The two bank lists share exportBank, which asks for a count; the two simulation
 * paths print every question and go straight to the profile. Each path suspends while the user or
 * the profile is awaited, and the widget may be destroyed meanwhile, so it is held in a QPointer
 * and tested after each of those waits.
 */
#include "core/services/pdf/controllers/questions_pdf_controller.h"

#include "core/app/log_categories.h"
#include "core/services/pdf/services/questions_pdf_service.h"
#include "core/services/pdf/widgets/pdf_count_sheet.h"
#include "core/user/services/user_profile_service.h"
#include "core/widgets/app_message.h"
#include "core/models/enem_question_model.h"
#include "core/models/question_model.h"
#include "core/models/sim_json.h"
#include "core/models/simulation_answer_key.h"
#include "core/models/simulation_question.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

namespace {
constexpr auto kGeneratingToast = std::chrono::seconds(3);

// The bank's list, shortened to the count the student picks and numbered from 1.
struct BankExport {
    QString title;
    PdfSourceContext source;
    QList<PdfQuestion> questions;  // every loaded question, numbered in list order
};

// The QPointer is taken by value, so it lives in the coroutine's frame and turns null if the
// widget is destroyed during a wait.
QCoro::Task<> exportBank(QPointer<QWidget> context, BankExport bank)
{
    const int loaded = int(bank.questions.size());
    // Checked before the sheet opens, so the student is never asked to choose from nothing; it
    // also guarantees that the upper bound of the clamp below is at least 1.
    if (loaded == 0) {
        AppMessage::info(context, QStringLiteral("Nenhuma questão disponível para exportar."));
        co_return;
    }
    const std::optional<int> count = co_await showPdfCountSheet(context, loaded);
    // Ends quietly in both cases: no count was returned, or the screen closed while the sheet was
    // open.
    if (!count || !context)
        co_return;
    const QuestionsPdfController::ProfileData profile = co_await QuestionsPdfController::loadProfile();
    if (!context)
        co_return;
    QuestionsPdfConfig config;
    config.title = bank.title;
    config.studentName = profile.name;
    config.username = profile.username;
    config.generatedAt = Clock::now().toLocalTime();
    config.source = bank.source;
    // Takes questions from the front, so the printed numbers still run from 1 without gaps. With
    // 30 loaded, a count of 10 prints 1 to 10, and a count of 45 is clamped to 30.
    config.questions = bank.questions.mid(0, std::clamp(*count, 0, loaded));
    co_await QuestionsPdfController::generate(context, std::move(config));
}
} // namespace

QCoro::Task<> QuestionsPdfController::fromOlympiadList(QWidget *context, QList<QuestionModel> loaded)
{
    BankExport bank{QStringLiteral("Banco de Questões"), PdfSourceContext::olimpiadas, {}};
    // Raised before use, so the first question gets 1. The whole list is numbered here, before the
    // count is known, and exportBank only cuts its tail.
    int number = 0;
    for (const QuestionModel &q : std::as_const(loaded))
        bank.questions.append(PdfQuestion::fromQuestionModel(q, ++number));
    const QPointer<QWidget> guard(context);
    co_await exportBank(guard, std::move(bank));
}

QCoro::Task<> QuestionsPdfController::fromEnemList(QWidget *context, QList<EnemQuestionModel> loaded)
{
    // Differs from the olympiad path only in title, source and the conversion used; the empty
    // check, the count and the profile are left to exportBank.
    BankExport bank{QStringLiteral("Banco de Questões – ENEM"), PdfSourceContext::enem, {}};
    int number = 0;
    for (const EnemQuestionModel &q : std::as_const(loaded))
        bank.questions.append(PdfQuestion::fromEnemQuestion(q, ++number));
    const QPointer<QWidget> guard(context);
    co_await exportBank(guard, std::move(bank));
}

QCoro::Task<> QuestionsPdfController::fromSimulation(QWidget *context, QList<SimulationQuestion> questions,
                                                     QString title)
{
    const QPointer<QWidget> guard(context);
    // This path does not go through exportBank, so it needs its own empty check, made before the
    // profile is loaded.
    if (questions.isEmpty()) {
        AppMessage::info(guard, QStringLiteral("Nenhuma questão no simulado para exportar."));
        co_return;
    }
    const ProfileData profile = co_await loadProfile();
    if (!guard)
        co_return;
    QuestionsPdfConfig config;
    config.title = title;
    config.studentName = profile.name;
    config.username = profile.username;
    config.generatedAt = Clock::now().toLocalTime();
    config.source = PdfSourceContext::simulado;
    int number = 0;
    for (const SimulationQuestion &q : std::as_const(questions))
        config.questions.append(PdfQuestion::fromSimulationQuestion(q, ++number));
    co_await generate(guard, std::move(config));
}

// Translates an alternative's id into its printed letter. Given {"id":"a1","letter":"A"} and
// {"id":"a2","letter":"B"}, the id "a2" gives "B" and "a9" gives none.
std::optional<QString> QuestionsPdfController::letterOf(const Json &alternatives, const std::optional<QString> &id)
{
    if (!id || !alternatives.is_array())
        return std::nullopt;
    for (const Json &element : alternatives) {
        if (!element.is_object())
            continue;
        if (sim_json::asText(element, "id") != *id)
            continue;
        // The first match decides: if it has no letter the search ends, and a later element with
        // the same id is not tried.
        if (!sim_json::present(element, "letter"))
            return std::nullopt;
        return sim_json::asText(element, "letter");
    }
    return std::nullopt;
}

// Letters are copied from the data and not reassigned, so leaving out an alternative does not
// shift the others: if B has no text, A and C print as A and C. Anything but an array gives an
// empty list.
QList<PdfAlternative> QuestionsPdfController::answerKeyAlternatives(const Json &alternatives)
{
    QList<PdfAlternative> printed;
    if (!alternatives.is_array())
        return printed;
    for (const Json &element : alternatives) {
        if (!element.is_object())
            continue;
        const QString text = sim_json::asText(element, "text");
        if (text.isEmpty())
            continue;
        printed.append(PdfAlternative{sim_json::asText(element, "letter"), text});
    }
    return printed;
}

QList<PdfQuestion> QuestionsPdfController::answerKeyQuestions(const SimulationAnswerKeyModel &answerKey)
{
    QList<PdfQuestion> out;
    const bool enem = answerKey.isEnem();
    for (const SimulationAnswerKeyQuestion &q : std::as_const(answerKey.questions)) {
        PdfQuestion printed;
        // The number comes from the key itself, not from a counter as in the other paths, so gaps
        // or another order in the key show up in print.
        printed.number = int(q.questionNumber);
        printed.statement = q.context.value_or(QString());
        printed.alternatives = answerKeyAlternatives(q.alternatives);
        // The label needs both an ENEM key and a year, as in "ENEM · 2019"; otherwise the field
        // keeps its default.
        if (enem && q.year)
            printed.sourceLabel = QStringLiteral("ENEM · ") + QString::number(*q.year);
        // Both letters are looked up in the unfiltered alternatives, so the text filter above does
        // not affect them. A question without a selected answer gets no chosen letter.
        printed.correctLetter = letterOf(q.alternatives, q.correctAnswer);
        printed.chosenLetter = letterOf(q.alternatives, q.selectedAnswer);
        out.append(std::move(printed));
    }
    return out;
}

QCoro::Task<> QuestionsPdfController::fromAnswerKey(QWidget *context, SimulationAnswerKeyModel answerKey)
{
    const QPointer<QWidget> guard(context);
    if (answerKey.questions.isEmpty()) {
        AppMessage::info(guard, QStringLiteral("Nenhuma questão no gabarito para exportar."));
        co_return;
    }
    const ProfileData profile = co_await loadProfile();
    if (!guard)
        co_return;
    QuestionsPdfConfig config;
    // A room titled "Sala 1" gives "Sala 1 · gabarito", which sets the key apart from the exam
    // printed under its own title.
    config.title = answerKey.roomTitle + QStringLiteral(" · gabarito");
    config.studentName = profile.name;
    config.username = profile.username;
    config.generatedAt = Clock::now().toLocalTime();
    config.source = PdfSourceContext::simulado;
    config.questions = answerKeyQuestions(answerKey);
    co_await generate(guard, std::move(config));
}

QCoro::Task<> QuestionsPdfController::generate(QWidget *context, QuestionsPdfConfig config)
{
    // Guards the widget again, because this method gets a plain pointer and building the document
    // is another wait during which the screen can close.
    const QPointer<QWidget> guard(context);
    AppMessageOptions options;
    options.duration = std::chrono::duration_cast<std::chrono::milliseconds>(kGeneratingToast);
    // The question count has to be read here, before config is moved into the service call below.
    AppMessage::info(guard, QStringLiteral("Gerando PDF com ") + QString::number(config.questions.size()) +
                                QStringLiteral(" questões..."),
                     options);
    bool failed = false;
    try {
        // Any exception type is caught, so callers awaiting generate do not have to handle a
        // failed build or hand-over.
        co_await QuestionsPdfService::generateAndShow(std::move(config));
    } catch (...) {
        failed = true;
        qCWarning(lcExport) << "⚠️ question PDF failed:" << describeError(std::current_exception());
    }
    // The failure is logged above even if the screen has closed; only the toast depends on the
    // widget still being there.
    if (failed && guard)
        AppMessage::error(guard, QStringLiteral("Não foi possível gerar o PDF. Tente novamente."));
}

QCoro::Task<QuestionsPdfController::ProfileData> QuestionsPdfController::loadProfile()
{
    // Name and username fall back separately: a profile with a blank name and the username "ana"
    // prints "Aluno" with "ana".
    ProfileData data{QStringLiteral("Aluno"), QStringLiteral("kelvra")};
    try {
        const std::optional<UserProfile> profile = co_await UserProfileService::instance().getProfile();
        if (profile) {
            // Trimming serves only the blank test; the stored name is used as it is, outer spaces
            // included.
            if (!profile->name.trimmed().isEmpty())
                data.name = profile->name;
            if (!profile->username.trimmed().isEmpty())
                data.username = profile->username;
        }
    } catch (...) {
        // Any failure prints the defaults.
    }
    co_return data;
}

} // namespace kelvra
