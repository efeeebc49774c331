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

// A proposal in the plan format the application reads, naming the demo cycle's ENEM group
// (seed/study_cycle_demo.json), so that it applies as it stands.
Json studyCyclePlan()
{
    Json weight{{"target", "subject"}, {"field", "weight"}, {"groupLabel", "ENEM"}, {"subjectName", "Matemática"},
                {"from", 9}, {"to", 10}, {"why", "É a área em que você mais perde pontos."}};
    Json priority{{"target", "topic"}, {"field", "priority"}, {"groupLabel", "ENEM"}, {"subjectName", "Matemática"},
                  {"topicName", "Funções do 1º e do 2º grau"}, {"from", 2}, {"to", 3},
                  {"why", "Funções aparecem em quase toda prova."}};
    Json lock{{"target", "subject"}, {"field", "lockedMinutesWeek"}, {"groupLabel", "ENEM"}, {"subjectName", "Redação"},
              {"to", 100}, {"why", "Duas redações por semana mantêm o ritmo."}};
    Json preview = Json::array({Json{{"path", "ENEM › Matemática"}, {"fromMinutes", 150}, {"toMinutes", 180}},
                                Json{{"path", "ENEM › Redação"}, {"fromMinutes", 80}, {"toMinutes", 100}}});
    return Json{{"kind", "adjust_weights"},
                {"rationale", "Você tem cumprido menos do que planejou em Matemática: mais peso e prioridade em Funções "
                              "ajudam a recuperar o ritmo, e uma trava em Redação garante o treino da semana."},
                {"confidence", "medium"},
                {"heuristic", true},
                {"ready", true},
                {"buttonLabel", "Revisar ajuste"},
                {"missingContext", Json::array()},
                {"changes", Json::array({weight, priority, lock})},
                {"preview", preview}};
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
        reply = QStringLiteral("Seu ciclo está puxado para esta semana. Sugiro mais peso em Matemática e uma trava em Redação; "
                               "também posso reduzir a carga para 8 horas, se você permitir.");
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
