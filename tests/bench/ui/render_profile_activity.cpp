// Writes the profile's activity, week and missions views to PNG files for a person to look
// at, at 390×844, 1024×768 and 1440×900: the own and a visitor's activity section (heat
// map with a day's tooltip, solo and versus chart with its trackball), the week pulse on a
// record and on an empty week, three next-step kinds (and one busy), and the missions in
// each state. The clock is fixed on Wednesday 2026-03-11 in Brasília; motion is reduced
// and the charts are shown grown. Usage: render_profile_activity [output folder].

#include "core/app/app_fonts.h"
#include "core/motion/app_motion.h"
#include "core/widgets/matched_height_row.h"
#include "core/widgets/render_matched_height_row.h"
#include "features/user/profile/widgets/activity/heatmap_day_grid.h"
#include "features/user/profile/widgets/activity/profile_activity_heatmap.h"
#include "features/user/profile/widgets/activity/profile_xp_chart.h"
#include "features/user/profile/widgets/missions/mission_tile.h"
#include "features/user/profile/widgets/missions/missions_summary.h"
#include "features/user/profile/widgets/missions/weekly_missions_board.h"
#include "features/user/profile/widgets/pulse/next_step_card.h"
#include "features/user/profile/widgets/pulse/week_pulse_board.h"
#include "platform/async/clock.h"
#include "platform/ui/animation.h"
#include "platform/ui/overlay_layer.h"
#include "platform/ui/tooltip.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>

using namespace kelvra;

namespace {
// Fills pages of three sizes with profile widgets fed from made-up data and grabs each page to a
// PNG. Each render function loops over the sizes, takes a fresh dark page and its column from
// page(), adds the widgets, shows the page, saves it and deletes it. The XP series come from fixed
// seeds and count back from kToday, so a rerun feeds the widgets the same values. main() has to
// set the output folder, reduced motion and the fixed clock before the first render, because
// save() reads g_out and the widgets are built at once.
QString g_out;
// The last day of the sample series. main() fixes the clock on the same date, so the data runs up
// to the day the widgets take as today.
const QDate kToday(2026, 3, 11);

struct PageSize {
    int w;
    int h;
};
constexpr PageSize kSizes[] = {{390, 844}, {1024, 768}, {1440, 900}};

// Brings the page to rest before it is measured or grabbed. Handling events can start animations
// and finishing those can post new layout or paint events, so the two steps alternate for four
// rounds instead of running once.
void settle()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::processEvents();
        ui::AnimationDriver::instance().finishAll();
    }
}

// The page with its overlay (tooltips) drawn over it.
void save(QWidget *w, const QString &name)
{
    // Pending layout and tooltip work has to land first, or the grab would catch the page halfway.
    settle();
    QPixmap shot = w->grab();
    const QString path = QDir(g_out).filePath(name + QStringLiteral(".png"));
    shot.save(path);
    std::printf("%s\n", qPrintable(path));
}

// Returns a page without a parent, so the caller must delete it. The layout handed back through
// column belongs to the page and goes with it, as do the widgets added to it.
QWidget *page(const PageSize &size, QVBoxLayout **column)
{
    auto *p = new QWidget();
    // Lets show() run the real polish and layout passes without putting a window on a screen.
    p->setAttribute(Qt::WA_DontShowOnScreen);
    p->setAutoFillBackground(true);
    QPalette palette = p->palette();
    // A QColor made from a QRgb ignores the alpha byte and is opaque, so the grabbed page has a
    // solid background.
    palette.setColor(QPalette::Window, QColor(0xFF1A1A1A));
    p->setPalette(palette);
    p->resize(size.w, size.h);
    *column = new QVBoxLayout(p);
    // The same 700 px limit decides the wide flag in the render functions, so narrow margins and
    // narrow widgets go together.
    const int inset = size.w < 700 ? 16 : 32;
    (*column)->setContentsMargins(inset, inset, inset, inset);
    (*column)->setSpacing(16);
    return p;
}

// Makes up to 301 days of XP, oldest first, with gaps. The generator starts from a fixed seed and
// relies on quint32 wrapping round, which is well defined for unsigned numbers, so the same days
// and amounts come out on each run.
QList<XpDayPoint> yearOfXp()
{
    QList<XpDayPoint> out;
    quint32 seed = 7;
    for (int d = 300; d >= 0; --d) {
        seed = seed * 1664525u + 1013904223u;
        // Uses the upper half of the seed, since the low bits of such a generator repeat in short
        // cycles. First round: the seed becomes 1025555898, shifted by 16 it is 15648, and the
        // roll is 48, so that day is kept. Rolls 0 to 34 leave a gap, about a third of the days.
        const int roll = int((seed >> 16) % 100);
        if (roll < 35)
            continue;
        // The remainder binds before the sum, so amounts run from 20 to 279. In the first round
        // 4006077 % 260 is 257, which gives 277 XP on 2025-05-15.
        out.append({kToday.addDays(-d), qint64(20 + (seed >> 8) % 260)});
    }
    return out;
}

