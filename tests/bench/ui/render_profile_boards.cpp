// Writes the showcase boards and their editors to PNG files for a person to look at: the
// olympics, records, glory, shelf and achievements boards of a rich showcase, own and
// visitor, at the column widths of 390×844, 1024×768 and 1440×900; the medal, goal and
// featured-olympiad editors and the emblem picker as the sheet (390×844) and the dialog
// (1024×768, 1440×900). Catalogues come from memory. Usage: render_profile_boards [folder].

#include "core/app/app_fonts.h"
#include "core/motion/app_motion.h"
#include "features/user/profile/widgets/boards/achievements_board.h"
#include "features/user/profile/widgets/boards/emblem_shelf.h"
#include "features/user/profile/widgets/boards/glory_board.h"
#include "features/user/profile/widgets/boards/olympics_board.h"
#include "features/user/profile/widgets/boards/records_board.h"
#include "features/user/profile/widgets/editors/emblem_picker.h"
#include "features/user/profile/widgets/editors/featured_picker.h"
#include "features/user/profile/widgets/editors/goal_editor.h"
#include "features/user/profile/widgets/editors/medal_editor.h"
#include "features/user/profile/widgets/editors/olympiad_pick_list.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/ui/modal_route.h"
#include "showcase_boards_sample.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QVBoxLayout>
#include <cstdio>

using namespace kelvra;
using namespace kelvra::bench;

