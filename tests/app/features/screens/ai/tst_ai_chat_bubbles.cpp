// The chat's message views: what a bubble shows for a table of messages on both layouts
// (read through accessible names), the student's pictures and chips, the hover row and its
// copied state, the compact layout's long-press menu and the clipboard holding the
// Markdown source, a streaming reply updated in place, and link taps as a table against a
// real router and a recording URL opener.

#include "features/screens/ai/widgets/ai_dropdown.h"
#include "features/screens/ai/widgets/ai_layout.h"
#include "features/screens/ai/widgets/ai_markdown_content.h"
#include "features/screens/ai/widgets/ai_permission_card.h"
#include "features/screens/ai/widgets/chat_attachments.h"
#include "features/screens/ai/widgets/chat_bubble.h"
#include "features/screens/ai/widgets/chat_bubble_actions.h"
#include "features/screens/ai/widgets/chat_user_bubble.h"
#include "features/screens/study_cycle/widgets/study_cycle_plan_sheet.h"
#include "core/widgets/full_screen_zoom_image_bytes.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/system/clipboard.h"
#include "platform/system/haptics.h"
#include "platform/system/url_opener.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/motion.h"
#include "support/manual_timers.h"
#include "support/multi_test.h"
#include "support/test_paths.h"
#include "support/toast_log.h"

#include <QAccessible>
#include <QBuffer>
#include <QEnterEvent>
#include <QImage>
#include <QLineEdit>
#include <QTest>

using namespace kelvra;

