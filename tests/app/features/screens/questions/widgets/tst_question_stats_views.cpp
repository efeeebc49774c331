// The statistics views and the attach strip as they are shown: the chart's bars by key
// (colours, labels, counts, tooltips), its empty form and its two layouts around 500 px,
// the pie's angles; "Sobre a questão" as a grid of the dialog's or the sheet's columns
// with its tags; both views opened as a dialog from 700 px and a sheet below, in the
// opener's theme; the attach strip's three states, its toggle and the keys.

#include "core/widgets/desktop_dialog.h"
#include "core/models/enem_question_model.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/attach/question_attach_mode.h"
#include "features/screens/questions/widgets/attach/question_attach_selectable.h"
#include "core/widgets/questions/attach/question_attachment.h"
#include "core/widgets/questions/card/question_card.h"
#include "core/widgets/questions/menu/question_menu_actions.h"
#include "core/widgets/questions/menu/question_menu_button.h"
#include "core/user/age/age_notifier.h"
#include "platform/ui/tokens.h"
#include <QDir>
#include "core/widgets/questions/shared/column_grid.h"
#include "core/widgets/questions/stats/community_stats_chart.h"
#include "core/widgets/questions/stats/question_info_views.h"
#include "core/widgets/questions/stats/question_stats_sheet.h"
#include "core/widgets/questions/stats/question_stats_views.h"
#include "platform/system/haptics.h"
#include "platform/system/seam.h"
#include "platform/ui/animation.h"
#include "platform/ui/sheet_route.h"
#include "question_views_support.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

namespace {

// Question fixture shared by the chart, grid, opener and attach tests. The second argument of each
// alternative is its order index; the jump from 1 to 8 makes the third bar carry the label "A" a
// second time, so bars have to be told apart by id and not by letter. Name and year feed the
// expected dialog subtitle, and the two tags make the grid's tag section appear.
QuestionModel statsQuestion()
{
    QuestionModel q;
    q.id = QStringLiteral("5a5a5a5a-0000-4000-8000-000000000005");
    q.olympiadName = QStringLiteral("Olimpíada Brasileira de Matemática");
    q.olympiadShortName = QStringLiteral("OBM");
    q.year = 2023;
    q.difficulty = 5;
    q.level = QStringLiteral("2");
    q.tags = {QStringLiteral("geometria"), QStringLiteral("áreas")};
    q.alternatives = {test::alternative(QStringLiteral("a1"), 0, QStringLiteral("1")),
                      test::alternative(QStringLiteral("a2"), 1, QStringLiteral("2")),
                      test::alternative(QStringLiteral("a3"), 8, QStringLiteral("3"))};
    return q;
}

// Builds the chart's inputs through the same conversion for all the chart tests. The counts stay
// fixed at 4 for a1 and 6 for a3, which add up to the default total of 10, and a2 has no entry.
// Changing the total leaves those counts alone, so a total of 0 still carries a 4 and a 6: the
// chart's emptiness has to follow from the attempts and not from the map.
CommunityChartInputs chartInputs(std::optional<QString> correct, std::optional<QString> selected, qint64 total = 10)
{
    AnswerResult r;
    r.success = true;
    r.correctAlternativeId = std::move(correct);
    r.communityStats = CommunityStats{total, 4, {{QStringLiteral("a1"), 4}, {QStringLiteral("a3"), 6}}};
    return communityChartInputsFor(statsQuestion(), r, selected);
}

// Stands in for the device's haptics. Just the selection click is counted; the two stronger
// effects are swallowed, so a strip that answered a tap with one of them would leave the count at
// 0 and fail the test.
class RecordingHaptics : public system::Haptics {
public:
    void mediumImpact() override {}
    void vibrate() override {}
    void selectionClick() override { ++clicks; }
    int clicks = 0;
};

} // namespace

class TestQuestionStatsViews : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { test::loadQuestionFonts(); }
    // Qt Test runs this after each test function and each data row. The animation driver is a
    // single shared instance, so a run left unfinished here would carry over into the next row.
    void cleanup() { ui::AnimationDriver::instance().finishAll(); }
    void bars_data();
    void bars();
    void chartLayoutAndEmptiness();
    void barTooltipFollowsThePointer();
    void pieAngles();
    void newStatisticsMoveTheChart();
    void aboutGrid_data();
    void aboutGrid();
    void openedByWindowWidth_data();
    void openedByWindowWidth();
    void attachStrip_data();
    void attachStrip();
    void attachKeysAndEnemAttachment();
    void viewsFitTheWindow_data();
    void viewsFitTheWindow();
};