// Makes up to 30 days of XP ending on kToday, oldest first. The seed is a by-value copy that
// advances here, so two calls with different seeds give independent series; skip is the rough
// percentage of days left out.
QList<XpDayPoint> monthOf(quint32 seed, int skip)
{
    QList<XpDayPoint> out;
    for (int d = 29; d >= 0; --d) {
        seed = seed * 1103515245u + 12345u;
        if (int((seed >> 16) % 100) < skip)
            continue;
        // Amounts run from 30 to 249. With seed 11 and skip 30 the first roll is 49, so 2026-02-10
        // is kept, with 30 + 43 = 73 XP.
        out.append({kToday.addDays(-d), qint64(30 + (seed >> 9) % 220)});
    }
    return out;
}

// Renders one picture per size, either of the owner's page with a single series or of a visitor's
// page with two series to compare.
void renderActivity(bool own)
{
    for (const PageSize &size : kSizes) {
        QVBoxLayout *column = nullptr;
        QWidget *frame = page(size, &column);
        const bool wide = size.w >= 700;
        auto *heatmap = new ProfileActivityHeatmap(yearOfXp());
        XpComparisonData data;
        data.mine = monthOf(11, 30);
        if (own) {
            data.isSolo = true;
        } else {
            // Another seed and a lower skip keep the second line from tracing the first.
            data.theirs = monthOf(23, 20);
        }
        auto *chart = new ProfileXpChart(data, own ? QString() : QStringLiteral("ana.souza"), wide, QColor(0xFF8B45A3));
        if (wide) {
            column->addWidget(new MatchedHeightRow({heatmap, chart}, {3, 2}, 16));
        } else {
            column->addWidget(heatmap);
            column->addWidget(chart);
        }
        column->addStretch(1);
        frame->show();
        // The grid has no final size until the layout has run, and the step read below depends on
        // that size.
        settle();
        // A day's tooltip (the grid's second-to-last column, Wednesday) and a trackball.
        HeatmapDayGrid *grid = heatmap->grid();
        const qreal step = grid->step();
        // Points 2 px inside a cell so the position can't fall on the border between two cells.
        // With a step of 14, y is 2 * 14 + 2 = 30, inside the third row's 28 to 42. The column
        // counts back from the number of weeks, so it follows the length of the data.
        grid->point(QPointF((grid->painter().weeks.size() - 2) * step + 2, 2 * step + 2), true);
        chart->chart()->setActiveIndex(own ? 22 : 18);
        // Grabbed only after the tooltip and trackball are set; save() settles once more so both
        // are in the picture.
        save(frame, QStringLiteral("activity_%1_%2x%3").arg(own ? QStringLiteral("own") : QStringLiteral("visitor")).arg(size.w).arg(size.h));
        delete frame;
    }
}

// Stacks the three cases on one page, so each size gives a single picture to compare them in.
void renderPulse()
{
    // In the first case the first number passes the fourth (640 against 600), in the second it
    // stays below (420 against 640), and in the third the first three are zero.
    const struct {
        const char *name;
        ProfilePulse pulse;
    } cases[] = {
        {"record", {640, 5, 380, 600, 190}},
        {"chasing", {420, 3, 380, 640, 150}},
        {"empty", {0, 0, 0, 640, 150}},
    };
    for (const PageSize &size : kSizes) {
        QVBoxLayout *column = nullptr;
        QWidget *frame = page(size, &column);
        const bool wide = size.w >= 700;
        for (const auto &c : cases)
            column->addWidget(new WeekPulseBoard(c.pulse, QColor(0xFF8B45A3), wide));
        column->addStretch(1);
        frame->show();
        save(frame, QStringLiteral("pulse_%1x%2").arg(size.w).arg(size.h));
        delete frame;
    }
}

// Fills a next step with fixed texts for the kind. Only the claim kind carries a mission code; the
// default branch gives the focus texts to whatever kind is left, while s.kind keeps the one asked
// for.
ProfileNextStep sampleStep(NextStepKind kind)
{
    ProfileNextStep s;
    s.kind = kind;
    switch (kind) {
    case NextStepKind::claim:
        s.label = QStringLiteral("RECOMPENSA PARADA");
        s.title = QStringLiteral("Você concluiu \"30 questões\"");
        s.body = QStringLiteral("São +40 XP esperando você resgatar.");
        s.action = QStringLiteral("Resgatar");
        s.icon = {0xE0E1};
        s.color = QColor(0xFFECC855);
        s.missionCode = QStringLiteral("questoes_30");
        break;
    case NextStepKind::streak:
        s.label = QStringLiteral("OFENSIVA EM RISCO");
        s.title = QStringLiteral("Sua sequência de 12 dias para hoje");
        s.body = QStringLiteral("Uma questão certa já segura a ofensiva.");
        s.action = QStringLiteral("Responder uma");
        s.icon = {0xE0D2};
        s.color = QColor(0xFFFF9600);
        break;
    default:
        s.label = QStringLiteral("AINDA NÃO TESTOU");
        s.title = QStringLiteral("25 minutos de foco");
        s.body = QStringLiteral("Sem celular, sem aba aberta. Só você e a prova.");
        s.action = QStringLiteral("Abrir cronômetro");
        s.icon = {0xE1E0};
        s.color = QColor(0xFF8B45A3);
        break;
    }
    return s;
}

