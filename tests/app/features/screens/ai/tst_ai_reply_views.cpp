// The views inside an assistant reply: the process timeline's labels and its expansion on
// both layouts (defaults, the student's choice, the label swap), the permission card's
// choices and resolved line, the draft and plan cards as tables of records → chips, texts
// and buttons, and the route chips shown or not by the chat's route rule, a tap going
// through a real router.

#include "features/screens/ai/models/ai_app_route.h"
#include "features/screens/ai/widgets/ai_layout.h"
#include "features/screens/ai/widgets/ai_permission_card.h"
#include "features/screens/ai/widgets/ai_pill.h"
#include "features/screens/ai/widgets/ai_process_timeline.h"
#include "features/screens/ai/widgets/ai_reply_artifacts.h"
#include "features/screens/ai/widgets/ai_shimmer_label.h"
#include "features/screens/ai/widgets/ai_simulation_draft_card.h"
#include "features/screens/ai/widgets/ai_study_cycle_plan_card.h"
#include "shell/app_routes.h"
#include "core/router/safe_route.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "platform/ui/pressable.h"
#include "support/manual_animation_clock.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QSignalSpy>
#include <QTest>

using namespace kelvra;

namespace {

// Keys come from the position only ("k0", "k1", ...), so two calls with lists of equal length give
// the same keys under different labels. The label swap test depends on this to make a step look
// renamed rather than new.
AiProcessTimelineInput processing(QStringList labels)
{
    AiProcessTimelineInput input;
    for (int i = 0; i < labels.size(); ++i)
        input.steps << AiProcessStep{QStringLiteral("k%1").arg(i), labels[i]};
    input.isProcessing = true;
    return input;
}

// A window of the given width holding one view inside a layout scope.
struct Host {
    // Must stay declared before scope: members are built in declaration order, and scope's
    // initializer takes this window's address.
    QWidget window;
    AiLayoutScope *scope;
    // The layout is worked out from the same width the window gets, so a test picks its layout
    // with one number: 390 for compact, 1440 for wide.
    explicit Host(int width) : scope(new AiLayoutScope(&window, aiLayoutForWidth(width))) { window.resize(width, 700); }
    // Reparenting hands the view to the window, which deletes it when the Host goes out of scope.
    // QWidget::setParent also hides the widget, so show() has to come after it. Waiting for
    // exposure matters because the tests check isVisible() and send real clicks.
    template <typename W>
    W *hold(W *view)
    {
        view->setParent(&window);
        view->show();
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        fit(view);
        return view;
    }
    // The window has no layout manager, so nothing resizes the view when its content changes. Call
    // this again after a step that changes the height, such as new input or an expansion, before
    // checking geometry or clicking inside.
    void fit(QWidget *view)
    {
        // Leaves 16 px on both sides: a 390 px window gives the view 358 px. Views whose height
        // depends on their width are asked for that width, the others use their size hint.
        const int w = window.width() - 32;
        view->setGeometry(16, 16, w, view->hasHeightForWidth() ? view->heightForWidth(w) : view->sizeHint().height());
        // Lets posted layout and resize events run now, so callers read settled geometry.
        QApplication::processEvents();
    }
};

// Hidden buttons are left out, so the result is what the student can reach, in the order of the
// list passed in. A button counts as visible only while its ancestors are shown, so the view must
// already be held by a Host.
QStringList accessibleNames(const QList<ui::Pressable *> &buttons)
{
    QStringList names;
    for (ui::Pressable *b : buttons)
        if (b->isVisible())
            names << b->accessibleName();
    return names;
}

// Unlike accessibleNames, this does not filter by visibility: a hidden pill would still show up in
// the comparison.
QStringList pillTexts(const QList<AiPill *> &pills)
{
    QStringList texts;
    for (AiPill *p : pills)
        texts << p->text();
    return texts;
}

// Builds a change that differs from its siblings only in the field name. The plan card test uses
// "weight" for one that can be applied and "colour" for one that cannot.
StudyCyclePlanChange change(const char *field)
{
    StudyCyclePlanChange c;
    c.target = QStringLiteral("group");
    c.field = QString::fromLatin1(field);
    c.to = QStringLiteral("8");
    return c;
}

} // namespace

// Qt Test runs each private slot as a test, once for each row its _data twin adds, and treats
// initTestCase and cleanup as hooks. Q_OBJECT in a .cpp file is why the .moc file is included at
// the end; without it the slots would not link.
class TestAiReplyViews : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void doneLabel_data();
    void doneLabel();
    void timelineOnTheCompactLayout();
    void timelineOnTheWideLayout();
    void timelineFoldsWhenDoneUnlessOpened();
    void timelineSwapsANewLabelAndKeepsShimmering();
    void timelineWithoutStepsTakesNoSpace();
    void shimmerGradientSweepsAcross();
    void permissionCard_data();
    void permissionCard();
    void insightCardsAndRoutes();
    void routeRule_data();
    void routeRule();
    void routeChipGoesThroughTheRouter();
    void draftCard_data();
    void draftCard();
    void draftButtonWhileCreating();
    void planCard_data();
    void planCard();
};

// Runs once before the tests, and a failure here stops them from running. The fonts come first
// because text sizes, and so the measured geometry, depend on them. Reduced motion is turned off
// so the label swap really takes time instead of depending on an earlier setting.
void TestAiReplyViews::initTestCase()
{
    QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
    ui::Motion::setReduced(false);
}

