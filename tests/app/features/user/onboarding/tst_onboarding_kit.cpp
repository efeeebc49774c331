// The onboarding kit and journey views: gauge geometry, the header and padding on both
// sides of a window 820 wide, the choice surface's looks and what assistive technology
// reads, the search box's clear button, the track's node states and taps, the bar's
// announcement; and a sheet of every component in each state to look at.

#include "core/models/onboarding_options.h"
#include "core/widgets/choice_surface.h"
#include "features/user/onboarding/widgets/icon_plate.h"
#include "core/widgets/intensity_bars.h"
#include "features/user/onboarding/widgets/journey_bar.h"
#include "features/user/onboarding/widgets/journey_track.h"
#include "features/user/onboarding/widgets/onboarding_note.h"
#include "core/widgets/onboarding_search_box.h"
#include "core/widgets/select_mark.h"
#include "features/user/onboarding/widgets/step_header.h"
#include "features/user/onboarding/widgets/step_padding.h"
#include "features/user/onboarding/widgets/step_status.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"
#include "platform/ui/card_lift_effect.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QAccessible>
#include <cmath>
#include <QAction>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvra;

namespace {

// Checks the onboarding widgets one by one, without a controller or a backend: each test builds a
// widget, sends it events or sets its state, and reads back geometry, colours, accessible text or
// callbacks. Animations are handled in three ways: settle jumps the shared driver to the end, some
// tests read the target look or retry in real time, and the ink test steps a manual clock to stop
// halfway. The last test uses the two builders below to lay many states out on one sheet, saves it
// as a picture and checks that its parts fit the width.
void settle()
{
    ui::AnimationDriver::instance().finishAll();
}

// Puts a small caption above a widget. The layout makes the new box the parent of both, and the
// box itself has no parent until the caller adds it to a layout of its own.
QWidget *titled(const QString &caption, QWidget *w)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(caption);
    label->setStyleSheet(QStringLiteral("color: #808080; font-size: 10px;"));
    column->addWidget(label);
    column->addWidget(w);
    return box;
}

// Builds a card like those in the option lists, in a fixed state: plate, text and mark in a row,
// wrapped in a ChoiceSurface. The caller has to place the returned card in a layout that will own
// it.
QWidget *optionCard(const OnboardingOption &o, bool selected, bool hovered)
{
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new IconPlate(o.icon, ui::color::Gold, 40, selected));
    auto *text = new QLabel(o.title + QStringLiteral("\n") + o.subtitle);
    text->setStyleSheet(QStringLiteral("color: white;"));
    // The stretch gives the text the spare width, which pushes the mark to the right edge.
    row->addWidget(text, 1);
    row->addWidget(new SelectMark(selected, false, 22));
    auto *card = new ChoiceSurface(content, QMargins(14, 12, 14, 12), ui::radius::Card, ui::color::Gold);
    card->setSelected(selected);
    if (hovered) {
        // Hover is brought about by an enter event, so the picture doesn't depend on where the
        // real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(card, &enter);
    }
    return card;
}

} // namespace

class TestOnboardingKit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void intensityBarsStandOnOneBaseLine();
    void headerAndPaddingSwitchAtEightTwenty_data();
    void headerAndPaddingSwitchAtEightTwenty();
    void choiceSurfaceLooksAndAccessibleState();
    void choiceSurfaceInkAndPressScaleTheWholeSurface();
    void searchBoxClearsWhateverEmptiesIt();
    void trackNodesAndTaps();
    void barAnnouncesAndLightsTheTrophyLast();
    void kitSheet_data();
    void kitSheet();
};

// Runs once before the tests, since the text heights measured below depend on the kit's fonts
// being loaded.
void TestOnboardingKit::initTestCase()
{
    QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
}