void renderNextSteps()
{
    for (const PageSize &size : kSizes) {
        QVBoxLayout *column = nullptr;
        QWidget *frame = page(size, &column);
        const bool wide = size.w >= 700;
        for (NextStepKind kind : {NextStepKind::claim, NextStepKind::streak, NextStepKind::focus})
            column->addWidget(new NextStepCard(sampleStep(kind), wide, [] {}, false));
        // The same claim step as the first card, now with the last flag true, so the busy look can
        // be set against the idle one on the same page.
        column->addWidget(new NextStepCard(sampleStep(NextStepKind::claim), wide, [] {}, true));
        column->addStretch(1);
        frame->show();
        save(frame, QStringLiteral("next_step_%1x%2").arg(size.w).arg(size.h));
        delete frame;
    }
}

// Builds a mission from literals. Title and description are read as UTF-8 because they hold
// accented letters; the code, icon and trigger are plain ASCII, for which Latin-1 is enough.
WeeklyMission sampleMission(const char *code, const char *title, const char *description, const char *icon, QRgb color,
                            const char *trigger, qint64 target, qint64 progress, qint64 xp, bool claimed)
{
    WeeklyMission m;
    m.code = QString::fromLatin1(code);
    m.title = QString::fromUtf8(title);
    m.description = QString::fromUtf8(description);
    m.icon = QString::fromLatin1(icon);
    // fromRgba keeps the alpha byte, so the colours passed in need their leading FF to be opaque.
    m.iconColor = QColor::fromRgba(color);
    m.triggerType = QString::fromLatin1(trigger);
    m.targetValue = target;
    m.progress = progress;
    m.xpReward = xp;
    // Completion follows from the numbers, so it can't disagree with them: 30 of 30 is complete,
    // 1800 of 7200 is not. Claimed is passed separately, because a finished mission may still wait
    // to be claimed.
    m.isCompleted = progress >= target;
    m.isClaimed = claimed;
    return m;
}

void renderMissions()
{
    WeeklyMissionsData data;
    // Monday to Sunday around kToday, so the fixed clock falls inside the mission week.
    data.weekStart = QDateTime(QDate(2026, 3, 9), QTime(0, 0));
    data.weekEnd = QDateTime(QDate(2026, 3, 15), QTime(23, 59));
    data.missions = {
        sampleMission("questoes_30", "30 questões", "Responda 30 questões nesta semana.", "quiz", 0xFF29B6F6, "questions_answered",
                      30, 30, 40, false),
        sampleMission("acertos_20", "20 acertos", "Acerte 20 questões nesta semana.", "target", 0xFF4CAF50, "correct_answers", 20,
                      20, 50, false),
        sampleMission("foco_2h", "Duas horas de foco", "Some 2 horas de foco no cronômetro.", "timer", 0xFF7C83FF, "focus_seconds",
                      7200, 1800, 50, false),
        sampleMission("dias_4", "Quatro dias ativos", "Ganhe XP em 4 dias diferentes.", "calendar", 0xFFFFA726, "active_days", 4, 4,
                      40, true),
    };
    for (const PageSize &size : kSizes) {
        QVBoxLayout *column = nullptr;
        QWidget *frame = page(size, &column);
        const bool wide = size.w >= 700;
        column->addWidget(new MissionsSummary(data));
        // The code matches the second mission in the list, which is complete and unclaimed.
        column->addWidget(new WeeklyMissionsBoard(data, QStringLiteral("acertos_20"), QColor(0xFF8B45A3), wide, [](const QString &) {}));
        // Data without missions, to show the board's empty state below the filled one.
        WeeklyMissionsData none;
        column->addWidget(new WeeklyMissionsBoard(none, std::nullopt, QColor(0xFF8B45A3), wide, [](const QString &) {}));
        column->addStretch(1);
        frame->show();
        save(frame, QStringLiteral("missions_%1x%2").arg(size.w).arg(size.h));
        delete frame;
    }
}
} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the default must be set
    // before that. A value already in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)registerPackedFonts(kelvra::test::buildDataPath());
    AppMotion::setReduced(true);
    // 15:00 UTC is noon in Brasília, so the date is the same in both zones. The clock stays fixed
    // while this object lives, which covers all the renders.
    ScopedFixedClock clock(QDateTime(kToday, QTime(15, 0), Qt::UTC));
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::current().filePath(QStringLiteral("profile_activity_png"));
    QDir().mkpath(g_out);
    renderActivity(true);
    renderActivity(false);
    renderPulse();
    renderNextSteps();
    renderMissions();
    return 0;
}
