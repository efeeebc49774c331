// Renders the distribution panel, the weekly-lock sheet and the cycle preferences into
// PNG files:
//   render_cycle_distribution [output folder]   (default: /tmp)
// Files: cycle-distribution-<picture>-<w>x<h>.png: the panel wide (1440 × 900) and narrow
// (390 × 844) with its three warnings, two groups (one a rotation), a locked subject and
// both target-0 badges; the lock sheet and the preferences as a sheet (390 × 844) and as a
// dialog (1024 × 768).

#include "core/widgets/planning/planning_presenter.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/widgets/cycle_preferences_sheet.h"
#include "features/screens/study_cycle/widgets/distribution_panel.h"
#include "features/screens/study_cycle/widgets/weekly_lock_sheet.h"
#include "platform/async/async.h"
#include "platform/json/json.h"
#include "platform/ui/fonts.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>

using namespace kelvra;

namespace {

// Paints its own dark ground, the colour renderPanel also gives the scroll area, so the grabbed
// picture shows no edge between the page margins and the area around the panel.
class DistPage : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xFF1A1A1A));
    }
};

// Topic ids are the subject id plus a counter (m0 to m11), and the first `mastered` of them are
// dominado. The block count is a whole division by the 50 minutes that renderState sets as
// block_minutes: 170 minutes give 3 blocks, 0 give none.
Json renderSubject(const QString &id, const QString &name, int weight, int difficulty, int targetMinutes, int topics, int mastered,
                   Json extra = Json::object())
{
    Json list = Json::array();
    for (int t = 0; t < topics; ++t)
        list.push_back(Json{{"id", QString(id + QString::number(t))}, {"name", QStringLiteral("Conteúdo")},
                            {"mastery_state", t < mastered ? "dominado" : "novo"}});
    Json s{{"id", id}, {"name", name}, {"weight", weight}, {"difficulty", difficulty}, {"target_seconds_week", targetMinutes * 60},
           {"topics", list}, {"plan_round_blocks", targetMinutes / 50}};
    // Runs last, so a key in extra is added or replaces the value set above; the default empty
    // object changes nothing.
    for (const auto &[k, v] : extra.items())
        s[k] = v;
    return s;
}

// Goes through fromJson, so the panel gets records read from JSON and not ones filled by hand.
std::shared_ptr<const StudyCycleState> renderState()
{
    // The positive targets add up to 600 minutes, the whole weekly pool below. Redação and
    // Espanhol both have target 0 but differ in mastery, 3 of 3 topics against 0 of 4, so the
    // panel meets two kinds of zero.
    Json enem = Json::array({renderSubject("m", "Matemática", 9, 8, 200, 12, 2),
                             renderSubject("n", "Ciências da Natureza", 8, 7, 170, 9, 0),
                             renderSubject("l", "Linguagens", 7, 5, 120, 6, 1, Json{{"locked_minutes_week", 120}}),
                             renderSubject("h", "Ciências Humanas", 7, 6, 110, 8, 0),
                             renderSubject("r", "Redação", 6, 6, 0, 3, 3),
                             renderSubject("e", "Espanhol", 2, 3, 0, 4, 0)});
    Json obmep = Json::array({renderSubject("a", "Álgebra", 6, 6, 100, 5, 0, Json{{"sessions_per_round", 2}}),
                              renderSubject("g", "Geometria", 6, 6, 100, 5, 0, Json{{"sessions_per_round", 2}})});
    Json groups = Json::array({Json{{"id", "g1"}, {"label", "ENEM 2026"}, {"mode", "planejado"}, {"is_active", true},
                                    {"color_hex", "#3F7FBF"}, {"subjects", enem}},
                               Json{{"id", "g2"}, {"label", "OBMEP"}, {"mode", "rodizio"}, {"is_active", true},
                                    {"color_hex", "#FFA726"}, {"subjects", obmep}}});
    // The two over-subscribed flags are plain input, not worked out from the subjects: only 120 of
    // the 600 minutes are locked.
    Json state{{"groups", groups}, {"pool_minutes_week", 600}, {"block_minutes", 50}, {"has_windows", true},
               {"locks_over_subscribed", true}, {"floors_over_subscribed", true}, {"week_start", "2026-06-01T00:00:00"}};
    return std::make_shared<const StudyCycleState>(StudyCycleState::fromJson(state));
}