// Rows give the right key, the chosen key and one expected letter per bar, in the order a1, a2,
// a3. An empty optional stands for "no such key", which is different from a key that matches no
// alternative.
void TestQuestionStatsViews::bars_data()
{
    QTest::addColumn<std::optional<QString>>("correct");
    QTest::addColumn<std::optional<QString>>("selected");
    QTest::addColumn<QStringList>("colours"); // g(reen), r(ed), p(urple faded) per bar
    const QStringList none{QStringLiteral("p"), QStringLiteral("p"), QStringLiteral("p")};
    QTest::newRow("chose the right one: green, never red")
        << std::optional<QString>(QStringLiteral("a3")) << std::optional<QString>(QStringLiteral("a3"))
        << QStringList{QStringLiteral("p"), QStringLiteral("p"), QStringLiteral("g")};
    // The wrong choice turns red while the right answer is still marked green: a1 chosen against
    // a3 gives r, p, g.
    QTest::newRow("chose a wrong one") << std::optional<QString>(QStringLiteral("a3"))
                                       << std::optional<QString>(QStringLiteral("a1"))
                                       << QStringList{QStringLiteral("r"), QStringLiteral("p"), QStringLiteral("g")};
    QTest::newRow("nothing selected: no red") << std::optional<QString>(QStringLiteral("a2")) << std::optional<QString>()
                                              << QStringList{QStringLiteral("p"), QStringLiteral("g"), QStringLiteral("p")};
    QTest::newRow("no correct key") << std::optional<QString>() << std::optional<QString>() << none;
}

void TestQuestionStatsViews::bars()
{
    QFETCH(std::optional<QString>, correct);
    QFETCH(std::optional<QString>, selected);
    QFETCH(QStringList, colours);
    // The label colour handed in for bars other than the right answer. It matches neither the
    // green nor the red, so the label check below can tell which colour was used.
    const QColor secondary(0xFF123456);
    const QList<ui::BarChartBar> bars = CommunityStatsChart::barsFor(chartInputs(correct, selected), secondary);
    QStringList seen, labels, tips;
    QList<double> values;
    for (const ui::BarChartBar &b : bars) {
        // Only exact green and red are recognised; any other colour counts as "p", so the letter
        // means "neither marked right nor marked wrong" and not one particular shade.
        seen.append(b.color.rgba() == 0xFF4CAF50 ? QStringLiteral("g")
                    : b.color.rgba() == 0xFFEF5350 ? QStringLiteral("r")
                                                  : QStringLiteral("p"));
        labels.append(b.label);
        tips.append(b.tooltip);
        values.append(b.value);
        // Bold, green lettering belongs to the right answer alone. A red bar for a wrong choice
        // keeps the plain label in the secondary colour.
        QCOMPARE(b.labelBold, b.color.rgba() == 0xFF4CAF50);
        QCOMPARE(b.labelColor, b.labelBold ? QColor(0xFF4CAF50) : secondary);
    }
    QCOMPARE(seen, colours);
    // Order index 8 is "A" again; a key missing from the counts is 0.
    QCOMPARE(labels, (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("A")}));
    // Bar values are the raw counts, not shares: a1 has 4, a2 falls back to 0 and a3 has 6.
    QCOMPARE(values, (QList<double>{4, 0, 6}));
    // The tooltip's percentage is the bar's count over the total attempts: 4 of 10 is 40%, 6 of 10
    // is 60%. The two bars labelled "A" keep their own figures, since counts are looked up by id.
    QCOMPARE(tips, (QStringList{QStringLiteral("A: 4 (40%)"), QStringLiteral("B: 0 (0%)"), QStringLiteral("A: 6 (60%)")}));
}

