// Renders the chat's messages and its empty state into PNG files:
//   render_ai_chat_bubbles [output folder]   (default: /tmp)
// ai-bubbles-<w>x<h>-<top|bottom>.png: a scripted conversation (headings, lists, a table,
// formulas, links, cards, a draft, a permission and its plan, a reply streaming), with the
// long-press menu open at 390 × 844 and the hover row shown at 1440 × 900;
// ai-empty-<w>x<h>.png: the empty chat at 390 × 844 and 1440 × 900.

#include "ai_scripted_conversation.h"
#include "features/screens/ai/widgets/ai_layout.h"
#include "features/screens/ai/widgets/chat_bubble.h"
#include "features/screens/ai/widgets/chat_bubble_actions.h"
#include "features/screens/ai/widgets/chat_empty_state.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "platform/ui/tokens.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QBoxLayout>
#include <QDir>
#include <QEnterEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <cstdio>

using namespace kelvra;

namespace {

// Builds real chat widgets from a scripted conversation and saves what they draw as pictures. The
// platform, the reduced motion and the fonts are set first, then a window is made and thrown away
// for each size. Every picture goes through one helper, which lets the window settle, grabs it and
// writes it to the shared output folder. A failed save is remembered in a shared flag and becomes
// the exit code, so the remaining pictures are still tried.
QString g_out;
bool g_ok = true;

void shot(QWidget *window, const QString &name)
{
    QTest::qWait(30);
    // The first wait lets pending layout and paint events run. Finishing the animations keeps the
    // picture from catching one midway, and the second wait handles the events this leaves behind.
    ui::AnimationDriver::instance().finishAll();
    QTest::qWait(10);
    const QString path = QStringLiteral("%1/%2.png").arg(g_out, name);
    const bool ok = window->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    // Once false the flag stays false, whatever later saves return.
    g_ok &= ok;
}

void darken(QWidget *w)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, ui::color::PageBackground);
    w->setPalette(pal);
    // Without this a plain child widget does not fill its own background, and the palette colour
    // would not show.
    w->setAutoFillBackground(true);
}

void conversation(QSize size)
{
    const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    QWidget window;
    darken(&window);
    window.resize(size);
    new AiLayoutScope(&window, aiLayoutForWidth(size.width()));
    auto *outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(&window);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget;
    darken(list);
    auto *column = new QVBoxLayout(list);
    // From 900 px up the margins centre a 760 px column: 340 px a side at 1440 and 132 at 1024. At
    // 390 the 16 px margins leave 358.
    const int side = size.width() >= 900 ? (size.width() - 760) / 2 : 16;
    column->setContentsMargins(side, 16, side, 16);
    column->setSpacing(18);
    const QList<ChatMessage> messages = bench::scriptedConversation();
    QList<ChatBubble *> bubbles;
    for (int i = 0; i < messages.size(); ++i) {
        ChatBubbleInputs in;
        // These indexes are positions in the scripted conversation, as are bubbles[1] and
        // bubbles[3] below. A change in the script's order has to be followed in all of them.
        in.showArtifacts = i == 1;
        in.showSimulationDraft = i == 3;
        in.showCyclePlan = i == 5;
        in.onCreateSimulation = [] {};
        in.onReviewCyclePlan = [] {};
        in.onPermission = [](const QString &) {};
        // Only finished replies get a report handler; the student's messages and the reply still
        // streaming leave it unset.
        if (messages[i].role == ChatRole::assistant && !messages[i].isProcessing)
            in.onReport = [] {};
        auto *bubble = new ChatBubble(messages[i], in, list);
        column->addWidget(bubble);
        bubbles << bubble;
    }
    // Takes the spare height, so short content stays packed at the top.
    column->addStretch(1);
    // The scroll area takes ownership of the list, which was made without a parent.
    scroll->setWidget(list);
    outer->addWidget(scroll);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    const bool wide = size.width() >= 900;
    shot(&window, QStringLiteral("ai-bubbles-%1-top").arg(tag));
    // The scroll range is known only once the window has been laid out, so this comes after the
    // show and the first picture.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
    QApplication::processEvents();
    if (wide) {
        // The pointer over the first reply's row (after the scroll, which moves it).
        if (AiHoverActions *row = bubbles[1]->assistantBubble()->hoverActions()) {
            // sendEvent delivers at once, so the event can live on the stack. The local point (4,
            // 4) is mapped to the screen only after the scroll, when the row is in its final
            // place.
            QEnterEvent e(QPointF(4, 4), QPointF(4, 4), row->mapToGlobal(QPointF(4, 4)));
            QApplication::sendEvent(row, &e);
        }
    }
    shot(&window, QStringLiteral("ai-bubbles-%1-middle").arg(tag));
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    shot(&window, QStringLiteral("ai-bubbles-%1-bottom").arg(tag));
    if (!wide) {
        // The long-press menu of the draft's reply.
        ChatBubble *target = bubbles[3];
        // Leaves 120 px of the conversation above the bubble; the scroll bar clamps the value to
        // its range.
        scroll->verticalScrollBar()->setValue(target->y() - 120);
        QApplication::processEvents();
        // Started without waiting for its end, so the picture can be taken while the menu is open.
        fireAndForget(target->openBubbleMenu(), "render menu");
        shot(&window, QStringLiteral("ai-bubbles-%1-menu").arg(tag));
    }
}

void emptyChat(QSize size)
{
    QWidget window;
    darken(&window);
    window.resize(size);
    auto *outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new ChatEmptyState([](const QString &) {}, QStringLiteral("  Beatriz Souza"), &window));
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    shot(&window, QStringLiteral("ai-empty-%1x%2").arg(size.width()).arg(size.height()));
}

} // namespace

int main(int argc, char **argv)
{
    // A platform already set in the environment wins. This must come before QApplication, which
    // picks its platform when constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QDir().mkpath(g_out);
    ui::Motion::setReduced(true);
    // Fonts need the application object, and they are loaded before any window so that text is
    // measured with them.
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    // 1024 and 1440 take the wide path with the hover row and give three pictures each; 390 adds
    // the menu and gives four.
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)})
        conversation(size);
    for (const QSize size : {QSize(390, 844), QSize(1440, 900)})
        emptyChat(size);
    return g_ok ? 0 : 1;
}
