// Figures for the chat controller (a plain program, smoke-run by CTest):
//   bench_ai_chat_controller
// Deltas: a reply of 2,000 deltas fed through the controller's event handling, after 30
// earlier messages loaded from the store and with a listener of changed() reading the
// reply's length, as a screen would; the median and 95th percentile per delta.
// Saves: a 30-message conversation stored through the controller (the stop action, which
// saves, refreshes the list and prunes) beside 39 other stored conversations of 30
// messages; the median and 95th percentile per save.

#include "bench/bench_smoke.h"
#include "core/user/services/user_profile_service.h"
#include "features/screens/ai/controllers/ai_chat_controller.h"
#include "support/local_session.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kelvra;

namespace {

QList<ChatMessage> earlierMessages(int count)
{
    const QDateTime start = QDateTime::currentDateTime().addSecs(-3600);
    QList<ChatMessage> out;
    for (int i = 0; i < count; ++i) {
        ChatMessage m;
        m.role = i % 2 == 0 ? ChatRole::assistant : ChatRole::user; // the last one the student's
        m.timestamp = start.addSecs(i * 30);
        m.content = QStringLiteral("Mensagem %1 sobre frações: $\\frac{1}{2} + \\frac{1}{3} = \\frac{5}{6}$. ").arg(i).repeated(4);
        if (m.role == ChatRole::assistant) {
            m.steps = {{QStringLiteral("contexto"), QStringLiteral("Contexto lido")}, {QStringLiteral("revisao"), QStringLiteral("Revisando")}};
            m.thinkingMs = 900 + i;
            m.sessionSummary = QStringLiteral("O aluno perguntou sobre frações.");
            m.insightCards = {AiInsightCard{QStringLiteral("acerto"), QStringLiteral("Acerto"), QStringLiteral("60%"), std::nullopt,
                                            QStringLiteral("green")}};
            m.suggestedRoutes = {AiSuggestedRoute{QStringLiteral("Praticar"), QStringLiteral("/questions"), std::nullopt}};
        }
        out.push_back(std::move(m));
    }
    return out;
}

struct Figures {
    double median = 0;
    double p95 = 0;
};

Figures figures(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[std::min(v.size() - 1, size_t(double(v.size()) * 0.95))]};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    test::LocalSession session;
    if (!session.start()) {
        std::fprintf(stderr, "backend: %s\n", qPrintable(session.error()));
        return 1;
    }
    const QString uid = session.signUp(test::LocalSession::email("bench.ai"));
    (void)session.setProfileColumns(Json{{"xp", 900}});
    (void)test::runTask(UserProfileService::instance().refresh());

    AiConversationService store;
    for (int i = 0; i < 39; ++i) {
        AiConversation other;
        other.id = QStringLiteral("outra-%1").arg(i);
        other.title = other.id;
        other.createdAt = other.updatedAt = QDateTime::currentDateTime().addDays(-1).addSecs(i);
        other.messages = earlierMessages(30);
        (void)test::runTask(store.upsert(uid, other));
    }
    AiConversation open;
    open.id = QStringLiteral("aberta");
    open.title = QStringLiteral("Frações");
    open.createdAt = open.updatedAt = QDateTime::currentDateTime().addSecs(-60);
    open.messages = earlierMessages(30);
    (void)test::runTask(store.upsert(uid, open));

    AiChatController chat;
    qsizetype seen = 0;
    QObject::connect(&chat, &AiChatController::changed, &chat, [&] {
        if (!chat.messages().isEmpty())
            seen = chat.messages().back().content.size();
    });
    (void)test::runTask(chat.loadConversation(QStringLiteral("aberta")));

    std::vector<double> perDelta;
    perDelta.reserve(2000);
    const QString auto_ = QStringLiteral("auto");
    for (int i = 0; i < 2000; ++i) {
        const AiChatStreamEvent delta = AiChatDeltaEvent{QStringLiteral("palavra%1 ").arg(i % 10)};
        QElapsedTimer t;
        t.start();
        (void)chat.applyStreamEvent(delta, auto_);
        perDelta.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const Figures d = figures(perDelta);
    std::printf("deltas: %zu handled (messages %lld, reply %lld chars): median %.4f ms, p95 %.4f ms per delta\n", perDelta.size(),
                qint64(chat.messages().size()), qint64(seen), d.median, d.p95);
    bench::figure("ai.controller_delta.p95", d.p95, 1);

    std::vector<double> perSave;
    for (int i = 0; i < 60; ++i) {
        QElapsedTimer t;
        t.start();
        auto r = test::runTask(chat.cancelRequest());
        perSave.push_back(double(t.nsecsElapsed()) / 1e6);
        if (!r.finished() || r.failed())
            return 1;
    }
    const Figures s = figures(perSave);
    // The two halves of a save: the box write of the record, and the list read after it.
    std::vector<double> perWrite, perList;
    AiConversation record = *store.getConversation(uid, QStringLiteral("aberta"));
    for (int i = 0; i < 60; ++i) {
        QElapsedTimer t;
        t.start();
        (void)test::runTask(store.upsert(uid, record));
        perWrite.push_back(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        (void)store.listConversations(uid);
        perList.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    const Figures w = figures(perWrite), l = figures(perList);
    std::printf("of which: the record's write median %.3f ms, the list of 40 median %.3f ms\n", w.median, l.median);
    std::printf("saves: %zu of a %lld-message conversation (stored: %lld), %lld stored conversations: median %.3f ms, p95 %.3f ms\n",
                perSave.size(), qint64(chat.messages().size()),
                qint64(store.getConversation(uid, QStringLiteral("aberta"))->messages.size()), qint64(chat.conversations().size()),
                s.median, s.p95);
    session.stop();
    bench::figure("ai.controller_save_30_messages.p95", s.p95, 100);
    return 0;
}