void TestQuestionStatsViews::chartLayoutAndEmptiness()
{
    test::BankHost host(900);
    // With a total of 0 the chart takes no height and never creates its bar chart, although the
    // counts in the map are not zero. Callers must therefore expect a null bar chart on a chart
    // that started empty.
    auto *empty = host.place(new CommunityStatsChart(chartInputs(QStringLiteral("a1"), std::nullopt, 0)));
    QVERIFY(empty->isEmpty());
    QCOMPARE(empty->height(), 0);
    QVERIFY(!empty->barChart());

    auto *chart = host.place(new CommunityStatsChart(chartInputs(QStringLiteral("a1"), std::nullopt)));
    // The two widths sit on either side of the switch: at 500 px the pie is still under the bars,
    // and one pixel more puts them next to each other.
    for (const auto &[width, side] : QList<std::pair<int, bool>>{{500, false}, {501, true}}) {
        // The height depends on the width, so the width is fixed first and the matching height
        // asked for afterwards. The events are then processed so that the positions read below
        // belong to the new layout.
        chart->setFixedWidth(width);
        chart->resize(width, chart->heightForWidth(width));
        QCoreApplication::processEvents();
        QCOMPARE(chart->sideBySide(), side);
        if (side) {
            QCOMPARE(chart->pieChart()->width(), CommunityStatsChart::kPieSectionWidth);
            QCOMPARE(chart->pieChart()->y(), chart->barChart()->y());
        } else {
            QVERIFY(chart->pieChart()->y() > chart->barChart()->geometry().bottom());
        }
        // The bar chart keeps its height in both layouts; the switch moves the pie and does not
        // squeeze the bars.
        QCOMPARE(chart->barChart()->height(), CommunityStatsChart::kBarChartHeight);
    }
    QCOMPARE(test::spokenDescription(chart), QStringLiteral("10 respostas da comunidade"));
    // All counts 0 with attempts: a top value of 5 and bars of no height.
    CommunityChartInputs zeros = chartInputs(QStringLiteral("a1"), std::nullopt);
    // Clearing the map leaves the total at 10, so this chart is not empty. Its largest count is 0,
    // and the fallback top of 5 gives the scale a range other than zero: a bar of value 0 then
    // takes 0/5 of the plot height.
    zeros.stats.alternativeCounts.clear();
    auto *flat = host.place(new CommunityStatsChart(zeros));
    QCOMPARE(flat->barChart()->style().top, 5.0);
    const QRectF area = flat->barChart()->plotArea();
    QCOMPARE(ui::BarChart::barRect(0, 3, area, 0, 5, 22).height(), 0.0);
}

void TestQuestionStatsViews::barTooltipFollowsThePointer()
{
    test::BankHost host(900);
    auto *chart = host.place(new CommunityStatsChart(chartInputs(QStringLiteral("a3"), QStringLiteral("a1"))));
    ui::BarChart *bars = chart->barChart();
    const QRectF area = bars->plotArea();
    // Repeats the chart's own geometry for the bar at index 2 of 3 with the value 6, using the
    // style's real top and bar width. The pointer's target thus moves along when the chart's sizes
    // change.
    const QRectF third = ui::BarChart::barRect(2, 3, area, 6, bars->style().top, bars->style().barWidth);
    // Through the window, as the pointer arrives: moving by widget would warp the cursor.
    QTest::mouseMove(host.scope->windowHandle(), bars->mapTo(host.scope.get(), third.center().toPoint()));
    // The window delivers the move through the event loop, so the active bar is waited for and not
    // read at once. The tooltip belongs to the active bar and is read after it.
    QTRY_COMPARE(bars->activeBar(), 2);
    QCOMPARE(bars->toolTip(), QStringLiteral("A: 6 (60%)"));
    // Between two columns there is no bar.
    QTest::mouseMove(host.scope->windowHandle(),
                     bars->mapTo(host.scope.get(), QPoint(int(third.left() - 20), int(third.center().y()))));
    // The target was 20 px left of the third bar's edge at the same height, which lies in the gap.
    // -1 is the value for no active bar.
    QTRY_COMPARE(bars->activeBar(), -1);
}