// Runs after each test function and each data row, failed ones included. The animation driver is a
// shared instance, so finishing everything here keeps a running animation from leaking into the
// next row.
void TestAiReplyViews::cleanup()
{
    ui::AnimationDriver::instance().finishAll();
}

// The rows sit on both sides of the label's limits: under 500 ms no time is shown, from 500 ms one
// decimal with a comma, from 10000 ms whole seconds.
void TestAiReplyViews::doneLabel_data()
{
    QTest::addColumn<qint64>("ms"); // -1: none
    QTest::addColumn<QString>("level");
    QTest::addColumn<QString>("label");
    QTest::newRow("none") << qint64(-1) << QString() << QStringLiteral("Como cheguei nisso");
    QTest::newRow("0") << qint64(0) << QString() << QStringLiteral("Como cheguei nisso");
    QTest::newRow("499") << qint64(499) << QString() << QStringLiteral("Como cheguei nisso");
    QTest::newRow("500") << qint64(500) << QString() << QStringLiteral("Pensou por 0,5s");
    QTest::newRow("2400") << qint64(2400) << QString() << QStringLiteral("Pensou por 2,4s");
    // The format is chosen from the raw milliseconds, not the rounded value: 9960 is below 10000,
    // so it keeps one decimal, and 9.96 rounds to "10,0s" rather than "10s".
    QTest::newRow("9960") << qint64(9960) << QString() << QStringLiteral("Pensou por 10,0s");
    QTest::newRow("10000") << qint64(10000) << QString() << QStringLiteral("Pensou por 10s");
    // 12.5 s goes up to 13, while 13.499 s in the next row stays at 13, so together they pin
    // rounding to the nearest second with halves going up.
    QTest::newRow("12500 rounds half up") << qint64(12500) << QString() << QStringLiteral("Pensou por 13s");
    QTest::newRow("13499") << qint64(13499) << QString() << QStringLiteral("Pensou por 13s");
    QTest::newRow("auto level") << qint64(2400) << QStringLiteral("Equilibrado")
                                << QStringLiteral("Pensou por 2,4s · Auto: Equilibrado");
    // The level suffix does not depend on the time: it is added to the neutral label as well.
    QTest::newRow("auto level, no time") << qint64(-1) << QStringLiteral("Rápido")
                                         << QStringLiteral("Como cheguei nisso · Auto: Rápido");
}

void TestAiReplyViews::doneLabel()
{
    QFETCH(qint64, ms);
    QFETCH(QString, level);
    QFETCH(QString, label);
    // The table uses -1 and an empty string for "absent", and both become nullopt here. Zero is
    // passed on as a real value, so the "0" row tests a measured time of 0 ms and not a missing
    // one.
    QCOMPARE(AiProcessTimeline::doneLabel(ms < 0 ? std::nullopt : std::optional<qint64>(ms),
                                          level.isEmpty() ? std::nullopt : std::optional<QString>(level)),
             label);
}

// On the compact layout a reply in progress starts folded, showing just the newest step's label.
// The test goes through a full open and close by tapping.
void TestAiReplyViews::timelineOnTheCompactLayout()
{
    Host host(390);
    auto *timeline = host.hold(new AiProcessTimeline);
    timeline->setInput(processing({QStringLiteral("A"), QStringLiteral("B")}));
    // hold() measured the timeline while it had no steps, so it must be fitted again before the
    // label can be seen and clicked.
    host.fit(timeline);
    // Only B shimmers, with a chevron: the folded label is a button.
    QVERIFY(!timeline->isExpanded());
    QVERIFY(timeline->foldedLabel()->isVisible());
    QCOMPARE(timeline->foldedLabel()->text(), QStringLiteral("B"));
    QVERIFY(timeline->foldedLabel()->isShimmering());
    QVERIFY(!timeline->header()->isVisible());
    // A tap opens the header (loading icon, B's label) and both rows, B active.
    QTest::mouseClick(timeline->foldedLabel(), Qt::LeftButton);
    // Jumps the opening animation to its end; without this reveal() could still be below 1.0 when
    // it is compared further down.
    ui::AnimationDriver::instance().finishAll();
    host.fit(timeline);
    QVERIFY(timeline->isExpanded());
    QVERIFY(timeline->header()->isVisible());
    QVERIFY(timeline->header()->isProcessing());
    QCOMPARE(timeline->header()->label(), QStringLiteral("B"));
    QVERIFY(!timeline->foldedLabel()->isVisible());
    QCOMPARE(timeline->rows().size(), 2);
    QVERIFY(!timeline->rows().at(0)->isActive());
    // Only the newest step is active while processing: with steps A and B, row 0 is already past
    // and row 1 is both active and last.
    QVERIFY(timeline->rows().at(1)->isActive() && timeline->rows().at(1)->isLast());
    QVERIFY(timeline->rows().at(1)->shimmer());
    QCOMPARE(timeline->rows().at(1)->shimmer()->text(), QStringLiteral("B"));
    QCOMPARE(timeline->reveal(), 1.0);
    // A second tap folds back to B's shimmering label.
    QTest::mouseClick(timeline->header(), Qt::LeftButton);
    // No finishAll() this time: the state and the folded label must switch at once on the tap,
    // without waiting for the closing animation.
    QVERIFY(!timeline->isExpanded());
    QVERIFY(timeline->foldedLabel()->isVisible());
    QCOMPARE(timeline->foldedLabel()->text(), QStringLiteral("B"));
}