namespace {
// Renders the showcase boards and their editors from in-memory samples and saves a PNG of each.
// Boards go through renderBoard(), which makes the page as tall as the board needs; editors go
// through renderEditor(), which opens them as a modal over a page of the full window size and
// closes them after the grab. Both get their widget from a callable, so each picture starts from a
// new one. main() sets the output folder, reduced motion and the clock first, and renderEditors()
// installs the list loaders before it opens an editor.
QString g_out;

struct Size {
    int w;
    int h;
};
constexpr Size kSizes[] = {{390, 844}, {1024, 768}, {1440, 900}};

// Runs several rounds because handling one event, such as a layout request or a resumed coroutine,
// can post another.
void settle()
{
    for (int i = 0; i < 8; ++i)
        QCoreApplication::processEvents();
}

void save(QWidget *w, const QString &name)
{
    settle();
    const QString path = QDir(g_out).filePath(name + QStringLiteral(".png"));
    w->grab().save(path);
    std::printf("%s\n", qPrintable(path));
}

// The page has no parent; the function that asks for it deletes it, and its child widgets with it.
QWidget *page(int width, int height)
{
    auto *p = new QWidget();
    p->setAttribute(Qt::WA_DontShowOnScreen);
    p->setAutoFillBackground(true);
    QPalette palette = p->palette();
    palette.setColor(QPalette::Window, QColor(0xFF1A1A1A));
    p->setPalette(palette);
    p->resize(width, height);
    return p;
}

// The board's column width inside the profile page of that window width.
int columnWidth(int window)
{
    // Gives 358 for a 390 window, 984 for 1024 and 1140 for 1440, where the 1180 cap applies.
    return window < 700 ? window - 32 : std::min(window, 1180) - 40;
}

// Saves one board at the column width of the given window. make runs before this returns, so the
// callers' lambdas may capture their loop variables by reference.
void renderBoard(const QString &name, int window, const std::function<QWidget *()> &make)
{
    const int width = columnWidth(window);
    // The extra 32 px are the two 16 px margins, so the board gets exactly the column width: 358
    // in a page of 390. The height of 100 is a placeholder until the board can be asked for its
    // own.
    QWidget *frame = page(width + 32, 100);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(16, 16, 16, 16);
    QWidget *board = make();
    column->addWidget(board);
    frame->resize(width + 32, board->heightForWidth(width) + 32);
    frame->show();
    settle();
    // The first layout pass ran before the board had its width; sized again, as a page
    // would after the board asks its layout again.
    frame->resize(width + 32, board->heightForWidth(width) + 32);
    save(frame, QStringLiteral("%1_%2").arg(name).arg(window));
    delete frame;
}

// Writes 33 pictures: five boards for owner and visitor, plus the owner's empty olympics board, at
// three widths.
void renderBoards()
{
    const ShowcaseOlympics olympics = sampleOlympics();
    const ShowcaseAchievements achievements = sampleAchievements();
    // A copy, so that unpinning and cutting the visitor's shelf to four emblems leaves the owner's
    // data as it is.
    ShowcaseAchievements visitorShelf = achievements;
    visitorShelf.pinned = false;
    visitorShelf.showcase = visitorShelf.showcase.mid(0, 4);
    const QColor accent(0xFF29B6F6);
    OlympicsBoardActions actions{[] {}, [] {}, [](const OlympicMedal &) {}, [](const ProfileGoal &) {}};
    ShowcaseOlympics few = olympics;
    few.medals = olympics.medals->mid(0, 5);
    ShowcaseOlympics empty;
    // The lists are set but empty, which is not the same as leaving them without a value.
    empty.medals = QList<OlympicMedal>{};
    empty.goals = QList<ProfileGoal>{};
    for (const Size &s : kSizes) {
        for (const bool own : {true, false}) {
            const QString who = own ? QStringLiteral("own") : QStringLiteral("visitor");
            renderBoard(QStringLiteral("olympics_%1").arg(who), s.w, [&] {
                // The visitor gets the five-medal sample and default actions without callbacks, so
                // the two pictures differ in data as well as in rights.
                return new OlympicsBoard(own ? olympics : few, own, own, own, accent, own ? actions : OlympicsBoardActions{});
            });
            renderBoard(QStringLiteral("records_%1").arg(who), s.w, [&] {
                return new RecordsBoard(sampleRecords(), sampleFocus(), sampleStats(), own, own, accent);
            });
            renderBoard(QStringLiteral("glory_%1").arg(who), s.w,
                        [&] { return new GloryBoard(sampleRank(), sampleFocus(), own, own, [] {}); });
            renderBoard(QStringLiteral("shelf_%1").arg(who), s.w, [&] {
                // A copy per call: cutting it to three emblems must not shorten the sample that
                // the later widths and boards use.
                ShowcaseAchievements block = own ? achievements : visitorShelf;
                if (own)
                    block.showcase = block.showcase.mid(0, 3);
                return new EmblemShelf(block, own, own, accent, [] {}, [] {});
            });
            renderBoard(QStringLiteral("achievements_%1").arg(who), s.w,
                        [&] { return new AchievementsBoard(achievements, own, false, accent, [] {}); });
        }
        renderBoard(QStringLiteral("olympics_own_empty"), s.w, [&] { return new OlympicsBoard(empty, true, false, false, accent, actions); });
    }
}

// Opens an editor over a shown page, grabs it and shuts it down again. The page is shown and
// settled first so the modal has a laid-out window to cover.
void renderEditor(const QString &name, const Size &s, const std::function<QCoro::Task<>(QWidget *)> &open)
{
    QWidget *window = page(s.w, s.h);
    window->show();
    settle();
    // The editor's task finishes only once its modal closes, so it is started without being
    // awaited; the settle after it lets the loaders and the modal's layout run.
    fireAndForget(open(window), "render editor");
    settle();
    save(window, QStringLiteral("%1_%2x%3").arg(name).arg(s.w).arg(s.h));
    // Closes with an empty result and no animation, so the waiting coroutine can resume at once.
    // If no route was found there is nothing to close.
    if (auto *route = window->findChild<ui::ModalRoute *>())
        route->close({}, ui::Animated::No);
    // Lets the coroutine run to its end while the page still exists. It must also end before this
    // returns, because the coroutine reads its captures from the lambda, which lives only as long
    // as the call.
    settle();
    delete window;
}

void renderEditors()
{
    // Replaces the loaders of the olympiad list and the emblem picker with in-memory ones. They
    // have to be in place before the first editor opens.
    OlympiadPickList::setLoader([]() -> QCoro::Task<std::optional<QList<OlympiadRef>>> {
        QList<OlympiadRef> refs = sampleOlympiadRefs();
        // QString's less-than compares character codes, not the order of a language, so capitals
        // come before small letters.
        std::sort(refs.begin(), refs.end(), [](const OlympiadRef &a, const OlympiadRef &b) { return a.shortName < b.shortName; });
        co_return refs;
    });
    EmblemPicker::setLoader([]() -> QCoro::Task<QList<Achievement>> { co_return sampleCatalogue(24); });
    // Copied out, because the sample it comes from is a temporary that is gone after this
    // statement. The sample needs at least one medal here and two goals on the next line.
    const OlympicMedal medal = sampleOlympics().medals->front();
    const ProfileGoal goal = sampleOlympics().goals->at(1);
    for (const Size &s : kSizes) {
        renderEditor(QStringLiteral("medal_new"), s, [](QWidget *w) -> QCoro::Task<> { (void)co_await showMedalEditor(w); });
        renderEditor(QStringLiteral("medal_edit"), s, [medal](QWidget *w) -> QCoro::Task<> { (void)co_await showMedalEditor(w, medal); });
        renderEditor(QStringLiteral("goal_new"), s, [](QWidget *w) -> QCoro::Task<> { (void)co_await showGoalEditor(w); });
        renderEditor(QStringLiteral("goal_metric_edit"), s, [goal](QWidget *w) -> QCoro::Task<> { (void)co_await showGoalEditor(w, goal); });
        renderEditor(QStringLiteral("featured"), s, [](QWidget *w) -> QCoro::Task<> {
            (void)co_await pickFeaturedOlympiads(w, sampleOlympiadRefs().mid(0, 2));
        });
        renderEditor(QStringLiteral("emblem_picker"), s, [](QWidget *w) -> QCoro::Task<> {
            // A local of the coroutine, so the list stays alive while the picker is awaited.
            QStringList pinned{QStringLiteral("a0"), QStringLiteral("a5")};
            (void)co_await pickShowcaseEmblems(w, pinned, 3);
        });
    }
}
} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which loads the platform plugin as it is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)registerPackedFonts(kelvra::test::buildDataPath());
    AppMotion::setReduced(true);
    ScopedFixedClock clock(QDateTime(QDate(2026, 3, 11), QTime(15, 0), Qt::UTC));
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::current().filePath(QStringLiteral("profile_boards_png"));
    QDir().mkpath(g_out);
    renderBoards();
    renderEditors();
    return 0;
}