void TestQuestionStatsViews::pieAngles()
{
    // Clockwise from twelve o'clock: one right answer of three is a third of the circle.
    const auto angles = ui::PieChart::angles({1, 2});
    // Angles come as pairs of start and sweep in degrees, with 90 at the top and negative sweeps
    // running clockwise. For {1, 2} the first part starts at 90 and sweeps -360 * 1/3 = -120; the
    // second starts where that ends, at 90 - 120 = -30, and sweeps -360 * 2/3 = -240.
    QCOMPARE(angles.size(), 2);
    QCOMPARE(angles.at(0).first, 90.0);
    QCOMPARE(angles.at(0).second, -120.0);
    QCOMPARE(angles.at(1).first, -30.0);
    QCOMPARE(angles.at(1).second, -240.0);
    // A sum of zero leaves no share to work out, so the result is an empty list and not a pair of
    // zero sweeps.
    QVERIFY(ui::PieChart::angles({0, 0}).isEmpty());
    const auto sections = CommunityStatsChart::pieFor(CommunityStats{8, 1, {}});
    // One right answer of eight attempts is 12.5% and the other seven are 87.5%. Each title is
    // rounded by itself, both upwards, so the two shown numbers may add up to 101. The section's
    // value stays the exact count, 8 - 1 = 7.
    QCOMPARE(sections.at(0).title, QStringLiteral("13%"));
    QCOMPARE(sections.at(1).title, QStringLiteral("88%"));
    QCOMPARE(sections.at(1).value, 7.0);
}

// New statistics for the chart: bar heights and pie angles move from what shows to the
// new values over the transition; from nothing the parts appear, to nothing they go.
void TestQuestionStatsViews::newStatisticsMoveTheChart()
{
    // Time for the animations is moved by hand, which makes the half-way state below repeatable.
    // The clock is declared before the host and so outlives the chart that runs on it.
    test::ManualAnimationClock clock;
    test::BankHost host(900);
    auto *chart = host.place(new CommunityStatsChart(chartInputs(QStringLiteral("a1"), std::nullopt, 0)));
    QVERIFY(chart->isEmpty());
    // The chart began without a bar chart, so the first real statistics have to create the parts
    // as well as fill them. The height follows through the layout and is waited for.
    chart->setInputs(chartInputs(QStringLiteral("a1"), std::nullopt));
    QVERIFY(!chart->isEmpty() && chart->barChart() && chart->barChart()->isVisible());
    QTRY_VERIFY(chart->height() > 0);
    QCOMPARE(test::spokenDescription(chart), QStringLiteral("10 respostas da comunidade"));
    // Runs the entry animation to its end, so that the values kept next are settled ones: 4 right
    // answers against 6 others, and 4 for the first bar.
    clock.advance(1000);
    const QList<double> before = chart->pieChart()->shownValues();
    const double firstBar = chart->barChart()->bars().first().value;

    CommunityChartInputs more = chartInputs(QStringLiteral("a1"), std::nullopt, 20);
    // The target is 15 right answers of 20, so the pie has to travel from {4, 6} to {15, 5}, while
    // the first bar goes from 4 to 14.
    more.stats.correctAttempts = 15;
    more.stats.alternativeCounts[QStringLiteral("a1")] += 10;
    chart->setInputs(more);
    QCOMPARE(test::spokenDescription(chart), QStringLiteral("20 respostas da comunidade"));
    // The bars hold their new values at once; the movement is in the chart's progress, which is
    // checked separately. Reading the bars therefore says nothing about how far the animation has
    // come.
    QCOMPARE(chart->barChart()->bars().first().value, firstBar + 10);
    // Half way the pie is between its old and new right-answer counts.
    clock.advance(150);
    const QList<double> midway = chart->pieChart()->shownValues();
    // Strictly between 4 and 15: equal to the old value would mean that the run never started,
    // equal to 15 that it jumped.
    QVERIFY2(midway.at(0) > before.at(0) && midway.at(0) < 15, qPrintable(QString::number(midway.at(0))));
    QVERIFY(chart->barChart()->progress() > 0 && chart->barChart()->progress() < 1);
    clock.advance(1000);
    QCOMPARE(chart->pieChart()->shownValues(), (QList<double>{15, 5}));
    QCOMPARE(chart->barChart()->progress(), 1.0);

    // The chart reports itself empty immediately, while its height follows later. The bar chart
    // made earlier is kept and hidden, unlike in a chart that started empty, where the pointer is
    // null.
    chart->setInputs(chartInputs(QStringLiteral("a1"), std::nullopt, 0));
    QVERIFY(chart->isEmpty());
    QTRY_COMPARE(chart->height(), 0);
    QVERIFY(!chart->barChart()->isVisible());
}