// The wide layout starts expanded while processing, so here the first tap folds the timeline
// instead of opening it.
void TestAiReplyViews::timelineOnTheWideLayout()
{
    Host host(1440);
    auto *timeline = host.hold(new AiProcessTimeline);
    timeline->setInput(processing({QStringLiteral("Lendo seu contexto"), QStringLiteral("Buscando questões")}));
    ui::AnimationDriver::instance().finishAll();
    host.fit(timeline);
    QVERIFY(timeline->isExpanded());
    QVERIFY(timeline->header()->isVisible());
    QCOMPARE(timeline->rows().size(), 2);
    QTest::mouseClick(timeline->header(), Qt::LeftButton);
    QVERIFY(!timeline->isExpanded());
    // While processing, a folded timeline swaps its header for the shimmering label. Once done,
    // the header stays visible even when folded, as timelineFoldsWhenDoneUnlessOpened checks.
    QVERIFY(!timeline->header()->isVisible());
    QCOMPARE(timeline->foldedLabel()->text(), QStringLiteral("Buscando questões"));
    // choice() is an optional because "never tapped" differs from "tapped shut": unset lets the
    // layout's default apply, while false records the student's own fold.
    QCOMPARE(timeline->choice(), std::optional<bool>(false));
}

void TestAiReplyViews::timelineFoldsWhenDoneUnlessOpened()
{
    // Both layouts must end folded although they start differently: compact is folded from the
    // beginning, wide is open while processing and has to close by itself.
    for (int width : {390, 1440}) {
        Host host(width);
        auto *timeline = host.hold(new AiProcessTimeline);
        AiProcessTimelineInput input = processing({QStringLiteral("A"), QStringLiteral("B")});
        // The processing input has to be applied first, since the test is about moving from
        // processing to done on the same timeline, not about one created in the done state.
        timeline->setInput(input);
        input.isProcessing = false;
        input.thinkingMs = 2400;
        input.autoLevelLabel = QStringLiteral("Equilibrado");
        timeline->setInput(input);
        ui::AnimationDriver::instance().finishAll();
        QVERIFY2(!timeline->isExpanded(), qPrintable(QString::number(width)));
        QVERIFY(timeline->header()->isVisible());
        QVERIFY(!timeline->header()->isProcessing());
        QCOMPARE(timeline->header()->label(), QStringLiteral("Pensou por 2,4s · Auto: Equilibrado"));
        // 0.0 is the fully folded end of the same measure that reads 1.0 when the compact timeline
        // is open. It is reached here only because finishAll() ran after the second setInput.
        QCOMPARE(timeline->reveal(), 0.0);
        QVERIFY(!timeline->rows().at(1)->isActive());
    }
    // Opened by the student while processing: it stays open once done.
    Host host(390);
    auto *timeline = host.hold(new AiProcessTimeline);
    AiProcessTimelineInput input = processing({QStringLiteral("A")});
    timeline->setInput(input);
    // Records an explicit "open" choice, since the compact timeline starts folded. That choice
    // then outranks the automatic fold when the next input says processing has ended.
    timeline->toggle();
    input.isProcessing = false;
    timeline->setInput(input);
    QVERIFY(timeline->isExpanded());
    // This input has neither a thinking time nor a level, so the header falls back to the neutral
    // label.
    QCOMPARE(timeline->header()->label(), QStringLiteral("Como cheguei nisso"));
    // The choice holds across a layout change too.
    host.scope->setLayout(AiLayout::wide);
    QVERIFY(timeline->isExpanded());
}

void TestAiReplyViews::timelineSwapsANewLabelAndKeepsShimmering()
{
    // Time moves only when advance() is called, so the checks just before and just after the end
    // of the swap do not depend on how fast the machine is. It is created before the views so that
    // their animations start on it.
    test::ManualAnimationClock clock;
    Host host(390);
    auto *timeline = host.hold(new AiProcessTimeline);
    timeline->setInput(processing({QStringLiteral("Lendo seu contexto")}));
    AiShimmerLabel *label = timeline->foldedLabel();
    // 300 ms is longer than the 220 ms swap, so the first label has settled before the next one
    // arrives.
    clock.advance(300);
    QVERIFY(label->isShimmering());
    // Same key, new label: the text is replaced in place and slides in over 220 ms.
    AiProcessTimelineInput next = processing({QStringLiteral("Montando a explicação")});
    timeline->setInput(next);
    // The same pointer proves the label widget was reused. Both inputs hold one step, so both use
    // key "k0" and the timeline sees a renamed step.
    QCOMPARE(timeline->foldedLabel(), label);
    QCOMPARE(label->text(), QStringLiteral("Montando a explicação"));
    QVERIFY(label->isSwapping());
    // 200 ms is still inside the 220 ms slide; the 30 ms that follow bring the total to 230 ms,
    // past its end. The shimmer must outlast the swap.
    clock.advance(200);
    QVERIFY(label->isSwapping());
    clock.advance(30);
    QVERIFY(!label->isSwapping());
    QVERIFY(label->isShimmering());
    // The same text again is no swap.
    timeline->setInput(next);
    QVERIFY(!label->isSwapping());
}

