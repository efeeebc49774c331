// The bank tabs over their real controllers, signed in on an in-process local backend with
// the seeded bank. Each tab is loaded to each card count asked for (300 and 3,000 unless
// counts are given: the seeded olympiad questions, with their formulas and figures, and the
// ENEM ones, with their Markdown, served again with new ids once the bank runs out) and
// scrolled top to bottom at a fling's pace at
// 1440×900 (the grid beside the filter rail) and 1024×768 (the grid without it); with
// --single-column the same windows show the one-column layouts. A frame is the offset
// step plus what the event loop then does (binding the rows that come into view, layout,
// the paint into the window's backing store). Then pages of 10 are appended while the
// list stands at its end: from the controller's load to the rows laid out and painted.
// Prints p50/p90/p99 of both, the scroll's p99 against 8 ms (a frame's work must not grow
// with the list: half the 16 ms frame) and the appends' p90 against 12 ms (so that the frame
// keeps room for the display), and beside them a floor (the view at the end painted again,
// nothing built), in wall time and in this thread's processor time (which other processes on
// a shared core do not inflate), the most cards alive and the most in view; each layout's
// counts are printed one under the other. Exits 1 when a figure is over its budget.
// Build: cmake --build build --target bench_bank_tabs;
// run: taskset -c 0 build/bench/bench_bank_tabs [--single-column] [cards ...]
// With --render <folder> it writes instead each tab at 420 × 844, 1024 × 768, 1280 × 720 and
// 1440 × 900, 300 cards loaded, scrolled to the end and back to a card part-way down (every
// row then recycled at least once): bank-<tab>-<w>x<h>.png.

#include "bench/bench_smoke.h"
#include "app/features/screens/questions/bank_controller_harness.h"
#include "features/screens/questions/controllers/bank_session.h"
#include "features/screens/questions/controllers/enem_controller.h"
#include "features/screens/questions/controllers/questions_controller.h"
#include "features/screens/questions/repository/enem_repository.h"
#include "features/screens/questions/repository/questions_repository.h"
#include "core/widgets/questions/card/bank_card_slot.h"
#include "features/screens/questions/screens/tabs/bank_question_list.h"
#include "features/screens/questions/screens/tabs/enem_tab.h"
#include "features/screens/questions/screens/tabs/olimpiadas_tab.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/text/math_fonts.h"
#include "platform/ui/fonts.h"
#include "platform/ui/list_scroll_handle.h"
#include "platform/ui/virtual_list.h"
#include "bench/frame_samples.h"
#include "support/local_session.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kelvra;

