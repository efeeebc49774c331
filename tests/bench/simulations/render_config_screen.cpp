// Renders the new-simulation screen into PNG files, over a local backend:
//   render_config_screen [output folder]   (default: /tmp)
// Files: config-<state>-<w>x<h>.png at 420 × 844, 1024 × 768, 1280 × 720 and 1440 × 900,
// the window as it shows, and config-<state>-<w>-form.png, the whole form at that width.
// States: an olympiad classic room with OBMEP chosen, a solo one with an olympiad the bank
// has no questions of, ENEM solo with areas picked by hand, the ENEM official exam chosen,
// the olympiad catalogue loading, the ENEM catalogue loading, and the OBMEP model exam and
// the ENEM model day chosen as the embedded backend's bank shows them ("Prova modelo").
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "config_screen_world.h"
#include "core/app/app_paths.h"
#include "core/app/bank_claims.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "support/test_paths.h"

#include <QApplication>
#include <cstdio>

using namespace kelvra;

namespace {

QString g_out;

bool shotConfig(test::ConfigScreenWorld &w, const QString &state, QSize size)
{
    w.settle();
    const QString path = QStringLiteral("%1/config-%2-%3x%4.png").arg(g_out, state).arg(size.width()).arg(size.height());
    bool ok = w.window->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    const QString full = QStringLiteral("%1/config-%2-%3-form.png").arg(g_out, state).arg(size.width());
    ok = w.screen->form()->grab().save(full) && ok;
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(full));
    return ok;
}

bool renderConfig(const QString &state, QSize size)
{
    const ScopedBankClaims written(state == QLatin1String("olympiad-model-exam") || state == QLatin1String("enem-model-exam"));
    test::ConfigScreenWorld w;
    if (!w.start())
        return false;
    bool ready = true;
    if (state == QLatin1String("olympiad-group")) {
        w.open(false, SimulationType::olympiad, SimulationMode::classic, size);
        ready = w.chooseOlympiad(QStringLiteral("OBMEP"));
    } else if (state == QLatin1String("olympiad-empty")) {
        w.open(true, SimulationType::olympiad, SimulationMode::classic, size);
        SimulationConfigController *c = w.screen->controller();
        ready = test::waitUntil([c] { return !c->questionCounts().isEmpty(); }, 10000)
                && w.chooseOlympiad(QStringLiteral("Mandacaru"), false)
                && test::waitUntil([c] { return !c->loadingConfig() && !c->counting(); }, 10000);
    } else if (state == QLatin1String("enem-solo-areas")) {
        w.open(true, SimulationType::enem, SimulationMode::classic, size);
        ready = w.pickAreas({QStringLiteral("Matemática"), QStringLiteral("Ciências Humanas"), QStringLiteral("Linguagens")});
    } else if (state == QLatin1String("official-exam")) {
        w.open(false, SimulationType::enem, SimulationMode::official, size);
        ready = w.chooseFirstExam();
    } else if (state == QLatin1String("loading-olympiad")) {
        w.open(false, SimulationType::olympiad, SimulationMode::classic, size);
        ready = w.latency("get_olympiad_question_configs", 5000) && w.chooseOlympiad(QStringLiteral("OBMEP"), false);
    } else if (state == QLatin1String("olympiad-model-exam")) {
        w.open(true, SimulationType::olympiad, SimulationMode::official, size);
        ready = w.chooseOlympiad(QStringLiteral("OBMEP"), false) && w.chooseFirstExam();
    } else if (state == QLatin1String("enem-model-exam")) {
        w.open(true, SimulationType::enem, SimulationMode::official, size);
        ready = w.chooseFirstExam();
    } else if (state == QLatin1String("loading-enem")) {
        ready = w.latency("get_enem_question_configs", 5000);
        w.open(true, SimulationType::enem, SimulationMode::classic, size);
    }
    return ready && shotConfig(w, state, size);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppPaths::setDataFolder(test::buildDataPath());
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    if (!ui::loadKitFonts(test::buildDataPath(u"fonts")))
        std::printf("fonts missing\n");
    const ui::ScopedReducedMotion still;
    int failures = 0;
    for (const char *state : {"olympiad-group", "olympiad-empty", "enem-solo-areas", "official-exam", "loading-olympiad", "loading-enem",
                              "olympiad-model-exam", "enem-model-exam"}) {
        for (const QSize size : {QSize(420, 844), QSize(1024, 768), QSize(1280, 720), QSize(1440, 900)})
            failures += renderConfig(QString::fromLatin1(state), size) ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