namespace {

// The heading comes first because the composition rows compare the first line of the text's
// accessible name, "Velocidade média". The inline and block formulas let the clipboard tests tell
// Markdown source from rendered text.
constexpr char kReply[] = "## Velocidade média\n\nA velocidade é $v = \\frac{\\Delta s}{\\Delta t}$.\n\n$$x = x_0 + vt$$";

// Only selectionClick is counted. A long press that used one of the other two effects would leave
// the count at 0 and fail the test.
struct Clicks final : system::Haptics {
    int clicks = 0;
    void mediumImpact() override {}
    void vibrate() override {}
    void selectionClick() override { ++clicks; }
};

// A solid picture encoded in memory. Different colours give different bytes, which the hero tag
// comparison relies on.
QByteArray png(QColor color)
{
    QImage image(120, 60, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ChatMessage assistant(const QString &text, bool processing = false)
{
    ChatMessage m;
    m.role = ChatRole::assistant;
    m.content = text;
    m.isProcessing = processing;
    return m;
}

// A ready plan to create a group, with no permission attached; message() adds the request and its
// outcome for the kinds that need them.
StudyCyclePlan plan()
{
    StudyCyclePlan p;
    p.kind = StudyCyclePlanKind::createGroup;
    p.rationale = QStringLiteral("Um ciclo para a OBMEP.");
    p.ready = true;
    StudyCyclePlanGroup g;
    g.label = QStringLiteral("OBMEP");
    p.group = g;
    return p;
}

// Shared by the asked, granted and denied plans, which differ in outcome alone. The title "Criar
// um grupo" is the part that shows up in the open request's accessible name.
const AiPermissionRequest kPermission{QStringLiteral("cycle.create_group"), QStringLiteral("Criar um grupo"),
                                      QStringLiteral("Um grupo novo entra na sua semana."), true, true};

// A message of the composition table by name.
ChatMessage message(const QString &kind)
{
    // Every kind starts as a finished assistant reply and is changed from there. "finished"
    // matches no branch and comes out as it is, and so would a misspelt kind, which would then be
    // tested as a plain reply.
    ChatMessage m = assistant(QString::fromUtf8(kReply));
    if (kind == u"user text") {
        m.role = ChatRole::user;
        m.content = QStringLiteral("Me explica **isso**?");
    } else if (kind == u"user pictures") {
        m.role = ChatRole::user;
        // With the text emptied, the bubble has pictures and a chip but no text bubble, which the
        // stacking test depends on.
        m.content.clear();
        m.images = {png(Qt::red), png(Qt::blue)};
        m.questionAttachments = {{QStringLiteral("olympiad"), QStringLiteral("1"), QStringLiteral("OBMEP 2024"), {}}};
    } else if (kind == u"processing") {
        m = assistant(QString(), true);
    } else if (kind == u"processing with steps") {
        m = assistant(QString(), true);
        m.steps = {{QStringLiteral("contexto"), QStringLiteral("Lendo seu contexto")}};
    } else if (kind == u"streaming text") {
        m = assistant(QStringLiteral("Começando"), true);
        m.steps = {{QStringLiteral("contexto"), QStringLiteral("Lendo seu contexto")}};
    } else if (kind == u"blank") {
        // Spaces and a line break, not an empty string: the reply must count as blank after
        // trimming.
        m = assistant(QStringLiteral("  \n "));
    } else if (kind == u"cards") {
        m.insightCards = {{QStringLiteral("a"), QStringLiteral("Acertos"), QStringLiteral("72%"), std::nullopt, QStringLiteral("green")}};
        m.suggestedRoutes = {{QStringLiteral("Abrir ciclo"), QStringLiteral("/ciclo-de-estudos"), std::nullopt}};
    } else if (kind == u"draft") {
        SimulationDraft d;
        d.title = QStringLiteral("Cinemática");
        d.questionCount = 5;
        d.ready = true;
        m.simulationDraft = d;
    } else if (kind.startsWith(u"plan")) {
        m.studyCyclePlan = plan();
        // "plan" alone gets no request. "plan asked" gets the request and matches neither outcome
        // below, so it stays open.
        if (kind != u"plan") {
            m.permission = kPermission;
            if (kind == u"plan granted")
                m.permissionOutcome = QStringLiteral("granted");
            else if (kind == u"plan denied")
                m.permissionOutcome = QStringLiteral("denied");
        }
    }
    return m;
}

// Each letter switches on one part, so "" is an older reply with no report action. The other
// callbacks are set every time, so a card missing from a row is due to the flags or the message
// and not to an absent handler.
ChatBubbleInputs inputs(const QString &flags)
{
    ChatBubbleInputs in;
    in.showArtifacts = flags.contains(u'a');
    in.showSimulationDraft = flags.contains(u'd');
    in.showCyclePlan = flags.contains(u'p');
    if (flags.contains(u'r'))
        in.onReport = [] {};
    in.onPermission = [](const QString &) {};
    in.onCreateSimulation = [] {};
    in.onReviewCyclePlan = [] {};
    return in;
}

QString nameOf(QWidget *w)
{
    // The accessible interface is asked first because a view can compute its name there, as the
    // text view does with its plain text. The widget's own property serves when there is no
    // interface.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : w->accessibleName();
}

// Names are listed in a fixed order: for a student's message pictures, chips, then text; for a
// reply, the bubble's own order of pieces. A chip is entered as the bare word "chip", so the rows
// check how many there are and not their labels.
QStringList pieceNames(const ChatBubble &bubble)
{
    QStringList names;
    if (AiUserBubble *u = bubble.userBubble()) {
        for (auto *t : u->thumbs())
            names << nameOf(t);
        for (qsizetype i = 0; i < u->chips().size(); ++i)
            names << QStringLiteral("chip");
        if (u->textBubble())
            names << nameOf(u->textBubble());
        return names;
    }
    for (QWidget *w : bubble.assistantBubble()->pieces())
        names << nameOf(w);
    return names;
}

// A window of the given width holding one bubble inside a layout scope.
struct BubbleHost {
    // Declared before the scope because members are initialised in this order and the scope takes
    // the window as its parent. The scope and the bubbles are children of the window and go with
    // it.
    QWidget window;
    AiLayoutScope *scope;
    explicit BubbleHost(int width, int height = 844) : scope(new AiLayoutScope(&window, aiLayoutForWidth(width)))
    {
        window.resize(width, height);
    }
    ChatBubble *hold(ChatMessage m, ChatBubbleInputs in)
    {
        auto *bubble = new ChatBubble(std::move(m), std::move(in), &window);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        fit(bubble);
        return bubble;
    }
    // No layout manages the view, so its height is worked out here from the width left after 16 on
    // each side: 358 for a 390 window, 1408 for 1440. Call it again after a change that alters the
    // bubble's pieces, or the old geometry stays.
    void fit(QWidget *view)
    {
        const int w = window.width() - 32;
        view->setGeometry(16, 16, w, view->heightForWidth(w));
        view->show();
        // Each nested layout settles on its own posted request: a few turns of the loop.
        for (int i = 0; i < 4; ++i)
            QApplication::processEvents();
    }
};

// A route that is closing remains a child of the window until its exit ends, so counting children
// alone would report a menu that has already been dismissed.
QList<ui::ModalRoute *> openMenus(QWidget *window)
{
    QList<ui::ModalRoute *> open;
    for (ui::ModalRoute *route : window->findChildren<ui::ModalRoute *>())
        if (!route->isClosing())
            open << route;
    return open;
}

QStringList itemLabels(ui::ModalRoute *route)
{
    QStringList labels;
    for (AiDropdownItem *item : route->content()->findChildren<AiDropdownItem *>())
        labels << item->spec().label;
    return labels;
}

void enter(QWidget *w)
{
    // The event is sent straight to the widget, so the test does not depend on where the real
    // pointer is. Finishing the animations at once lets the callers compare opacity with exactly
    // 1.0, and with 0.0 after leave().
    QEnterEvent e(QPointF(2, 2), w->mapTo(w->window(), QPointF(2, 2)), w->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(w, &e);
    ui::AnimationDriver::instance().finishAll();
}

void leave(QWidget *w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
    ui::AnimationDriver::instance().finishAll();
}

} // namespace

class TestAiChatBubbles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void composition_data();
    void composition();
    void userPicturesAndChipsStackWithTheirGaps();
    void userTextStaysTypedWithinItsShare();
    void aPictureOpensFullScreenAfterItsDelay();
    void hoverRowAndCopiedState();
    void aFailedCopySaysSo();
    void longPressMenuOnCompactOnly();
    void streamingReplyStaysInPlace();
    void aBubbleBuiltApartFollowsItsScope();
    void linkTaps_data();
    void linkTaps();
};

void TestAiChatBubbles::initTestCase()
{
    QVERIFY(ui::loadKitFonts(test::buildDataPath(u"fonts")));
    // Motion is a process-wide setting, so it is set here instead of being taken as some earlier
    // test left it.
    ui::Motion::setReduced(false);
}

void TestAiChatBubbles::cleanup()
{
    ui::AnimationDriver::instance().finishAll();
}

void TestAiChatBubbles::composition_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("flags"); // a artifacts, d draft, p plan, r report
    QTest::addColumn<int>("width");
    // The expected accessible names in the order the bubble lists its pieces. An empty list means
    // the bubble shows nothing besides its avatar.
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<bool>("longPress");

    const QString text = QStringLiteral("Velocidade média");
    const QString actions = QStringLiteral("Ações da resposta");
    const QString steps = QStringLiteral("Etapas da resposta");
    // Taken from the sheet itself, so a change in its wording does not break these rows.
    const QString planTitle = StudyCyclePlanSheet::titleFor(StudyCyclePlanKind::createGroup);
    const QString asked = QStringLiteral("Ciclo de Estudos: Criar um grupo");
    // The text's accessible name is its whole plain text; the rows compare its first line.
    QTest::newRow("user text, compact") << "user text" << "" << 390 << QStringList{QStringLiteral("Me explica **isso**?")} << false;
    QTest::newRow("user text, wide") << "user text" << "r" << 1440 << QStringList{QStringLiteral("Me explica **isso**?")} << false;
    QTest::newRow("user pictures and a question") << "user pictures" << "" << 390
                                                 << QStringList{QStringLiteral("Imagem enviada"), QStringLiteral("Imagem enviada"),
                                                                QStringLiteral("chip")}
                                                 << false;
    QTest::newRow("processing, nothing yet") << "processing" << "r" << 390 << QStringList{} << false;
    // The report flag is set here, yet neither the actions row nor the long press appears: both
    // wait until the reply is finished.
    QTest::newRow("processing with steps, wide") << "processing with steps" << "r" << 1440 << QStringList{steps} << false;
    QTest::newRow("streaming text, wide") << "streaming text" << "r" << 1440 << QStringList{steps, QStringLiteral("Começando")} << false;
    // The same message on both layouts. Compact offers the long-press menu and no actions row,
    // wide the reverse, so the actions are reachable in exactly one way.
    QTest::newRow("finished, compact") << "finished" << "r" << 390 << QStringList{text} << true;
    QTest::newRow("finished, wide") << "finished" << "r" << 1440 << QStringList{text, actions} << false;
    QTest::newRow("blank reply, compact") << "blank" << "r" << 390 << QStringList{} << false;
    QTest::newRow("blank reply, wide") << "blank" << "r" << 1440 << QStringList{} << false;
    // The insight card and the suggested route add one piece between them. Without the "a" flag in
    // the next row the same message loses that piece and keeps its text.
    QTest::newRow("cards shown") << "cards" << "a" << 1024 << QStringList{text, QStringLiteral("Destaques da resposta"), actions} << false;
    QTest::newRow("cards of an older reply") << "cards" << "" << 1024 << QStringList{text, actions} << false;
    QTest::newRow("draft shown") << "draft" << "d" << 390 << QStringList{text, QStringLiteral("Cinemática")} << true;
    QTest::newRow("draft of an older reply") << "draft" << "" << 390 << QStringList{text} << true;
    QTest::newRow("plan without a request") << "plan" << "p" << 390 << QStringList{text, planTitle} << true;
    // The plan flag is on, but an open request takes the plan's place. Granting shows the outcome
    // with the plan after it; denying shows the outcome alone.
    QTest::newRow("plan behind an open request") << "plan asked" << "p" << 390 << QStringList{text, asked} << true;
    QTest::newRow("plan after granting") << "plan granted" << "p" << 1440
                                         << QStringList{text, QStringLiteral("Aplicado"), planTitle, actions} << false;
    QTest::newRow("plan after denying") << "plan denied" << "p" << 1440
                                        << QStringList{text, QStringLiteral("Você recusou"), actions} << false;
    // With the plan flag off the request is still there, so an unanswered question does not vanish
    // when newer replies arrive.
    QTest::newRow("request on an older plan reply") << "plan asked" << "" << 390 << QStringList{text, asked} << true;
}

void TestAiChatBubbles::composition()
{
    QFETCH(QString, kind);
    QFETCH(QString, flags);
    QFETCH(int, width);
    QFETCH(QStringList, pieces);
    QFETCH(bool, longPress);
    BubbleHost host(width);
    ChatBubble *bubble = host.hold(message(kind), inputs(flags));
    QStringList names = pieceNames(*bubble);
    // An accessible name can hold the whole reply over many lines. Cutting at the first line break
    // leaves "Velocidade média", and single-line names pass through unchanged.
    for (QString &n : names)
        n = n.section(u'\n', 0, 0);
    QCOMPARE(names, pieces);
    QCOMPARE(bubble->hasLongPressMenu(), longPress);
    // Null for a student's message, which has no avatar; those rows end with the checks above.
    if (AiAssistantBubble *a = bubble->assistantBubble()) {
        for (QWidget *piece : a->pieces())
            QVERIFY2(piece->isVisible() && piece->height() > 0, qPrintable(nameOf(piece))); // each takes its space
        QCOMPARE(a->avatar()->isProcessing(), bubble->message().isProcessing);
        QVERIFY(a->avatar()->geometry().top() >= AiAvatar::kTopOffset);
    }
}

void TestAiChatBubbles::userPicturesAndChipsStackWithTheirGaps()
{
    BubbleHost host(390);
    ChatBubble *bubble = host.hold(message(QStringLiteral("user pictures")), {});
    AiUserBubble *user = bubble->userBubble();
    QVERIFY(user && !user->textBubble());
    const QList<AiMessageImageThumb *> thumbs = user->thumbs();
    const QList<QuestionAttachmentChip *> chips = user->chips();
    QCOMPARE(thumbs.size(), 2);
    QCOMPARE(chips.size(), 1);
    QCOMPARE(thumbs[0]->height(), AiMessageImageThumb::kSide);
    // One row, 6 apart, right-aligned; the chips 6 below; nothing below the chips.
    QCOMPARE(thumbs[1]->geometry().left() - thumbs[0]->geometry().right() - 1, AiUserBubble::kGap);
    QCOMPARE(thumbs[1]->geometry().right() + 1, user->width());
    QCOMPARE(chips[0]->geometry().top(), thumbs[0]->geometry().bottom() + 1 + AiUserBubble::kGap);
    QCOMPARE(chips[0]->geometry().right() + 1, user->width());
    // The bubble ends exactly at the chips, so the missing text bubble leaves no trailing gap
    // behind.
    QCOMPARE(user->height(), chips[0]->geometry().bottom() + 1);
    // Each picture's tag names its bytes; two pictures, two tags.
    QVERIFY(thumbs[0]->heroTag().startsWith(QStringLiteral("msg_img_")));
    QVERIFY(thumbs[0]->heroTag() != thumbs[1]->heroTag());
}

void TestAiChatBubbles::userTextStaysTypedWithinItsShare()
{
    ChatMessage m;
    m.role = ChatRole::user;
    // The leading "#" would become a heading if the text were read as Markdown. Eighty repeats of
    // an eight-character word make 640 characters, enough to push the bubble to its widest.
    m.content = QStringLiteral("# Não é título\n") + QString(QStringLiteral("palavra ")).repeated(80);
    m.images = {png(Qt::green)};
    BubbleHost host(1440, 900);
    ChatBubble *bubble = host.hold(m, {});
    AiUserTextBubble *text = bubble->userBubble()->textBubble();
    QVERIFY(text);
    QCOMPARE(text->text(), m.content); // as typed: no Markdown
    // The share is taken of the 1440 window. The lower bound below keeps the check from passing on
    // a bubble that stays narrow whatever its text.
    QVERIFY(text->width() <= int(1440 * AiUserBubble::kMaxWidthShare));
    QVERIFY(text->width() > 1000);
    QCOMPARE(text->geometry().right() + 1, bubble->userBubble()->width());
    QCOMPARE(text->geometry().top(), bubble->userBubble()->thumbs().first()->geometry().bottom() + 1 + AiUserBubble::kGap);
}

void TestAiChatBubbles::aPictureOpensFullScreenAfterItsDelay()
{
    // Declared ahead of the router and the navigator, as the message and the inputs are: the
    // thumbnails use the timers and the route builder holds the other two by reference, so all
    // three must be destroyed later than the page.
    test::ManualTimers timers;
    ChatMessage m = message(QStringLiteral("user pictures"));
    ChatBubbleInputs in;
    in.timers = &timers;
    // The picture opens as a page on top of the chat, so this test needs a real router and
    // navigator where the others make do with a bare window.
    Router router(RouterConfig{.routes = {{.path = "/ai-chat",
                                           .builder = [&](const RouteState &) -> QWidget * {
                                               auto *page = new QWidget;
                                               auto *field = new QLineEdit(page);
                                               field->setObjectName(QStringLiteral("field"));
                                               auto *bubble = new ChatBubble(m, in, page);
                                               bubble->setGeometry(0, 40, 390, bubble->heightForWidth(390));
                                               return page;
                                           }}},
                               .initialLocation = QStringLiteral("/ai-chat")});
    Navigator nav(&router);
    nav.resize(390, 844);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    nav.activateWindow();
    auto *field = nav.findChild<QLineEdit *>(QStringLiteral("field"));
    field->setFocus();
    // Focus takes effect once the window is active, and activation arrives from the window system
    // some time later, hence the retry.
    QTRY_VERIFY(field->hasFocus());
    const QList<AiMessageImageThumb *> thumbs = nav.findChildren<AiMessageImageThumb *>();
    QCOMPARE(thumbs.size(), 2);
    // Kept to recognise the chat page again: nothing may cover it before the delay, and closing
    // the picture must come back to this same object.
    QWidget *page = router.topWidget();
    // The focus goes at once; the page waits 50 ms.
    QTest::mouseClick(thumbs[1], Qt::LeftButton);
    QVERIFY(!field->hasFocus());
    // One millisecond short of the delay nothing may open, and the next millisecond opens the
    // page. Testing both sides pins the delay exactly.
    timers.advance(AiMessageImageThumb::kOpenDelay.count() - 1);
    QCOMPARE(router.topWidget(), page);
    timers.advance(1);
    QTRY_VERIFY(qobject_cast<FullScreenZoomImageBytes *>(router.topWidget()));
    // The tags must match for the picture to fly from its thumbnail, and the match also proves
    // that the second picture opened and not the first.
    QCOMPARE(qobject_cast<FullScreenZoomImageBytes *>(router.topWidget())->heroTag(), thumbs[1]->heroTag());
    static_cast<FullScreenZoomImage *>(router.topWidget())->closeScreen();
    ui::AnimationDriver::instance().finishAll();
    QTRY_COMPARE(router.topWidget(), page);
    // A bubble rebuilt (its thumbnail gone) before the delay opens nothing.
    QTest::mouseClick(thumbs[0], Qt::LeftButton);
    // Deleting the bubble takes its thumbnails along, so the pointers in thumbs dangle from here
    // on. The rest of the test looks at the router alone.
    delete nav.findChild<ChatBubble *>();
    timers.advance(AiMessageImageThumb::kOpenDelay.count());
    // Gives a wrongly opened page the chance to appear before the router is checked.
    QApplication::processEvents();
    QCOMPARE(router.topWidget(), page);
}

void TestAiChatBubbles::hoverRowAndCopiedState()
{
    system::RecordingClipboard clipboard;
    // The seam puts the recording clipboard in place for as long as it lives. Being declared
    // second, it is destroyed first, so the backend is swapped back while the recorder still
    // exists.
    system::ScopedSeam<system::ClipboardBackend> seam(clipboard);
    BubbleHost host(1440, 900);
    ChatBubble *bubble = host.hold(message(QStringLiteral("finished")), inputs(QStringLiteral("r")));
    // Attached before the click, so the toast is recorded when it appears.
    test::ToastLog toasts(&host.window);
    AiHoverActions *row = bubble->assistantBubble()->hoverActions();
    QVERIFY(row);
    // Transparent but keeping its space until the pointer is over it.
    QCOMPARE(row->opacity(), 0.0);
    QVERIFY(row->height() > 0);
    QVERIFY(row->reportAction());
    enter(row);
    QCOMPARE(row->opacity(), 1.0);
    QCOMPARE(row->copyAction()->label(), QStringLiteral("Copiar"));
    QTest::mouseClick(row->copyAction(), Qt::LeftButton);
    QCOMPARE(clipboard.texts, QList<QString>{QString::fromUtf8(kReply)}); // the Markdown source, formulas as typed
    QCOMPARE(row->copyAction()->label(), QStringLiteral("Copiado"));
    QCOMPARE(row->copyAction()->accessibleName(), QStringLiteral("Copiado"));
    QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("ok: Resposta copiada.")});
    // Leaving clears both; back over the row it reads "Copiar" again.
    leave(row);
    QCOMPARE(row->opacity(), 0.0);
    QVERIFY(!row->isCopied());
    enter(row);
    QCOMPARE(row->copyAction()->label(), QStringLiteral("Copiar"));

    // A new window, with no toast over the row.
    BubbleHost other(1440, 900);
    int reports = 0;
    ChatBubbleInputs in = inputs(QString());
    in.onReport = [&reports] { ++reports; };
    bubble = other.hold(message(QStringLiteral("finished")), inputs(QString()));
    // The bubble was first built without a report action and receives it through an update with an
    // unchanged message. The update has to reach the row even though the text is the same.
    bubble->setMessage(message(QStringLiteral("finished")), in);
    // The pieces may be new after the update, so they are placed again before the pointer events,
    // and the row is fetched from the bubble afresh.
    other.fit(bubble);
    AiHoverActions *again = bubble->assistantBubble()->hoverActions();
    enter(again);
    QTest::mouseClick(again->reportAction(), Qt::LeftButton);
    QCOMPARE(reports, 1);
    bubble->setMessage(message(QStringLiteral("finished")), inputs(QString()));
    QVERIFY(!bubble->assistantBubble()->hoverActions()->reportAction()); // no action, no "Denunciar"
}

