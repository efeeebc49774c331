// The history's sample sheet and screens as PNG files:   render_history [output folder]
// (default /tmp). history-sheet-<w>.png: every kit piece, chart (empty and filled),
// hero tier and state view at 1440 and 390 wide, at their natural height.
// history-<dashboard|room|solo>-<w>x<h>.png: both routes over a local backend with a
// played history, at 390×844, 1024×768 and 1440×900. Runs offscreen unless
// QT_QPA_PLATFORM says otherwise.

#include "bench/simulations/history_samples.h"
#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "shell/app_routes.h"
#include "features/screens/simulations/controllers/simulation_history_controller.h"
#include "features/screens/simulations/screens/simulation_history_screen.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "features/screens/simulations/widgets/history/history_state_views.h"
#include "features/screens/simulations/widgets/history/ui/stats_chips.h"
#include "features/screens/simulations/widgets/history/ui/stats_difficulty_chart.h"
#include "features/screens/simulations/widgets/history/ui/stats_labeled_bar.h"
#include "features/screens/simulations/widgets/history/ui/stats_legend.h"
#include "features/screens/simulations/widgets/history/ui/stats_metric_strip.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_panel.h"
#include "features/screens/simulations/widgets/history/ui/stats_question_bar_chart.h"
#include "features/screens/simulations/widgets/history/ui/stats_question_grid.h"
#include "features/screens/simulations/widgets/history/ui/stats_result_hero.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "features/screens/simulations/widgets/history/ui/stats_skill_tile.h"
#include "features/screens/simulations/widgets/history/ui/stats_takeaway.h"
#include "features/screens/simulations/widgets/history/ui/stats_trend_chart.h"
#include "platform/router/route_table.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/text_block_view.h"
#include "support/backend_controls.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/simulation_history_fixture.h"
#include "support/simulation_runs.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cstdio>

using namespace kelvra;

namespace {

// Set once in main before anything renders and read only by save(). The folder is not created
// here, so when it does not exist every save() fails and the program exits with 1.
QString g_out;

// Label formatter handed by address to both question bar charts in kitColumn(), the empty one
// included. It rounds with the stats helper first, so a label shows whole seconds only.
QString seconds(double v)
{
    return QString::number(stats::roundHalfAway(v)) + QLatin1Char('s');
}

// Fills the whole widget with the page colour before the children paint. A piece with transparent
// corners or gaps therefore stands on this background in the picture and not on the default
// palette's.
class Sheet : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), ui::color::PageBackground.color()); }
};

QWidget *caption(const QString &text)
{
    return new ui::TextBlockView(text, {13, ui::FontWeight::SemiBold, 0.5}, ui::color::Gold, 1);
}

// Stacks the header and the children in one body widget and wraps that in a StatsPanel. The layout
// reparents each child to the body, so callers pass fresh, parentless widgets and keep no
// ownership. The header text and its chip of 5 points are the same in each sample panel; only
// title, icon, colour, content and highlight vary.
QWidget *panel(const QString &title, char32_t icon, QColor color, QList<QWidget *> children, bool highlight = false)
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(12);
    col->addWidget(new StatsPanelHeader(title, QStringLiteral("subtítulo do painel"), icon, color,
                                        new StatsDeltaChip(5, QStringLiteral(" pontos"), false, true)));
    for (QWidget *c : children)
        col->addWidget(c);
    return new StatsPanel(body, std::nullopt, color, highlight);
}

// The trailing stretch takes up the spare width, so the items stay together on the left instead of
// being spread over the full column.
QWidget *row(QList<QWidget *> items)
{
    auto *w = new QWidget;
    auto *r = new QHBoxLayout(w);
    r->setContentsMargins(0, 0, 0, 0);
    r->setSpacing(10);
    for (QWidget *i : items)
        r->addWidget(i);
    r->addStretch(1);
    return w;
}

// Gives the child a height chosen by the caller, with no margins, so it fills the box. The
// loading, error and empty views go through it, which makes their place on the sheet independent
// of their own size hints.
QWidget *fixedBox(QWidget *child, int h)
{
    auto *w = new QWidget;
    w->setFixedHeight(h);
    auto *c = new QVBoxLayout(w);
    c->setContentsMargins(0, 0, 0, 0);
    c->addWidget(child);
    return w;
}