// Wide and processing would normally mean expanded, so this is the case most likely to leave an
// empty header behind. With no steps the height must be 0 and both the header and the folded label
// hidden.
void TestAiReplyViews::timelineWithoutStepsTakesNoSpace()
{
    Host host(1440);
    auto *timeline = host.hold(new AiProcessTimeline);
    AiProcessTimelineInput input;
    input.isProcessing = true;
    timeline->setInput(input);
    QCOMPARE(timeline->heightForWidth(600), 0);
    QVERIFY(!timeline->header()->isVisible());
    QVERIFY(!timeline->foldedLabel()->isVisible());
}

void TestAiReplyViews::shimmerGradientSweepsAcross()
{
    // t = 0: the band sits before the left edge; t = 1: past the right edge.
    const QGradientStops start = AiShimmerLabel::gradientFor(0, 0, 100).stops();
    // The stops are clamped to the 0 to 1 range a gradient accepts. At t = 0 the whole band lies
    // to the left, so even its last stop lands on 0.0; at t = 1 the first stop lands on 1.0 in the
    // same way.
    QCOMPARE(start.first().first, 0.0);
    QCOMPARE(start.last().first, 0.0);
    const QGradientStops middle = AiShimmerLabel::gradientFor(0.5, 0, 100).stops();
    QCOMPARE(middle.size(), 3);
    // Halfway through, the band is centred at 0.5 and reaches 0.22 to each side: 0.5 - 0.22 = 0.28
    // and 0.5 + 0.22 = 0.72. The values are computed in floating point, hence the fuzzy
    // comparison.
    QVERIFY(qFuzzyCompare(middle.at(0).first, 0.28));
    QVERIFY(qFuzzyCompare(middle.at(1).first, 0.5));
    QCOMPARE(middle.at(1).second, QColor(ui::color::Accent.withAlpha(0.95)));
    QVERIFY(qFuzzyCompare(middle.at(2).first, 0.72));
    const QGradientStops end = AiShimmerLabel::gradientFor(1, 0, 100).stops();
    QCOMPARE(end.first().first, 1.0);
}

// An empty outcome means the request is still open and must offer buttons. Any outcome in the
// table removes the buttons and leaves a resolved line instead.
void TestAiReplyViews::permissionCard_data()
{
    QTest::addColumn<bool>("reversible");
    QTest::addColumn<QString>("outcome"); // empty: none
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QString>("resolved");
    const QStringList all{QStringLiteral("Sempre permitir"), QStringLiteral("Negar"), QStringLiteral("Permitir")};
    QTest::newRow("open, reversible") << true << QString() << all << QString();
    // An action that cannot be undone must not offer a standing permission, so "Sempre permitir"
    // is missing and the other two keep their order.
    QTest::newRow("open, not reversible") << false << QString() << QStringList{QStringLiteral("Negar"), QStringLiteral("Permitir")}
                                          << QString();
    QTest::newRow("granted") << true << QStringLiteral("granted") << QStringList() << QStringLiteral("Aplicado");
    QTest::newRow("denied") << true << QStringLiteral("denied") << QStringList() << QStringLiteral("Você recusou");
    // The outcome is matched exactly, case included: "Granted" is not "granted", so the card reads
    // it as a refusal rather than claiming the action was applied.
    QTest::newRow("unexpected") << true << QStringLiteral("Granted") << QStringList() << QStringLiteral("Você recusou");
}

void TestAiReplyViews::permissionCard()
{
    QFETCH(bool, reversible);
    QFETCH(QString, outcome);
    QFETCH(QStringList, controls);
    QFETCH(QString, resolved);
    QStringList choices;
    Host host(390);
    AiPermissionRequest request{QStringLiteral("cycle.adjust_availability"), QStringLiteral("Mudar sua disponibilidade"),
                                QStringLiteral("Troca as janelas de estudo da semana."), reversible, true};
    // The callback writes to choices by reference. choices is declared before host, so it outlives
    // the card that holds the callback.
    auto *card = host.hold(new AiPermissionCard(request, outcome.isEmpty() ? std::nullopt : std::optional<QString>(outcome),
                                                [&choices](const QString &c) { choices << c; }));
    const QList<ui::Pressable *> buttons = card->findChildren<ui::Pressable *>();
    QCOMPARE(accessibleNames(buttons), controls);
    // A resolved card has no buttons, so the geometry and click checks below would have nothing to
    // work on; buttons.last() on an empty list is invalid.
    if (!resolved.isEmpty()) {
        QCOMPARE(card->accessibleName(), resolved);
        return;
    }
    QCOMPARE(card->accessibleName(), QStringLiteral("Ciclo de Estudos: Mudar sua disponibilidade"));
    // Without "Sempre permitir" the two actions sit at the right edge.
    const int right = card->width() - 14;
    // QRect::right() is left + width - 1, so 1 is added to get the real edge. With the card at 358
    // px and 14 px of padding the edge is 344, and 1 px of rounding is allowed.
    QVERIFY(qAbs(buttons.last()->geometry().right() + 1 - right) <= 1);
    if (!reversible)
        QVERIFY(buttons.first()->geometry().left() > card->width() / 2);
    // One card receives a click on each of its buttons in turn. A click only reports the choice
    // and does not resolve the card, so the later buttons still answer.
    for (ui::Pressable *b : buttons)
        QTest::mouseClick(b, Qt::LeftButton);
    // Ties the captions to the values sent: "Sempre permitir" gives "always", "Negar" gives "deny"
    // and "Permitir" gives "once", which covers this request only.
    QCOMPARE(choices, reversible ? (QStringList{QStringLiteral("always"), QStringLiteral("deny"), QStringLiteral("once")})
                                 : (QStringList{QStringLiteral("deny"), QStringLiteral("once")}));
}