// Four bars numbered from 1, each 6.6 wide, which is 0.3 of the height 22, with 2.5 between
// neighbours. They differ in height but share a bottom edge.
void TestOnboardingKit::intensityBarsStandOnOneBaseLine()
{
    IntensityBars bars(0, 22);
    bars.setLevel(2);
    settle();
    // Each bar is 3.575 taller than the one before, from 11.275 up to the full 22: 11.275, then
    // 14.85, 18.425 and 22.
    const qreal heights[] = {11.275, 14.85, 18.425, 22};
    for (int i = 1; i <= 4; ++i) {
        const QRectF r = bars.barRect(i);
        QVERIFY2(qFuzzyCompare(r.height(), heights[i - 1]), qPrintable(QString::number(r.height())));
        QVERIFY(qFuzzyCompare(r.width(), 6.6));
        QVERIFY(qFuzzyCompare(r.bottom(), 22.0));
        if (i > 1)
            QVERIFY(qFuzzyCompare(r.left() - bars.barRect(i - 1).right(), 2.5));
        // The level counts lit bars from the left, so at level 2 bars 1 and 2 are orange and bars
        // 3 and 4 are grey.
        QCOMPARE(bars.barColor(i), i <= 2 ? QColor(0xFFFF9600) : QColor(0xFF3A3540));
    }
    // Level 0 is a valid state with no bar lit, and lowering the level has to turn lit bars off
    // again.
    bars.setLevel(0);
    settle();
    QCOMPARE(bars.barColor(1), QColor(0xFF3A3540));
}

void TestOnboardingKit::headerAndPaddingSwitchAtEightTwenty_data()
{
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<qreal>("title");
    QTest::addColumn<QMargins>("padding");
    // The two rows sit on either side of the switch, and 820 itself already counts as wide.
    // Margins are in Qt's order: left, top, right, bottom.
    QTest::newRow("819") << 819 << qreal(26) << QMargins(20, 20, 20, 28);
    QTest::newRow("820") << 820 << qreal(30) << QMargins(48, 36, 48, 32);
}

// The header sits inside a window because the switch goes by the window's width. At 820 the header
// is narrower than that by the column's margins and still has to take the wide size.
void TestOnboardingKit::headerAndPaddingSwitchAtEightTwenty()
{
    QFETCH(int, windowWidth);
    QFETCH(qreal, title);
    QFETCH(QMargins, padding);
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *header = new StepHeader(QStringLiteral("Passo 1"), QStringLiteral("Quem é você?"), QStringLiteral("Conte pra gente."));
    column->addWidget(header);
    window.resize(windowWidth, 400);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(header->titlePixelSize(), title);
    QCOMPARE(stepPadding(header), padding);
    // The title's lines are 1.12 of its size apart and the body's 1.45 of 14.
    const int titleOne = header->title()->heightForWidth(2000);
    // At a width of 2000 the title fits on one line, so its height is the line height: 26 × 1.12
    // is 29.12 and 30 × 1.12 is 33.6. Heights are whole pixels, hence the tolerance of 1.5.
    QVERIFY2(std::abs(titleOne - title * 1.12) <= 1.5, qPrintable(QString::number(titleOne)));
    QVERIFY2(std::abs(header->body()->heightForWidth(2000) - 14 * 1.45) <= 1.5,
             qPrintable(QString::number(header->body()->heightForWidth(2000))));
    // The text is replaced by one too long for the narrow width tried next, so that wrapping can
    // be measured on the same header.
    header->title()->setText(QStringLiteral("Quem é você na fila do pão e da olimpíada?"));
    // Six times the font size is 156 or 180 pixels, which forces the title onto at least two
    // lines. The 2 pixels taken off in the check allow for rounding.
    const int titleTwo = header->title()->heightForWidth(int(title * 6));
    QVERIFY2(titleTwo >= 2 * titleOne - 2, qPrintable(QString::number(titleTwo)));
    // No trailing widget was passed to the constructor, so the accessor has to give null; callers
    // can't count on one being there.
    QVERIFY(!header->trailing());
}

