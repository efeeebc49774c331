// Figures for the chat page (a plain program, smoke-run by CTest):
//   bench_ai_chat_screen
// Open: the page built at 1440 × 900 on a stored 30-message conversation with formulas
// (and 39 other stored conversations), timed until its first painted frame shows all 30
// bubbles; the median of 7 openings.
// Search: one keystroke in the history panel's search over 40 conversations (filter,
// grouping and the list rebuilt), alternating queries; the median and 95th percentile.

#include "bench/bench_smoke.h"
#include "core/app/app_paths.h"
#include "core/user/services/user_profile_service.h"
#include "features/screens/ai/controllers/ai_chat_controller.h"
#include "features/screens/ai/screens/ai_chat_screen.h"
#include "features/screens/ai/services/ai_conversation_service.h"
#include "features/screens/ai/widgets/ai_history_body.h"
#include "features/screens/ai/widgets/ai_history_panel.h"
#include "platform/ui/fonts.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kelvra;

namespace {

// Even indexes are the user's and odd ones the assistant's, so a count of 30 ends on a reply.
// Stamps start an hour ago and step by 30 seconds: message 29 falls 870 seconds after the start.
// Beyond 121 messages they would run into the future.
QList<ChatMessage> formulaMessages(int count)
{
    const QDateTime start = QDateTime::currentDateTime().addSecs(-3600);
    QList<ChatMessage> out;
    for (int i = 0; i < count; ++i) {
        ChatMessage m;
        m.role = i % 2 == 0 ? ChatRole::user : ChatRole::assistant;
        m.timestamp = start.addSecs(i * 30);
        m.content = m.role == ChatRole::user
                        ? QStringLiteral("Como resolvo a equação %1?").arg(i)
                        : QStringLiteral("**Passo %1.** Use $\\Delta = b^2 - 4ac$ e depois $x = \\frac{-b \\pm \\sqrt{\\Delta}}{2a}$.\n\n"
                                         "$$x^2 - 5x + 6 = 0 \\Rightarrow x = 2 \\text{ ou } x = 3$$\n\n- soma $= -\\frac{b}{a}$\n- produto $= \\frac{c}{a}$\n")
                              .arg(i);
        out.push_back(std::move(m));
    }
    return out;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Takes the sample at the truncated index: 200 samples give v[190], the 191st smallest. Like
// median(), it sorts its own copy and needs at least one sample.
double p95(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * 0.95))];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // Set before the session starts and before the store is used, so that both run with the data
    // folder already in place.
    AppPaths::setDataFolder(test::buildDataPath());
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    test::LocalSession session;
    // Without the backend there is nothing to measure, so the program fails with status 1 before
    // reporting any figure.
    if (!session.start()) {
        std::fprintf(stderr, "backend: %s\n", qPrintable(session.error()));
        return 1;
    }
    const QString uid = session.signUp(test::LocalSession::email("bench.screen"));
    (void)session.setProfileColumns(Json{{"xp", 900}, {"birth_year", 2000}, {"birth_month", 1}});
    (void)test::runTask(UserProfileService::instance().refresh());

    AiConversationService store;
    const QStringList subjects{QStringLiteral("Frações"), QStringLiteral("Química orgânica"), QStringLiteral("Cinemática"),
                               QStringLiteral("Redação"), QStringLiteral("Funções")};
    for (int i = 0; i < 39; ++i) {
        AiConversation other;
        other.id = QStringLiteral("outra-%1").arg(i);
        // The five subjects repeat with the index appended, so titles stay distinct while many
        // share a word: i = 7 gives 7 % 5 = 2, "Cinemática 7". A search therefore matches groups
        // of conversations rather than a single one.
        other.title = subjects[i % subjects.size()] + QStringLiteral(" %1").arg(i);
        // Each conversation is a day older than the one before, from now back to 38 days ago,
        // which spreads them over the date groups of the history list.
        other.createdAt = other.updatedAt = QDateTime::currentDateTime().addDays(-i).addSecs(i);
        other.messages = formulaMessages(30);
        (void)test::runTask(store.upsert(uid, other));
    }
    AiConversation open;
    // The same id is used to open the screen and to mark the current conversation in the history
    // body, so the three must change together.
    open.id = QStringLiteral("aberta");
    open.title = QStringLiteral("Bhaskara");
    open.createdAt = open.updatedAt = QDateTime::currentDateTime().addSecs(-60);
    open.messages = formulaMessages(30);
    (void)test::runTask(store.upsert(uid, open));

    std::vector<double> opens;
    for (int run = 0; run < 7; ++run) {
        QWidget window;
        window.resize(1440, 900);
        // The empty window is shown before the clock starts, so creating it is not part of the
        // opening time. The screen is its child and is destroyed with it at the end of each run.
        window.show();
        QElapsedTimer t;
        t.start();
        auto *screen = new AiChatScreen(std::nullopt, QStringLiteral("aberta"), std::nullopt, &window);
        screen->setGeometry(window.rect());
        screen->show();
        (void)test::waitUntil([&] { return screen->bubbles().size() == 30; }, 10000);
        (void)window.grab(); // the first frame, painted
        // Read after grab(), which paints the window into a pixmap at once, so the sample covers
        // loading, building the bubbles and painting them.
        opens.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    // Declared before the body, which is given its address, so that it is destroyed after the
    // body.
    AiSearchRequests requests;
    AiHistoryBody body({}, &requests);
    body.resize(288, 900);
    body.show();
    body.setContent(AiLayout::wide, store.listConversations(uid), QStringLiteral("aberta"));
    // Opens the search once, outside the timing, before the loop types into its field.
    body.toggleSearch();
    std::vector<double> keys;
    // Neighbouring queries differ, also where the list wraps from the empty text to "f". That
    // matters because QLineEdit signals a change only when the text really changes; a repeated
    // query would time nothing. The empty one brings back the whole list.
    const QStringList queries{QStringLiteral("f"), QStringLiteral("fr"), QStringLiteral("q"), QStringLiteral("c"), QString()};
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer t;
        t.start();
        // The field emits its change signal inside setText(), so work connected directly to it is
        // done before the clock is read.
        body.searchField()->setText(queries[i % queries.size()]);
        keys.push_back(double(t.nsecsElapsed()) / 1e6);
        // Runs the posted events, such as layout and painting, between samples, so that they
        // neither pile up nor count towards a keystroke.
        QCoreApplication::processEvents();
    }

    std::printf("open 30-message conversation to first frame at 1440x900: median %.1f ms (target < 150)\n", median(opens));
    std::printf("search keystroke over 40 conversations: median %.2f ms, p95 %.2f ms (target < 4)\n", median(keys), p95(keys));
    bench::figure("ai.chat_open_30_messages.1440x900", median(opens), 150);
    bench::figure("ai.history_search_keystroke.p95", p95(keys), 4);
    session.stop();
    return 0;
}