void TestAiReplyViews::insightCardsAndRoutes()
{
    struct Case {
        const char *accent;
        QColor colour;
    };
    // Names are matched with their case, and whatever is not recognised gets the Accent colour:
    // "Gold" and the empty string end up with the same colour as "purple".
    const Case accents[] = {{"gold", ui::color::Gold},   {"blue", ui::color::Info},     {"green", ui::color::Success},
                            {"purple", ui::color::Accent}, {"Gold", ui::color::Accent}, {"", ui::color::Accent}};
    for (const Case &c : accents)
        QVERIFY2(aiInsightAccent(QString::fromLatin1(c.accent)) == c.colour, c.accent);

    const QList<AiInsightCard> cards{{QStringLiteral("acc"), QStringLiteral("Acertos"), QStringLiteral("72%"), QStringLiteral("na semana"), QStringLiteral("green")},
                                     {QStringLiteral("str"), QStringLiteral("Sequência"), QStringLiteral("5 dias"), std::nullopt, QStringLiteral("gold")}};
    const QList<AiSuggestedRoute> routes{{QStringLiteral("Abrir ciclo"), QStringLiteral("/ciclo-de-estudos"), std::nullopt}};
    Host host(390);
    auto *both = host.hold(new AiArtifacts(cards, routes));
    QVERIFY(both->cardRow() && both->routeChips());
    QCOMPARE(both->cardRow()->cards().size(), 2);
    // Value and caption are joined with a comma for screen readers. This is the first card, which
    // has a caption; the second has none.
    QCOMPARE(both->cardRow()->cards().at(0)->accessibleDescription(), QStringLiteral("72%, na semana"));
    QCOMPARE(both->cardRow()->height(), 92);
    // QRect::bottom() is top + height - 1, so the 1 gives the real lower edge and the 8 is the
    // gap. For a 92 px row starting at y, the chips start at y + 100.
    QCOMPARE(both->routeChips()->geometry().top(), both->cardRow()->geometry().bottom() + 1 + 8);
    // Built on the stack with no window and never shown, so its size hint is checked instead of
    // its actual height.
    AiArtifacts cardsOnly(cards, {});
    QVERIFY(cardsOnly.cardRow() && !cardsOnly.routeChips());
    QCOMPARE(cardsOnly.sizeHint().height(), 92);
    AiArtifacts routesOnly({}, routes);
    QVERIFY(!routesOnly.cardRow() && routesOnly.routeChips());
    QCOMPARE(routesOnly.routeChips()->chips().at(0)->accessibleName(), QStringLiteral("Abrir ciclo"));
    // The path is well formed, but the chat may not follow it. With its only route dropped and no
    // cards, the artifacts must count as empty so that the reply does not reserve space for them.
    AiArtifacts unsafeOnly({}, {{QStringLiteral("Entrar"), QStringLiteral("/simulations/join/ABC123"), std::nullopt}});
    QVERIFY(unsafeOnly.isEmpty());
}

// Two separate rules. safeShape looks at the text of the path alone; followable also asks whether
// the chat may open that page. In these rows a path is never followable without having a safe
// shape, while several are safe in shape but still refused.
void TestAiReplyViews::routeRule_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("safeShape");
    QTest::addColumn<bool>("followable");
    QTest::newRow("study cycle") << QStringLiteral("/ciclo-de-estudos") << true << true;
    QTest::newRow("practice hub") << QStringLiteral("/praticar") << true << true;
    QTest::newRow("with a query") << QStringLiteral("/questions?attach=1&limit=2") << true << true;
    QTest::newRow("unknown page") << QStringLiteral("/nao-existe") << true << false;
    // This row and the two guardian rows have a valid shape but are refused for a chat suggestion,
    // so a reply cannot offer a chip that joins a room or opens the guardian area.
    QTest::newRow("join by code") << QStringLiteral("/simulations/join/ABC123") << true << false;
    QTest::newRow("guardian") << QStringLiteral("/responsavel") << true << false;
    QTest::newRow("guardian invite") << QStringLiteral("/responsavel/convite?t=x") << true << false;
    QTest::newRow("no leading slash") << QStringLiteral("praticar") << false << false;
    // Starts with a slash, yet a URL parser would read what follows "//" as a host name, so
    // checking the first character alone is not enough.
    QTest::newRow("double slash") << QStringLiteral("//evil.example/praticar") << false << false;
    QTest::newRow("dot dot") << QStringLiteral("/praticar/../config") << false << false;
    QTest::newRow("scheme") << QStringLiteral("/x:y") << false << false;
    QTest::newRow("space") << QStringLiteral("/ciclo de estudos") << false << false;
    // The limit is 200 characters with the leading slash included: 1 + 199 = 200 passes the shape
    // rule, and 1 + 200 = 201 in the next row fails it.
    QTest::newRow("200 characters") << QStringLiteral("/") + QString(199, QLatin1Char('a')) << true << false;
    QTest::newRow("201 characters") << QStringLiteral("/") + QString(200, QLatin1Char('a')) << false << false;
}