void TestOnboardingKit::choiceSurfaceLooksAndAccessibleState()
{
    ChoiceSurface surface(new QLabel(QStringLiteral("Treino")), QMargins(12, 12, 12, 12), 12, ui::color::Gold);
    surface.setAccessibleLabel(QStringLiteral("Treino, 30 a 60 min"));
    surface.resize(200, 60);
    surface.show();
    QVERIFY(QTest::qWaitForWindowExposed(&surface));
    QEvent leave(QEvent::Leave); // wherever the pointer starts
    QCoreApplication::sendEvent(&surface, &leave);
    QVERIFY(!surface.isHovered());
    // targetLook is where the surface is heading, not the frame on screen, so the colours can be
    // compared at once without waiting for the change to play out.
    QCOMPARE(surface.targetLook().fill, QColor(ui::color::Surface));

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&surface, &enter);
    QCOMPARE(surface.targetLook().fill, QColor(ui::color::Hairline));
    // Written as a float because alphaF returns one in Qt 6 and QCOMPARE wants both sides of the
    // same type.
    QCOMPARE(surface.targetLook().outline.alphaF(), 0.45f);

    // Selection wins over hover.
    surface.setSelected(true);
    // The pointer is still over the surface, so the gold outline comes from selection taking
    // precedence and not from hover having ended.
    QVERIFY(surface.isHovered());
    QCOMPARE(surface.targetLook().outline, QColor(ui::color::Gold));
    QCOMPARE(surface.targetLook().outlineWidth, 1.6);
    QVERIFY(surface.targetLook().shadow.alpha() > 0);

    QAccessibleInterface *a11y = QAccessible::queryAccessibleInterface(&surface);
    QVERIFY(a11y);
    QCOMPARE(a11y->role(), QAccessible::Button);
    // Assistive technology is told three things: that the button can be checked, that it is
    // checked, and that it is selected.
    QVERIFY(a11y->state().checkable && a11y->state().checked && a11y->state().selected);
    // The name is the label set above, not the bare "Treino" that the content shows.
    QCOMPARE(a11y->text(QAccessible::Name), QStringLiteral("Treino, 30 a 60 min"));

    // A tap is an intent: the owner decides, the surface does not flip itself.
    QSignalSpy taps(&surface, &ChoiceSurface::tapped);
    // The press and the release are sent apart so that the shrunken state in between can be
    // observed; QTest::mouseClick would do both in one go.
    QTest::mousePress(&surface, Qt::LeftButton, {}, QPoint(100, 30));
    QTRY_COMPARE(surface.pressScale(), 0.98);
    QTest::mouseRelease(&surface, Qt::LeftButton, {}, QPoint(100, 30));
    QCOMPARE(taps.count(), 1);
    // The surface was selected before the tap and still is. An owner that wants a toggle has to
    // call setSelected itself.
    QVERIFY(surface.isSelected());
    QTRY_COMPARE(surface.pressScale(), 1.0);
}

void TestOnboardingKit::choiceSurfaceInkAndPressScaleTheWholeSurface()
{
    // Takes the place of real time for the animations here, so that each advance stops at an exact
    // point of the spread or the fade.
    test::ManualAnimationClock clock;
    QWidget host;
    host.resize(260, 100);
    auto *surface = new ChoiceSurface(new QLabel(QStringLiteral("Treino")), QMargins(12, 12, 12, 12), 12, ui::color::Gold, &host);
    // Leaves at least 20 pixels of the host on every side, so the host's own background is there
    // to compare with.
    surface->setGeometry(20, 20, 200, 60);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QVERIFY(!surface->liftEffect()); // flat and at rest: painted directly

    QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(30, 30));
    // The ink grows from the point that was pressed, in the surface's own coordinates.
    QCOMPARE(surface->inkOrigin(), QPointF(30, 30));
    clock.advance(60);
    const double early = surface->inkSpread();
    // At 60 ms the ink must be partly spread. Both ends are excluded, since 0 or 1 would make the
    // pixel comparison below meaningless.
    QVERIFY(early > 0 && early < 1);
    // Near the press the ink shows; the far corner is not reached yet, and no ink leaves
    // the rounded shape.
    const QImage picture = host.grab().toImage();
    // Both in the inset, clear of the label; the press gave both the focus tint.
    const QColor idle = QColor(picture.pixel(20 + 180, 20 + 6));
    // In the surface's coordinates this is (30, 52), only 22 pixels below the press, while the
    // idle sample at (180, 6) is about 152 pixels away. Both lie in the 12-pixel inset around the
    // label.
    const QColor inked = QColor(picture.pixel(20 + 30, 20 + 52));
    // The gold ink raises the red channel; the margin of 4 keeps a slight difference in blending
    // from counting as ink.
    QVERIFY2(inked.red() > idle.red() + 4, qPrintable(inked.name() + QLatin1Char(' ') + idle.name()));
    // The corner outside the rounded shape keeps the host's background.
    QCOMPARE(QColor(picture.pixel(20, 20)), QColor(picture.pixel(5, 5)));
    // The press shrinks frame and content alike: the whole surface goes through the effect.
    clock.advance(120);
    // By now 180 ms have passed since the press, enough for the shrink to reach its end.
    QVERIFY(surface->liftEffect());
    QCOMPARE(surface->liftEffect()->scale(), 0.98);
    // The ink stays at full strength for as long as the button is held; only the release starts
    // the fade.
    QCOMPARE(surface->inkOpacity(), 1.0);

    QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(30, 30));
    clock.advance(100);
    // Caught 100 ms into the fade, so the ink neither vanishes at once nor lingers.
    QVERIFY(surface->inkOpacity() > 0 && surface->inkOpacity() < 1);
    clock.advance(200);
    QCOMPARE(surface->inkOpacity(), 0.0);
    QVERIFY(!surface->liftEffect()); // back at full size, no shadow: flat again

    // Selected, the shadow is drawn by the effect, beyond the surface's own box.
    surface->setSelected(true);
    clock.advance(250);
    QVERIFY(surface->liftEffect());
    // The top byte of the colour is its alpha, so this asks for a shadow that can actually be
    // seen.
    QVERIFY(surface->liftEffect()->shadow().color.argb >> 24);
    // Selection needs the effect for its shadow only: the surface isn't pressed, so it keeps its
    // full size.
    QCOMPARE(surface->liftEffect()->scale(), 1.0);
}