namespace {

constexpr int kSeedCards = 300; // the seeded questions read from the backend, cycled beyond
constexpr int kStepPx = 36;  // about 2 200 px/s at 60 frames a second
constexpr int kAppends = 20;

// The seeded olympiad questions page by page from memory, again with new ids when they run out.
class CyclingQuestions final : public QuestionsRepository {
public:
    explicit CyclingQuestions(QList<QuestionModel> bank) : m_bank(std::move(bank)) {}
    QCoro::Task<QList<QuestionModel>> getQuestions(QuestionFilterState, QuestionsPageRequest request) override
    {
        QList<QuestionModel> page;
        for (int i = request.page * QuestionsController::kPageSize; page.size() < QuestionsController::kPageSize; ++i) {
            QuestionModel q = m_bank.at(i % m_bank.size());
            if (const int round = i / int(m_bank.size()); round > 0)
                q.id += QStringLiteral("-%1").arg(round);
            page << q;
        }
        co_return page;
    }

private:
    QList<QuestionModel> m_bank;
};

class CyclingEnem final : public EnemRepository {
public:
    explicit CyclingEnem(QList<EnemQuestionModel> bank) : m_bank(std::move(bank)) {}
    QCoro::Task<QList<EnemQuestionModel>> getQuestions(EnemFilterState, int page, QString) override
    {
        QList<EnemQuestionModel> out;
        for (int i = page * EnemController::kPageSize; out.size() < EnemController::kPageSize; ++i) {
            EnemQuestionModel q = m_bank.at(i % m_bank.size());
            q.id += qint64(i / int(m_bank.size())) * 1000000;
            out << q;
        }
        co_return out;
    }
    QCoro::Task<QList<qint64>> getAvailableYears() override { co_return QList<qint64>{2024, 2023, 2022}; }

private:
    QList<EnemQuestionModel> m_bank;
};

QList<QuestionModel> seededOlympiad()
{
    // The feed pages on from the ids already shown; it ends at a short page or one with
    // nothing new.
    QuestionsRepository repo;
    QList<QuestionModel> all;
    QStringList ids;
    for (int page = 0; all.size() < kSeedCards; ++page) {
        auto r = test::runTask(repo.getQuestions(QuestionFilterState{}, QuestionsPageRequest{page, {}, ids}));
        if (!r.finished() || r.failed())
            break;
        int fresh = 0;
        for (const QuestionModel &q : r.value()) {
            if (!ids.contains(q.id)) {
                ids << q.id;
                all << q;
                ++fresh;
            }
        }
        if (fresh == 0 || r.value().size() < QuestionsController::kPageSize)
            break;
    }
    return all;
}

QList<EnemQuestionModel> seededEnem()
{
    EnemRepository repo;
    QList<EnemQuestionModel> all;
    for (int page = 0; all.size() < kSeedCards && page < kSeedCards; ++page) {
        auto r = test::runTask(repo.getQuestions(EnemFilterState{}, page, QString()));
        if (!r.finished() || r.failed())
            break;
        all += r.value();
        if (r.value().size() < EnemController::kPageSize)
            break;
    }
    return all;
}

// The slowest scrolled frames (p99) keep half the 16 ms frame free, however long the list.
constexpr double kScrollP99BudgetMs = 8.0;
// A page appended at the end has to leave the rest of its frame to the display.
constexpr double kAppendBudgetMs = 12.0;

using bench::percentile;

// Each frame's wall and processor time.
struct Frames : bench::FrameSamples {
    // Prints the line and answers whether the wall time at the quantile is within the budget.
    bool report(const char *what, double quantile, double budgetMs) const
    {
        const double at = percentile(wall, quantile);
        std::printf("  %s: p50 %.2f ms, p90 %.2f ms, p99 %.2f ms; p%.0f against %.0f ms (%s); processor p50 %.2f ms, "
                    "p99 %.2f ms; max %.2f ms, %zu frames\n",
                    what, percentile(wall, 0.5), percentile(wall, 0.9), percentile(wall, 0.99), quantile * 100, budgetMs,
                    at <= budgetMs ? "within" : "OVER", percentile(cpu, 0.5), percentile(cpu, 0.99), percentile(wall, 1.0),
                    wall.size());
        return at <= budgetMs;
    }
};

const char *layoutName(BankTabLayout layout)
{
    switch (layout) {
    case BankTabLayout::phoneList:
        return "phone list";
    case BankTabLayout::page:
        return "page";
    case BankTabLayout::desktopList:
        return "desktop list";
    case BankTabLayout::grid:
        return "grid";
    case BankTabLayout::workspaceList:
        return "workspace list";
    case BankTabLayout::workspaceGrid:
        return "workspace grid";
    }
    return "?";
}

struct Bench {
    explicit Bench(bool singleColumn) { display.setDesktopSingleColumn(singleColumn); }
    QuestionsDisplayNotifier display;
    test::ManualBankTimers timers;
    QStringList log;
    test::RecordingFeedback feedback{log};
    QLineEdit field;
    BankSession session;
    ui::ListScrollHandle handle;
    std::map<QString, QuestionCardKey> keys;
};

// Scrolls the tab's list top to bottom, then appends pages at its end; true within budget.
template<typename Controller>
bool run(const char *name, Bench &b, Controller &controller, BankTabView *tab, QSize window, int cards)
{
    QuestionsThemeScope scope(&b.display);
    scope.setChild(tab);
    scope.resize(window);
    scope.show();
    while (controller.questions().size() < cards) {
        auto r = test::runTask(controller.loadMore());
        if (!r.finished())
            break;
    }
    QCoreApplication::processEvents();
    BankQuestionList *list = tab->questionList();
    if (!list) {
        std::printf("%s: no list on screen\n", name);
        return false;
    }
    ui::VirtualList *view = list->list();
    view->jumpTo(0);
    QCoreApplication::processEvents();

    Frames scroll;
    int maxLive = 0;
    int maxVisible = 0;
    while (view->offset() < view->maxExtent()) {
        scroll.start();
        view->jumpTo(view->offset() + kStepPx);
        QCoreApplication::sendPostedEvents();
        scroll.stop();
        const QList<BankCardSlot *> live = list->liveSlots();
        maxLive = std::max(maxLive, int(live.size()));
        int visible = 0;
        for (BankCardSlot *slot : live) {
            const QRect r(slot->mapTo(view->viewport(), QPoint(0, 0)), slot->size());
            visible += r.intersects(view->viewport()->rect());
        }
        maxVisible = std::max(maxVisible, visible);
    }
    std::printf("%s %dx%d, %s, %lld cards, %d px a frame; cards alive at most %d, in view at most %d\n", name,
                window.width(), window.height(), layoutName(tab->currentLayout()), qint64(controller.questions().size()),
                kStepPx, maxLive, maxVisible);
    bool ok = scroll.report("scroll frame", 0.99, kScrollP99BudgetMs);

    Frames appends;
    for (int i = 0; i < kelvra::bench::iterations(kAppends); ++i) {
        view->jumpTo(view->maxExtent());
        QCoreApplication::processEvents();
        const qsizetype before = controller.questions().size();
        appends.start();
        auto r = test::startTask(controller.loadMore());  // served from memory: done before it returns
        QCoreApplication::sendPostedEvents();
        appends.stop();
        if (!r.finished() || controller.questions().size() != before + 10) {
            std::printf("%s: the page did not arrive at once\n", name);
            return false;
        }
    }
    ok = appends.report("append a page of 10", 0.9, kAppendBudgetMs) && ok;
    // The floor: a frame that paints again everything in view at the end, and builds nothing.
    Frames repaints;
    for (int i = 0; i < kelvra::bench::iterations(kAppends); ++i) {
        repaints.start();
        view->viewport()->update();
        QCoreApplication::sendPostedEvents();
        repaints.stop();
    }
    std::printf("  floor, the view at the end painted again: p50 %.2f ms, p90 %.2f ms\n", percentile(repaints.wall, 0.5),
                percentile(repaints.wall, 0.9));
    QByteArray figure = QByteArray("bank_tabs.") + name + "." + QByteArray::number(window.width()) + "x" +
                        QByteArray::number(window.height()) + "." + layoutName(tab->currentLayout()) + "." + QByteArray::number(cards);
    figure = figure.toLower().replace(' ', '_');
    kelvra::bench::figure(QByteArray(figure + ".scroll.p99").constData(), percentile(scroll.wall, 0.99), kScrollP99BudgetMs,
                          percentile(repaints.wall, 0.99));
    kelvra::bench::figure(QByteArray(figure + ".append_10.p90").constData(), percentile(appends.wall, 0.9), kAppendBudgetMs,
                          percentile(repaints.wall, 0.9));
    scope.setChild(nullptr);
    QCoreApplication::processEvents();
    return ok;
}

// The tab after a scroll to its end and back to 4,000 px, painted into a PNG.
template<typename Controller>
bool renderTab(const char *name, Bench &b, Controller &controller, BankTabView *tab, QSize window, const QString &folder)
{
    QuestionsThemeScope scope(&b.display);
    scope.setChild(tab);
    scope.resize(window);
    scope.show();
    while (controller.questions().size() < kSeedCards) {
        auto r = test::runTask(controller.loadMore());
        if (!r.finished())
            break;
    }
    QCoreApplication::processEvents();
    BankQuestionList *list = tab->questionList();
    if (!list)
        return false;
    ui::VirtualList *view = list->list();
    for (double y = 0; y < view->maxExtent(); y += 400) {
        view->jumpTo(y);
        QCoreApplication::processEvents();
    }
    view->jumpTo(4000);
    QCoreApplication::processEvents();
    const QString path = QStringLiteral("%1/bank-%2-%3x%4.png").arg(folder, QLatin1String(name)).arg(window.width()).arg(window.height());
    const bool ok = scope.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    scope.setChild(nullptr);
    QCoreApplication::processEvents();
    return ok;
}

BankTabCommonInputs commonFor(Bench &b, QSize window)
{
    BankTabCommonInputs in;
    in.display = &b.display;
    in.desktop = window.width() >= 700;
    in.viewMode = QuestionsViewMode::list;
    in.searchField = &b.field;
    in.scroll = &b.handle;
    in.session = &b.session;
    return in;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)ui::loadKitFonts(test::buildDataPath(u"fonts"));
    (void)loadMathFonts(test::buildDataPath(u"fonts"));
    test::LocalSession session;
    if (!session.start() || session.signUp(test::LocalSession::email("bench")).isEmpty()) {
        std::printf("local backend: %s\n", qPrintable(session.error()));
        return 1;
    }
    const QList<QuestionModel> olympiad = seededOlympiad();
    const QList<EnemQuestionModel> enem = seededEnem();
    std::printf("seeded bank: %lld olympiad questions, %lld ENEM questions\n", qint64(olympiad.size()), qint64(enem.size()));
    if (olympiad.isEmpty() || enem.isEmpty())
        return 1;
    const QStringList args = QCoreApplication::arguments();
    const bool singleColumn = args.contains(QStringLiteral("--single-column"));
    if (const qsizetype at = args.indexOf(QStringLiteral("--render")); at >= 0 && at + 1 < args.size()) {
        const QString folder = args.at(at + 1);
        bool rendered = true;
        for (QSize window : {QSize(420, 844), QSize(1024, 768), QSize(1280, 720), QSize(1440, 900)}) {
            {
                Bench b(singleColumn);
                QuestionsController c(QuestionsRouteParams::defaults(), std::make_unique<CyclingQuestions>(olympiad),
                                      BankControllerParts{&b.timers, &b.feedback});
                OlympiadTabInputs in;
                static_cast<BankTabCommonInputs &>(in) = commonFor(b, window);
                in.controller = &c;
                in.keyFor = [&b](const QString &id) { return &b.keys[id]; };
                (void)test::runTask(c.refresh());
                rendered = renderTab("olympiad", b, c, new OlimpiadasTab(in), window, folder) && rendered;
                c.dispose();
            }
            {
                Bench b(singleColumn);
                EnemController c(std::make_unique<CyclingEnem>(enem), BankControllerParts{&b.timers, &b.feedback});
                EnemTabInputs in;
                static_cast<BankTabCommonInputs &>(in) = commonFor(b, window);
                in.controller = &c;
                (void)test::runTask(c.ensureLoaded());
                rendered = renderTab("enem", b, c, new EnemTab(in), window, folder) && rendered;
                c.dispose();
            }
        }
        session.stop();
        return rendered ? 0 : 1;
    }
    std::vector<int> counts;
    for (const QString &arg : args.mid(1)) {
        bool number = false;
        if (const int n = arg.toInt(&number); number && n > 0 && !arg.contains(QLatin1Char('/')))
            counts.push_back(n);
    }
    // A smoke run loads three pages: enough to scroll and to append.
    if (counts.empty())
        counts = kelvra::bench::smokeRun() ? std::vector<int>{30} : std::vector<int>{300, 3000};
    bool ok = true;
    for (QSize window : {QSize(1440, 900), QSize(1024, 768)}) {
        for (const int cards : counts) {
            Bench b(singleColumn);
            QuestionsController c(QuestionsRouteParams::defaults(), std::make_unique<CyclingQuestions>(olympiad),
                                  BankControllerParts{&b.timers, &b.feedback});
            OlympiadTabInputs in;
            static_cast<BankTabCommonInputs &>(in) = commonFor(b, window);
            in.controller = &c;
            in.keyFor = [&b](const QString &id) { return &b.keys[id]; };
            (void)test::runTask(c.refresh());
            ok = run("olympiad", b, c, new OlimpiadasTab(in), window, cards) && ok;
            c.dispose();
        }
        for (const int cards : counts) {
            Bench b(singleColumn);
            EnemController c(std::make_unique<CyclingEnem>(enem), BankControllerParts{&b.timers, &b.feedback});
            EnemTabInputs in;
            static_cast<BankTabCommonInputs &>(in) = commonFor(b, window);
            in.controller = &c;
            (void)test::runTask(c.ensureLoaded());
            ok = run("ENEM", b, c, new EnemTab(in), window, cards) && ok;
            c.dispose();
        }
    }
    session.stop();
    return ok || kelvra::bench::smokeRun() ? 0 : 1; // a smoke run asserts no figure
}
