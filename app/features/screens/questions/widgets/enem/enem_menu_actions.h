#pragma once
// What the ENEM question menu does with one question. Each action starts from a tap and
// is not awaited by the menu; a toast is shown only while the view that started it
// still exists.

#include "features/screens/questions/controllers/enem_answer_state.h"
#include "core/widgets/questions/stats/question_stat_items.h"
#include "core/widgets/report/report_target.h"

#include <QList>
#include <QString>
#include <QUrl>

class QWidget;

namespace kelvra {

struct EnemQuestionModel;
class QuestionsDisplayNotifier;

class EnemMenuActions {
public:
    // Copies the context alone (never the introduction or the alternatives).
    static void copyStatement(QWidget *context, const EnemQuestionModel &question);
    static void copyLink(QWidget *context, const EnemQuestionModel &question);
    // The state's result must carry community numbers.
    static void showCommunityStats(QWidget *context, const EnemAnswerState &state);
    static void showStats(QWidget *context, const EnemQuestionModel &question);
    static void askAi(QWidget *context, const EnemQuestionModel &question);
    static void showReport(QWidget *context, const EnemQuestionModel &question);

    // Confirmed, with a result whose community numbers count at least one attempt.
    [[nodiscard]] static bool hasCommunityStats(const EnemAnswerState &state);
    // "https://<web host>/enem/<id>", the path of the single ENEM question screen; empty
    // when the build names no public site.
    [[nodiscard]] static QString questionLink(qint64 id);
    [[nodiscard]] static QString questionLink(qint64 id, const QUrl &site);
    // The link without its scheme, as the sheet shows it; without a site, why there is none.
    [[nodiscard]] static QString linkSubtitle(qint64 id);
    [[nodiscard]] static QString linkSubtitle(qint64 id, const QUrl &site);
    // "Questão · ENEM 2021 · Ciências da Natureza".
    [[nodiscard]] static QString reportLabel(const EnemQuestionModel &question);
    [[nodiscard]] static ReportTarget reportTarget(const EnemQuestionModel &question);
    // "ENEM 2021 · Q45".
    [[nodiscard]] static QString sheetTitle(const EnemQuestionModel &question);
    // The letters the community chart draws, in order.
    [[nodiscard]] static QStringList chartLetters();
};

// "Sobre a questão": year, area, number and count of alternatives always; the language,
// the attempts and the last result when the record has them.
[[nodiscard]] QList<QuestionStatItem> enemStatItems(const EnemQuestionModel &question,
                                                    const QuestionsDisplayNotifier &palette);

} // namespace kelvra