// The percentage is taken as given and never worked out from correct and total: heroColumn()
// passes 95 with 24 of 25, which would be 96, and 72 with 0 of 0. The extras switch adds XP, facts
// and the room benchmark together; without it those fields keep their defaults.
StatsResultHero *hero(int pct, int correct, int total, std::optional<QColor> accent, bool extras)
{
    StatsResultHeroInput in;
    in.scorePct = pct;
    in.correct = correct;
    in.total = total;
    in.subtitle = QStringLiteral("Simulado OBMEP · 12 de nov");
    in.accent = accent;
    if (extras) {
        // Both XP cases come out of the two samples with extras: the score of 95 gets 45 XP, the
        // score of 45 gets 0.
        in.xpEarned = pct > 50 ? 45 : 0;
        in.facts = {{0xE180, QStringLiteral("2º lugar"), stats::Gold}, {0xE1A4, QStringLiteral("4 na sala"), stats::Neutral}};
        in.benchmarkPct = 64;
        in.benchmarkLabel = QStringLiteral("média da sala 64%");
    }
    return new StatsResultHero(in);
}

// Builds the first group of samples as parentless widgets; the caller must put every one in a
// layout, which then gives them a parent. The flag changes chart heights only, so the wide and the
// narrow sheet show the same pieces in the same order.
QList<QWidget *> kitColumn(bool wide)
{
    QList<QWidget *> out;
    out << caption(QStringLiteral("PAINÉIS, TAKEAWAYS E CHIPS"));
    out << panel(QStringLiteral("Onde você perde pontos"), 0xE180, stats::Attention,
                 {StatsTakeaway::attention(QStringLiteral("Geometria puxa sua nota para baixo."), QStringLiteral("7 de 12 erradas.")),
                  StatsTakeaway::good(QStringLiteral("Você subiu 8 pontos no último mês.")),
                  StatsTakeaway::neutral(QStringLiteral("Sua média ficou estável."), QStringLiteral("Compare com a sala.")),
                  new StatsSampleNote});
    // The same drop of 4 seconds appears once with the extra flag and once without it, next to a
    // rise of 5 and a zero, so the chip's treatments can be compared side by side.
    out << panel(QStringLiteral("Painel em destaque"), 0xE191, stats::Gold,
                 {row({new StatsDeltaChip(5, QStringLiteral(" pontos")), new StatsDeltaChip(-4, QStringLiteral("s"), true),
                       new StatsDeltaChip(-4, QStringLiteral("s")), new StatsDeltaChip(0, QStringLiteral(" pontos")),
                       new StatsChip(QStringLiteral("ENEM"), stats::Neutral, 0xE0F9)})},
                 true);
    out << caption(QStringLiteral("MÉTRICAS E BARRAS"));
    // The four metrics differ in their optional trailing values: a plain change of 6, a change of
    // -4 with its own suffix and flag, no change at all, and a change of 0. Zero and absent are
    // separate cases, so keep both.
    out << new StatsMetricStrip({{0xE180, QStringLiteral("Acerto"), QStringLiteral("72%"), QStringLiteral("18 de 25"), stats::Good, 6},
                                 {0xE191, QStringLiteral("Ritmo de leitura"), QStringLiteral("41s"), QStringLiteral("por questão"),
                                  stats::Neutral, -4, QStringLiteral("s"), true},
                                 {0xE0F9, QStringLiteral("Em branco"), QStringLiteral("2"), QStringLiteral("questões"), stats::Grey},
                                 {0xE2B4, QStringLiteral("Posição"), QStringLiteral("2º"), QStringLiteral("de 4"), stats::Gold, 0}});
    out << new StatsLabeledBar(QStringLiteral("Análise combinatória"), 82, 100, stats::Good, QStringLiteral("82%"),
                               QStringLiteral("9 de 11 questões"));
    out << new StatsLabeledBar(QStringLiteral("Geometria plana"), 35, 100, stats::Bad, QStringLiteral("35%"), std::nullopt, true, 1);
    out << new StatsLegendRow({new StatsLegendDot(stats::Purple, QStringLiteral("você")),
                               new StatsLegendDot(stats::TextTertiary, QStringLiteral("esperado"), true),
                               new StatsLegendDot(stats::Neutral, QStringLiteral("sua média"))});
    out << new StatsInlineEmpty(QStringLiteral("Nada para mostrar neste recorte."), stats::glyph::Dashboard);
    out << caption(QStringLiteral("GRÁFICOS"));
    const int h = wide ? 210 : 170;
    // Each chart panel pairs a filled chart with a sparse or empty one. Here 25 sample points with
    // an average line at 48 are followed by an empty list with average 0 and no label.
    out << panel(QStringLiteral("Tempo por questão"), 0xE068, stats::Neutral,
                 {new StatsQuestionBarChart(test::sampleQuestionPoints(25, true), &seconds, std::nullopt, 48,
                                            QStringLiteral("sua média 48s"), h),
                  new StatsQuestionBarChart({}, &seconds, std::nullopt, 0, QString(), h)});
    // Thirteen points draw a normal curve; the single point is the edge case in which there is no
    // second point to join it to.
    out << panel(QStringLiteral("Evolução"), 0xE191, stats::Purple,
                 {new StatsTrendChart(test::sampleTrend(13), stats::Purple, wide ? 240 : 190),
                  new StatsTrendChart(test::sampleTrend(1), stats::Purple, 190)});
    out << panel(QStringLiteral("Acerto por dificuldade"), 0xE3C6, stats::Gold,
                 {new StatsDifficultyChart(test::sampleBuckets(), wide ? 210 : 180), new StatsDifficultyChart({}, 180)});
    out << panel(QStringLiteral("Mapa da prova"), 0xE068, stats::Purple,
                 {new StatsQuestionGrid(test::sampleCells(30), {}), new StatsQuestionGrid({}, {})});
    return out;
}