void TestAiChatBubbles::aFailedCopySaysSo()
{
    system::RecordingClipboard clipboard;
    // The write is refused from the start. The row must then keep "Copiar" and not claim a copy
    // that did not happen, and the toast reports the failure.
    clipboard.writesSucceed = false;
    system::ScopedSeam<system::ClipboardBackend> seam(clipboard);
    BubbleHost host(1440, 900);
    ChatBubble *bubble = host.hold(message(QStringLiteral("finished")), inputs(QString()));
    test::ToastLog toasts(&host.window);
    AiHoverActions *row = bubble->assistantBubble()->hoverActions();
    enter(row);
    QTest::mouseClick(row->copyAction(), Qt::LeftButton);
    QCOMPARE(row->copyAction()->label(), QStringLiteral("Copiar"));
    QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("erro: Não foi possível copiar a resposta.")});
}

void TestAiChatBubbles::longPressMenuOnCompactOnly()
{
    system::RecordingClipboard clipboard;
    system::ScopedSeam<system::ClipboardBackend> clipSeam(clipboard);
    Clicks haptics;
    system::ScopedSeam<system::Haptics> hapticSeam(haptics);
    test::ManualTimers timers;

    // The compact pass comes first and goes through both menus. The wide pass repeats the same
    // press and expects nothing, with the click count set back to 0 in between.
    for (const int width : {390, 1440}) {
        BubbleHost host(width);
        ChatBubbleInputs in = inputs(QStringLiteral("r"));
        in.timers = &timers;
        ChatBubble *bubble = host.hold(message(QStringLiteral("finished")), in);
        QWidget *text = bubble->assistantBubble()->content();
        // The button stays down while the manual time advances, so the timer alone decides when
        // the press becomes a long one.
        QTest::mousePress(text, Qt::LeftButton, {}, QPoint(20, 10));
        timers.advance(ChatBubble::kLongPress.count() - 1);
        QVERIFY(openMenus(&host.window).isEmpty());
        timers.advance(1);
        QApplication::processEvents();
        if (width >= 900) {
            // The wide layout has the hover row instead: a long press does nothing.
            QVERIFY(openMenus(&host.window).isEmpty());
            QCOMPARE(haptics.clicks, 0);
            // Releasing before moving on keeps Qt from carrying a held button into whatever
            // follows.
            QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(20, 10));
            continue;
        }
        QTRY_COMPARE(openMenus(&host.window).size(), 1);
        QCOMPARE(haptics.clicks, 1);
        auto *route = qobject_cast<AiDropdownRoute *>(openMenus(&host.window).first());
        QVERIFY(route);
        QCOMPARE(route->cardGeometry().width(), ChatBubble::kMenuWidth);
        QCOMPARE(route->placement().side, AiDropdownSide::below);
        QCOMPARE(itemLabels(route), (QStringList{QStringLiteral("Copiar resposta"), QStringLiteral("Denunciar resposta")}));
        // The release comes after the menu has opened and must not dismiss it or pick an item; the
        // click on the copy row below relies on the menu still being there.
        QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(20, 10));
        test::ToastLog toasts(&host.window);
        QTest::mouseClick(route->content()->findChildren<AiDropdownItem *>().first(), Qt::LeftButton);
        QCOMPARE(clipboard.texts, QList<QString>{QString::fromUtf8(kReply)});
        QTRY_COMPARE(toasts.shown, QStringList{QStringLiteral("ok: Resposta copiada.")});
        ui::AnimationDriver::instance().finishAll();
        QTRY_VERIFY(openMenus(&host.window).isEmpty());

        // Without a report action the menu has the copy row only; a press that moves
        // away is a drag, not a long press. (A new window: no toast over the text.)
        BubbleHost other(width);
        ChatBubbleInputs plain = inputs(QString());
        plain.timers = &timers;
        bubble = other.hold(message(QStringLiteral("finished")), plain);
        text = bubble->assistantBubble()->content();
        QTest::mousePress(text, Qt::LeftButton, {}, QPoint(20, 10));
        // The pointer travels from (20, 10) to (60, 14), 40 pixels sideways, which is enough to
        // call off the pending long press. The full delay then passes with no menu.
        QTest::mouseMove(text, QPoint(60, 14));
        timers.advance(ChatBubble::kLongPress.count());
        QVERIFY(openMenus(&other.window).isEmpty());
        QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(60, 14));
        QTest::mousePress(text, Qt::LeftButton, {}, QPoint(20, 10));
        timers.advance(ChatBubble::kLongPress.count());
        QTRY_COMPARE(openMenus(&other.window).size(), 1);
        QCOMPARE(itemLabels(openMenus(&other.window).first()), QStringList{QStringLiteral("Copiar resposta")});
        QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseClick(openMenus(&other.window).first(), Qt::LeftButton, {}, QPoint(2, 2)); // outside the card
        ui::AnimationDriver::instance().finishAll();
        QTRY_VERIFY(openMenus(&other.window).isEmpty());
        // The second window's long press has clicked as well. Without this reset the wide pass
        // would find an old count and fail.
        haptics.clicks = 0;
    }
}

