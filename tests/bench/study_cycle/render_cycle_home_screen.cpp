// Renders the cycle home (app bar and body) into PNG files:
//   render_cycle_home_screen [output folder]   (default: /tmp)
// Files: cycle-home-<state>-<w>x<h>.png at 390 × 844, 1000 × 768, 1024 × 768 and 1440 × 900
// (1000: the desktop body under the phone app bar), for the setup states (no group, no
// study hours, round being built) and the normal ones (round under way, complete round,
// rest day). The body is the layout the screen picks for the width, fed canned view models.

#include "app/features/screens/study_cycle/widgets/cycle_card_fixtures.h"
#include "app/features/screens/study_cycle/widgets/cycle_home_fixtures.h"
#include "core/app/app_paths.h"
#include "core/db/app_storage.h"
#include "core/user/age/age_notifier.h"
#include "core/widgets/custom_app_bar.h"
#include "features/screens/study_cycle/screens/cycle_home_layouts.h"
#include "features/screens/study_cycle/screens/cycle_screen_app_bar.h"
#include "features/screens/study_cycle/screens/study_cycle_screen.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <cstdio>

using namespace kelvra;

namespace {

// Six canned states are drawn at four window sizes, 24 files in all, each on a page built from
// scratch. render() puts the app bar above the desktop or the mobile body, shows the page and lets
// it settle, and only then hands over the data. The body therefore goes through its normal update
// on a visible page, and a second settling round comes before the grab. A failed save is
// remembered for the exit code while the loop goes on.
class HomePage : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), ui::color::PageBackground.color());
    }
};

// Jumps running animations to their end and handles the events that follow, several times over
// because each can set off the other.
void settle()
{
    for (int i = 0; i < 8; ++i) {
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
    }
}

bool render(const QString &out, const QString &name, QSize size, const test::CycleHomeFixture &fixture)
{
    HomePage page;
    page.resize(size);
    auto *column = new QVBoxLayout(&page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new CustomAppBar(cycleAppBarOptions({}));
    // The bar gets its phone options and its desktop actions at every width; which of them to show
    // is left to the bar.
    bar->setDesktopActions(cycleDesktopActions({}, false));
    column->addWidget(bar);
    // Uses the screen's own threshold, so the pictures follow if it moves.
    const bool desktop = size.width() >= StudyCycleScreen::kDesktopBodyFrom;
    // The casts give both branches one type, since pointers to two sibling classes have no common
    // type in a conditional expression.
    QWidget *body = desktop ? static_cast<QWidget *>(new StudyCycleDesktopScreen) : static_cast<QWidget *>(new StudyCycleMobileScreen);
    // The stretch factor gives the body all the height the bar leaves over.
    column->addWidget(body, 1);
    page.show();
    settle();
    // Kept in a local so that the data outlives the settling and the grab.
    const CycleHomeData data = fixture.data();
    // The body is one of just two classes, so when this cast fails the static cast in the other
    // branch is valid.
    if (auto *d = qobject_cast<StudyCycleDesktopScreen *>(body))
        d->setData(data, CycleHomeActions::noop());
    else
        static_cast<StudyCycleMobileScreen *>(body)->setData(data, CycleHomeActions::noop());
    settle();
    const QString path = QStringLiteral("%1/cycle-home-%2-%3x%4.png").arg(out, name).arg(size.width()).arg(size.height());
    const bool ok = page.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// Setup states need only the cycle's state; the fixture's other two parts stay empty.
test::CycleHomeFixture setupFixture(Json state)
{
    return test::CycleHomeFixture{StudyCycleState::fromJson(state), std::nullopt, std::nullopt};
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (!ui::loadKitFonts(test::buildDataPath(u"fonts")))
        return 1;
    AppPaths::setDataFolder(test::buildDataPath()); // the app bar's artwork
    QTemporaryDir storage;
    AppStorage::configure(storage.path());
    AgeNotifier::instance().update(AgeBracket::adult);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");

    // Has a group, a subject and a topic but zero minutes a week, so study hours are all that is
    // left to set up.
    const Json noHours = Json::parse(R"({"pool_minutes_week": 0, "groups": [
        {"id": "g1", "label": "ENEM 2026", "mode": "planejado", "subjects": [{"id": "s1", "name": "Física", "topics": [{"id": "t1", "name": "Ondas"}]}]}]})");
    // An empty object stands for a cycle without groups; the last four states come from the shared
    // fixtures.
    const std::vector<std::pair<QString, test::CycleHomeFixture>> states{
        {QStringLiteral("setup-nogroup"), setupFixture(Json::object())},
        {QStringLiteral("setup-nohours"), setupFixture(noHours)},
        {QStringLiteral("setup-building"), test::emptyWheel()},
        {QStringLiteral("round"), test::roundInProgress()},
        {QStringLiteral("complete"), test::roundComplete()},
        {QStringLiteral("restday"), test::restDay()},
    };
    bool ok = true;
    for (const QSize size : {QSize(390, 844), QSize(1000, 768), QSize(1024, 768), QSize(1440, 900)})
        for (const auto &[name, fixture] : states)
            ok = render(out, name, size, fixture) && ok;
    return ok ? 0 : 1;
}
