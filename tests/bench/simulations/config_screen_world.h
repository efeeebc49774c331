/*
 * Drives a real configuration screen against a local backend, with timers that move only when told
 * to. A caller runs start() first, then open(), then one of the choosing methods, and settle()
 * before taking a picture. latency() needs only a started backend, so it can slow a procedure
 * before or after the screen opens. The choosing methods wait for the controller's data and then
 * tap the form's own chips, so a choice takes the same path as a user's. Services shared by the
 * whole process are cleared at both ends of a world, so nothing cached passes from one to the
 * next.
 */
#pragma once
// The configuration screen in a window of its own over a local backend, driven to the
// states the render tool and the benchmark need: an olympiad chosen, ENEM areas picked by
// hand, an official exam chosen, or a catalogue still loading.

#include "core/services/cloudflare_service.h"
#include "features/screens/olympiads/services/olympiads_service.h"
#include "features/screens/simulations/controllers/simulation_config_controller.h"
#include "features/screens/simulations/screens/simulation_config_form.h"
#include "features/screens/simulations/screens/simulation_config_screen.h"
#include "features/screens/simulations/services/simulation_service.h"
#include "features/screens/simulations/widgets/config/config_choice_chip.h"
#include "features/screens/simulations/widgets/config/config_enem_discipline_selector.h"
#include "features/screens/simulations/widgets/config/config_official_exam_picker.h"
#include "features/screens/simulations/widgets/config/config_olympiad_selector.h"
#include "support/backend_controls.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/manual_timers.h"

#include <QTest>
#include <memory>

namespace kelvra::test {

struct ConfigScreenWorld {
    // False when the backend doesn't start or the sign-up gives back an empty result. The edge
    // address is known only once the session runs, so the service is configured after that.
    bool start()
    {
        if (!session.start())
            return false;
        CloudflareService::instance().configure({.baseUrl = session.backend().edgeUrl(), .webOrigin = QStringLiteral("https://app.kelvra.test")});
        SimulationService::instance().clearCatalogueCaches();
        OlympiadsService::instance().resetForTests();
        return !session.signUp(LocalSession::email("ana")).isEmpty();
    }
    ~ConfigScreenWorld()
    {
        // The window goes first, and the screen with it, while the backend, the services and the
        // timers it uses still exist.
        window.reset();
        SimulationService::instance().clearCatalogueCaches();
        OlympiadsService::instance().resetForTests();
        session.stop();
    }
    // Delays the replies of one procedure by the given milliseconds; true when the backend answers
    // the request with a status below 300.
    bool latency(const char *procedure, int ms)
    {
        const QString path = QStringLiteral("/rest/v1/rpc/") + QLatin1String(procedure);
        return callControl(session.backend().baseUrl(), "PUT", QStringLiteral("/__test/latency"), Json{{"ms", ms}, {"path", path}})
                   .status
            < 300;
    }
    SimulationConfigScreen *open(bool solo, SimulationType type, SimulationMode mode, QSize size)
    {
        // A second call replaces the window and destroys the earlier screen with it, so pointers
        // taken from that screen end here.
        window = std::make_unique<QWidget>();
        window->resize(size);
        screen = new SimulationConfigScreen(solo, type, mode, std::nullopt, std::nullopt, &timers, window.get());
        screen->setGeometry(QRect(QPoint(0, 0), size));
        window->show();
        (void)QTest::qWaitForWindowExposed(window.get());
        return screen;
    }
    // Taps the chip with this label; false if the list doesn't load within 10 s or has no such
    // chip. Pass wait as false when the question configuration is meant to be still loading, or
    // may never come.
    bool chooseOlympiad(const QString &shortName, bool wait = true)
    {
        SimulationConfigController *c = screen->controller();
        if (!waitUntil([&] { return !c->loadingOlympiads(); }, 10000))
            return false;
        for (ConfigChoiceChip *chip : screen->form()->olympiadSelector()->chips()) {
            if (chip->label() == shortName) {
                chip->onTap();
                return !wait || waitUntil([&] { return c->questionConfig() && !c->loadingConfig(); }, 10000);
            }
        }
        return false;
    }
    // Taps the area chips in the order of the labels. A label without a chip is passed over, so
    // true means only that the catalogue has loaded.
    bool pickAreas(const QStringList &labels)
    {
        SimulationConfigController *c = screen->controller();
        if (!waitUntil([&] { return !c->loadingEnem(); }, 10000))
            return false;
        for (const QString &l : labels)
            for (ConfigChoiceChip *chip : screen->form()->areaSelector()->areaChips())
                if (chip->label() == l)
                    chip->onTap();
        return true;
    }
    // Waits for the chips too: a list the service has cached arrives before the form draws it.
    bool chooseFirstExam()
    {
        SimulationConfigController *c = screen->controller();
        ConfigOfficialExamPicker *picker = screen->form()->examPicker();
        if (!waitUntil([&] { return c->exams() && !c->loadingExams() && !picker->chips().isEmpty(); }, 10000))
            return false;
        screen->form()->examPicker()->chips().first()->onTap();
        return true;
    }
    // Moves the manual timers past the recount delay, since that count would not start by itself,
    // and waits up to 5 s for it to end. The result is ignored so that a state still loading can
    // be pictured too.
    void settle()
    {
        timers.advance(SimulationConfigController::kRecountDelay.count());
        (void)waitUntil([&] { return !screen->controller()->counting(); }, 5000);
        // A few turns of the event loop let layout and repaint work that was queued by earlier
        // events run as well.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }

    LocalSession session;
    // The screen holds a pointer to these, so they have to outlive the window.
    ManualTimers timers;
    std::unique_ptr<QWidget> window;
    // Owned by the window, its parent; null until open() is called.
    SimulationConfigScreen *screen = nullptr;
};

} // namespace kelvra::test