void TestAiReplyViews::routeRule()
{
    QFETCH(QString, path);
    QFETCH(bool, safeShape);
    QFETCH(bool, followable);
    QCOMPARE(isSafeRoute(path), safeShape);
    QCOMPARE(isFollowableAiRoute(path), followable);
}

void TestAiReplyViews::routeChipGoesThroughTheRouter()
{
    const QList<AiSuggestedRoute> routes{{QStringLiteral("Abrir ciclo"), QStringLiteral("/ciclo-de-estudos"), std::nullopt},
                                         {QStringLiteral("Entrar na sala"), QStringLiteral("/simulations/join/ABC"), std::nullopt},
                                         {QStringLiteral("Sair"), QStringLiteral("https://example.com"), std::nullopt}};
    // Makes a page builder for the router. The name is captured by value because the builder runs
    // later, after this outer lambda has returned.
    auto page = [](const char *name) {
        return [name](const RouteState &) -> QWidget * {
            auto *w = new QWidget;
            w->setObjectName(QString::fromLatin1(name));
            return w;
        };
    };
    // The chat's builder captures routes by reference and the Navigator holds a pointer to the
    // router, so the order of declaration matters: routes, then router, then nav, destroyed in
    // reverse.
    Router router(RouterConfig{.routes = {{.path = "/ai-chat",
                                           .builder = [&routes](const RouteState &) -> QWidget * {
                                               return new AiArtifacts({}, routes);
                                           }},
                                          {.path = "/ciclo-de-estudos", .builder = page("cycle")}},
                               .initialLocation = QStringLiteral("/ai-chat")});
    Navigator nav(&router);
    nav.resize(390, 844);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    // Created after the first page is up, so the initial location is not in the log and the single
    // entry expected below is the tap's own navigation.
    QSignalSpy log(&router, &Router::locationChanged);
    auto *artifacts = nav.findChild<AiArtifacts *>();
    QVERIFY(artifacts);
    const QList<AiRouteChip *> chips = artifacts->routeChips()->chips();
    QCOMPARE(chips.size(), 1); // only the path the chat may follow
    QCOMPARE(chips.first()->accessibleName(), QStringLiteral("Abrir ciclo"));
    QTest::mouseClick(chips.first(), Qt::LeftButton);
    // Polls while the event loop runs, so the test does not rely on the location changing within
    // the click itself.
    QTRY_COMPARE(router.location(), QStringLiteral("/ciclo-de-estudos"));
    QCOMPARE(log.size(), 1);
    QCOMPARE(log.first().first().toString(), QStringLiteral("/ciclo-de-estudos"));
    QCOMPARE(router.depth(), 1); // go replaces the chat
}

// The cards are built from JSON, so these rows also cover what parsing does with absent fields: no
// mode reads as "Individual" and no ready flag as not ready.
void TestAiReplyViews::draftCard_data()
{
    QTest::addColumn<QByteArray>("draftJson");
    QTest::addColumn<QByteArray>("stateJson"); // empty: no state
    QTest::addColumn<bool>("withAction");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("chips");
    QTest::addColumn<QString>("missing"); // empty: no box
    QTest::addColumn<bool>("ready");
    QTest::addColumn<QString>("button"); // empty: no button

    QTest::newRow("full and ready")
        << QByteArray(R"({"title":"Cinemática rápida","summary":"Dez questões","questionCount":10,"subject":"Física",)"
                      R"("topic":"Cinemática","olympiad":"OBF","difficulty":"MEDIUM","ready":true,"buttonLabel":"Criar agora"})")
        << QByteArray() << true << QStringLiteral("Cinemática rápida")
        << QStringList{QStringLiteral("10 questões"), QStringLiteral("Física"), QStringLiteral("Cinemática"), QStringLiteral("OBF"),
                       QStringLiteral("Médio"), QStringLiteral("Individual")}
        << QString() << true << QStringLiteral("Criar agora");
    QTest::newRow("no title, no button label, multiplayer")
        << QByteArray(R"({"mode":"multiplayer","questionCount":1,"difficulty":"easy","ready":true})") << QByteArray() << true
        << QStringLiteral("Proposta de Simulado")
        << QStringList{QStringLiteral("1 questões"), QStringLiteral("Fácil"), QStringLiteral("Multiplayer")} << QString() << true
        << QStringLiteral("Criar simulado");
    // A count of zero and an empty subject give no chip at all. A difficulty outside the known
    // names is still shown, in lower case: "Expert" becomes "expert".
    QTest::newRow("zero questions, unknown difficulty")
        << QByteArray(R"({"questionCount":0,"difficulty":"Expert","subject":""})") << QByteArray() << true
        << QStringLiteral("Proposta de Simulado") << QStringList{QStringLiteral("expert"), QStringLiteral("Individual")}
        << QString() << false << QString();
    QTest::newRow("empty difficulty, hard")
        << QByteArray(R"({"difficulty":""})") << QByteArray() << true << QStringLiteral("Proposta de Simulado")
        << QStringList{QStringLiteral("Individual")} << QString() << false << QString();
    // When a state is present, its readiness and its missing list replace the draft's instead of
    // being merged with them: "matéria" from the draft must not appear.
    QTest::newRow("state not ready beats a ready draft")
        << QByteArray(R"({"ready":true,"missingContext":["matéria"]})")
        << QByteArray(R"({"readyToCreate":false,"missingContext":["quantas questões","dificuldade"]})") << true
        << QStringLiteral("Proposta de Simulado") << QStringList{QStringLiteral("Individual")}
        << QStringLiteral("Ainda preciso saber: quantas questões, dificuldade") << false << QString();
    // An empty list in the state counts as an answer, "nothing is missing", and does not fall back
    // to the draft's list.
    QTest::newRow("state with no missing items hides the draft's")
        << QByteArray(R"({"ready":false,"missingContext":["matéria"]})") << QByteArray(R"({"readyToCreate":true,"missingContext":[]})")
        << true << QStringLiteral("Proposta de Simulado") << QStringList{QStringLiteral("Individual")} << QString() << true
        << QStringLiteral("Criar simulado");
    QTest::newRow("draft's own missing items without a state")
        << QByteArray(R"({"missingContext":["matéria"]})") << QByteArray() << true << QStringLiteral("Proposta de Simulado")
        << QStringList{QStringLiteral("Individual")} << QStringLiteral("Ainda preciso saber: matéria") << false << QString();
    // Readiness and the button are separate: the card still says it is ready, but with no action
    // to run it must not show a button.
    QTest::newRow("ready without an action: no button")
        << QByteArray(R"({"ready":true})") << QByteArray() << false << QStringLiteral("Proposta de Simulado")
        << QStringList{QStringLiteral("Individual")} << QString() << true << QString();
}

