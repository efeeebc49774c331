// Figures for the answer-key screen over a 90-question key (olympiad statements with
// formulas, or ENEM statements in Markdown), smoke-run by CTest:
//   QT_QPA_PLATFORM=offscreen bench_answer_key [rounds]
// first frame: the screen built from the reply and painted once at 1440 × 900;
// filter: a chip's filter applied and the window painted; open: one row opened (motion
// reduced) and painted; an opening's frames: the next row opened with its motion, each
// 16 ms frame stepped and painted, as p95; scroll: one 120 px step of the list and its
// paint, as p95.
// Each figure is the median over the rounds (p95 for the scroll), in milliseconds, as wall
// time and as this thread's processor time (which other work on a shared core does not
// inflate), with the window's plain repaint for comparison.
#include "bench/frame_samples.h"
#include "core/app/app_paths.h"
#include "features/screens/simulations/screens/simulation_answer_key_screen.h"
#include "features/screens/simulations/widgets/answer_key/answer_key_views.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextStream>
#include <algorithm>

using namespace kelvra;

namespace {

SimulationAnswerKeyModel benchKey(bool enem)
{
    Json questions = Json::array();
    for (int n = 1; n <= 90; ++n) {
        Json alts = Json::array();
        for (int k = 0; k < 5; ++k) {
            const QString text = enem ? QStringLiteral("**Alternativa** %1 sobre o *texto* apresentado.").arg(k + 1)
                                      : QStringLiteral("$x = \\frac{%1}{%2}$ e $y^2 = %3$").arg(n + k).arg(k + 2).arg(n * k);
            alts.push_back(Json{{"id", QStringLiteral("a%1-%2").arg(n).arg(k)}, {"letter", QString(QChar(u'A' + k))}, {"text", text}});
        }
        const QString statement =
            enem ? QStringLiteral("## Texto %1\n\nA *fotossíntese* converte energia luminosa em energia química. "
                                  "Considere a tabela e responda.\n\n> Fonte: adaptado de material didático.")
                       .arg(n)
                 : QStringLiteral("Seja $f(x) = x^2 - %1x + %2$. Calcule $\\displaystyle\\sum_{k=1}^{%1} f(k)$ e diga quantas "
                                  "raízes reais $f$ tem no intervalo $[0, %1]$.")
                       .arg(n)
                       .arg(n + 3);
        const int pattern = n % 4;
        Json q{{"question_number", n}, {"question_id", QStringLiteral("q%1").arg(n)}, {"context", statement},
               {"alternatives", alts}, {"correct_answer", QStringLiteral("a%1-1").arg(n)}, {"my_seconds", 40 + n},
               {"room_correct_pct", n % 100}, {"flagged", n % 7 == 0}};
        if (enem) {
            q["discipline"] = "ciencias-natureza";
            q["year"] = 2020 + n % 4;
        }
        if (pattern != 3) {
            q["selected_answer"] = QStringLiteral("a%1-%2").arg(n).arg(pattern == 0 ? 1 : 2);
            q["is_correct"] = pattern == 0;
        }
        questions.push_back(q);
    }
    return SimulationAnswerKeyModel::fromJson(Json{{"room_title", enem ? "ENEM completo" : "Olimpíada de treino"},
                                                   {"simulation_type", enem ? "enem" : "olympiad"},
                                                   {"correct", 23}, {"total", 90}, {"score_pct", 26},
                                                   {"is_multiplayer", true}, {"questions", questions}});
}

using bench::FrameSamples;
using bench::percentile;

// "wall / cpu ms" at the p-th fraction of the samples.
QString figure(const FrameSamples &s, double p)
{
    return QStringLiteral("%1 / %2 ms").arg(percentile(s.wall, p), 0, 'f', 1).arg(percentile(s.cpu, p), 0, 'f', 1);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    AppPaths::setDataFolder(test::buildDataPath());
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    ui::Motion::setReduced(true);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    QTextStream out(stdout);
    QImage frame(QSize(1440, 900), QImage::Format_ARGB32_Premultiplied);
    for (bool enem : {false, true}) {
        const SimulationAnswerKeyModel key = benchKey(enem);
        FrameSamples first, filter, open, growing, scroll, paint;
        for (int r = 0; r < rounds; ++r) {
            first.start();
            auto screen = std::make_unique<SimulationAnswerKeyScreen>(
                QStringLiteral("bench"), [key](QString) -> QCoro::Task<SimulationResult<SimulationAnswerKeyModel>> {
                    co_return SimulationResult<SimulationAnswerKeyModel>::success(key);
                });
            screen->setAttribute(Qt::WA_DontShowOnScreen);
            screen->resize(1440, 900);
            screen->show();
            QCoreApplication::processEvents();
            screen->render(&frame);
            first.stop();

            // The window painted again with nothing changed: what every figure below includes.
            paint.start();
            screen->render(&frame);
            paint.stop();

            for (answer_key::Filter f : {answer_key::Filter::wrong, answer_key::Filter::all}) {
                filter.start();
                screen->setFilter(f);
                QCoreApplication::processEvents();
                screen->render(&frame);
                filter.stop();
            }

            AnswerKeyQuestionRow *row = screen->rows().at(r % 10);
            open.start();
            row->toggle();
            QCoreApplication::processEvents();
            screen->render(&frame);
            open.stop();

            // The same opening as the student sees it: the next row grows in over its 220 ms,
            // each frame of 16 ms on the animation clock stepped and the window painted.
            {
                qint64 now = 0;
                ui::AnimationDriver &driver = ui::AnimationDriver::instance();
                driver.setTimeSource([&now] { return now; });
                ui::Motion::setReduced(false);
                AnswerKeyQuestionRow *next = screen->rows().at(r % 10 + 1);
                next->toggle();
                QCoreApplication::processEvents();
                for (int f = 0; f < 15 && driver.runningCount() > 0; ++f) {
                    now += 16;
                    growing.start();
                    driver.tick();
                    QCoreApplication::processEvents();
                    screen->render(&frame);
                    growing.stop();
                }
                driver.finishAll();
                ui::Motion::setReduced(true);
                driver.setTimeSource({});
            }

            // The list itself (the filter bar's sideways row is a scroll area inside it).
            auto *area = qobject_cast<QScrollArea *>(screen->bodyView());
            for (int step = 0; step < 40 && area; ++step) {
                scroll.start();
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + 120);
                QCoreApplication::processEvents();
                area->viewport()->render(&frame);
                scroll.stop();
            }
        }
        out << (enem ? "ENEM" : "olympiad") << " key, 90 questions (wall / cpu): first frame " << figure(first, 0.5)
            << " (target < 50), filter " << figure(filter, 0.5) << " (< 16), open row " << figure(open, 0.5)
            << " (< 16), an opening's frames p95 " << figure(growing, 0.95) << ", scroll p95 " << figure(scroll, 0.95) << " (< 10); a repaint alone " << figure(paint, 0.5) << "\n";
        out.flush();
    }
    return 0;
}