void TestAiChatBubbles::streamingReplyStaysInPlace()
{
    BubbleHost host(1440, 900);
    ChatMessage m = message(QStringLiteral("streaming text"));
    ChatBubble *bubble = host.hold(m, inputs(QStringLiteral("r")));
    AiMarkdownContent *content = bubble->assistantBubble()->content();
    // Both heights are asked for at the same made-up width, so the comparison further down shows
    // the growth of the text and not a change in geometry.
    const int before = bubble->heightForWidth(1000);
    for (int i = 0; i < 5; ++i) {
        // Each round appends to the message and hands over the whole text so far, not just the new
        // part. The formulas run from x^0 to x^4.
        m.content += QStringLiteral("\n\nMais um parágrafo com $x^%1$ e um pouco de texto para quebrar a linha.").arg(i);
        bubble->setMessage(m, inputs(QStringLiteral("r")));
    }
    // One build is the initial one, so the five updates rebuilt nothing. The same content pointer
    // below confirms that the view was updated in place.
    QCOMPARE(bubble->builds(), 1);
    QCOMPARE(bubble->assistantBubble()->content(), content);
    QCOMPARE(content->markdown(), m.content);
    QVERIFY(bubble->heightForWidth(1000) > before);
    // The finished reply is built anew, now with its hover row.
    m.isProcessing = false;
    bubble->setMessage(m, inputs(QStringLiteral("r")));
    QCOMPARE(bubble->builds(), 2);
    QVERIFY(bubble->assistantBubble()->hoverActions());
}

