#include "local_backend/services/ai_chat_script.h"

#include <QRegularExpression>

namespace kelvra::backend {

namespace {

// Lower case without accents, for matching the script's words.
QString folded(const QString &text)
{
    QString out = text.normalized(QString::NormalizationForm_D).toLower();
    out.remove(QRegularExpression(QStringLiteral("\\p{Mn}")));
    return out;
}

QString cut(const QString &text, int max)
{
    const QString simple = text.simplified();
    return simple.size() <= max ? simple : simple.left(max - 1).trimmed() + QChar(0x2026);
}

QString titleFor(const QString &message)
{
    QString title = cut(message, 48);
    while (!title.isEmpty() && QStringLiteral("?!.:;,").contains(title.back()))
        title.chop(1);
    if (!title.isEmpty())
        title[0] = title[0].toUpper();
    return title.isEmpty() ? QStringLiteral("Nova conversa") : title;
}

AiTurnStep event(const char *name, Json data)
{
    return {QString::fromLatin1(name), std::move(data), false};
}

AiTurnStep status(const char *key, const char *label)
{
    return event("status", Json{{"key", key}, {"label", label}});
}

// The reply in pieces of a few words, as a model's tokens would arrive.
QList<AiTurnStep> deltas(const QString &reply)
{
    QList<AiTurnStep> steps;
    const QStringList words = reply.split(QLatin1Char(' '));
    constexpr int kWordsPerPiece = 3;
    for (qsizetype i = 0; i < words.size(); i += kWordsPerPiece) {
        QString piece = words.mid(i, kWordsPerPiece).join(QLatin1Char(' '));
        if (i + kWordsPerPiece < words.size())
            piece += QLatin1Char(' ');
        steps.append(event("delta", Json{{"text", piece}}));
    }
    return steps;
}

Json simulationDraft()
{
    return Json{{"mode", "individual"},
                {"title", "Simulado de revisão"},
                {"summary", "10 questões do banco para revisar o que você estudou nesta semana."},
                {"questionCount", 10},
                {"sourceLabel", "Banco de questões"},
                {"personalized", true},
                {"participants", Json::array()},
                {"questionIds", Json::array()},
                {"questionCandidates", Json::array()},
                {"missingContext", Json::array({"Matéria do simulado"})},
                {"ready", false},
                {"buttonLabel", "Criar simulado"}};
}

Json simulationState()
{
    return Json{{"isSim", true}, {"readyToCreate", false}, {"missingContext", Json::array({"Matéria do simulado"})},
                {"questionCount", 10}, {"mode", "individual"}};
}

Json studyCyclePlan()
{
    return Json{{"kind", "adjustAvailability"},
                {"rationale", "Você tem cumprido menos do que planejou: uma semana mais leve ajuda a manter o ritmo."},
                {"confidence", 0.8},
                {"heuristic", "adesao_semanal"},
                {"ready", true},
                {"buttonLabel", "Revisar ajuste"},
                {"missingContext", Json::array()},
                {"changes", Json::array({Json{{"field", "weeklyMinutes"}, {"from", 600}, {"to", 480}}})},
                {"preview", "De 10 h para 8 h por semana."}};
}

Json permission()
{
    return Json{{"key", "cycle.adjust_availability"},
                {"title", "Ajustar sua disponibilidade"},
                {"impact", "Muda as horas por semana do seu ciclo de estudos."},
                {"reversible", true},
                {"requiresConfirmation", true}};
}

} // namespace

QList<AiTurnStep> aiChatScript(const AiTurnInput &input)
{
    const QString words = folded(input.message);
    const QString quality = input.quality.isEmpty() || input.quality == QLatin1String("auto") ? QStringLiteral("balanced")
                                                                                             : input.quality;
    QList<AiTurnStep> steps{status("contexto", "Lendo seu contexto")};
    if (words.contains(QLatin1String("erro"))) {
        steps.append(event("error", Json{{"code", "model_failure"}, {"error", "O modelo não conseguiu responder agora. Tente de novo."}}));
        return steps;
    }
    if (input.firstTurn)
        steps.append(event("title", Json{{"title", titleFor(input.message)}}));
    if (words.contains(QLatin1String("lento")))
        steps.append({QString(), Json(), true});

    QString reply;
    Json complete = Json::object();
    if (words.contains(QLatin1String("simulado"))) {
        steps.append(status("banco", "Separando questões do banco"));
        reply = QStringLiteral("Montei um simulado de 10 questões para você revisar. Me diga a matéria e eu deixo pronto.");
        complete["simulationDraft"] = simulationDraft();
        complete["simulationState"] = simulationState();
    } else if (words.contains(QLatin1String("ciclo"))) {
        steps.append(status("ciclo", "Olhando seu ciclo de estudos"));
        reply = QStringLiteral("Seu ciclo está puxado para esta semana. Posso reduzir a carga para 8 horas, se você permitir.");
        complete["studyCyclePlan"] = studyCyclePlan();
        complete["permission"] = permission();
    } else {
        steps.append(status("resposta", "Escrevendo a resposta"));
        reply = QStringLiteral("Vamos por partes: revise o conceito central, resolva duas questões parecidas do banco "
                               "e confira a resolução. Se travar em algum passo, me conta qual.");
        complete["suggestedRoutes"] = Json::array({Json{{"label", "Abrir o banco de questões"}, {"route", "/questions"},
                                                        {"reason", "Praticar com questões parecidas"}}});
    }
    steps.append(deltas(reply));
    Json done{{"reply", reply}, {"sessionSummary", QStringLiteral("O aluno perguntou: %1").arg(cut(input.message, 120))}};
    for (auto it = complete.begin(); it != complete.end(); ++it)
        done[it.key()] = it.value();
    done["quality"] = quality;
    steps.append(event("complete", done));
    return steps;
}

QList<AiTurnStep> aiChatRefusal(const QString &code, const QString &text)
{
    return {event("error", Json{{"code", code}, {"error", text}})};
}

QByteArray sseEvent(const QString &name, const Json &data)
{
    return "event: " + name.toUtf8() + "\ndata: " + toJsonBytes(data) + "\n\n";
}

} // namespace kelvra::backend