// The second group of samples, under the same ownership rule as kitColumn(): parentless until the
// caller's layout takes them.
QList<QWidget *> heroColumn()
{
    QList<QWidget *> out;
    out << caption(QStringLiteral("HERÓIS POR NÍVEL"));
    // Scores fall from 95 to 20 so that each lands in a different range. The last hero has a total
    // of 0 and is the only one with an explicit accent, which covers a result without question
    // counts.
    out << hero(95, 24, 25, std::nullopt, true) << hero(84, 21, 25, std::nullopt, false) << hero(66, 16, 25, std::nullopt, false)
        << hero(45, 11, 25, std::nullopt, true) << hero(20, 5, 25, std::nullopt, false) << hero(72, 0, 0, QColor(0xFF7FA8F5), false);
    out << caption(QStringLiteral("HABILIDADES"));
    // The percentages agree with the counts beside them after rounding: 12 of 14 is 85.7, shown as
    // 86, and 11 of 23 is 47.8, shown as 48. The third tile is the small sample, 2 of 2, and the
    // only one with the flag set.
    out << new StatsSkillTile({QStringLiteral("analise-combinatoria"), 86, 12, 14, 2.5, 7, false, 0});
    out << new StatsSkillTile({QStringLiteral("geometria-plana"), 48, 11, 23, 6.1, -5, false, 1});
    out << new StatsSkillTile({QStringLiteral("probabilidade"), 100, 2, 2, 4.5, 12, true, 2});
    out << caption(QStringLiteral("ESTADOS E MEDALHAS"));
    out << fixedBox(new HistoryLoadingView, 360);
    out << fixedBox(new HistoryErrorView(QStringLiteral("Não foi possível carregar o histórico."), {}), 300);
    out << fixedBox(new HistoryEmptyView(QStringLiteral("Nenhum simulado finalizado"),
                                         QStringLiteral("Faça seu primeiro simulado e esta tela começa a contar sua história.")),
                    300);
    // Places 1 to 3 are followed by 4 and 12, so the row also shows a place outside the top three
    // and one with two digits.
    out << row({medalWidget(1, 36), medalWidget(2, 36), medalWidget(3, 36), medalWidget(4, 36), medalWidget(12, 36)});
    return out;
}