void TestAiChatBubbles::aBubbleBuiltApartFollowsItsScope()
{
    // Built in a list that has no window yet (compact by the 900 rule), then shown in a
    // wide chat: the hover row replaces the long press; a switch of the scope follows.
    BubbleHost host(1440, 900);
    // With no parent there is no scope to find, so the bubble has to choose a layout by itself
    // until it is placed in a window.
    auto *list = new QWidget;
    auto *bubble = new ChatBubble(message(QStringLiteral("finished")), inputs(QStringLiteral("r")), list);
    QVERIFY(bubble->hasLongPressMenu());
    // Hands the list to the window, which now owns it, and puts the bubble under the window's
    // layout scope. Qt hides a widget when its parent changes, so it has to be shown again.
    list->setParent(&host.window);
    host.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host.window));
    host.fit(list);
    list->show();
    QApplication::processEvents();
    QCOMPARE(bubble->layout(), AiLayout::wide);
    QVERIFY(!bubble->hasLongPressMenu());
    QVERIFY(bubble->assistantBubble()->hoverActions());
    // The window is still 1440 wide, so the change to compact can come from the scope alone. The
    // bubble must swap its hover row for the long press without being handed a new message.
    host.scope->setLayout(AiLayout::compact);
    QVERIFY(bubble->hasLongPressMenu());
    QVERIFY(!bubble->assistantBubble()->hoverActions());
}

