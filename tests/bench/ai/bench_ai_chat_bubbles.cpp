// Timings of the chat's bubbles (a plain program printing medians, smoke-run by CTest):
//   streaming  one delta of a 4,000-character reply with 20 inline and 4 display formulas
//              into its bubble at 1440 px, through the layout pass that follows (target 4 ms);
//   build      the bubbles of a 60-message conversation built and laid out (target 150 ms).

#include "ai_scripted_conversation.h"
#include "bench/bench_smoke.h"
#include "features/screens/ai/widgets/ai_layout.h"
#include "features/screens/ai/widgets/chat_bubble.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QBoxLayout>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kelvra;

namespace {

// Sorts its own copy, so the caller's samples keep their order. Seven samples give v[3], the true
// middle; an even count gives the upper of the two middle values. At least one sample is needed,
// since v[0] is read even when the vector is empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// About 4,000 characters: paragraphs, a list and a table, 20 inline and 4 display formulas.
QString longReply()
{
    QString text = QStringLiteral("## Revisão de cinemática\n\n");
    int inlineCount = 0;
    int displayCount = 0;
    for (int part = 0; part < 4; ++part) {
        text += QStringLiteral("### Parte %1\n\n").arg(part + 1);
        for (int i = 0; i < 5; ++i) {
            // The index runs on across the parts, part * 5 + i giving 0 to 19, so no two inline
            // formulas are the same text.
            text += QStringLiteral("Quando a aceleração vale $a_{%1} = \\frac{\\Delta v}{\\Delta t}$, a velocidade cresce no mesmo "
                                   "ritmo e o gráfico fica reto; anote as unidades antes de trocar na fórmula.\n\n")
                        .arg(part * 5 + i);
            ++inlineCount;
        }
        text += QStringLiteral("$$s = s_0 + v_0 t + \\frac{a t^2}{2} \\quad (%1)$$\n\n").arg(part + 1);
        ++displayCount;
        text += QStringLiteral("- Use **Torricelli** quando o tempo não aparece.\n- Revise no "
                               "[ciclo de estudos](appRoute://ciclo-de-estudos).\n\n");
    }
    text += QStringLiteral("| Grandeza | Unidade |\n|---|---|\n| Velocidade | m/s |\n| Aceleração | m/s² |\n");
    // Ties the text to the counts promised above: 4 parts of 5 paragraphs make 20, and one display
    // formula a part makes 4. Change the loops and this must change too.
    Q_ASSERT(inlineCount == 20 && displayCount == 4);
    return text;
}

void streaming()
{
    QWidget window;
    window.resize(1440, 900);
    new AiLayoutScope(&window, AiLayout::wide);
    auto *column = new QVBoxLayout(&window);
    ChatMessage m;
    m.role = ChatRole::assistant;
    m.isProcessing = true;
    m.steps = {{QStringLiteral("contexto"), QStringLiteral("Montando a explicação")}};
    const QString full = longReply();
    // The bubble starts with a short text, so the first timed update jumps from 200 characters to
    // half the reply; the median keeps that one larger step from deciding the figure.
    m.content = full.left(200);
    auto *bubble = new ChatBubble(m, {}, &window);
    column->addWidget(bubble);
    column->addStretch(1);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    std::vector<double> ms;
    QElapsedTimer t;
    // Deltas of 24 characters over the reply's second half, where each re-layout costs most.
    for (int cut = full.size() / 2; cut <= full.size(); cut += 24) {
        m.content = full.left(cut);
        // Started after the text is cut, so copying the string is not counted.
        t.start();
        bubble->setMessage(m);
        // Runs the pending layout at once. Otherwise it would wait for the event loop and fall
        // outside the timed span.
        window.layout()->activate();
        (void)bubble->heightForWidth(bubble->width());
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("streaming: %zu deltas of a %lld-character reply, median %.3f ms per delta (target 4 ms), builds %d\n",
                ms.size(), static_cast<long long>(full.size()), median(ms), bubble->builds());
    bench::figure("ai.bubble_streaming_delta.1440", median(ms), 4);
}

void build()
{
    const QList<ChatMessage> script = bench::scriptedConversation();
    QList<ChatMessage> sixty;
    // The script is repeated without its streaming message, so each round adds seven and the list
    // ends four messages into the ninth round.
    while (sixty.size() < 60)
        for (const ChatMessage &m : script)
            if (sixty.size() < 60 && !m.isProcessing)
                sixty << m;
    std::vector<double> ms;
    for (int run = 0; run < 7; ++run) {
        // A new window for each run: the previous run's bubbles die with their window after its
        // sample is taken, so tearing down is not timed.
        QWidget window;
        window.resize(1440, 900);
        new AiLayoutScope(&window, AiLayout::wide);
        auto *list = new QWidget(&window);
        list->setGeometry(340, 0, 760, 900);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        QElapsedTimer t;
        t.start();
        auto *column = new QVBoxLayout(list);
        for (int i = 0; i < sixty.size(); ++i) {
            ChatBubbleInputs in;
            // These indexes follow from the seven-message rounds: 57 = 8·7 + 1 is the lesson, with
            // its cards and routes, and 59 = 8·7 + 3 is the draft. Adding or moving messages in
            // the script shifts both.
            in.showArtifacts = i == 57;
            in.showSimulationDraft = i == 59;
            in.onReport = [] {};
            column->addWidget(new ChatBubble(sixty[i], in, list));
        }
        // The height is asked for at the final width, then the list is resized to it and the
        // column activated, so that the bubbles are placed at their full heights instead of being
        // fitted into the initial 900 pixels.
        const int height = column->totalHeightForWidth(760);
        list->resize(760, height);
        column->activate();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::printf("build: 60 messages, median %.1f ms (target 150 ms)\n", median(ms));
    bench::figure("ai.bubbles_60_messages_built", median(ms), 150);
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication, which picks its platform plugin while it is constructed. A
    // value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::Motion::setReduced(true);
    // Needs the application object, and comes before any text is measured, because glyph widths
    // decide the line breaks and so the heights being laid out.
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    streaming();
    build();
    return 0;
}
