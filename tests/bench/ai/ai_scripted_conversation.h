/*
 * Builds one fixed chat in memory, with no store, network or clock involved, so each call gives
 * the same messages in the same order. Small helpers make a message from a role and a text, and
 * scriptedConversation() then sets the richer fields on the returned value before appending it to
 * the list. A message changed after it is appended would no longer affect the list. No state is
 * shared between calls, and the functions are inline so that several programs can include the
 * header.
 */
#pragma once
// A conversation of every kind of message the chat draws, for the pictures and timings of
// the bubbles: a question with a picture and a bank question, a reply with headings,
// lists, a table, formulas and links, insight cards and route chips, a draft, a permission
// request with its plan, and a reply still streaming.

#include "core/models/chat_message.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace kelvra::bench {

// Returns encoded JPEG bytes rather than a QImage, because a message's images are byte arrays. The
// gradient and the diagonal line give the picture some content instead of one flat colour.
inline QByteArray scriptedPicture()
{
    QImage image(320, 200, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 320, 200);
    g.setColorAt(0, QColor(0x0D47A1));
    g.setColorAt(1, QColor(0x29B6F6));
    p.fillRect(image.rect(), g);
    p.setPen(QPen(Qt::white, 4));
    p.drawLine(40, 160, 280, 40);
    // The painter has to let go of the image before it is saved; left to its destructor, it would
    // still be active while save() reads the pixels.
    p.end();
    QByteArray bytes;
    // The buffer writes straight into bytes through the pointer, so bytes must be declared first
    // and outlive it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

inline ChatMessage scriptedUser(const QString &text)
{
    ChatMessage m;
    m.role = ChatRole::user;
    m.content = text;
    return m;
}

inline ChatMessage scriptedAssistant(const QString &text)
{
    ChatMessage m;
    m.role = ChatRole::assistant;
    m.content = text;
    return m;
}

// The worked example has to stay consistent when edited: with v0 = 4, a = 2 and t = 3, the sum is
// 0 + 4·3 + (2·9)/2 = 12 + 9 = 21, the result given in step 3.
inline QString scriptedLesson()
{
    // Adjacent literals join into one string, so each block carries its own line breaks: \n\n ends
    // a paragraph, while table rows and list items use a single \n to stay together. Backslashes
    // are doubled for C++, so \\frac reaches the renderer as \frac.
    return QStringLiteral(
        "## Movimento uniformemente variado\n\n"
        "No MUV a aceleração é constante, então a velocidade muda sempre no mesmo ritmo: "
        "$v = v_0 + a\\,t$. A posição segue uma parábola:\n\n"
        "$$s = s_0 + v_0 t + \\frac{a t^2}{2}$$\n\n"
        "### Passo a passo\n\n"
        "1. Anote os dados: $v_0 = 4\\,\\text{m/s}$, $a = 2\\,\\text{m/s}^2$ e $t = 3\\,\\text{s}$.\n"
        "2. Troque na fórmula: $s = 0 + 4 \\cdot 3 + \\frac{2 \\cdot 9}{2}$.\n"
        "3. Some: **$s = 21\\,\\text{m}$**.\n\n"
        "| Grandeza | Símbolo | Unidade |\n|---|---|---|\n"
        "| Velocidade | $v$ | m/s |\n| Aceleração | $a$ | m/s² |\n\n"
        "- Use `Torricelli` quando o tempo não aparece: $v^2 = v_0^2 + 2a\\,\\Delta s$.\n"
        "- Revise no [ciclo de estudos](appRoute://ciclo-de-estudos) ou veja as provas em "
        "[obmep.org.br](https://www.obmep.org.br).\n\n"
        "> Dica: desenhe o gráfico $v \\times t$; a área sob a reta é o deslocamento.");
}

inline QList<ChatMessage> scriptedConversation()
{
    // Eight messages, user and assistant taking turns. Their positions matter to callers that pick
    // a message by index: the lesson is at 1, the draft at 3, the plan at 5 and the streaming
    // reply at 7.
    QList<ChatMessage> list;
    ChatMessage question = scriptedUser(QStringLiteral("Me ajuda com essa questão de cinemática? Não entendi a parte da aceleração."));
    question.images = {scriptedPicture()};
    question.questionAttachments = {{QStringLiteral("olympiad"), QStringLiteral("q7"), QStringLiteral("OBF 2022 · Questão 3"),
                                     QStringLiteral("Um carro parte do repouso com aceleração constante…")}};
    list << question;
    ChatMessage lesson = scriptedAssistant(scriptedLesson());
    lesson.steps = {{QStringLiteral("contexto"), QStringLiteral("Lendo seu contexto")},
                    {QStringLiteral("questao"), QStringLiteral("Lendo a questão anexada")}};
    lesson.thinkingMs = 2400;
    lesson.insightCards = {
        {QStringLiteral("a"), QStringLiteral("Acertos em Física"), QStringLiteral("58%"), QStringLiteral("esta semana"), QStringLiteral("blue")},
        {QStringLiteral("b"), QStringLiteral("Sequência"), QStringLiteral("5 dias"), std::nullopt, QStringLiteral("gold")}};
    lesson.suggestedRoutes = {{QStringLiteral("Abrir ciclo de estudos"), QStringLiteral("/ciclo-de-estudos"), std::nullopt}};
    list << lesson;
    list << scriptedUser(QStringLiteral("Monta um simulado curto disso pra mim?"));
    ChatMessage draft = scriptedAssistant(QStringLiteral("Montei uma proposta com **10 questões** de cinemática no nível da OBF."));
    SimulationDraft d;
    d.title = QStringLiteral("Cinemática em 10 questões");
    d.summary = QStringLiteral("Gráficos de movimento e MUV.");
    d.questionCount = 10;
    d.subject = QStringLiteral("Física");
    d.topic = QStringLiteral("Cinemática");
    d.olympiad = QStringLiteral("OBF");
    d.difficulty = QStringLiteral("medium");
    d.ready = true;
    // Assigned only once every field of d is set, so the message receives the finished draft.
    draft.simulationDraft = d;
    list << draft;
    list << scriptedUser(QStringLiteral("Coloca Física no meu ciclo também."));
    ChatMessage plan = scriptedAssistant(QStringLiteral("Posso criar um grupo de Física no seu ciclo. Preciso da sua permissão."));
    plan.permission = AiPermissionRequest{QStringLiteral("cycle.create_group"), QStringLiteral("Criar o grupo Física OBF"),
                                          QStringLiteral("Um grupo novo entra na sua semana, com 4 horas."), true, true};
    // With an outcome already set, this message stands for a request that has been answered, not
    // one still waiting.
    plan.permissionOutcome = QStringLiteral("granted");
    StudyCyclePlan p;
    p.kind = StudyCyclePlanKind::createGroup;
    p.rationale = QStringLiteral("Um grupo de Física com foco em cinemática e dinâmica.");
    p.ready = true;
    StudyCyclePlanGroup g;
    g.label = QStringLiteral("Física OBF");
    StudyCyclePlanSubject s;
    s.name = QStringLiteral("Física");
    // The plan is put together from the inside out: the topic goes into the subject, the subject
    // into the group and the group into the plan. Each is a local value, so it must be complete
    // before it is handed to its parent.
    StudyCyclePlanTopic t;
    t.name = QStringLiteral("Cinemática");
    s.topics << t;
    g.subjects << s;
    p.group = g;
    plan.studyCyclePlan = p;
    list << plan;
    list << scriptedUser(QStringLiteral("E a fórmula de Torricelli?"));
    ChatMessage streaming = scriptedAssistant(QStringLiteral("A equação de Torricelli liga velocidade e deslocamento: $v^2 = v_0^2 + 2a\\Delta s$"));
    // The only message with this flag set, which lets a caller leave the unfinished reply out by
    // testing it.
    streaming.isProcessing = true;
    streaming.steps = {{QStringLiteral("contexto"), QStringLiteral("Montando a explicação")}};
    list << streaming;
    return list;
}

} // namespace kelvra::bench