void TestQuestionStatsViews::aboutGrid_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("tags");
    QTest::newRow("dialog, three columns") << 3 << 632 << true;
    QTest::newRow("sheet, two columns") << 2 << 350 << true;
    QTest::newRow("no tags, no heading") << 2 << 350 << false;
}

// Lays the grid out at a fixed width and reads the positions of its cards, so the number of
// columns is seen from where the cards land.
void TestQuestionStatsViews::aboutGrid()
{
    QFETCH(int, columns);
    QFETCH(int, width);
    QFETCH(bool, tags);
    QuestionModel q = statsQuestion();
    if (!tags)
        q.tags.clear();
    test::BankHost host(width);
    auto *body = host.place(new QuestionStatsBody(q, columns, *host.notifier));
    body->setFixedWidth(width);
    body->resize(width, body->heightForWidth(width));
    QCoreApplication::processEvents();
    const QList<QuestionStatCard *> cards = body->cards();
    QCOMPARE(cards.size(), 6); // olympiad, year, level, difficulty, type, alternatives
    // The computed card width is cut down to whole pixels, while the layout may hand a leftover
    // pixel to one column or another, hence the tolerance of 1.
    const int expected = int(QuestionStatsBody::cardWidth(width, columns));
    QVERIFY(std::abs(cards.at(0)->width() - expected) <= 1);
    // Card 1 shares the first row. The card whose index equals the column count opens the second
    // row, index 3 with three columns and index 2 with two, so it must line up with card 0.
    QCOMPARE(cards.at(1)->y(), cards.at(0)->y());
    QCOMPARE(cards.at(columns)->x(), cards.at(0)->x());
    // QRect::bottom() is the last row inside the rectangle, y + height - 1, so the extra 1 gives
    // the true distance. A card 80 px high at y 0 has its bottom at 79; with the next one at 92
    // the gap is 92 - 79 - 1 = 12.
    QCOMPARE(cards.at(columns)->y() - cards.at(0)->geometry().bottom() - 1, QuestionStatsBody::kGap);
    QCOMPARE(body->hasTags(), tags);
}

// Both views are opened on each side of the limit: 700 px still gets the dialog, 699 px already
// gets the sheet.
void TestQuestionStatsViews::openedByWindowWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("community");
    QTest::newRow("700: the about dialog") << 700 << false;
    QTest::newRow("699: the about sheet") << 699 << false;
    QTest::newRow("700: the community dialog") << 700 << true;
    QTest::newRow("699: the community sheet") << 699 << true;
}

