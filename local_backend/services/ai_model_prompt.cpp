/*
 * Builds the message lists sent to the model for a tutor turn and for grading a written answer,
 * and reads the grading reply back. A tutor turn is one system message with the rules and what is
 * known of the student, then the recent history, then the new message with its attachments. A
 * grading is one system message with the rubric and one user message with the texts. The grading
 * prompt and parseAiGrading share the JSON keys, so a change to one needs the other changed too.
 */
#include "local_backend/services/ai_model_prompt.h"

#include <cmath>

namespace kelvra::backend {

namespace {

// The cut text is one character longer than the limit, because the ellipsis is added after it.
QString clipped(const QString &text)
{
    return text.size() <= kAiModelMessageChars ? text : text.left(kAiModelMessageChars) + QChar(0x2026);
}

QString studentLines(const AiTurnInput &in)
{
    // Returning here keeps the name and profile out of the prompt as well as the numbers.
    if (!in.contextOn)
        return QStringLiteral("O aluno desligou o uso do contexto: não cite nem suponha números dele (nível, XP, acertos).\n");
    const AiStudentNumbers &n = in.numbers;
    QString out = QStringLiteral("Sobre o aluno:\n");
    if (!in.firstName.isEmpty())
        out += QStringLiteral("- Nome: %1\n").arg(in.firstName);
    out += QStringLiteral("- Nível %1 no Kelvra, %2 XP, sequência de %3 dia(s)\n").arg(n.level).arg(n.xp).arg(n.streak);
    if (!in.profile.olympiads.isEmpty())
        out += QStringLiteral("- Olimpíadas que escolheu: %1\n").arg(in.profile.olympiads.join(QStringLiteral(", ")));
    if (!in.profile.experience.isEmpty())
        out += QStringLiteral("- Experiência com olimpíadas: %1\n").arg(in.profile.experience);
    if (!in.profile.goals.isEmpty())
        out += QStringLiteral("- Objetivos: %1\n").arg(in.profile.goals.join(QStringLiteral(", ")));
    if (n.totalAnswered > 0)
        out += QStringLiteral("- Questões respondidas no banco: %1, com %2 certas\n").arg(n.totalAnswered).arg(n.totalCorrect);
    // Only the first area is looked at, so the text is right only if the areas arrive with the
    // lowest accuracy first. An area without answers is left out.
    if (!n.areas.isEmpty() && n.areas.front().answered > 0) {
        const auto &a = n.areas.front();
        out += QStringLiteral("- Matéria com menor acerto: %1 (%2 de %3)\n").arg(a.name).arg(a.correct).arg(a.answered);
    }
    if (!n.cycleGroup.isEmpty())
        out += QStringLiteral("- Ciclo de estudos: grupo mais pesado \"%1\" (%2)\n").arg(n.cycleGroup, n.cycleSubjects.join(QStringLiteral(", ")));
    return out;
}

QString attachmentText(const AiBankQuestion &q)
{
    QString t = QStringLiteral("Questão anexada (%1):\n%2\n").arg(q.heading, q.statement);
    // Letters follow the position: index 0 is A, index 2 is C. The answer key below uses the same
    // rule, so both must change together.
    for (qsizetype i = 0; i < q.alternatives.size(); ++i)
        t += QStringLiteral("%1) %2\n").arg(QChar(char16_t(u'A' + i))).arg(q.alternatives.at(i));
    // An index outside the alternatives means no known answer, and the line is left out.
    if (q.correct >= 0 && q.correct < q.alternatives.size())
        t += QStringLiteral("Gabarito: %1\n").arg(QChar(char16_t(u'A' + q.correct)));
    if (!q.solution.trimmed().isEmpty())
        t += QStringLiteral("Resolução oficial: %1\n").arg(q.solution);
    return t;
}

} // namespace

QString aiTutorSystemPrompt(const AiTurnInput &in)
{
    QString p = QStringLiteral(
        "Você é a Kelvra AI, a tutora do Kelvra, um app de estudos para estudantes brasileiros do ensino médio que se "
        "preparam para as olimpíadas científicas (OBMEP, OBM, OBF, OBQ, OBA, OBB e outras) e para o ENEM.\n"
        "Responda sempre em português do Brasil, num tom informal, próximo e encorajador, explicando passo a passo e no "
        "nível do aluno. Seja correta: confira as contas e, quando não souber algo, diga.\n"
        "Escreva em Markdown (títulos curtos com ##, listas, negrito, tabelas quando ajudarem). Escreva toda fórmula em "
        "LaTeX entre cifrões: $...$ no meio do texto e $$...$$ sozinha na linha; nunca use \\( \\) nem \\[ \\]. "
        "Um preço em reais é escrito R$ 12,00, sem fórmula.\n");
    p += studentLines(in);
    // Each heading is named once, in the order of the attachments, even when several questions
    // share it.
    QStringList subjects;
    for (const AiBankQuestion &q : in.attachments)
        if (!subjects.contains(q.heading))
            subjects << q.heading;
    if (!subjects.isEmpty())
        p += QStringLiteral("Assunto desta conversa: %1.\n").arg(subjects.join(QStringLiteral("; ")));
    if (in.previousSummary)
        p += QStringLiteral("Resumo da conversa até aqui: %1\n").arg(*in.previousSummary);
    return p;
}

Json aiTutorMessages(const AiTurnInput &in)
{
    Json messages = Json::array();
    messages.push_back(Json{{"role", "system"}, {"content", aiTutorSystemPrompt(in)}});
    // Only the newest messages go along. With 3 more than the limit the loop starts at index 3;
    // with fewer than the limit the difference is negative and max makes it 0.
    const qsizetype from = std::max<qsizetype>(0, in.history.size() - kAiModelHistoryMessages);
    for (qsizetype i = from; i < in.history.size(); ++i)
        messages.push_back(Json{{"role", in.history.at(i).first}, {"content", clipped(in.history.at(i).second)}});
    // The message is clipped before the attachments are added, so a long message cannot push a
    // question out; the attachments themselves are not clipped.
    QString text = clipped(in.message);
    for (const AiBankQuestion &q : in.attachments)
        text += QStringLiteral("\n\n") + attachmentText(q);
    if (in.images > 0)
        text += QStringLiteral("\n\n(O aluno anexou %1 imagem(ns), que não chegam a você: peça que descreva o que está nelas "
                               "se for preciso.)")
                    .arg(in.images);
    messages.push_back(Json{{"role", "user"}, {"content", text}});
    return messages;
}

Json aiGradingMessages(const AiGradingQuestion &q)
{
    // The three parts of the rubric add up to maxScore because the last takes what integer
    // division leaves: 10 gives 4, 4 and 2, while 7 gives 2, 2 and 3.
    const QString system = QStringLiteral(
        "Você corrige respostas discursivas de olimpíadas científicas brasileiras, comparando a resposta do aluno com a "
        "resolução oficial. Use esta rubrica, com nota total de 0 a %1:\n"
        "- ideia central correta: até %2 pontos;\n"
        "- desenvolvimento e justificativas: até %2 pontos;\n"
        "- resultado final: até %3 pontos.\n"
        "Um caminho diferente do oficial vale se estiver correto. Escreva em português do Brasil, com fórmulas em LaTeX "
        "entre cifrões ($...$).\n"
        "Responda apenas com um objeto JSON, sem texto antes ou depois, neste formato:\n"
        "{\"score\": <inteiro de 0 a %1>, \"analysisMd\": \"<análise em Markdown>\", \"good\": [\"<acerto>\"], "
        "\"bad\": [\"<o que faltou>\"], \"general\": \"<uma frase de conselho>\"}")
                               .arg(q.maxScore)
                               .arg(q.maxScore * 2 / 5)
                               .arg(q.maxScore - 2 * (q.maxScore * 2 / 5));
    // All three texts go in with one arg() call, which replaces the marks in a single pass, so a
    // "%2" inside a statement or an answer stays as it is.
    const QString user = QStringLiteral("Enunciado:\n%1\n\nResolução oficial:\n%2\n\nResposta do aluno:\n%3")
                             .arg(clipped(q.statement), clipped(q.solution), clipped(q.answer));
    return Json::array({Json{{"role", "system"}, {"content", system}}, Json{{"role", "user"}, {"content", user}}});
}

// Reads the model's reply into a grading, or nothing when a required part is missing or a part has
// the wrong type. The score and the analysis are required; "good", "bad" and "general" may be
// missing or null.
std::optional<AiGrading> parseAiGrading(const QString &reply, int maxScore)
{
    // Cutting from the first brace to the last lets a reply through that has a code fence or a
    // sentence around its object, though the prompt asks for none.
    const qsizetype open = reply.indexOf(QLatin1Char('{'));
    const qsizetype close = reply.lastIndexOf(QLatin1Char('}'));
    if (open < 0 || close <= open)
        return std::nullopt;
    const auto parsed = parseJson(reply.mid(open, close - open + 1));
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const Json &o = *parsed;
    const auto score = o.find("score");
    if (score == o.end() || !score->is_number())
        return std::nullopt;
    const double value = score->get<double>();
    // The range is checked before rounding: with a maximum of 10, 9.5 becomes 10 but 10.4 is
    // refused.
    if (!std::isfinite(value) || value < 0 || value > maxScore)
        return std::nullopt;
    const auto analysis = o.find("analysisMd");
    if (analysis == o.end() || !analysis->is_string() || QString::fromStdString(analysis->get<std::string>()).trimmed().isEmpty())
        return std::nullopt;
    AiGrading g;
    g.score = int(std::lround(value));
    g.analysisMd = QString::fromStdString(analysis->get<std::string>()).trimmed();
    // Returns false only for a wrong type. A missing or null list leaves out empty, and blank
    // entries are dropped.
    const auto texts = [&o](const char *key, QStringList &out) {
        const auto it = o.find(key);
        if (it == o.end() || it->is_null())
            return true;
        if (!it->is_array())
            return false;
        for (const Json &t : *it) {
            if (!t.is_string())
                return false;
            if (const QString s = QString::fromStdString(t.get<std::string>()).trimmed(); !s.isEmpty())
                out << s;
        }
        return true;
    };
    if (!texts("good", g.good) || !texts("bad", g.bad))
        return std::nullopt;
    if (const auto general = o.find("general"); general != o.end() && !general->is_null()) {
        if (!general->is_string())
            return std::nullopt;
        g.general = QString::fromStdString(general->get<std::string>()).trimmed();
    }
    return g;
}

} // namespace kelvra::backend
