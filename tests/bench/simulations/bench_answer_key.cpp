// Figures for the answer-key screen over a 90-question key (olympiad statements with
// formulas, or ENEM statements in Markdown), not run by CTest:
//   QT_QPA_PLATFORM=offscreen bench_answer_key [rounds]
// first frame: the screen built from the reply and painted once at 1440 × 900;
// filter: a chip's filter applied and the window painted; open: one row opened (motion
// reduced) and painted; scroll: one 120 px step of the list and its paint, as p95.
// Each figure is the median over the rounds (p95 for the scroll), in milliseconds, with
// the window's plain repaint for comparison.
#include "core/app/app_paths.h"
#include "features/screens/simulations/screens/simulation_answer_key_screen.h"
#include "features/screens/simulations/widgets/answer_key/answer_key_views.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double p95(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(double(v.size()) * 0.95))];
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
        std::vector<double> first, filter, open, scroll, paint;
        for (int r = 0; r < rounds; ++r) {
            QElapsedTimer t;
            t.start();
            auto screen = std::make_unique<SimulationAnswerKeyScreen>(
                QStringLiteral("bench"), [key](QString) -> QCoro::Task<SimulationResult<SimulationAnswerKeyModel>> {
                    co_return SimulationResult<SimulationAnswerKeyModel>::success(key);
                });
            screen->setAttribute(Qt::WA_DontShowOnScreen);
            screen->resize(1440, 900);
            screen->show();
            QCoreApplication::processEvents();
            screen->render(&frame);
            first.push_back(t.nsecsElapsed() / 1e6);

            // The window painted again with nothing changed: what every figure below includes.
            t.restart();
            screen->render(&frame);
            paint.push_back(t.nsecsElapsed() / 1e6);

            for (answer_key::Filter f : {answer_key::Filter::wrong, answer_key::Filter::all}) {
                t.restart();
                screen->setFilter(f);
                QCoreApplication::processEvents();
                screen->render(&frame);
                filter.push_back(t.nsecsElapsed() / 1e6);
            }

            AnswerKeyQuestionRow *row = screen->rows().at(r % 10);
            t.restart();
            row->toggle();
            QCoreApplication::processEvents();
            screen->render(&frame);
            open.push_back(t.nsecsElapsed() / 1e6);

            auto *area = screen->bodyView()->findChild<QScrollArea *>();
            if (!area)
                area = qobject_cast<QScrollArea *>(screen->bodyView());
            for (int step = 0; step < 40 && area; ++step) {
                t.restart();
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() + 120);
                QCoreApplication::processEvents();
                area->viewport()->render(&frame);
                scroll.push_back(t.nsecsElapsed() / 1e6);
            }
        }
        out << (enem ? "ENEM" : "olympiad") << " key, 90 questions: first frame " << median(first) << " ms (target < 50), filter "
            << median(filter) << " ms (< 16), open row " << median(open) << " ms (< 16), scroll p95 " << p95(scroll)
            << " ms (< 10); a repaint alone " << median(paint) << " ms\n";
        out.flush();
    }
    return 0;
}