void TestQuestionStatsViews::openedByWindowWidth()
{
    QFETCH(int, width);
    QFETCH(bool, community);
    test::BankHost host(width, 800);
    host.notifier->setThemeMode(QuestionsThemeMode::light);
    auto *anchor = host.place(new QWidget);
    AnswerResult r;
    r.success = true;
    r.correctAlternativeId = QStringLiteral("a2");
    r.communityStats = CommunityStats{10, 4, {{QStringLiteral("a2"), 4}}};
    if (community)
        QuestionMenuActions::showCommunityStats(anchor, statsQuestion(), r, QStringLiteral("a1"));
    else
        QuestionMenuActions::showStats(anchor, statsQuestion());
    QWidget *window = host.scope->window();
    const QString title = community ? QStringLiteral("Estatísticas da Comunidade") : QStringLiteral("Sobre a questão");
    QWidget *view = nullptr;
    if (width >= 700) {
        DesktopDialog *dialog = nullptr;
        // The assignment sits inside the condition on purpose: each retry searches again, and the
        // pointer is set as soon as the condition holds. The second pair of parentheses marks it
        // as no mistyped comparison.
        QTRY_VERIFY((dialog = window->findChild<DesktopDialog *>()));
        QCOMPARE(dialog->options().title, title);
        QCOMPARE(dialog->options().subtitle, community ? QStringLiteral("Como a comunidade respondeu esta questão")
                                                       : QStringLiteral("Olimpíada Brasileira de Matemática · 2023"));
        QCOMPARE(dialog->options().maxWidth, community ? 640 : 680);
        // The route sizes its content by the height it asks for at its width.
        QTRY_VERIFY(dialog->height() >= dialog->heightForWidth(dialog->width()) && dialog->height() > 200);
        // From here on both shapes are handled alike: the dialog's body or the sheet's body is the
        // view under test.
        view = dialog->options().body;
    } else {
        QuestionInfoSheet *frame = nullptr;
        QTRY_VERIFY((frame = window->findChild<QuestionInfoSheet *>()));
        QCOMPARE(frame->title(), title);
        view = frame->body();
    }
    // Drawn in the opener's theme.
    QCOMPARE(&QuestionsThemeScope::of(view), host.notifier.get());
    if (community) {
        auto *chart = qobject_cast<CommunityStatsChart *>(view);
        QVERIFY(chart);
        // The right key is a2 and the chosen one a1, so the first bar must be red. This shows that
        // the selected key reached the chart through the menu action.
        QCOMPARE(chart->barChart()->bars().at(0).color.rgba(), QRgb(0xFFEF5350));
    } else {
        auto *body = qobject_cast<QuestionStatsBody *>(view);
        QVERIFY(body);
        // The same 600 px is asked of both grids, so the differing answers, 3 and 2, come from the
        // column count that the opener passed and not from the width.
        QCOMPARE(body->grid()->columnsFor(600), width >= 700 ? 3 : 2);
    }
    // The opening is finished before the route is closed, and the closing is finished afterwards,
    // so that no animation is still running on the route when the host goes out of scope.
    ui::AnimationDriver::instance().finishAll();
    if (auto *route = ui::ModalRoute::of(view))
        route->close();
    ui::AnimationDriver::instance().finishAll();
}

void TestQuestionStatsViews::attachStrip_data()
{
    QTest::addColumn<QStringList>("selected");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("reacts");
    // Selections are stored as "source:id" keys. Building this one with keyOf ties the "attached"
    // row to the format that the strip looks up.
    const QString mine = QuestionAttachMode::keyOf(QStringLiteral("olympiad"), statsQuestion().id);
    QTest::newRow("not attached") << QStringList{} << 1 << "Anexar esta questão" << true;
    // A full limit blocks new attachments but not the removal of this one: the selection holds 1
    // of 1, and the strip still reacts because the entry is its own.
    QTest::newRow("attached, at the limit, can still be detached") << QStringList{mine} << 1 << "Anexada à conversa" << true;
    QTest::newRow("another one fills the limit") << QStringList{QStringLiteral("enem:9001")} << 1
                                                 << "Você atingiu o limite de anexos" << false;
    // The same foreign entry as in the row above, but it now takes 1 of 2 places, so the strip
    // offers to attach again.
    QTest::newRow("room left") << QStringList{QStringLiteral("enem:9001")} << 2 << "Anexar esta questão" << true;
}

void TestQuestionStatsViews::attachStrip()
{
    QFETCH(QStringList, selected);
    QFETCH(int, limit);
    QFETCH(QString, text);
    QFETCH(bool, reacts);
    RecordingHaptics haptics;
    // The recorder is in place for this scope. It is declared before the seam and so outlives it.
    system::ScopedSeam<system::Haptics> seam(haptics);
    QList<AiQuestionAttachment> toggled;
    // The callback records the toggle and leaves the set of selected keys as it was. Changing the
    // selection is up to whoever supplies the mode.
    QuestionAttachMode mode{QSet<QString>(selected.begin(), selected.end()), limit,
                            [&](const AiQuestionAttachment &a) { toggled.append(a); }};
    test::BankHost host(600);
    const AiQuestionAttachment attachment = attachmentFromQuestion(statsQuestion());
    auto *view = host.place(new QuestionAttachSelectable(attachment, mode, new QWidget));
    QCOMPARE(view->strip()->accessibleName(), text);
    QCOMPARE(view->strip()->isEnabled(), reacts);
    QTest::mouseClick(view->strip(), Qt::LeftButton);
    if (reacts) {
        QTRY_COMPARE(toggled.size(), 1);
        QCOMPARE(toggled.first(), attachment);
        // The label is compared on its own, so the check does not depend on which fields the
        // equality of attachments covers.
        QCOMPARE(toggled.first().label, attachment.label);
        QCOMPARE(haptics.clicks, 1);
    } else {
        // There is nothing to wait for when the strip is disabled, so the pending events are run
        // once, giving a late callback its chance to show up before the list is checked.
        QCoreApplication::processEvents();
        QVERIFY(toggled.isEmpty());
        QCOMPARE(haptics.clicks, 0);
    }
}

