#include "features/screens/questions/widgets/enem/enem_menu_actions.h"

#include "core/services/pdf/models/pdf_web_address.h"
#include "core/theme/app_theme.h"
#include "core/widgets/app_message.h"
#include "core/models/enem_question_model.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/attach/question_attachment.h"
#include "features/screens/questions/widgets/enem/enem_card_rules.h"
#include "core/widgets/questions/menu/question_menu_actions.h"
#include "core/widgets/questions/menu/question_menu_entry.h"
#include "core/widgets/questions/shared/column_grid.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "core/widgets/questions/stats/community_stats_chart.h"
#include "core/widgets/questions/stats/question_info_views.h"
#include "core/widgets/questions/stats/question_stat_card.h"
#include "core/widgets/report/show_report.h"
#include "platform/async/async.h"
#include "platform/system/clipboard.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"

#include <QPointer>

namespace kelvra {

namespace {
constexpr QRgb kEnemStatBlue = 0xFF29B6F6;
constexpr QRgb kEnemStatGreen = 0xFF4CAF50;
constexpr QRgb kEnemStatRed = 0xFFEF5350;
constexpr QRgb kEnemStatGold = 0xFFECC855;
constexpr int kEnemDialogColumns = 3;
constexpr int kEnemSheetColumns = 2;
constexpr int kEnemAboutWidth = 680;
constexpr int kEnemCommunityWidth = 640;
constexpr qreal kEnemAboutSheetHeight = 0.78;
constexpr qreal kEnemCommunitySheetHeight = 0.85;

namespace enem_stat_glyph {
constexpr char32_t Year = 0xE063;         // calendar
constexpr char32_t Area = 0xE05E;         // book
constexpr char32_t Number = 0xE0EF;       // hash
constexpr char32_t Alternatives = 0xE106; // list
constexpr char32_t Language = 0xE0FE;     // languages
constexpr char32_t Attempts = 0xE411;     // repeat-2
constexpr char32_t Right = 0xE07C;        // circle-check-big
constexpr char32_t Wrong = 0xE084;        // circle-x
} // namespace enem_stat_glyph

QCoro::Task<> awaitEnemShown(QCoro::Task<> shown)
{
    co_await std::move(shown);
}

// The shared chart with the five letters as labels and keys, the verdict's letter as the
// right one and the student's as the marked one.
QWidget *enemCommunityBody(const EnemAnswerState &state)
{
    const QStringList letters = EnemMenuActions::chartLetters();
    return new CommunityStatsChart({.stats = *state.result->communityStats,
                                    .labels = letters,
                                    .keys = letters,
                                    .correctKey = state.result->correctLetter,
                                    .selectedKey = state.selectedLetter});
}
} // namespace

bool EnemMenuActions::hasCommunityStats(const EnemAnswerState &s)
{
    return s.isConfirmed && s.result && s.result->communityStats && s.result->communityStats->totalAttempts > 0;
}

QString EnemMenuActions::questionLink(qint64 id)
{
    return questionLink(id, PdfWebAddress::configuredSite());
}

QString EnemMenuActions::questionLink(qint64 id, const QUrl &site)
{
    const QString host = QuestionMenuActions::webHost(site);
    return host.isEmpty() ? QString() : QStringLiteral("https://") + linkSubtitle(id, site);
}

QString EnemMenuActions::linkSubtitle(qint64 id)
{
    return linkSubtitle(id, PdfWebAddress::configuredSite());
}

QString EnemMenuActions::linkSubtitle(qint64 id, const QUrl &site)
{
    const QString host = QuestionMenuActions::webHost(site);
    return host.isEmpty() ? QuestionMenuActions::noSiteSubtitle() : host + QStringLiteral("/enem/") + QString::number(id);
}

QString EnemMenuActions::reportLabel(const EnemQuestionModel &q)
{
    return QStringLiteral("Questão · ENEM %1 · %2").arg(q.year).arg(enemAreaLongLabel(q.discipline));
}

ReportTarget EnemMenuActions::reportTarget(const EnemQuestionModel &q)
{
    return ReportTarget::question(QString::number(q.id), reportLabel(q), true);
}

QString EnemMenuActions::sheetTitle(const EnemQuestionModel &q)
{
    return QStringLiteral("ENEM %1 · Q%2").arg(q.year).arg(q.index);
}

QStringList EnemMenuActions::chartLetters()
{
    return {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")};
}

void EnemMenuActions::copyStatement(QWidget *context, const EnemQuestionModel &q)
{
    const QPointer<QWidget> guard(context);
    if (q.context.value_or(QString()).trimmed().isEmpty()) {
        if (guard)
            AppMessage::warning(guard, QStringLiteral("Esta questão não possui enunciado em texto."));
        return;
    }
    const QString text = QuestionMenuActions::copyableStatement(q.context);
    if (text.isEmpty()) {
        if (guard)
            AppMessage::warning(guard, QStringLiteral("O enunciado contém apenas imagens."));
        return;
    }
    const bool copied = system::Clipboard::setText(text);
    if (!guard)
        return;
    if (copied)
        AppMessage::success(guard, QStringLiteral("Enunciado copiado!"));
    else
        AppMessage::error(guard, QStringLiteral("Falha ao copiar o enunciado."));
}

void EnemMenuActions::copyLink(QWidget *context, const EnemQuestionModel &q)
{
    QuestionMenuActions::copyLinkText(context, questionLink(q.id));
}

void EnemMenuActions::askAi(QWidget *context, const EnemQuestionModel &q)
{
    QuestionMenuActions::openAiChatWith(context, attachmentFromEnemQuestion(q));
}

void EnemMenuActions::showReport(QWidget *context, const EnemQuestionModel &q)
{
    if (!context)
        return;
    const ReportPalette palette = questionReportPalette(QuestionsThemeScope::of(context));
    fireAndForget(awaitEnemShown(kelvra::showReport(context, reportTarget(q), palette)), "report an ENEM question");
}

void EnemMenuActions::showStats(QWidget *context, const EnemQuestionModel &q)
{
    if (!context)
        return;
    const QuestionsDisplayNotifier &n = QuestionsThemeScope::of(context);
    QuestionInfoDialog dialog{menu_glyph::About, n.primaryAccent(), QStringLiteral("Sobre a questão"),
                              QStringLiteral("ENEM %1").arg(q.year), kEnemAboutWidth};
    QuestionInfoSheetSpec sheet{menu_glyph::About, n.primaryAccent(), QStringLiteral("Sobre a questão"),
                                kEnemAboutSheetHeight};
    const QList<QuestionStatItem> items = enemStatItems(q, n);
    QuestionInfoBody body = [items](bool desktop) -> QWidget * {
        return questionStatGrid(items, desktop ? kEnemDialogColumns : kEnemSheetColumns);
    };
    fireAndForget(awaitEnemShown(showQuestionInfo(context, dialog, sheet, body)), "ENEM question details");
}

void EnemMenuActions::showCommunityStats(QWidget *context, const EnemAnswerState &state)
{
    if (!context || !hasCommunityStats(state))
        return;
    QuestionInfoDialog dialog{menu_glyph::Stats, QColor(kMenuPurple), QStringLiteral("Estatísticas da Comunidade"),
                              QStringLiteral("Como a comunidade respondeu esta questão"), kEnemCommunityWidth};
    QuestionInfoSheetSpec sheet{menu_glyph::Stats, QColor(kMenuPurple), QStringLiteral("Estatísticas da comunidade"),
                                kEnemCommunitySheetHeight};
    QuestionInfoBody body = [state](bool) { return enemCommunityBody(state); };
    fireAndForget(awaitEnemShown(showQuestionInfo(context, dialog, sheet, body)), "ENEM community statistics");
}

QList<QuestionStatItem> enemStatItems(const EnemQuestionModel &q, const QuestionsDisplayNotifier &palette)
{
    using namespace enem_stat_glyph;
    QList<QuestionStatItem> items{
        {Year, QStringLiteral("Ano"), QString::number(q.year), QColor(kEnemStatBlue)},
        {Area, QStringLiteral("Disciplina"), enemAreaLongLabel(q.discipline), AppTheme::enemDisciplineColor(q.discipline)},
        {Number, QStringLiteral("Número da questão"), QStringLiteral("Q%1").arg(q.index), palette.textSecondary()},
        {Alternatives, QStringLiteral("Alternativas"), QString::number(q.alternatives.size()), QColor(kEnemStatGreen)},
    };
    if (q.language && !q.language->isEmpty())
        items.append({Language, QStringLiteral("Idioma"), enemLanguageLabel(*q.language),
                      AppTheme::enemDisciplineColor(QStringLiteral("linguagens"))});
    if (q.userAttemptCount > 0)
        items.append({Attempts, QStringLiteral("Tentativas"), QString::number(q.userAttemptCount), QColor(kEnemStatGold)});
    if (q.userLastIsCorrect) {
        const bool right = *q.userLastIsCorrect;
        items.append({right ? Right : Wrong, QStringLiteral("Último resultado"),
                      right ? QStringLiteral("Correto") : QStringLiteral("Incorreto"),
                      QColor(right ? kEnemStatGreen : kEnemStatRed)});
    }
    return items;
}

} // namespace kelvra