void TestAiReplyViews::draftCard()
{
    QFETCH(QByteArray, draftJson);
    QFETCH(QByteArray, stateJson);
    QFETCH(bool, withAction);
    QFETCH(QString, title);
    QFETCH(QStringList, chips);
    QFETCH(QString, missing);
    QFETCH(bool, ready);
    QFETCH(QString, button);
    const SimulationDraft draft = SimulationDraft::fromJson(Json::parse(draftJson.toStdString()));
    // Empty bytes mean that no state was sent, which is not the same as a state with empty fields:
    // only nullopt lets the draft's own values count.
    const std::optional<SimulationState> state =
        stateJson.isEmpty() ? std::nullopt : std::optional(SimulationState::fromJson(Json::parse(stateJson.toStdString())));
    int creates = 0;
    Host host(390);
    // Without an action the card gets an empty std::function, and that is how it knows to leave
    // the button out. The false before it says that no creation is running.
    auto *card = host.hold(new AiSimulationDraftCard(draft, state, false, withAction ? std::function<void()>([&creates] { ++creates; })
                                                                                     : std::function<void()>()));
    QCOMPARE(card->accessibleName(), title);
    QCOMPARE(pillTexts(card->metaChips()), chips);
    // The free function and the card's own pills must agree, so both are compared with the same
    // expected list.
    QCOMPARE(aiDraftChipTexts(draft), chips);
    QCOMPARE(card->isReady(), ready);
    QCOMPARE(card->accessibleDescription(), ready ? QStringLiteral("Pronto") : QString());
    // An absent box or button reads as an empty string, so an empty cell in the table checks that
    // the widget was not created at all.
    QCOMPARE(card->missingBox() ? card->missingBox()->accessibleName() : QString(), missing);
    QCOMPARE(card->createButton() ? card->createButton()->accessibleName() : QString(), button);
    if (card->createButton()) {
        QTest::mouseClick(card->createButton(), Qt::LeftButton);
        QCOMPARE(creates, 1);
    }
}

void TestAiReplyViews::draftButtonWhileCreating()
{
    int creates = 0;
    SimulationDraft draft;
    draft.ready = true;
    Host host(1440);
    // With the creating flag set, the button stays in place but is disabled and has another
    // caption. The action is passed in so that a click getting through would be counted.
    auto *card = host.hold(new AiSimulationDraftCard(draft, std::nullopt, true, [&creates] { ++creates; }));
    QWidget *button = card->createButton();
    QVERIFY(button);
    QCOMPARE(button->accessibleName(), QStringLiteral("Criando simulado..."));
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->cursor().shape(), Qt::ArrowCursor);
    // Two clicks stand for an impatient student: neither may start another creation while one is
    // running.
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(creates, 0);
}

