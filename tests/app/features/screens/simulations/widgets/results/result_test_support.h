#pragma once
// Helpers of the result tests: result records written as short JSON fixtures (the
// reply's own keys), the packed fonts and artwork, and finished rooms played over
// loopback for the signed-in student ('r' right, 'w' wrong, '-' blank per question).

#include "app/features/screens/simulations/simulation_test_support.h"
#include "core/app/app_paths.h"
#include "features/screens/simulations/models/simulation_result_model.h"
#include "platform/ui/fonts.h"
#include "support/simulation_history_fixture.h"
#include "support/simulation_runs.h"
#include "support/test_paths.h"

#include <QTest>
#include <QWidget>

namespace kelvra::test {

inline SimulationResultModel resultOf(const char *json)
{
    return SimulationResultModel::fromJson(simJson(json));
}

// A result whose answers follow a pattern, one letter per question in order: 'r' right,
// 'w' wrong, '-' left blank (no answer record); total and correct follow from it unless
// the fixture names them.
inline SimulationResultModel resultWith(const char *json, const char *answers)
{
    Json reply = simJson(json);
    Json list = Json::array();
    qint64 right = 0;
    const QString marks = QString::fromLatin1(answers);
    for (qsizetype i = 0; i < marks.size(); ++i) {
        if (marks.at(i) == QLatin1Char('-'))
            continue;
        right += marks.at(i) == QLatin1Char('r') ? 1 : 0;
        list.push_back(Json{{"question_number", qint64(i) + 1}, {"is_correct", marks.at(i) == QLatin1Char('r')}});
    }
    reply["answers"] = list;
    if (!reply.contains("total"))
        reply["total"] = qint64(marks.size());
    if (!reply.contains("correct"))
        reply["correct"] = right;
    return SimulationResultModel::fromJson(reply);
}

inline bool loadResultAssets()
{
    AppPaths::setDataFolder(buildDataPath());
    return ui::loadKitFonts(buildDataPath(u"fonts"));
}

inline void tapWidget(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace kelvra::test
