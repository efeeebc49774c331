// Renders the cycle home's cards into PNG files:
//   render_cycle_home_cards [output folder]   (default: /tmp)
// Files: cycle-cards-<fixture>-<w>x<h>.png for a round in progress, a complete round, a
// rest day and an empty wheel with placeholders, each at 390 × 844, 1024 × 768 and
// 1440 × 900: the cards stacked in a page-coloured column as wide as the home gives them.

#include "app/features/screens/study_cycle/widgets/cycle_home_fixtures.h"
#include "core/app/app_paths.h"
#include "features/screens/study_cycle/widgets/cycle_now_card.h"
#include "features/screens/study_cycle/widgets/cycle_round_hero.h"
#include "features/screens/study_cycle/widgets/cycle_round_strip.h"
#include "features/screens/study_cycle/widgets/cycle_today_section.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_glyphs.h"
#include "features/screens/study_cycle/widgets/home/cycle_panel.h"
#include "features/screens/study_cycle/widgets/home/cycle_wheel.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kelvra;

namespace {

// The page colour is painted here because the cards stand without the home screen around them. The
// temporary painter ends with the statement, before the paint event returns.
class RenderPage : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), QColor(0xFF1A1A1A)); }
};

// Picks the cards from the fixture's data as a round or an empty wheel, stacks them in a column of
// fixed width, lets the page settle and grow, then grabs it.
bool renderCards(const QString &out, const QString &name, const test::CycleHomeFixture &f, QSize size)
{
    const Responsive r = Responsive::forWidth(size.width());
    const CycleHomeData data = f.data();
    // Declared before page, as data is, so both are destroyed after the cards that were built from
    // them.
    test::RecordingActions rec;
    const bool desktop = size.width() >= 980;
    // 1440 gives 1100 (the cap), 1024 gives 928 and 390 gives 358, the last being the page less
    // its two 16 px margins.
    const int column = desktop ? std::min(size.width() - 96, 1100) : size.width() - 32;
    RenderPage page;
    page.setAttribute(Qt::WA_DontShowOnScreen);
    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    auto *cards = new QWidget;
    cards->setFixedWidth(column);
    auto *stack = new QVBoxLayout(cards);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(16);
    if (data.hasRound()) {
        // A round may have no current step; the stack then starts with the hero and strip.
        if (const std::optional<CycleNow> now = data.now()) {
            // today() can be empty too, so it is tested before each read, and a missing day counts
            // as neither rest nor over.
            CycleNowCardInput in{*now, rec.actions, data.today() && data.today()->isRestDay, data.today() && data.today()->windowsOver,
                                 desktop, std::nullopt};
            stack->addWidget(new CycleNowCard(r, in));
        }
        // Wide pages set hero and strip side by side at 3 to 2, the strip kept at the top at its
        // own height. Narrow ones stack them with the strip first.
        if (desktop) {
            auto *row = new QHBoxLayout;
            row->setSpacing(16);
            row->addWidget(new CycleRoundHero(r, data, {}), 3);
            row->addWidget(new CycleRoundStrip(r, data, true), 2, Qt::AlignTop);
            stack->addLayout(row);
        } else {
            stack->addWidget(new CycleRoundStrip(r, data, false));
            stack->addWidget(new CycleRoundHero(r, data, {}));
        }
        stack->addWidget(new CycleTodaySection(r, data, rec.actions));
    } else {
        // Without a round there is nothing to draw slices from, so the wheel gets 12 placeholders
        // and a fixed size.
        CycleWheelInput in;
        in.size = 200;
        in.placeholderCount = 12;
        auto *wheel = new CycleWheel(in);
        auto *hero = new QWidget;
        auto *row = new QHBoxLayout(hero);
        row->addWidget(wheel);
        stack->addWidget(new CyclePanel(hero, CyclePanelStyle{std::nullopt, std::nullopt, std::nullopt, true}));
    }
    // Takes up spare height, so the cards keep theirs and don't spread.
    stack->addStretch(1);
    layout->addWidget(cards, 0, Qt::AlignHCenter | Qt::AlignTop);
    page.resize(size);
    page.show();
    // Repeated because each step can affect the next: finished animations and handled events may
    // change the size hint, and a resize posts new layout work. The height only grows past the
    // asked one: a hint of 1200 on 390 × 844 gives 390 × 1200, a hint of 600 leaves 844.
    for (int i = 0; i < 6; ++i) {
        ui::AnimationDriver::instance().finishAll();
        QCoreApplication::processEvents();
        page.resize(size.width(), std::max(size.height(), page.sizeHint().height()));
    }
    // Uses the asked size and not the grown one, so file names stay the same when the content gets
    // taller.
    const QString path = QStringLiteral("%1/cycle-cards-%2-%3x%4.png").arg(out, name).arg(size.width()).arg(size.height());
    const bool ok = page.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication, which loads the platform plugin in its constructor. A value
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Stops here, since text drawn in substitute fonts would change widths and line breaks in each
    // picture.
    if (!ui::loadKitFonts(test::buildDataPath(u"fonts")))
        return 1;
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    const std::vector<std::pair<QString, test::CycleHomeFixture>> fixtures{
        {QStringLiteral("progress"), test::roundInProgress()},
        {QStringLiteral("complete"), test::roundComplete()},
        {QStringLiteral("rest"), test::restDay()},
        {QStringLiteral("empty"), test::emptyWheel()}};
    // Four fixtures at three sizes make 12 pictures. Each is rendered even after a failure, and
    // one failure is enough for exit code 1.
    bool ok = true;
    for (const auto &[name, f] : fixtures)
        for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)})
            ok = renderCards(out, name, f, size) && ok;
    return ok ? 0 : 1;
}