// kind travels as an int and is cast back in planCard. For subjects, -1 means no group and 0 a
// group that is empty, and these give different chips. topicsEach is per subject.
void TestAiReplyViews::planCard_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("ready");
    QTest::addColumn<int>("subjects");   // -1: no group
    QTest::addColumn<int>("topicsEach");
    QTest::addColumn<int>("applicable");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QStringList>("chips");
    QTest::addColumn<bool>("canApply");

    using K = StudyCyclePlanKind;
    // planCard adds one change that cannot be applied to each plan, so this plan holds three
    // changes while the chip must say two.
    QTest::newRow("weights, two changes, no group")
        << int(K::adjustWeights) << true << -1 << 0 << 2 << QStringList() << QStringLiteral("Ajuste de pesos")
        << QStringList{QStringLiteral("2 ajustes")} << true;
    // A group with a subject is enough to apply, even without any applicable change. The topics
    // chip is the total over the subjects: 1 x 3 = 3.
    QTest::newRow("new cycle with one subject and topics")
        << int(K::createGroup) << true << 1 << 3 << 0 << QStringList() << QStringLiteral("Novo ciclo")
        << QStringList{QStringLiteral("ENEM 2026"), QStringLiteral("1 matéria"), QStringLiteral("3 conteúdos")} << true;
    // The group's label still gives a chip, but a group without subjects brings nothing to apply,
    // so the plan cannot be applied although it is ready.
    QTest::newRow("group without subjects")
        << int(K::addTopics) << true << 0 << 0 << 0 << QStringList() << QStringLiteral("Novos conteúdos")
        << QStringList{QStringLiteral("ENEM 2026")} << false;
    // Not being ready blocks applying but hides none of the chips. Two subjects with one topic
    // each give "2 conteúdos", and a single change takes the singular "1 ajuste".
    QTest::newRow("not ready still shows everything")
        << int(K::createGroup) << false << 2 << 1 << 1 << QStringList{QStringLiteral("data da prova"), QStringLiteral("horas")}
        << QStringLiteral("Novo ciclo")
        << QStringList{QStringLiteral("ENEM 2026"), QStringLiteral("2 matérias"), QStringLiteral("2 conteúdos"),
                       QStringLiteral("1 ajuste")}
        << false;
    // Ready and with an applicable change, yet still refused: the kind alone rules it out. The
    // target date row has the same numbers and can be applied.
    QTest::newRow("availability never applies here")
        << int(K::adjustAvailability) << true << -1 << 0 << 1 << QStringList() << QStringLiteral("Nova disponibilidade")
        << QStringList{QStringLiteral("1 ajuste")} << false;
    QTest::newRow("trail") << int(K::reorderTrail) << false << -1 << 0 << 0 << QStringList() << QStringLiteral("Nova ordem da trilha")
                           << QStringList() << false;
    QTest::newRow("preferences") << int(K::adjustPreferences) << false << -1 << 0 << 0 << QStringList()
                                 << QStringLiteral("Ajuste de preferências") << QStringList() << false;
    QTest::newRow("target date") << int(K::setTargetDate) << true << -1 << 0 << 1 << QStringList() << QStringLiteral("Data da prova")
                                 << QStringList{QStringLiteral("1 ajuste")} << true;
    QTest::newRow("archive") << int(K::archiveGroup) << true << -1 << 0 << 0 << QStringList() << QStringLiteral("Arquivar grupo")
                             << QStringList() << false;
    QTest::newRow("unknown") << int(K::unknown) << true << -1 << 0 << 0 << QStringList{QStringLiteral("objetivo")}
                             << QStringLiteral("Proposta") << QStringList() << false;
}

void TestAiReplyViews::planCard()
{
    QFETCH(int, kind);
    QFETCH(bool, ready);
    QFETCH(int, subjects);
    QFETCH(int, topicsEach);
    QFETCH(int, applicable);
    QFETCH(QStringList, missing);
    QFETCH(QString, title);
    QFETCH(QStringList, chips);
    QFETCH(bool, canApply);
    StudyCyclePlan plan;
    plan.kind = StudyCyclePlanKind(kind);
    plan.rationale = QStringLiteral("Você está atrasado em Física; vale pesar mais.");
    plan.ready = ready;
    plan.missingContext = missing;
    // The group stays unset for -1, so the loops below cover just the plans that have one; with 0
    // a labelled group without subjects is stored.
    if (subjects >= 0) {
        StudyCyclePlanGroup group;
        group.label = QStringLiteral("ENEM 2026");
        for (int s = 0; s < subjects; ++s) {
            StudyCyclePlanSubject subject;
            subject.name = QStringLiteral("Matéria %1").arg(s);
            for (int t = 0; t < topicsEach; ++t) {
                StudyCyclePlanTopic topic;
                topic.name = QStringLiteral("Tópico %1").arg(t);
                subject.topics << topic;
            }
            group.subjects << subject;
        }
        plan.group = group;
    }
    for (int i = 0; i < applicable; ++i)
        plan.changes << change("weight");
    // Present in each row so that counting the raw list would be caught: the adjustment chip and
    // canApply() must look at applicable changes only.
    plan.changes << change("colour"); // never applicable
    QCOMPARE(plan.canApply(), canApply);
    int reviews = 0;
    Host host(390);
    auto *card = host.hold(new AiStudyCyclePlanCard(plan, [&reviews] { ++reviews; }, &host.window));
    QCOMPARE(card->accessibleName(), title);
    QCOMPARE(pillTexts(card->chips()), chips);
    QCOMPARE(aiPlanChipTexts(plan), chips);
    // The badge follows canApply() and not the plain ready flag: the availability plan is ready
    // but must show neither the badge nor the review button.
    QCOMPARE(card->readyBadge() != nullptr, canApply);
    // The line is created only when something is missing, and its items are joined in the given
    // order: "Falta: data da prova, horas".
    QCOMPARE(card->missingLine() ? card->missingLine()->accessibleName() : QString(),
             missing.isEmpty() ? QString() : QStringLiteral("Falta: ") + missing.join(QStringLiteral(", ")));
    QCOMPARE(card->reviewButton() != nullptr, canApply);
    if (card->reviewButton()) {
        QCOMPARE(card->reviewButton()->accessibleName(), QStringLiteral("Revisar e aplicar"));
        // The click only asks for a review through the callback, and it must do so exactly once.
        QTest::mouseClick(card->reviewButton(), Qt::LeftButton);
        QCOMPARE(reviews, 1);
    }
}

KELVRA_TEST_CLASS(TestAiReplyViews)

#include "tst_ai_reply_views.moc"