void TestAiChatBubbles::linkTaps_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("isLink");
    // A link that must lead nowhere expects the chat's location and an empty list of opened
    // addresses. Checking one without the other would miss a tap that went the other way.
    QTest::addColumn<QString>("location");
    QTest::addColumn<QStringList>("opened");
    const QString chat = QStringLiteral("/ai-chat");
    const QString cycle = QStringLiteral("/ciclo-de-estudos");
    QTest::newRow("app route") << "appRoute://ciclo-de-estudos" << true << cycle << QStringList{};
    QTest::newRow("app route with its slash") << "appRoute:///ciclo-de-estudos" << true << cycle << QStringList{};
    // The prefix is matched with its exact case, so this is not an app route. It is handled as an
    // outside address, and the empty list shows that its scheme is not opened.
    QTest::newRow("app route, other case: outside and refused") << "AppRoute://ciclo-de-estudos" << true << chat << QStringList{};
    QTest::newRow("no scheme") << "obmep.org.br/provas" << true << chat << QStringList{QStringLiteral("https://obmep.org.br/provas")};
    QTest::newRow("web") << "https://www.obmep.org.br" << true << chat << QStringList{QStringLiteral("https://www.obmep.org.br")};
    QTest::newRow("mail") << "mailto:contato@kelvra.com.br" << true << chat << QStringList{QStringLiteral("mailto:contato@kelvra.com.br")};
    // This target and the next never become links, so the text has nothing to tap. The test also
    // passes them straight to the tap handler.
    QTest::newRow("file scheme stays text") << "file:///etc/passwd" << false << chat << QStringList{};
    QTest::newRow("script scheme stays text") << "javascript:alert(1)" << false << chat << QStringList{};
    QTest::newRow("joining a room") << "appRoute://simulations/join/ABC123" << true << chat << QStringList{};
    QTest::newRow("guardian page") << "appRoute://responsavel" << true << chat << QStringList{};
    QTest::newRow("climbing out") << "appRoute://ciclo-de-estudos/../x" << true << chat << QStringList{};
    QTest::newRow("prefix removed once") << "appRoute://appRoute://ciclo-de-estudos" << true << chat << QStringList{};
    QTest::newRow("unknown page") << "appRoute://pagina-que-nao-existe" << true << chat << QStringList{};
}