// Grabbing renders the widget straight into a pixmap, so it works on the offscreen platform too.
// The .png suffix selects the format. The result feeds the exit code, and the printed line tells
// which file failed.
bool save(QWidget *w, const QString &name)
{
    const QString path = QStringLiteral("%1/%2.png").arg(g_out, name);
    const bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

bool renderSheet(int width)
{
    // Declared before the sheet, so it is in force while the pieces are built, laid out and
    // grabbed, and ends only after the sheet is destroyed.
    stats::ScaleScope scope(width);
    Sheet sheet;
    const bool wide = width >= 1024;
    auto *outer = new QHBoxLayout(&sheet);
    outer->setContentsMargins(24, 24, 24, 24);
    outer->setSpacing(24);
    // The widgets have no parent while this layout stands alone; adding it to the outer layout,
    // which already belongs to the sheet, reparents them. The stretch at the end keeps the pieces
    // at the top when the other column is taller.
    const auto column = [](QList<QWidget *> items) {
        auto *c = new QVBoxLayout;
        c->setSpacing(14);
        for (QWidget *i : items)
            c->addWidget(i);
        c->addStretch(1);
        return c;
    };
    // At 1440 the margins and the gap leave 1368 pixels, split 3 to 2 into about 821 and 547 where
    // minimum widths allow. At 390 both groups go into a single column, the heroes last.
    if (wide) {
        outer->addLayout(column(kitColumn(true)), 3);
        outer->addLayout(column(heroColumn()), 2);
    } else {
        QList<QWidget *> all = kitColumn(false);
        all << heroColumn();
        outer->addLayout(column(all), 1);
    }
    sheet.resize(width, 900);
    // The height follows from the width, because wrapped text grows taller in a narrow sheet. The
    // floor of 900 keeps a short sheet from ending up lower than that.
    sheet.resize(width, std::max(900, sheet.layout()->totalHeightForWidth(width)));
    sheet.show();
    // Lets the posted layout and paint events run before the animations are finished, so that
    // animations started by showing the widgets are included. Grabbing earlier could catch them
    // halfway.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    ui::AnimationDriver::instance().finishAll();
    return save(&sheet, QStringLiteral("history-sheet-%1").arg(width));
}

// Plays the runs first and opens the pages afterwards, since the room and solo addresses are built
// from the ids that playRun() returns. Ana takes part in both runs, Bia only in the shared one.
// Three sizes by three pages give nine files, such as history-room-390x844.png.
bool renderRoutes()
{
    test::LocalSession session;
    if (!session.start())
        return false;
    test::addSimulationHistoryControl(session.backend());
    const QString bia = session.signUp(test::LocalSession::email("bia"));
    const QString ana = session.signUp(test::LocalSession::email("ana"));
    const QString solo = test::playRun(session, Json::array({test::runAttempt(ana, "rrrwr")}), 3);
    const QString shared = test::playRun(session, Json::array({test::runAttempt(ana, "rrw--"), test::runAttempt(bia, "rrrrr")}), 2);
    static const RouteTable table(appRoutes());
    bool ok = true;
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
        // The explicit QString around the concatenation keeps all three pairs of one type, which
        // the braced list needs even where the plus operator yields a string builder.
        for (const auto &[name, location] : {std::pair{QStringLiteral("dashboard"), QStringLiteral("/simulations/history")},
                                             std::pair{QStringLiteral("room"), QString(QStringLiteral("/simulations/history/") + shared)},
                                             std::pair{QStringLiteral("solo"), QString(QStringLiteral("/simulations/history/") + solo)}}) {
            // The cache outlives each window, so it is emptied before every page; otherwise a
            // later size could draw from results kept in memory by an earlier one.
            SimulationStatsCache::instance().clearMemory();
            const Resolution res = table.resolve(location, {});
            QWidget window;
            window.resize(size);
            // The last match is the innermost route, and its builder is called directly, without a
            // router or navigator around it. The page becomes a child of the window on the stack
            // and is destroyed with it at the end of each round. The window has no layout, hence
            // the explicit geometry.
            QWidget *page = res.matches.back().route->builder(res.matches.back().state);
            page->setParent(&window);
            page->setGeometry(window.rect());
            window.show();
            // findChild() looks at descendants only, so the cast covers a route whose page is the
            // history screen itself.
            auto *screen = page->findChild<SimulationHistoryScreen *>();
            if (!screen)
                screen = qobject_cast<SimulationHistoryScreen *>(page);
            // One condition serves all three pages: it is enough that either the individual or the
            // room part has loaded. The controller is fetched anew at each check, so it may appear
            // later than the screen.
            test::waitUntil([&] {
                const SimulationHistoryController *c = screen ? screen->controller() : nullptr;
                return c && (c->individualState() == HistoryLoadState::loaded || c->roomState() == HistoryLoadState::loaded);
            });
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
            ui::AnimationDriver::instance().finishAll();
            // save() stands to the left of the && so that a page is still rendered after an
            // earlier one has failed.
            ok = save(&window, QStringLiteral("history-%1-%2x%3").arg(name).arg(size.width()).arg(size.height())) && ok;
        }
    }
    session.stop();
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication is constructed, because that is when Qt picks its platform
    // plugin. A value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    // Fonts, data folder and reduced motion are set up after the application exists and before the
    // first widget is built, so text is measured with the kit's fonts from the start.
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    AppPaths::setDataFolder(test::buildDataPath());
    AppMotion::setReduced(true);
    bool ok = renderSheet(1440) && renderSheet(390);
    // The routes are rendered even when a sheet failed; the exit code is 0 only if both parts
    // succeeded.
    ok = renderRoutes() && ok;
    return ok ? 0 : 1;
}