// The window must already be shown at its final size, since the file name is taken from it.
bool save(QWidget *window, const QString &out, const QString &name)
{
    QCoreApplication::processEvents();
    // Delivers the layout requests still queued for any widget; the pass after it handles what the
    // new layout posts. Without this the grab could catch old geometry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    const QString file = QStringLiteral("%1/cycle-distribution-%2-%3x%4.png").arg(out, name).arg(window->width()).arg(window->height());
    // Gives false when the file can't be written, for instance when the output folder doesn't
    // exist, as save creates none.
    const bool ok = window->grab().save(file);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(file));
    return ok;
}

bool renderPanel(const QString &out, QSize size)
{
    DistPage window;
    window.resize(size);
    // The window is laid out and painted as if shown, but never appears on the desktop; show() is
    // still needed for that.
    window.setAttribute(Qt::WA_DontShowOnScreen);
    auto *column = new QVBoxLayout(&window);
    const int pad = size.width() >= 1024 ? 32 : 12;
    column->setContentsMargins(pad, pad, pad, pad);
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Keeps a scroll bar out of the picture when the panel is taller than the window, as it would
    // also take width from the panel.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette dark = scroll->palette();
    dark.setColor(QPalette::Window, QColor(0xFF1A1A1A));
    scroll->setPalette(dark);
    scroll->viewport()->setPalette(dark);
    scroll->setWidget(new DistributionPanel(nullptr, renderState(), std::nullopt, {}));
    column->addWidget(scroll);
    window.show();
    // Both narrow sizes share one name; the size that save() appends keeps their files apart.
    return save(&window, out, size.width() >= 700 ? QStringLiteral("panel-wide") : QStringLiteral("panel-narrow"));
}

// Shows the page first, presents the sheet over it, grabs the page with the sheet on it, then
// closes the sheet while the page still exists.
bool renderSheet(const QString &out, QSize size, const QString &name, std::function<QWidget *(bool)> builder, int sheetMaxWidth)
{
    DistPage window;
    window.resize(size);
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();
    PlanningPresentation presentation;
    presentation.framedDialog = true;
    presentation.sheetMaxWidth = sheetMaxWidth;
    presentation.sheetMaxHeight = 0.92;
    // The lambda captures nothing and takes everything as parameters, because a coroutine keeps
    // its parameters in its own frame, while captures would go with the temporary lambda at the
    // end of this statement. The window is passed as a bare pointer and has to outlive the task.
    fireAndForget([](QWidget *w, std::function<QWidget *(bool)> b, PlanningPresentation p) -> QCoro::Task<> {
        (void)co_await presentPlanningSheet(w, std::move(b), std::move(p));
    }(&window, std::move(builder), std::move(presentation)), "render sheet");
    // The task isn't awaited here, so these turns of the event loop give the sheet time to be
    // built and laid out before the grab.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    const bool ok = save(&window, out, name);
    // Closed without animation, as the window is destroyed on return and nothing would be left to
    // animate on.
    for (ui::ModalRoute *route : window.findChildren<ui::ModalRoute *>())
        route->close({}, ui::Animated::No);
    QCoreApplication::processEvents();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts"));
    // Lives until main returns, so it covers each render below.
    ui::ScopedReducedMotion still;
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    bool ok = renderPanel(out, {1440, 900});
    // The render stands before `&& ok`, so an earlier failure doesn't skip it, yet still decides
    // the exit code.
    ok = renderPanel(out, {390, 844}) && ok;
    ok = renderPanel(out, {390, 1900}) && ok; // the whole narrow panel
    // Repeats the first subject of renderState, with 200 minutes as 12,000 seconds; the 50 and 600
    // passed to the lock sheet are likewise that state's block and pool minutes.
    StudyCycleSubject subject;
    subject.id = QStringLiteral("m");
    subject.name = QStringLiteral("Matemática");
    subject.targetSecondsWeek = 200 * 60;
    // Shared by both preferences pictures, whose builder holds it by reference, so it is disposed
    // only after the loop.
    StudyCycleController controller;
    for (QSize size : {QSize(390, 844), QSize(1024, 768)}) {
        const int width = size.width();
        ok = renderSheet(out, size, QStringLiteral("lock"),
                         [subject, width](bool asDialog) { return WeeklyLockSheet::build(50, 600, subject, asDialog, width); },
                         WeeklyLockSheet::kSheetMaxWidth)
            && ok;
        ok = renderSheet(out, size, QStringLiteral("preferences"),
                         [&controller](bool asDialog) { return CyclePreferencesSheet::build(&controller, asDialog); },
                         CyclePreferencesSheet::kSheetMaxWidth + 24)
            && ok;
    }
    controller.dispose();
    return ok ? 0 : 1;
}