void TestAiChatBubbles::linkTaps()
{
    QFETCH(QString, target);
    QFETCH(bool, isLink);
    QFETCH(QString, location);
    QFETCH(QStringList, opened);
    system::RecordingUrlOpener urls;
    system::ScopedSeam<system::UrlOpener> seam(urls);
    const QString text = QStringLiteral("Veja [aqui](%1) e siga.").arg(target);
    Router router(RouterConfig{.routes = {{.path = "/ai-chat",
                                           .builder = [&text](const RouteState &) -> QWidget * {
                                               return new AiMarkdownContent(text);
                                           }},
                                          {.path = "/ciclo-de-estudos",
                                           .builder = [](const RouteState &) -> QWidget * { return new QWidget; }}},
                               .initialLocation = QStringLiteral("/ai-chat")});
    Navigator nav(&router);
    nav.resize(390, 844);
    nav.show();
    QVERIFY(QTest::qWaitForWindowExposed(&nav));
    auto *view = nav.findChild<AiMarkdownContent *>();
    QVERIFY(view);
    QCOMPARE(view->linkCount(), isLink ? 1 : 0);
    if (isLink) {
        // The view keeps the target as written; turning it into a route or a web address happens
        // at the tap.
        QCOMPARE(view->linkTarget(0), target);
        view->activateLink(0);
    } else {
        AiMarkdownContent::handleLinkTap(view, target); // even handed over, nothing opens
    }
    // For the rows that stay on the chat the location already matches, so the retry below would
    // pass at once. Running the pending events first lets an unwanted navigation show itself.
    QApplication::processEvents();
    QTRY_COMPARE(router.location(), location);
    QStringList seen;
    for (const QUrl &u : urls.opened)
        seen << u.toString();
    QCOMPARE(seen, opened);
    // The two rows that reach the cycle page must replace the chat and not stack on it: one page
    // deep means going back cannot return to the chat.
    if (location != u"/ai-chat")
        QCOMPARE(router.depth(), 1); // go replaces the chat
}

KELVRA_TEST_CLASS(TestAiChatBubbles)

#include "tst_ai_chat_bubbles.moc"