void TestQuestionStatsViews::attachKeysAndEnemAttachment()
{
    EnemQuestionModel e;
    e.id = 1234;
    e.index = 45;
    e.year = 2023;
    // The preview is plain text: the image is dropped together with its alternative text, the bold
    // marks go while their word stays, and no leading space is left where the image was.
    e.context = QStringLiteral("![mapa](https://x/m.png) Observe o **mapa** e responda.");
    const AiQuestionAttachment a = attachmentFromEnemQuestion(e);
    QCOMPARE(a.source, QStringLiteral("enem"));
    QCOMPARE(a.id, QStringLiteral("1234"));
    QCOMPARE(a.label, QString::fromUtf8("Q45 • ENEM 2023"));
    QCOMPARE(a.preview, QStringLiteral("Observe o mapa e responda."));
    QCOMPARE(QuestionAttachMode::keyOf(a.source, a.id), QStringLiteral("enem:1234"));
    // The context is optional; without one the preview is empty and the attachment is still made.
    e.context.reset();
    QCOMPARE(attachmentFromEnemQuestion(e).preview, QString());
    // The same id under the other source is another question.
    QuestionAttachMode mode{{QStringLiteral("enem:1234")}, 3, {}};
    // The lookup uses source and id together, so "1234" is selected for one source and free for
    // the other. With one key of three allowed the mode is not full.
    QVERIFY(mode.isSelected(QStringLiteral("enem"), QStringLiteral("1234")));
    QVERIFY(!mode.isSelected(QStringLiteral("olympiad"), QStringLiteral("1234")));
    QVERIFY(!mode.isFull());
}

void TestQuestionStatsViews::viewsFitTheWindow_data()
{
    QTest::addColumn<QSize>("window");
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)})
        QTest::newRow(qPrintable(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()))) << size;
}

