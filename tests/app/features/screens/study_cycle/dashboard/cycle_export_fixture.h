/*
 * Builds dashboard values by hand, without a database or a clock, so that the exports can be
 * checked against known figures. The summary, groups, subjects and topics are constants, while the
 * week list and the start of the range follow the requested number of weeks. Golden files and
 * literal expectations in the export tests depend on these numbers, so a changed value here has to
 * be changed there too.
 */
#pragma once
// Dashboards for the cycle export tests: a full one (manual time, a target, skipped
// blocks, weeks with and without a target, groups, subjects, an unknown intent, top and
// neglected topics, two deadlines) and an empty one, with today on 18 December 2026.

#include "core/db/study_cycle_dashboard.h"

namespace kelvra::test {

inline StudyCycleDashboard fullCycleDashboard(int weeks = 3)
{
    StudyCycleDashboard d;
    d.weeksRequested = weeks;
    d.today = QDate(2026, 12, 18);
    d.weekStart = QDate(2026, 12, 14);
    // The current week counts as one of the weeks: with 3, the range starts 14 days before 14
    // December, on 30 November.
    d.rangeFrom = d.weekStart.addDays(-7 * (weeks - 1));
    d.generatedAt = QDateTime(QDate(2026, 12, 18), QTime(12, 0), Qt::UTC);
    d.summary.totals = {.investedSeconds = 25200, .targetSeconds = 36000, .manualSeconds = 1800, .sessionsCount = 11,
                        .blocksPlanned = 14, .blocksDone = 9, .blocksSkipped = 2, .topicsCompleted = 3};
    d.summary.prev = {.investedSeconds = 18000, .blocksDone = 6, .topicsCompleted = 1};
    d.summary.weeksCount = weeks;
    d.summary.activeDays = 7;
    d.summary.xp = 420;
    // Set by hand to agree with the totals: 25200 / 36000 = 0.7.
    d.summary.adherence = 0.7;
    for (int i = 0; i < weeks; ++i) {
        DashWeek w;
        w.weekStart = d.rangeFrom.addDays(7 * i);
        w.isCurrent = i == weeks - 1;
        // Past weeks cycle through 0, 1, 2 and 3 hours, so the current week's 19800 seconds (5h30)
        // stay the highest bar for any number of weeks.
        w.investedSeconds = i == weeks - 1 ? 19800 : 3600 * (i % 4);
        // Only the first week has no target, which gives the exports their "sem meta" line.
        w.targetSeconds = i == 0 ? 0 : 21600;
        w.blocksPlanned = 5;
        w.blocksDone = i == weeks - 1 ? 4 : 2;
        w.sessionsCount = 3;
        w.topicsTotal = 4;
        w.topicsCompleted = 1;
        d.weeks.push_back(w);
    }
    // These rows are filled by position, so reordering the fields of the row types would silently
    // shift the numbers.
    d.days = {{QDate(2026, 12, 15), 5400, 0, 2, 2, 0}, {QDate(2026, 12, 16), 3600, 1800, 1, 1, 1}};
    d.weekday = {{1, 9000, 2}, {3, 0, 0}};
    d.groups = {{"g1", "Exatas", "#8B45A3", "calculate", true, 18000, 21600, 6, 8},
                {"g2", "Humanas", "#4CAF50", "public", false, 7200, 0, 3, 6}};
    d.subjects = {{"s1", "Matemática", "Exatas", 14400, 18000, 10, 3},
                  {"s2", "Física", "Exatas", 3600, 0, 6, 0},
                  {"s3", "História", "Humanas", 7200, 3600, 5, 2},
                  {"s4", "Geografia", "Humanas", 600, 0, 4, 0}};
    d.intents = {{"teoria", 12000}, {"questoes", 9000}, {"outra", 4200}};
    DashTopic top;
    top.topicId = "t1";
    top.name = "Funções";
    top.subjectName = "Matemática";
    top.groupLabel = "Exatas";
    top.investedSeconds = 7200;
    top.sessionsCount = 4;
    top.lastStudiedAt = QDateTime(QDate(2026, 12, 16), QTime(14, 30), Qt::UTC);
    d.top = {top};
    DashTopic never;
    never.topicId = "t2";
    never.name = "Óptica";
    never.subjectName = "Física";
    never.groupLabel = "Exatas";
    never.targetSeconds = 3600;
    never.neverStudied = true;
    // Copies carry over whatever is not reset below, here the 3600 second target.
    DashTopic old = never;
    old.topicId = "t3";
    old.name = "Revolução Francesa";
    old.subjectName = "História";
    old.groupLabel = "Humanas";
    old.neverStudied = false;
    old.lastStudiedAt = QDateTime(QDate(2026, 12, 8), QTime(18, 0), Qt::UTC);
    DashTopic unknown = old;
    unknown.topicId = "t4";
    unknown.name = "Cartografia";
    unknown.subjectName = "Geografia";
    // Neither never studied nor dated: the text report prints "há ? dias" for this topic.
    unknown.lastStudiedAt.reset();
    d.neglected = {never, old, unknown};
    // The first deadline has 4 of 10 topics unopened and 3 weeks left, the second has none
    // unopened and no full week left.
    d.pace = {{"g1", "ENEM", "#8B45A3", QDate(2027, 1, 8), 21, 3, 10, 4, 0.6, 1800},
              {"g2", "Vestibular", "#4CAF50", QDate(2026, 12, 20), 2, 0, 8, 0, 1.0, 0}};
    d.streak = {.current = 3, .longest = 9, .lastDay = QDate(2026, 12, 17)};
    return d;
}

inline StudyCycleDashboard emptyCycleDashboard()
{
    StudyCycleDashboard d;
    d.weeksRequested = 4;
    d.today = QDate(2026, 12, 18);
    d.weekStart = QDate(2026, 12, 14);
    // Three weeks before the current one, to match the 4 requested; the week list itself stays
    // empty.
    d.rangeFrom = QDate(2026, 11, 23);
    return d;
}

} // namespace kelvra::test