// The clear button follows the text, not the way it was changed. Text arrives by typing and by
// setText, and leaves by backspace and by the button, and the button's visibility must be right
// after each.
void TestOnboardingKit::searchBoxClearsWhateverEmptiesIt()
{
    OnboardingSearchBox box(QStringLiteral("Buscar olimpíada"));
    box.show();
    QVERIFY(!box.clearAction()->isVisible());
    QTest::keyClicks(&box, QStringLiteral("o"));
    QVERIFY(box.clearAction()->isVisible());
    QCOMPARE(box.clearAction()->toolTip(), QStringLiteral("Limpar busca"));
    QTest::keyClick(&box, Qt::Key_Backspace);
    QVERIFY(!box.clearAction()->isVisible());
    box.setText(QStringLiteral("obm"));
    QVERIFY(box.clearAction()->isVisible());
    // Triggering the action stands for a click on the button: it empties the box and thereby hides
    // itself.
    box.clearAction()->trigger();
    QCOMPARE(box.text(), QString());
    QVERIFY(!box.clearAction()->isVisible());
}

void TestOnboardingKit::trackNodesAndTaps()
{
    // The callback captures this list by reference, so it is declared before the track and
    // outlives it.
    QList<int> tapped;
    JourneyTrack track(OnboardingOptions::steps(), 0, [&tapped](int i) { tapped << i; });
    track.resize(900, 60);
    track.show();
    QVERIFY(QTest::qWaitForWindowExposed(&track));
    QCOMPARE(track.nodeState(0), JourneyNodeState::current);
    // Links are numbered from 1, and link i leads into node i. Six steps therefore have six links,
    // the last one leading to the closing "Pronto" node.
    for (int i = 1; i <= 6; ++i)
        QVERIFY(!track.isLinkLit(i));
    // A tap only goes back, so on the first step there is nothing to tap, and the steps ahead
    // can't be reached this way.
    for (int i = 0; i < 6; ++i)
        QVERIFY(!track.isTappable(i));

    track.setIndex(5);
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(track.nodeState(i), JourneyNodeState::done);
        QVERIFY(track.isTappable(i));
        // For i from 0 to 4 the right-hand side is true, so links 1 to 5 must all be lit: each
        // leads into a step that is done or current.
        QVERIFY(track.isLinkLit(i + 1) == (i + 1 < 6));
    }
    QVERIFY(track.isLinkLit(5));
    QVERIFY(!track.isLinkLit(6)); // before "Pronto"
    QCOMPARE(track.nodeState(5), JourneyNodeState::current);
    QVERIFY(!track.isTappable(5));
    // A node that can be tapped offers the way back by name; the current one has no tooltip, as a
    // tap there does nothing.
    QCOMPARE(track.tooltipAt(track.nodeRect(2).center().toPoint()), QStringLiteral("Voltar para Competições"));
    QCOMPARE(track.tooltipAt(track.nodeRect(5).center().toPoint()), QString());

    QTest::mouseClick(&track, Qt::LeftButton, {}, track.nodeRect(2).center().toPoint());
    QTest::mouseClick(&track, Qt::LeftButton, {}, track.nodeRect(5).center().toPoint());
    // Two nodes were clicked and only the finished one was reported; the current step swallows its
    // click.
    QCOMPARE(tapped, QList<int>{2});

    track.setOnStepTap({}); // completing: nothing reacts
    // Tapping needs a callback as well as a finished step. With the callback gone, the nodes that
    // were tappable a moment ago lose both their reaction and their tooltip.
    QVERIFY(!track.isTappable(2));
    QTest::mouseClick(&track, Qt::LeftButton, {}, track.nodeRect(1).center().toPoint());
    QCOMPARE(tapped, QList<int>{2});
    QCOMPARE(track.tooltipAt(track.nodeRect(1).center().toPoint()), QString());
}

