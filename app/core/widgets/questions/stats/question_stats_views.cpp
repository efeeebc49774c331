/*
 * Prepares the title, colours, size limits and body for the two views about a question and hands
 * them to showQuestionInfo, whose task each coroutine awaits until it ends. The body is passed as
 * a callback that builds the widget, so its lambda keeps its own copies of the data it needs. The
 * chart inputs and the subtitle come from free functions that take plain models and touch no
 * widget.
 */
#include "core/widgets/questions/stats/question_stats_views.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/question/alternative_look.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "core/widgets/questions/stats/question_info_views.h"
#include "core/widgets/questions/stats/question_stats_sheet.h"

#include <QPointer>

namespace kelvra {

namespace {
constexpr char32_t kAboutGlyph = 0xE0F9;   // info
constexpr char32_t kStatsGlyph = 0xE2A3;   // chart-column
constexpr QRgb kCommunityPurple = 0xFF8B45A3;
constexpr int kAboutDialogWidth = 680;
constexpr int kCommunityDialogWidth = 640;
constexpr int kAboutDialogColumns = 3;
constexpr int kAboutSheetColumns = 2;
} // namespace

// Labels and keys are filled in the same loop, so index i names the same alternative in both
// lists. The order is that of question.alternatives, not a sort by orderIndex. Without community
// stats the chart gets a default CommunityStats.
CommunityChartInputs communityChartInputsFor(const QuestionModel &question, const AnswerResult &result,
                                             const std::optional<QString> &selectedAlternativeId)
{
    CommunityChartInputs in;
    in.stats = result.communityStats.value_or(CommunityStats{});
    for (const AlternativeModel &a : question.alternatives) {
        in.labels.append(alternativeLetter(a.orderIndex));
        in.keys.append(a.id);
    }
    in.correctKey = result.correctAlternativeId;
    in.selectedKey = selectedAlternativeId;
    return in;
}

QString questionStatsSubtitle(const QuestionModel &question)
{
    QStringList parts;
    if (question.olympiadName)
        parts.append(*question.olympiadName);
    parts.append(QString::number(question.year));
    return parts.join(QStringLiteral(" · "));
}

// The question is taken by value because a coroutine keeps its parameters in its frame, so it
// stays valid while the view is open and the caller has moved on. A null context ends the task
// without opening anything.
QCoro::Task<> showQuestionStats(QWidget *context, QuestionModel question)
{
    if (!context)
        co_return;
    const QPointer<QuestionsDisplayNotifier> n(&QuestionsThemeScope::of(context));
    const QString title = QStringLiteral("Sobre a questão");
    // Named locals, never temporaries, as arguments of a co_await (see docs/async.md).
    QuestionInfoDialog dialog;
    dialog.icon = kAboutGlyph;
    dialog.accent = n->primaryAccent();
    dialog.title = title;
    dialog.subtitle = questionStatsSubtitle(question);
    dialog.maxWidth = kAboutDialogWidth;
    QuestionInfoSheetSpec sheet;
    sheet.icon = kAboutGlyph;
    sheet.iconColor = n->primaryAccent();
    sheet.title = title;
    sheet.maxHeightFraction = kAboutSheetMaxHeight;
    // The flag picks the layout when the widget is built: 3 columns in the dialog, 2 in the sheet.
    QuestionInfoBody body = [n, question](bool desktop) -> QWidget * {
        return new QuestionStatsBody(question, desktop ? kAboutDialogColumns : kAboutSheetColumns, *n);
    };
    QCoro::Task<> shown = showQuestionInfo(context, dialog, sheet, body);
    co_await std::move(shown);
}

QCoro::Task<> showQuestionCommunityStats(QWidget *context, QuestionModel question, AnswerResult result,
                                         std::optional<QString> selectedAlternativeId)
{
    // Without community stats there is nothing to chart, so the task ends at once and no view
    // opens.
    if (!context || !result.communityStats)
        co_return;
    const QString title = QStringLiteral("Estatísticas da Comunidade");
    QuestionInfoDialog dialog;
    dialog.icon = kStatsGlyph;
    dialog.accent = QColor(kCommunityPurple);
    dialog.title = title;
    dialog.subtitle = QStringLiteral("Como a comunidade respondeu esta questão");
    dialog.maxWidth = kCommunityDialogWidth;
    QuestionInfoSheetSpec sheet;
    sheet.icon = kStatsGlyph;
    sheet.iconColor = dialog.accent;
    sheet.title = title;
    sheet.maxHeightFraction = kCommunitySheetMaxHeight;
    const CommunityChartInputs inputs = communityChartInputsFor(question, result, selectedAlternativeId);
    // The chart is built the same way for dialog and sheet, so the flag is ignored.
    QuestionInfoBody body = [inputs](bool) -> QWidget * { return new CommunityStatsChart(inputs); };
    QCoro::Task<> shown = showQuestionInfo(context, dialog, sheet, body);
    co_await std::move(shown);
}

} // namespace kelvra
