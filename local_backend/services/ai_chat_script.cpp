/*
 * Writes a whole chat turn without a model: aiChatScript() folds the message, finds a topic by
 * fixed Portuguese words, has that topic's builder make a Reply and lays it out as an ordered list
 * of steps. The order is status lines, a title on a first turn, the text in small deltas and a
 * "complete" event that repeats the full text with the cards, routes, draft or plan beside it.
 * Nothing here reads the database or sends anything: the input arrives filled and the caller plays
 * the steps. The functions after the unnamed namespace lend the folding, quality, title, summary,
 * refusal and event format to other code.
 */
#include "local_backend/services/ai_chat_script.h"

#include <QRegularExpression>

namespace kelvra::backend {

namespace {

// In UTF-16 units, with the leading ellipsis counted.
constexpr int kSummaryLimit = 600;
// Offered while the subject is still unknown; a draft with a subject counts its own question ids.
constexpr int kDraftQuestions = 10;
// Replaces the pace of 1 on the steps of a deep turn.
constexpr int kDeepPace = 3;

// Runs of white space, line breaks included, become one space before measuring. The ellipsis takes
// one of the max places, so the result never exceeds max: with 48, a text of 50 keeps at most 47
// units and the ellipsis.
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

// The last two fields are the pause flag, off here, and the pace, which aiChatScript() raises
// afterwards for a deep turn.
AiTurnStep scriptEvent(const char *name, Json data)
{
    return {QString::fromLatin1(name), std::move(data), false, 1};
}

AiTurnStep status(const char *key, const QString &label)
{
    return scriptEvent("status", Json{{"key", key}, {"label", label}});
}

// The reply in pieces of a few words, as a model's tokens would arrive.
QList<AiTurnStep> deltas(const QString &reply)
{
    QList<AiTurnStep> steps;
    // Splitting on the space alone leaves line breaks inside the words, so the Markdown layout
    // survives. Seven words give pieces of 3, 3 and 1. An empty reply still gives one empty piece,
    // so the list is never empty.
    const QStringList words = reply.split(QLatin1Char(' '));
    constexpr int kWordsPerPiece = 3;
    for (qsizetype i = 0; i < words.size(); i += kWordsPerPiece) {
        QString piece = words.mid(i, kWordsPerPiece).join(QLatin1Char(' '));
        // Puts back the space that the split took from between two pieces. The deltas joined
        // together are then the reply, character for character, the same text the "complete" event
        // carries.
        if (i + kWordsPerPiece < words.size())
            piece += QLatin1Char(' ');
        steps.append(scriptEvent("delta", Json{{"text", piece}}));
    }
    return steps;
}

// The comparison is literal, so the text must come from aiFolded() and the words must be written
// in lower case without accents.
bool hasAny(const QString &folded, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (folded.contains(QLatin1String(w)))
            return true;
    return false;
}

// With nothing answered there is no rate, so a dash stands in and the division by zero is avoided.
// 2 of 3 gives 66.67, shown as 67%.
QString percentText(qint64 part, qint64 whole)
{
    if (whole <= 0)
        return QStringLiteral("—");
    return QStringLiteral("%1%").arg(qRound(double(part) * 100.0 / double(whole)));
}

// The words are decoded as UTF-8 because forms such as "questões" are not plain ASCII. Zero takes
// the plural: "0 dias".
QString plural(qint64 n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

// Leftover seconds are dropped: 59 s is "0 min", 3600 s is "1 h" and 5400 s, 90 minutes, is "1 h
// 30 min".
QString durationText(qint64 seconds)
{
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return QStringLiteral("%1 min").arg(minutes);
    const qint64 rest = minutes % 60;
    return rest == 0 ? QStringLiteral("%1 h").arg(minutes / 60) : QStringLiteral("%1 h %2 min").arg(minutes / 60).arg(rest);
}

Json card(const char *id, const QString &title, const QString &value, const QString &subtitle, const char *accent)
{
    Json c{{"id", id}, {"title", title}, {"value", value}, {"accent", accent}};
    // The key is present even without a subtitle, as null, so a card has the same members in both
    // cases.
    c["subtitle"] = subtitle.isEmpty() ? Json(nullptr) : Json(subtitle);
    return c;
}

Json route(const char *label, const char *path, const char *reason)
{
    return Json{{"label", QString::fromUtf8(label)}, {"route", path}, {"reason", QString::fromUtf8(reason)}};
}

// The three places a data reply points at.
Json studyRoutes()
{
    return Json::array({route("Praticar questões", "/questions", "Treinar o que está mais fraco"),
                        route("Fazer um simulado", "/simulations", "Medir o ritmo de prova"),
                        route("Ver meu ciclo", "/ciclo-de-estudos", "Ajustar o que vem agora")});
}

// ---- what the reply is about ----

enum class Topic { questions, simulation, archive, cycle, week, todayPlan, weakAreas, focus, lesson };

// The first match wins, so the order is the rule: "simulado do meu ciclo" is a simulation, not a
// cycle question. w must be the folded message. Attached questions beat whatever the words say.
Topic topicOf(const AiTurnInput &in, const QString &w)
{
    if (!in.attachments.isEmpty())
        return Topic::questions;
    if (w.contains(QLatin1String("simulado")))
        return Topic::simulation;
    // Tested before the cycle because a request to archive a group is likely to name the cycle as
    // well, and would then get a plan that shifts weights.
    if (w.contains(QLatin1String("arquivar")))
        return Topic::archive;
    if (w.contains(QLatin1String("ciclo")))
        return Topic::cycle;
    if (hasAny(w, {"desempenho", "como estou"}))
        return Topic::week;
    // Both words are needed, in whatever order; "plano" alone goes on to the later tests.
    if (w.contains(QLatin1String("plano")) && w.contains(QLatin1String("hoje")))
        return Topic::todayPlan;
    if (hasAny(w, {"errando", "perdendo", "pontos fracos"}))
        return Topic::weakAreas;
    if (w.contains(QLatin1String("foco")) && hasAny(w, {"consistencia", "rotina"}))
        return Topic::focus;
    // The catch-all: a message with none of the words above is answered as a lesson.
    return Topic::lesson;
}

// Names the topics that are refused while the context is off. The cycle, archive and simulation
// replies also use the input, but they have fixed fallbacks and are given either way. A new topic
// built on the student's numbers has to be added here.
bool readsStudentData(Topic t)
{
    return t == Topic::week || t == Topic::todayPlan || t == Topic::weakAreas || t == Topic::focus;
}

// What a builder hands to aiChatScript(): text is the Markdown that gets streamed, extra is merged
// into the "complete" event, and the key and label make the status shown before the text.
struct Reply {
    QString text;
    Json extra = Json::object();
    // Just the pointer is kept, so builders must assign a string literal.
    const char *stepKey = "resposta";
    QString stepLabel;
};

QString greeting(const AiTurnInput &in)
{
    return in.firstName.isEmpty() ? QString() : QStringLiteral("Oi, %1!").arg(in.firstName);
}

// A sentence said before the reply: on its first line when the reply opens with a plain
// paragraph, else as a paragraph of its own, since Markdown reads a heading, a list, a
// table or a quote only at the start of a line ("Oi, Ana! ## Sua semana" shows the marks).
QString withOpening(const QString &opening, const QString &text)
{
    // The list markers need their space, so a reply that opens with **bold** is taken for a plain
    // paragraph and not for a list.
    static const QRegularExpression block(QStringLiteral("^(#{1,6} |[-*+] |\\d+[.)] |\\||>)"));
    const QString gap = block.match(text).hasMatch() ? QStringLiteral("\n\n") : QStringLiteral(" ");
    return opening + gap + text;
}

// Given in place of the four data replies; it uses none of the student's numbers and points at the
// setting that would allow them.
Reply contextOffReply()
{
    Reply r;
    r.stepKey = "privacidade";
    r.stepLabel = QStringLiteral("Respeitando sua configuração de contexto");
    r.text = QStringLiteral("Não olhei seus dados de estudo: o uso do seu contexto está **desligado** nas configurações da Kelvra AI. "
                            "Posso te dar dicas gerais, ou você liga o contexto em Configurações e me pergunta de novo "
                            "que eu respondo com os seus números.");
    r.extra["suggestedRoutes"] = Json::array({route("Abrir configurações", "/config", "Ligar o uso do contexto")});
    return r;
}

Reply weekReply(const AiTurnInput &in)
{
    const AiStudentNumbers &n = in.numbers;
    Reply r;
    r.stepKey = "semana";
    r.stepLabel = QStringLiteral("Somando sua semana");
    QString t = QStringLiteral("## Sua semana até aqui\n\n");
    // With no answers this week the sentence changes, but the table and cards below are still
    // built; their rate is then the dash of percentText().
    if (n.weekAnswered == 0) {
        t += QStringLiteral("Você ainda **não respondeu questões nesta semana**. ");
    } else {
        t += QStringLiteral("Você respondeu **%1** nesta semana e acertou **%2** (%3).\n\n")
                 .arg(plural(n.weekAnswered, "questão", "questões"))
                 .arg(n.weekCorrect)
                 .arg(percentText(n.weekCorrect, n.weekAnswered));
    }
    t += QStringLiteral("| Indicador | Valor |\n|---|---|\n| Questões na semana | %1 |\n| Acerto na semana | %2 |\n"
                        "| Sequência | %3 |\n| XP total | %4 |\n\n")
             .arg(n.weekAnswered)
             .arg(percentText(n.weekCorrect, n.weekAnswered))
             .arg(plural(n.streak, "dia", "dias"))
             .arg(n.xp);
    t += QStringLiteral("### Prioridades agora\n\n");
    if (!n.areas.isEmpty()) {
        // The first area is presented as the weakest, so the list must arrive sorted with the
        // weakest in front.
        const auto &a = n.areas.front();
        // The two-argument form fills both places in one pass, so a "%2" inside a subject's name
        // would stay plain text.
        t += QStringLiteral("1. Atacar **%1**, onde seu acerto está em %2.\n").arg(a.name, percentText(a.correct, a.answered));
    } else {
        t += QStringLiteral("1. Responder umas 10 questões pra eu conseguir ver onde você está mais fraco.\n");
    }
    t += n.streak > 0 ? QStringLiteral("2. Manter a sequência de %1 viva hoje.\n").arg(plural(n.streak, "dia", "dias"))
                      : QStringLiteral("2. Começar uma sequência hoje: uma questão já conta.\n");
    t += QStringLiteral("3. Fechar a semana com um simulado curto.");
    r.text = t;
    r.extra["insightCards"] = Json::array(
        {card("semana-questoes", QStringLiteral("Questões na semana"), QString::number(n.weekAnswered),
              QStringLiteral("%1 certas").arg(n.weekCorrect), "blue"),
         card("semana-acerto", QStringLiteral("Acerto na semana"), percentText(n.weekCorrect, n.weekAnswered), QString(), "green"),
         card("sequencia", QStringLiteral("Sequência"), plural(n.streak, "dia", "dias"),
              QStringLiteral("recorde: %1").arg(n.longestStreak), "gold"),
         card("xp", QStringLiteral("XP total"), QString::number(n.xp), QStringLiteral("nível %1").arg(n.level), "purple")});
    r.extra["suggestedRoutes"] = studyRoutes();
    return r;
}

Reply todayPlanReply(const AiTurnInput &in)
{
    const AiStudentNumbers &n = in.numbers;
    Reply r;
    r.stepKey = "plano";
    r.stepLabel = QStringLiteral("Montando o plano de hoje");
    // The fallback has to read well in the middle of a sentence, as it is set into "revisão de
    // ..." and "10 questões de ..." and also shown on a card.
    const QString weakest = n.areas.isEmpty() ? QStringLiteral("o assunto que você mais erra") : n.areas.front().name;
    // The leading space belongs to the optional sentence, so without a cycle group the line ends
    // cleanly after the subject.
    const QString cycleLine = n.cycleGroup.isEmpty() ? QString()
                                                     : QStringLiteral(" Isso conversa com o seu ciclo **%1**.").arg(n.cycleGroup);
    QString t = QStringLiteral("## Plano rápido pra hoje\n\n");
    t += QStringLiteral("Foco principal: **%1**.%2\n\n").arg(weakest, cycleLine);
    // One arg() call fills both %1 places with the same subject.
    t += QStringLiteral("1. **25 min** de revisão de %1 com um resumo curto.\n"
                        "2. **10 questões** de %1 no banco, sem olhar a resolução.\n"
                        "3. **15 min** corrigindo os erros e anotando a ideia que faltou.\n\n")
             .arg(weakest);
    t += QStringLiteral("- Sequência atual: %1.\n- Questões nesta semana: %2.").arg(plural(n.streak, "dia", "dias")).arg(n.weekAnswered);
    r.text = t;
    r.extra["insightCards"] = Json::array(
        {card("foco-hoje", QStringLiteral("Foco de hoje"), weakest, QString(), "purple"),
         card("meta-questoes", QStringLiteral("Meta de questões"), QStringLiteral("10"), QStringLiteral("no banco"), "blue"),
         card("tempo", QStringLiteral("Tempo sugerido"), QStringLiteral("50 min"), QStringLiteral("em três blocos"), "gold"),
         card("sequencia", QStringLiteral("Sequência"), plural(n.streak, "dia", "dias"), QString(), "green")});
    r.extra["suggestedRoutes"] = studyRoutes();
    return r;
}

// Shows up to three areas as table rows and as cards with the same figures, then a card for the
// overall rate, which is added even when there are no areas to compare.
Reply weakAreasReply(const AiTurnInput &in)
{
    const AiStudentNumbers &n = in.numbers;
    Reply r;
    r.stepKey = "areas";
    r.stepLabel = QStringLiteral("Comparando seus acertos por matéria");
    QString t = QStringLiteral("## Onde você está perdendo pontos\n\n");
    Json cards = Json::array();
    static const char *const kAccents[] = {"purple", "gold", "blue"};
    if (n.areas.isEmpty()) {
        t += QStringLiteral("Ainda não tenho respostas suas no banco pra comparar. Resolve umas questões de cada matéria "
                            "e me pergunta de novo.\n\n");
    } else {
        t += QStringLiteral("| Matéria | Respondidas | Acerto |\n|---|---|---|\n");
        // The bound of 3 is also the length of kAccents; showing more areas needs more accents, or
        // the index would run past the array.
        for (qsizetype i = 0; i < n.areas.size() && i < 3; ++i) {
            const auto &a = n.areas.at(i);
            t += QStringLiteral("| %1 | %2 | %3 |\n").arg(a.name).arg(a.answered).arg(percentText(a.correct, a.answered));
            // The bytes of the id are a temporary that lasts until the end of this statement. That
            // is long enough, because card() stores the id in the Json before returning.
            cards.push_back(card(QStringLiteral("area-%1").arg(i + 1).toUtf8().constData(), a.name,
                                 percentText(a.correct, a.answered), plural(a.answered, "resposta", "respostas"), kAccents[i]));
        }
        t += QStringLiteral("\n### Como corrigir\n\n1. Refaça as questões erradas de **%1** no dia seguinte.\n"
                            "2. Leia a resolução só depois de tentar de novo.\n3. Anote a ideia que faltou num caderno de erros.")
                 .arg(n.areas.front().name);
    }
    cards.push_back(card("acerto-geral", QStringLiteral("Acerto geral"), percentText(n.totalCorrect, n.totalAnswered),
                         plural(n.totalAnswered, "resposta", "respostas"), "green"));
    // The branch without areas ends in a blank line, which is trimmed off here.
    r.text = t.trimmed();
    r.extra["insightCards"] = cards;
    r.extra["suggestedRoutes"] = studyRoutes();
    return r;
}

Reply focusReply(const AiTurnInput &in)
{
    const AiStudentNumbers &n = in.numbers;
    Reply r;
    r.stepKey = "foco";
    r.stepLabel = QStringLiteral("Lendo suas sessões de foco");
    QString t = QStringLiteral("## Sua consistência de foco\n\n");
    // Unknown figures and a week without sessions get the same sentence, so the reply does not
    // tell them apart.
    if (!n.focusKnown || n.focusWeekSessions == 0) {
        t += QStringLiteral("Não encontrei sessões de foco nesta semana. Que tal um pomodoro de 25 min hoje?\n\n");
    } else {
        t += QStringLiteral("Nesta semana você focou **%1** em %2, espalhadas por %3.\n\n")
                 .arg(durationText(n.focusWeekSeconds), plural(n.focusWeekSessions, "sessão", "sessões"),
                      plural(n.focusWeekDays, "dia", "dias"));
        // Last week is mentioned beside a week that has sessions, and left out when it was zero.
        if (n.focusLastWeekSeconds > 0)
            t += QStringLiteral("Na semana passada foram %1.\n\n").arg(durationText(n.focusLastWeekSeconds));
    }
    t += QStringLiteral("### Ajustes na rotina\n\n- Estude sempre no mesmo horário, mesmo que por pouco tempo.\n"
                        "- Prefira mais dias com sessões curtas a um dia enorme.\n- Sua sequência está em %1.")
             .arg(plural(n.streak, "dia", "dias"));
    r.text = t;
    r.extra["insightCards"] = Json::array(
        {card("foco-semana", QStringLiteral("Foco na semana"), durationText(n.focusWeekSeconds), QString(), "blue"),
         card("sessoes", QStringLiteral("Sessões"), QString::number(n.focusWeekSessions), QStringLiteral("nesta semana"), "gold"),
         card("dias-foco", QStringLiteral("Dias com foco"), QStringLiteral("%1 de 7").arg(n.focusWeekDays), QString(), "green"),
         card("sequencia", QStringLiteral("Sequência"), plural(n.streak, "dia", "dias"), QString(), "purple")});
    r.extra["suggestedRoutes"] = studyRoutes();
    return r;
}

// Makes one of two drafts: a ready one with the ids of the chosen questions, or an unready one
// that asks for the subject. "ready" in the draft and "readyToCreate" in the state say the same
// thing twice and must be changed together.
Reply simulationReply(const AiTurnInput &in)
{
    Reply r;
    r.stepKey = "banco";
    Json draft{{"mode", "individual"}, {"sourceLabel", "Banco de questões"}, {"personalized", true},
               {"participants", Json::array()}, {"questionCandidates", Json::array()}};
    // A subject that was recognised but has no questions is treated like no subject at all, so a
    // draft marked ready has at least one id.
    if (in.draftSubject && !in.draftSubject->questionIds.isEmpty()) {
        const AiDraftSubject &s = *in.draftSubject;
        const int count = int(s.questionIds.size());
        r.stepLabel = QStringLiteral("Separando %1 de %2").arg(plural(count, "questão", "questões"), s.name);
        Json ids = Json::array();
        for (const QString &id : s.questionIds)
            ids.push_back(id);
        draft["title"] = QStringLiteral("Simulado de %1").arg(s.name);
        draft["summary"] = QStringLiteral("%1 de %2 do banco, em ordem de prioridade.").arg(plural(count, "questão", "questões"), s.name);
        // Taken from the list of ids, so the count, the label, the text and the state cannot
        // disagree with the questions sent.
        draft["questionCount"] = count;
        draft["subject"] = s.name;
        if (!s.olympiad.isEmpty())
            draft["olympiad"] = s.olympiad;
        draft["questionIds"] = ids;
        draft["missingContext"] = Json::array();
        draft["ready"] = true;
        draft["buttonLabel"] = "Criar simulado";
        // The text reckons three minutes a question: 10 questions are announced as 30 minutes.
        r.text = QStringLiteral("Pronto! Separei **%1 de %2** do banco pra você. São %3 minutos de prova: "
                                "toca em **Criar simulado** e a sala abre na hora.")
                     .arg(plural(count, "questão", "questões"), s.name)
                     .arg(count * 3);
        r.extra["simulationState"] = Json{{"isSim", true}, {"readyToCreate", true}, {"missingContext", Json::array()},
                                          {"questionCount", count}, {"mode", "individual"}};
    } else {
        r.stepLabel = QStringLiteral("Separando questões do banco");
        draft["title"] = "Simulado de revisão";
        draft["summary"] = "10 questões do banco para revisar o que você estudou nesta semana.";
        draft["questionCount"] = kDraftQuestions;
        draft["questionIds"] = Json::array();
        // Names what the student still has to say; the state below carries the same list.
        draft["missingContext"] = Json::array({"Matéria do simulado"});
        draft["ready"] = false;
        draft["buttonLabel"] = "Criar simulado";
        r.text = QStringLiteral("Bora montar um simulado de %1! De qual matéria? Pode ser **Matemática**, **Física**, "
                                "**Química**, **Astronomia**...")
                     .arg(kDraftQuestions);
        r.extra["simulationState"] = Json{{"isSim", true}, {"readyToCreate", false},
                                          {"missingContext", Json::array({"Matéria do simulado"})},
                                          {"questionCount", kDraftQuestions}, {"mode", "individual"}};
    }
    r.extra["simulationDraft"] = draft;
    return r;
}

// Confirmation is always asked for, whether or not the action can be undone.
Json permissionJson(const char *key, const char *title, const char *impact, bool reversible)
{
    return Json{{"key", key},
                {"title", QString::fromUtf8(title)},
                {"impact", QString::fromUtf8(impact)},
                {"reversible", reversible},
                {"requiresConfirmation", true}};
}

// Builds an adjustment of three changes: a weight of 10 for the first subject, priority 3 for a
// topic of that subject and 100 locked minutes a week for the second. The same values are written
// out in the text, so a change to one needs the other.
Reply cyclePlanReply(const AiTurnInput &in)
{
    const AiStudentNumbers &n = in.numbers;
    const QString group = n.cycleGroup.isEmpty() ? QStringLiteral("ENEM") : n.cycleGroup;
    // value() returns its second argument when the list is too short, so a student without cycle
    // subjects still gets a complete plan, with Matemática and Redação.
    const QString first = n.cycleSubjects.value(0, QStringLiteral("Matemática"));
    const QString second = n.cycleSubjects.value(1, QStringLiteral("Redação"));
    Reply r;
    r.stepKey = "ciclo";
    r.stepLabel = QStringLiteral("Olhando seu ciclo de estudos");
    Json weight{{"target", "subject"}, {"field", "weight"}, {"groupLabel", group}, {"subjectName", first},
                {"to", 10}, {"why", "É onde você mais precisa de horas agora."}};
    const QString topic = n.cycleTopic.isEmpty() ? QStringLiteral("Funções do 1º e do 2º grau") : n.cycleTopic;
    Json priority{{"target", "topic"}, {"field", "priority"}, {"groupLabel", group}, {"subjectName", first},
                  {"topicName", topic}, {"to", 3}, {"why", "É o conteúdo que mais aparece nas provas."}};
    Json lock{{"target", "subject"}, {"field", "lockedMinutesWeek"}, {"groupLabel", group}, {"subjectName", second},
              {"to", 100}, {"why", "Um bloco fixo por semana mantém o ritmo."}};
    // These minutes are fixed examples, not worked out from the student's cycle. The 100 matches
    // the lock above.
    Json preview = Json::array({Json{{"path", QString(group + QStringLiteral(" › ") + first)}, {"fromMinutes", 150}, {"toMinutes", 180}},
                                Json{{"path", QString(group + QStringLiteral(" › ") + second)}, {"fromMinutes", 80}, {"toMinutes", 100}}});
    r.extra["studyCyclePlan"] = Json{
        {"kind", "adjust_weights"},
        {"rationale", QStringLiteral("Mais peso em %1 recupera o ritmo do grupo %2, e uma trava em %3 garante o treino da semana.")
                          .arg(first, group, second)},
        {"confidence", "medium"},
        {"heuristic", true},
        {"ready", true},
        {"buttonLabel", "Revisar ajuste"},
        {"missingContext", Json::array()},
        {"changes", Json::array({weight, priority, lock})},
        {"preview", preview}};
    // The places are filled by number, not by position: the topic is the fourth argument though
    // the text shows %4 before %3.
    QString t = QStringLiteral("Dei uma olhada no seu ciclo **%1**. Minha sugestão:\n\n1. Subir o peso de **%2** para 10.\n"
                               "2. Dar prioridade alta a **%4**.\n3. Travar 100 min por semana em **%3**.\n\n")
                    .arg(group, first, second, topic);
    const QString key = QStringLiteral("cycle.adjust_availability");
    // A permission granted for good changes the closing sentence and leaves "permission" out of
    // the event, so the student is not asked again.
    if (in.grantedPermissions.contains(key)) {
        t += QStringLiteral("Você já me deixou ajustar sua disponibilidade, então é só revisar e aplicar.");
    } else {
        t += QStringLiteral("Também posso ajustar sua disponibilidade semanal, se você permitir.");
        r.extra["permission"] = permissionJson("cycle.adjust_availability", "Ajustar sua disponibilidade",
                                               "Muda as horas por semana do seu ciclo de estudos.", true);
    }
    r.text = t;
    return r;
}

Reply archivePlanReply(const AiTurnInput &in)
{
    const QString group = in.numbers.cycleGroup.isEmpty() ? QStringLiteral("ENEM") : in.numbers.cycleGroup;
    Reply r;
    r.stepKey = "arquivo";
    r.stepLabel = QStringLiteral("Conferindo o grupo a arquivar");
    // The two states are sent as the strings "true" and "false", not as JSON booleans.
    Json change{{"target", "group"}, {"field", "active"}, {"groupLabel", group}, {"from", "true"}, {"to", "false"},
                {"why", "O grupo sai da rodada, mas o histórico fica guardado."}};
    r.extra["studyCyclePlan"] = Json{
        {"kind", "archive_group"},
        {"rationale", QStringLiteral("Arquivar %1 tira o grupo das próximas rodadas sem apagar o que você já estudou.").arg(group)},
        {"confidence", "high"},
        {"heuristic", false},
        {"ready", true},
        {"buttonLabel", "Revisar arquivamento"},
        {"missingContext", Json::array()},
        {"changes", Json::array({change})},
        {"preview", Json::array()}};
    // Unlike the cycle plan, this does not look at grantedPermissions: the request goes out each
    // time, as the text tells the student.
    r.extra["permission"] = permissionJson("cycle.archive_group", "Arquivar um grupo do ciclo",
                                           "O grupo sai das rodadas até você reativar.", false);
    r.text = QStringLiteral("Posso arquivar o grupo **%1** pra você. Ele sai das próximas rodadas, mas nada se perde. "
                            "Como isso mexe bastante no ciclo, eu peço permissão toda vez.")
                 .arg(group);
    return r;
}

// The solution split into steps at sentence ends outside formulas.
QStringList solutionSteps(const QString &solution)
{
    QStringList steps;
    QString current;
    bool inMath = false;
    for (qsizetype i = 0; i < solution.size(); ++i) {
        const QChar c = solution.at(i);
        current += c;
        // Each dollar sign opens or closes a formula, and inside one neither a full stop nor a
        // semicolon ends a step.
        if (c == QLatin1Char('$'))
            inMath = !inMath;
        // The sign must also be followed by a space or the end of the text, which keeps decimals
        // whole: "Some 2.5 a $x; y$. Divida." gives the two steps "Some 2.5 a $x; y$." and
        // "Divida."
        const bool end = !inMath && (c == QLatin1Char('.') || c == QLatin1Char(';'))
                         && (i + 1 == solution.size() || solution.at(i + 1) == QLatin1Char(' '));
        if (end) {
            if (!current.trimmed().isEmpty())
                steps << current.trimmed();
            current.clear();
        }
    }
    // Keeps a last sentence that has no full stop, or whatever follows a formula that was never
    // closed.
    if (!current.trimmed().isEmpty())
        steps << current.trimmed();
    return steps;
}

// Resolves the attached questions one after another: heading and statement, lettered alternatives,
// numbered steps and the answer when it is known.
Reply questionsReply(const AiTurnInput &in)
{
    Reply r;
    r.stepKey = "questoes";
    r.stepLabel = QStringLiteral("Resolvendo %1").arg(plural(in.attachments.size(), "questão anexada", "questões anexadas"));
    QString t;
    int number = 0;
    for (const AiBankQuestion &q : in.attachments) {
        ++number;
        t += QStringLiteral("## Questão %1 — %2\n\n%3\n\n").arg(number).arg(q.heading, q.statement);
        // Letters follow the position in the list: index 0 is A, index 2 is C. The same sum turns
        // q.correct into a letter below, so the two agree.
        for (qsizetype i = 0; i < q.alternatives.size(); ++i)
            t += QStringLiteral("- **%1)** %2\n").arg(QChar(char16_t(u'A' + i))).arg(q.alternatives.at(i));
        // Closes the list with a blank line before the next heading; a question without
        // alternatives has no list to close.
        if (!q.alternatives.isEmpty())
            t += QLatin1Char('\n');
        t += QStringLiteral("### Resolução passo a passo\n\n");
        QStringList steps = solutionSteps(q.solution);
        // A blank solution gives no steps, so general reading advice takes its place, with the
        // letter of the answer added when there is one.
        if (steps.isEmpty()) {
            steps << QStringLiteral("Leia o texto-base e destaque o que o enunciado pede.")
                  << QStringLiteral("Descarte as alternativas que contradizem o texto.");
            if (q.correct >= 0)
                steps << QStringLiteral("Confira a que sobra com o enunciado: é a alternativa %1.").arg(QChar(char16_t(u'A' + q.correct)));
        }
        for (qsizetype i = 0; i < steps.size(); ++i)
            t += QStringLiteral("%1. %2\n").arg(i + 1).arg(steps.at(i));
        // A negative index means the answer is not known. The upper bound is tested as well, since
        // the alternative's text is read from the list here.
        if (q.correct >= 0 && q.correct < q.alternatives.size())
            t += QStringLiteral("\n**Resposta:** alternativa **%1**, %2\n\n").arg(QChar(char16_t(u'A' + q.correct))).arg(q.alternatives.at(q.correct));
        else
            t += QLatin1Char('\n');
    }
    r.text = t.trimmed();
    r.extra["suggestedRoutes"] = Json::array({route("Questões parecidas", "/questions", "Treinar o mesmo assunto")});
    return r;
}

Reply lessonReply(const QString &folded)
{
    const AiLesson &lesson = aiLessonFor(folded);
    Reply r;
    r.stepKey = "explicacao";
    // In lower case because the title stands in the middle of the sentence.
    r.stepLabel = QStringLiteral("Preparando a explicação de %1").arg(lesson.title.toLower());
    r.text = lesson.markdown;
    r.extra["suggestedRoutes"] = Json::array({route("Praticar questões", "/questions", "Fixar o conteúdo")});
    return r;
}

Reply replyFor(const AiTurnInput &in, Topic topic, const QString &folded)
{
    // Tested before the switch, so none of the builders that quote the student's figures runs
    // while the context is off.
    if (readsStudentData(topic) && !in.contextOn)
        return contextOffReply();
    switch (topic) {
    case Topic::questions: return questionsReply(in);
    case Topic::simulation: return simulationReply(in);
    case Topic::archive: return archivePlanReply(in);
    case Topic::cycle: return cyclePlanReply(in);
    case Topic::week: return weekReply(in);
    case Topic::todayPlan: return todayPlanReply(in);
    case Topic::weakAreas: return weakAreasReply(in);
    case Topic::focus: return focusReply(in);
    // Leaves the switch for the return below, which also gives the function a value after it. With
    // no default, a compiler can warn about a topic that has no case.
    case Topic::lesson: break;
    }
    return lessonReply(folded);
}

// Adds this turn's question, cut to 120, to the end of the earlier summary, so the text grows by
// one entry a turn until it reaches the limit.
QString summaryFor(const AiTurnInput &in, const QString &asked)
{
    QString summary = QStringLiteral("O aluno perguntou: %1").arg(cut(asked, 120));
    if (in.previousSummary && !in.previousSummary->trimmed().isEmpty())
        summary = in.previousSummary->trimmed() + QStringLiteral(" · ") + summary;
    // The cut is made at the front, so the latest questions survive: 650 units become an ellipsis
    // and the last 599, which makes 600.
    if (summary.size() > kSummaryLimit)
        summary = QChar(0x2026) + summary.right(kSummaryLimit - 1);
    return summary;
}

} // namespace

// Decomposing first splits an accented letter into the letter and its mark, and the marks can then
// be removed: "Consistência" becomes "consistencia". Without that step "ê" would be a single
// character the pattern does not match.
QString aiFolded(const QString &text)
{
    QString out = text.normalized(QString::NormalizationForm_D).toLower();
    static const QRegularExpression marks(QStringLiteral("\\p{Mn}"));
    out.remove(marks);
    return out;
}

// Picks the quality when the student left it open. Without attachments, pictures or formula signs,
// length decides: up to 60 units is fast, 61 to 280 balanced, more is deep. The deep test runs
// first, so a short "x = 2?" is deep and not fast.
QString aiConcreteQuality(const AiTurnInput &in)
{
    const QString &m = in.message;
    const bool formula = m.contains(QLatin1Char('$')) || m.contains(QLatin1Char('^')) || m.contains(QLatin1Char('\\'))
                         || m.contains(QLatin1Char('='));
    if (!in.attachments.isEmpty() || in.images > 0 || formula || m.size() > 280)
        return QStringLiteral("deep");
    if (m.size() <= 60)
        return QStringLiteral("fast");
    return QStringLiteral("balanced");
}

QList<AiTurnStep> aiChatScript(const AiTurnInput &input)
{
    // Two sets of words are used: these, of the message as typed, decide on failure, redo and the
    // slow turn, while askedWords further down picks the topic.
    const QString words = aiFolded(input.message);
    const QString quality = input.quality.isEmpty() || input.quality == QLatin1String("auto") ? aiConcreteQuality(input)
                                                                                             : input.quality;
    QList<AiTurnStep> steps{status("contexto", QStringLiteral("Lendo seu contexto"))};
    // Plays a failed turn: one status, then the error event, with no text and no "complete". It
    // returns before the pace is raised, so its steps keep the pace of 1.
    if (words.contains(QLatin1String("erro"))) {
        steps.append(scriptEvent("error", Json{{"code", "model_failure"}, {"error", "O modelo não conseguiu responder agora. Tente de novo."}}));
        return steps;
    }
    // Without an earlier question there is nothing to redo, and the message is answered like any
    // other.
    const bool redo = (words.contains(QLatin1String("refaz")) || words.contains(QLatin1String("de novo")))
                      && input.previousQuestion.has_value();
    // A redo answers the earlier question again.
    AiTurnInput asked = input;
    // The question alone is swapped; the attachments, numbers and settings stay those of the
    // present turn.
    if (redo)
        asked.message = *input.previousQuestion;
    const QString askedWords = aiFolded(asked.message);
    const Topic topic = topicOf(asked, askedWords);
    const Reply reply = replyFor(asked, topic, askedWords);

    // The first label is replaced under the same key once the context is read.
    const QString readLabel = readsStudentData(topic) && input.contextOn ? QStringLiteral("Contexto lido: seus números da semana")
                                                                         : QStringLiteral("Contexto lido");
    steps.append(status("contexto", readLabel));
    // Made from the message as typed, not from the question being redone.
    if (input.firstTurn)
        steps.append(scriptEvent("title", Json{{"title", titleFor(input.message)}}));
    steps.append(status(reply.stepKey, reply.stepLabel));

    QString text = reply.text;
    // Each opening goes in front of the text, so the one added last is read first: "Oi, Ana!
    // Recebi 2 imagens aqui." and then the reply.
    if (input.images > 0)
        text = withOpening(QStringLiteral("Recebi %1 aqui.").arg(plural(input.images, "imagem", "imagens")), text);
    if (!input.firstName.isEmpty() && !redo)
        text = withOpening(greeting(input), text);
    // A redo streams the start of an answer and then a reset, after which the real text begins
    // afresh. That start is never put into text, so the "complete" event does not hold it.
    if (redo) {
        steps.append(deltas(QStringLiteral("Beleza, vou refazer a partir")));
        steps.append(scriptEvent("reset", Json::object()));
        text = QStringLiteral("Refiz do zero, agora mais direto:\n\n") + text;
    }
    steps.append(status("revisao", QStringLiteral("Revisando a resposta")));
    // Kept in a list of their own, so the pause can be placed by its position among the pieces and
    // not among all steps.
    QList<AiTurnStep> pieces = deltas(text);
    // A slow turn pauses after its first piece of text (pings keep it alive).
    if (words.contains(QLatin1String("lento")))
        pieces.insert(1, {QString(), Json(), true, 1});
    steps.append(pieces);
    Json done{{"reply", text}, {"sessionSummary", summaryFor(input, asked.message)}};
    // A key of extra replaces one already there, so builders must not use "reply" or
    // "sessionSummary". The quality is set afterwards and would win over an extra of that name.
    for (auto it = reply.extra.begin(); it != reply.extra.end(); ++it)
        done[it.key()] = it.value();
    done["quality"] = quality;
    steps.append(scriptEvent("complete", done));
    // Done last, so that the statuses, the pieces, the pause and the "complete" event all get the
    // slower pace.
    if (quality == QLatin1String("deep")) {
        for (AiTurnStep &s : steps)
            s.pace = kDeepPace;
    }
    return steps;
}

// Opens the script's title rule to other code, so titles made elsewhere follow the same cut and
// fallback.
QString aiTurnTitle(const QString &message)
{
    return titleFor(message);
}

// asked is passed separately because in a redo it differs from input.message: the summary then
// records the question answered, not the request to repeat it.
QString aiSessionSummary(const AiTurnInput &input, const QString &asked)
{
    return summaryFor(input, asked);
}

// The error is the whole turn: no status goes before it and no "complete" follows.
QList<AiTurnStep> aiChatRefusal(const QString &code, const QString &text)
{
    return {scriptEvent("error", Json{{"code", code}, {"error", text}})};
}

// The blank line at the end closes the event. The JSON has to stay on one line, since a line break
// inside it would end the data field early.
QByteArray sseEvent(const QString &name, const Json &data)
{
    return "event: " + name.toUtf8() + "\ndata: " + toJsonBytes(data) + "\n\n";
}

} // namespace kelvra::backend