void TestOnboardingKit::barAnnouncesAndLightsTheTrophyLast()
{
    JourneyBar bar(6, 0);
    bar.resize(360, 16);
    // The index counts from 0 and the announcement from 1, so index 0 of 6 reads as step 1 of 6.
    QCOMPARE(bar.accessibleName(), QStringLiteral("Passo 1 de 6"));
    QVERIFY(!bar.trophyLit());
    bar.setIndex(4);
    QCOMPARE(bar.accessibleName(), QStringLiteral("Passo 5 de 6"));
    QVERIFY(!bar.trophyLit());
    // With index 4, the segments behind it are gold, its own has the accent colour and the one
    // ahead is grey. These are the colours being animated towards, so no settling is needed.
    QCOMPARE(bar.segmentTarget(3), QColor(ui::color::Gold));
    QCOMPARE(bar.segmentTarget(4), QColor(ui::color::Accent));
    QCOMPARE(bar.segmentTarget(5), QColor(0xFF3A3540));
    bar.setIndex(5);
    // The trophy lights on reaching the last index, 5 of 0 to 5, and not one step earlier.
    QVERIFY(bar.trophyLit());
    QVERIFY(qFuzzyCompare(bar.segmentRect(1).left() - bar.segmentRect(0).right(), 4.0));
}

void TestOnboardingKit::kitSheet_data()
{
    // One phone width and one desktop width, which also decides whether the sheet includes the
    // track.
    QTest::addColumn<int>("width");
    QTest::newRow("390") << 390;
    QTest::newRow("1440") << 1440;
}