// The attach strip's three states around cards, the chart and the about grid in both
// themes, then the menu's popup or sheet and both statistics views as the window shows
// them: nothing asks for more width than the window has; with KELVRA_SNAPSHOT_DIR set
// the pictures are saved.
void TestQuestionStatsViews::viewsFitTheWindow()
{
    QFETCH(QSize, window);
    AgeNotifier::instance().update(AgeBracket::adult);
    const QString size = QStringLiteral("%1x%2").arg(window.width()).arg(window.height());
    const QString dir = qEnvironmentVariable("KELVRA_SNAPSHOT_DIR");
    for (const QuestionsThemeMode theme : {QuestionsThemeMode::dark, QuestionsThemeMode::light}) {
        const QString themeName = theme == QuestionsThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        test::BankHost host(window.width(), window.height());
        host.notifier->setThemeMode(theme);
        auto *page = host.place(new test::BankBackdrop);
        auto *column = new QVBoxLayout(page);
        column->setContentsMargins(ui::space::Px16, ui::space::Px16, ui::space::Px16, ui::space::Px16);
        column->setSpacing(ui::space::Px16);
        const QuestionModel q = statsQuestion();
        const AiQuestionAttachment mine = attachmentFromQuestion(q);
        const QString key = QuestionAttachMode::keyOf(mine.source, mine.id);
        // One mode per state of the strip, all with a limit of 1: nothing selected, this question
        // selected, and another question filling the only place.
        const QList<QuestionAttachMode> modes{QuestionAttachMode{{}, 1, [](const AiQuestionAttachment &) {}},
                                              QuestionAttachMode{{key}, 1, [](const AiQuestionAttachment &) {}},
                                              QuestionAttachMode{{QStringLiteral("enem:9001")}, 1, [](const AiQuestionAttachment &) {}}};
        for (const QuestionAttachMode &mode : modes) {
            QuestionCard::Inputs in;
            in.question = q;
            in.onSelectAlternative = [](const QString &) {};
            column->addWidget(new QuestionAttachSelectable(mine, mode, new QuestionCard(in), page));
        }
        column->addWidget(new CommunityStatsChart(chartInputs(QStringLiteral("a3"), QStringLiteral("a1")), page));
        column->addWidget(new QuestionStatsBody(q, window.width() >= 700 ? 3 : 2, *host.notifier, page));
        QCoreApplication::processEvents();
        // Makes the layout work out its sizes now, so that the minimum width below covers all the
        // widgets just added.
        page->layout()->activate();
        QVERIFY2(page->minimumSizeHint().width() <= window.width(),
                 qPrintable(QStringLiteral("needs %1 px").arg(page->minimumSizeHint().width())));
        // The host grows to the height the content needs at this width, but not below the window's
        // own, so that the whole column can be pictured. It is set back to the window's size
        // afterwards, because the menu and the views are to be shown as that window would show
        // them.
        host.scope->resize(window.width(), std::max(window.height(), page->layout()->totalHeightForWidth(window.width())));
        QCoreApplication::processEvents();
        test::saveSnapshotPages(page, window, QStringLiteral("attach-stats-%1-%2").arg(themeName, size));
        host.scope->resize(window);
        QCoreApplication::processEvents();

        // The menu, then each statistics view, as the window shows them.
        AnswerResult r;
        // A consistent wrong answer: a1 was chosen, a3 is right, and the 6 right attempts equal
        // the count of a3, with the 4 of a1 making up the total of 10.
        r.success = true;
        r.isCorrect = false;
        r.correctAlternativeId = QStringLiteral("a3");
        r.communityStats = CommunityStats{10, 6, {{QStringLiteral("a1"), 4}, {QStringLiteral("a3"), 6}}};
        auto *menu = new QuestionMenuButton(q, QStringLiteral("a1"), true, r, page);
        column->insertWidget(0, menu, 0, Qt::AlignRight);
        // The page is already on screen, and a child added to a visible parent starts out hidden.
        // It is shown and laid out before the click needs its position.
        menu->show();
        QCoreApplication::processEvents();
        // Settles the running animations before the picture is taken, so it shows the end state.
        // This happens without a snapshot directory too, and closeTop relies on it to find an
        // opened route at rest.
        const auto shoot = [&](const QString &name) {
            ui::AnimationDriver::instance().finishAll();
            QCoreApplication::processEvents();
            if (!dir.isEmpty()) {
                QDir().mkpath(dir);
                host.scope->window()->grab().save(QDir(dir).filePath(QStringLiteral("%1-%2-%3.png").arg(name, themeName, size)));
            }
        };
        // Closes whatever routes are open, so that the next view starts from a bare window. The
        // search returns its own list, which closing a route does not disturb.
        const auto closeTop = [&] {
            for (ui::ModalRoute *route : host.scope->window()->findChildren<ui::ModalRoute *>())
                route->close();
            ui::AnimationDriver::instance().finishAll();
            // Objects given to deleteLater() are not removed by a plain processEvents() at this
            // level. Sending the deferred deletions explicitly lets the check below see the routes
            // gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTRY_VERIFY(host.scope->window()->findChildren<ui::ModalRoute *>().isEmpty());
        };
        QTest::mouseClick(menu->moreButton(), Qt::LeftButton);
        // Popup and sheet are both modal routes, so one condition covers either shape at any
        // window width.
        QTRY_VERIFY(!host.scope->window()->findChildren<ui::ModalRoute *>().isEmpty());
        shoot(window.width() >= 700 ? QStringLiteral("menu-popup") : QStringLiteral("menu-sheet"));
        closeTop();
        QuestionMenuActions::showStats(menu, q);
        QTRY_VERIFY(!host.scope->window()->findChildren<ui::ModalRoute *>().isEmpty());
        shoot(QStringLiteral("about"));
        closeTop();
        QuestionMenuActions::showCommunityStats(menu, q, r, QStringLiteral("a1"));
        QTRY_VERIFY(!host.scope->window()->findChildren<ui::ModalRoute *>().isEmpty());
        shoot(QStringLiteral("community"));
        closeTop();
    }
}

KELVRA_TEST_CLASS(TestQuestionStatsViews)
#include "tst_question_stats_views.moc"
