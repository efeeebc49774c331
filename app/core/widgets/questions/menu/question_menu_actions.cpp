/*
 * Carries out the question menu's actions: copying the statement or the link, pushing the AI chat,
 * and opening the report and statistics views. The copy actions build their text with static
 * helpers that keep no question state, write it to the clipboard and tell the outcome in a toast.
 * The push and the views are coroutines handed to fireAndForget, so the caller doesn't wait for
 * them to finish. Links start from one site URL; when it yields no host, an empty string is passed
 * along to mean there is no link.
 */
#include "core/widgets/questions/menu/question_menu_actions.h"

#include "core/services/pdf/models/pdf_web_address.h"
#include "core/widgets/app_message.h"
#include "core/models/answer_result.h"
#include "core/models/question_model.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/attach/question_attachment.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "core/widgets/questions/stats/question_stats_views.h"
#include "core/widgets/report/show_report.h"
#include "platform/async/async.h"
#include "platform/json/json.h"
#include "platform/router/router.h"
#include "platform/system/clipboard.h"

#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QVariantMap>

namespace kelvra {

namespace {
constexpr qsizetype kShortIdLength = 8;

// Toasts only reach a view that is still there.
QCoro::Task<> awaitQuestionPush(QCoro::Task<QVariant> push)
{
    // The task is taken by value, so this coroutine's frame owns it until the push completes. The
    // QVariant it yields is dropped, which turns the push into the Task<> the caller hands on.
    co_await std::move(push);
}

QCoro::Task<> awaitQuestionReport(QCoro::Task<> shown)
{
    co_await std::move(shown);
}


// A QPointer turns null when its widget is destroyed, and a null context from the start ends the
// same way: show is not called.
template <class Show>
void toastIfMounted(const QPointer<QWidget> &context, Show show)
{
    if (context)
        show(context.data());
}
} // namespace

// Images go before line feeds are collapsed, because removing one joins the feeds around it:
// "A\n\n![x](y)\n\nB" becomes "A\n\n\n\nB", then "A\n\nB". The last trim clears what an image at
// either end leaves behind. A missing statement, or one made of images alone, gives an empty
// string.
QString QuestionMenuActions::copyableStatement(const std::optional<QString> &statement)
{
    static const QRegularExpression image(QStringLiteral(R"(!\[[^\]]*\]\([^)]*\))"));
    static const QRegularExpression feeds(QStringLiteral("\n{3,}"));
    QString s = statement.value_or(QString()).trimmed();
    s.remove(image);
    s.replace(feeds, QStringLiteral("\n\n"));
    return s.trimmed();
}

QString QuestionMenuActions::webHost()
{
    return webHost(PdfWebAddress::configuredSite());
}

QString QuestionMenuActions::webHost(const QUrl &site)
{
    if (!site.isValid() || site.host().isEmpty())
        return {};
    // QUrl::port() is -1 when the URL names no port, so only an explicit one is added: host h with
    // port 8443 gives "h:8443", without it "h". Scheme and path are dropped.
    return site.port() > 0 ? QStringLiteral("%1:%2").arg(site.host()).arg(site.port()) : site.host();
}

QString QuestionMenuActions::questionLink(const QString &id)
{
    return questionLink(id, PdfWebAddress::configuredSite());
}

QString QuestionMenuActions::questionLink(const QString &id, const QUrl &site)
{
    const QString host = webHost(site);
    // The empty host must come out as an empty link, not a bare path, since copyLinkText reads
    // emptiness as "no site".
    return host.isEmpty() ? QString() : QStringLiteral("https://") + host + QStringLiteral("/questions/") + id;
}

QString QuestionMenuActions::shortLink(const QString &id)
{
    return shortLink(id, PdfWebAddress::configuredSite());
}

QString QuestionMenuActions::shortLink(const QString &id, const QUrl &site)
{
    const QString host = webHost(site);
    // An id of 1234567890 shows as 12345678 and three dots. left() keeps a shorter id whole, and
    // the dots follow it too.
    return host.isEmpty() ? noSiteSubtitle() : host + QStringLiteral("/questions/") + id.left(kShortIdLength) + QStringLiteral("...");
}

QString QuestionMenuActions::noSiteSubtitle()
{
    return QStringLiteral("Indisponível: esta versão não tem site público");
}

void QuestionMenuActions::copyLinkText(QWidget *context, const QString &link)
{
    // The guard decides only about toasts: with a null context the link is still copied.
    const QPointer<QWidget> guard(context);
    // Without a public site there is no address anyone else could open; the embedded
    // backend's loopback address is never handed out instead.
    if (link.isEmpty()) {
        toastIfMounted(guard, [](QWidget *w) {
            AppMessage::warning(w, QStringLiteral("Esta versão do Kelvra não tem site público, então não há link para copiar."));
        });
        return;
    }
    if (system::Clipboard::setText(link))
        toastIfMounted(guard, [](QWidget *w) {
            AppMessage::success(w, QStringLiteral("Link copiado para a área de transferência."));
        });
    else
        toastIfMounted(guard, [](QWidget *w) { AppMessage::error(w, QStringLiteral("Falha ao copiar o link.")); });
}

// The name ORM and the year 2019 give "Questão · ORM · 2019". Joining a list keeps an empty name
// from leaving two separators in a row.
QString QuestionMenuActions::reportLabel(const QuestionModel &question)
{
    QStringList parts{QStringLiteral("Questão")};
    const QString name = olympiadDisplayName(question);
    if (!name.isEmpty())
        parts.append(name);
    parts.append(QString::number(question.year));
    return parts.join(QStringLiteral(" · "));
}

void QuestionMenuActions::copyStatement(QWidget *context, const QuestionModel &question)
{
    const QPointer<QWidget> guard(context);
    // A missing or blank statement stops here with its own message. One that has content but loses
    // all of it with its images is caught below, after copyableStatement.
    if (question.statement.value_or(QString()).trimmed().isEmpty()) {
        toastIfMounted(guard, [](QWidget *w) {
            AppMessage::warning(w, QStringLiteral("Esta questão não possui enunciado em texto."));
        });
        return;
    }
    const QString text = copyableStatement(question.statement);
    if (text.isEmpty()) {
        toastIfMounted(guard, [](QWidget *w) { AppMessage::warning(w, QStringLiteral("O enunciado contém apenas imagens.")); });
        return;
    }
    if (system::Clipboard::setText(text))
        toastIfMounted(guard, [](QWidget *w) { AppMessage::success(w, QStringLiteral("Enunciado copiado!")); });
    else
        toastIfMounted(guard, [](QWidget *w) { AppMessage::error(w, QStringLiteral("Falha ao copiar o enunciado.")); });
}

void QuestionMenuActions::copyLink(QWidget *context, const QuestionModel &question)
{
    copyLinkText(context, questionLink(question.id));
}

void QuestionMenuActions::askAi(QWidget *context, const QuestionModel &question)
{
    openAiChatWith(context, attachmentFromQuestion(question));
}

void QuestionMenuActions::openAiChatWith(QWidget *context, const AiQuestionAttachment &chosen)
{
    // Without a context, or a router for it, there is nowhere to push and the tap does nothing.
    Router *router = context ? Router::of(context) : nullptr;
    if (!router)
        return;
    const Json attachment = chosen.toJson();
    QVariantMap extra;
    // The route receives a nested map of plain strings rather than the attachment type, so these
    // key names are what its reader depends on.
    extra.insert(QStringLiteral("questionAttachment"),
                 QVariantMap{{QStringLiteral("source"), attachment["source"].get<QString>()},
                             {QStringLiteral("id"), attachment["id"].get<QString>()},
                             {QStringLiteral("label"), attachment["label"].get<QString>()},
                             {QStringLiteral("preview"), attachment["preview"].get<QString>()}});
    fireAndForget(awaitQuestionPush(router->push(QStringLiteral("/ai-chat"), extra)), "ask AI about a question");
}

void QuestionMenuActions::showReport(QWidget *context, const QuestionModel &question)
{
    if (!context)
        return;
    const ReportTarget target = ReportTarget::question(question.id, reportLabel(question), false);
    const ReportPalette palette = questionReportPalette(QuestionsThemeScope::of(context));
    // The kelvra:: prefix is needed: inside this class a plain showReport finds the member
    // function, which hides the free one.
    fireAndForget(awaitQuestionReport(kelvra::showReport(context, target, palette)), "report a question");
}

void QuestionMenuActions::showStats(QWidget *context, const QuestionModel &question)
{
    if (!context)
        return;
    fireAndForget(showQuestionStats(context, question), "question stats");
}

void QuestionMenuActions::showCommunityStats(QWidget *context, const QuestionModel &question, const AnswerResult &result,
                                             const std::optional<QString> &selectedAlternativeId)
{
    if (!context || !result.communityStats)
        return;
    fireAndForget(showQuestionCommunityStats(context, question, result, selectedAlternativeId), "community stats");
}

ReportPalette questionReportPalette(const QuestionsDisplayNotifier &n)
{
    // Colours are matched by position, so this order must follow that of ReportPalette.
    return ReportPalette{n.dialogPalette(), n.cardBackground(), n.surfaceLight(), n.borderDefault(),
                         n.borderSubtle(),  n.textPrimary(),    n.textSecondary(), n.textTertiary()};
}

} // namespace kelvra