void TestOnboardingKit::kitSheet()
{
    QFETCH(int, width);
    QWidget sheet;
    sheet.setAutoFillBackground(true);
    QPalette pal = sheet.palette();
    pal.setColor(QPalette::Window, ui::color::PageBackground);
    sheet.setPalette(pal);
    auto *column = new QVBoxLayout(&sheet);
    column->setContentsMargins(stepPadding(&sheet));
    // Made up front because it goes into the StepHeader further down, which shows it beside the
    // title.
    auto *counter = new QLabel(QStringLiteral("3/20"));
    counter->setStyleSheet(QStringLiteral("color: #ECC855;"));
    if (width >= kOnboardingWideWindow) // the desktop shell's; phones get the bar
        column->addWidget(titled(QStringLiteral("JourneyTrack (índice 2, toques)"),
                                 new JourneyTrack(OnboardingOptions::steps(), 2, [](int) {})));
    column->addWidget(titled(QStringLiteral("JourneyBar (índice 2 e último)"), new JourneyBar(6, 2)));
    column->addWidget(new JourneyBar(6, 5));
    column->addWidget(titled(QStringLiteral("StepHeader com contador"),
                             new StepHeader(QStringLiteral("Competições"), QStringLiteral("Quais olimpíadas você vai encarar?"),
                                            QStringLiteral("Escolha até 20. Dá para mudar depois."), counter)));
    column->addWidget(new OnboardingSearchBox(QStringLiteral("Buscar olimpíada")));
    auto *filled = new OnboardingSearchBox(QStringLiteral("Buscar olimpíada"));
    filled->setText(QStringLiteral("mate"));
    column->addWidget(filled);
    column->addWidget(new OnboardingNote(0xE0F9, QStringLiteral("Dica: use um apelido. Seu nome real não aparece no ranking."),
                                         ui::color::TextBody));
    column->addWidget(new OnboardingNote(0xE077, QStringLiteral("Você escolheu o máximo de 20 olimpíadas."), ui::color::Warning));
    const auto &times = OnboardingOptions::dailyTime();
    // The four cards cover each pairing of selected and hovered: selected, hovered, neither, and
    // both. This reads four entries from dailyTime.
    column->addWidget(titled(QStringLiteral("ChoiceSurface: selecionado, hover, parado"), optionCard(times[0], true, false)));
    column->addWidget(optionCard(times[1], false, true));
    column->addWidget(optionCard(times[2], false, false));
    column->addWidget(optionCard(times[3], true, true));
    auto *marks = new QWidget;
    auto *row = new QHBoxLayout(marks);
    row->setContentsMargins(0, 0, 0, 0);
    // The four marks run through both values of each of the two flags.
    row->addWidget(new SelectMark(true, false, 22));
    row->addWidget(new SelectMark(false, false, 22));
    row->addWidget(new SelectMark(true, true, 22));
    row->addWidget(new SelectMark(false, true, 22));
    row->addWidget(new IconPlate(0xE373, ui::color::Gold, 40, true));
    row->addWidget(new IconPlate(0xE373, ui::color::Gold, 40, false));
    row->addStretch();
    column->addWidget(titled(QStringLiteral("SelectMark, IconPlate"), marks));
    auto *gauges = new QWidget;
    auto *gaugeRow = new QHBoxLayout(gauges);
    gaugeRow->setContentsMargins(0, 0, 0, 0);
    // Five gauges, since level 0 with no bar lit is a state of its own next to levels 1 to 4.
    for (int level = 0; level <= 4; ++level)
        gaugeRow->addWidget(new IntensityBars(level, 22));
    gaugeRow->addStretch();
    column->addWidget(titled(QStringLiteral("IntensityBars 0–4"), gauges));
    auto *statuses = new QWidget;
    auto *statusRow = new QVBoxLayout(statuses);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->addWidget(new StepStatus(0xE151, QStringLiteral("Carregando…"), {}, true));
    // The error state is given a callback that does nothing, just so that its retry shows; the
    // busy one above gets an empty callback.
    statusRow->addWidget(new StepStatus(0xE077, QStringLiteral("Erro ao carregar olimpíadas. Tente novamente."), [] {}));
    column->addWidget(titled(QStringLiteral("StepStatus: ocupado, erro com retry"), statuses));
    column->addStretch();
    // Wrapped text makes the height depend on the width, so the height is asked for at the width
    // under test; the plain size hint serves only when the layout has no such dependence.
    sheet.resize(width, sheet.hasHeightForWidth() ? sheet.heightForWidth(width) : sheet.sizeHint().height());
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    // The selected and hovered cards have changes still playing, so these are finished before the
    // picture is taken.
    settle();
    kelvra::test::saveSnapshot(&sheet, QStringLiteral("onboarding-kit-%1").arg(width));
    // Every part fits the sheet's width, down to the phone.
    for (QWidget *child : sheet.findChildren<QWidget *>()) {
        // findChildren goes through all levels, but geometry is relative to the parent, so only
        // direct children can be compared with the sheet's width. QRect's right is the last pixel
        // inside, so at 390 it may be 389 at most.
        if (child->isVisible() && child->parentWidget() == &sheet)
            QVERIFY2(child->geometry().right() < width, child->metaObject()->className());
    }
}

KELVRA_TEST_CLASS(TestOnboardingKit)
#include "tst_onboarding_kit.moc"
