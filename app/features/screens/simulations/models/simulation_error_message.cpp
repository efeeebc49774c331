/*
 * Turns a failed reply into a sentence for the user in two steps: simulationErrorCode takes the
 * code out of the reply, and toSimulationErrorMessage looks that code up in a fixed table. The
 * steps are separate, so a code that did not come from a reply can be looked up the same way. Both
 * have a fallback, so a reply without an error still ends in a readable sentence: it gives
 * "unknown", which has no row in the table and therefore gets the general text.
 */
#include "features/screens/simulations/models/simulation_error_message.h"

#include "core/models/sim_json.h"

#include <QHash>

namespace kelvra {

// Works on the reply alone and does not check whether the table knows the code. A reply whose
// error is "room_full" gives "room_full", which the lookup then turns into the sentence about a
// full room.
QString simulationErrorCode(const Json &reply)
{
    // The object test comes first and short-circuits, so the key is looked up only in an object.
    // An array, a plain text or a null reply therefore gives "unknown" as well.
    if (!reply.is_object() || !sim_json::present(reply, "error"))
        return QStringLiteral("unknown");
    return sim_json::asText(reply, "error");
}

// Takes the code as it stands, with no trimming or change of case: "Room_Full" or a code with a
// blank around it misses its row and gets the general sentence, as does an empty code.
QString toSimulationErrorMessage(const QString &code)
{
    // Built on the first call and then shared by later ones; the language makes that first
    // construction happen once even when threads meet here, and the table is const afterwards.
    // Codes must be unique, as a later row with the same code would replace the earlier one.
    // Several sentences spell out limits, such as 3 open rooms, 1 to 90 questions, 2 hours of
    // waiting or 140 characters. These are plain text, not taken from a setting, so a changed
    // limit needs its sentence changed too. Similar codes, such as "room_closed" and
    // "room_already_closed", have rows of their own.
    static const QHash<QString, QString> messages{
        {QStringLiteral("room_not_found"), QStringLiteral("Sala não encontrada. Confere o código.")},
        {QStringLiteral("room_not_waiting"), QStringLiteral("Essa sala já começou ou foi encerrada.")},
        {QStringLiteral("room_not_ready"), QStringLiteral("A sala ainda não está pronta. Espera a contagem acabar.")},
        {QStringLiteral("room_expired"), QStringLiteral("Essa sala expirou. Pede um código novo.")},
        {QStringLiteral("room_full"), QStringLiteral("Sala cheia. Não tem mais vaga.")},
        {QStringLiteral("user_banned"), QStringLiteral("O anfitrião tirou você desta sala.")},
        {QStringLiteral("not_member"), QStringLiteral("Você não está nesta sala.")},
        {QStringLiteral("no_questions_found"),
         QStringLiteral("Não achamos questões com esses filtros. Muda a configuração da sala.")},
        {QStringLiteral("too_many_active_rooms"),
         QStringLiteral("Você já tem 3 salas abertas. Encerra uma antes de criar outra.")},
        {QStringLiteral("already_in_active_simulation"),
         QStringLiteral("Você já está fazendo um simulado. Termina ele antes de começar outro.")},
        {QStringLiteral("olympiad_not_found"), QStringLiteral("Olimpíada não encontrada.")},
        {QStringLiteral("title_invalid"), QStringLiteral("O título precisa ter entre 3 e 100 caracteres.")},
        {QStringLiteral("question_count_invalid"), QStringLiteral("Quantidade de questões inválida (de 1 a 90).")},
        {QStringLiteral("duration_invalid"),
         QStringLiteral("Esse tempo não cabe na prova: é pelo menos 1 minuto por questão.")},
        {QStringLiteral("extend_limit"), QStringLiteral("A sala já está no máximo de espera (2 horas).")},
        {QStringLiteral("nothing_to_practice"),
         QStringLiteral("Não achamos questões novas desses assuntos. Você mandou bem!")},
        {QStringLiteral("not_multiplayer"), QStringLiteral("Revanche só vale para sala com mais gente.")},
        {QStringLiteral("results_not_ready"), QStringLiteral("A sala ainda não fechou. Espera o resultado sair.")},
        {QStringLiteral("too_many_invites"), QStringLiteral("Essa sala já mandou convites demais.")},
        {QStringLiteral("invalid_invitees"), QStringLiteral("Escolhe pelo menos uma pessoa para convidar.")},
        {QStringLiteral("simulation_not_submitted"), QStringLiteral("Você ainda não entregou essa prova.")},
        {QStringLiteral("invalid_config"),
         QStringLiteral("Alguma escolha da sala veio num formato estranho. Tenta de novo.")},
        {QStringLiteral("rate_limited"), QStringLiteral("Espera uns segundos para gerar outro código.")},
        {QStringLiteral("not_authorized"), QStringLiteral("Só o anfitrião pode fazer isso.")},
        {QStringLiteral("room_already_closed"), QStringLiteral("Essa sala já foi encerrada.")},
        {QStringLiteral("room_already_started"),
         QStringLiteral("A prova já começou. Não dá mais para encerrar a sala.")},
        {QStringLiteral("simulation_in_progress"), QStringLiteral("Termina o simulado antes de apagar.")},
        {QStringLiteral("host_cannot_leave"),
         QStringLiteral("Você é o anfitrião. Use \"Encerrar sala\" em vez de sair.")},
        {QStringLiteral("too_many_answers"),
         QStringLiteral("Envio inválido: mais respostas do que questões na prova.")},
        {QStringLiteral("invalid_answers"), QStringLiteral("Não deu para ler suas respostas. Tenta enviar de novo.")},
        {QStringLiteral("room_code_exhausted"), QStringLiteral("Não deu para gerar um código agora. Tenta de novo.")},
        {QStringLiteral("simulation_already_submitted"), QStringLiteral("Suas respostas já tinham sido enviadas.")},
        {QStringLiteral("deadline_passed"),
         QStringLiteral("O tempo da prova acabou. Valem as respostas que já estavam salvas.")},
        {QStringLiteral("room_closed"), QStringLiteral("Essa prova já foi encerrada.")},
        {QStringLiteral("too_many_attempts"),
         QStringLiteral("Muitos códigos errados seguidos. Espera uns minutos e confere o código com quem te convidou.")},
        {QStringLiteral("simulation_not_found"), QStringLiteral("Simulado não encontrado.")},
        {QStringLiteral("simulation_not_started"), QStringLiteral("A prova ainda não começou.")},
        {QStringLiteral("simulation_already_finished"), QStringLiteral("Esse simulado já foi encerrado.")},
        {QStringLiteral("mode_invalid"), QStringLiteral("O Relâmpago vai de 5 a 10 questões, em 10 ou 15 minutos.")},
        {QStringLiteral("mode_locked"), QStringLiteral("Esse modo de sala não deixa mudar isso.")},
        {QStringLiteral("exam_not_found"), QStringLiteral("Não achamos essa prova no banco.")},
        {QStringLiteral("exam_incomplete"),
         QStringLiteral("Essa prova não está completa no banco, então não dá para fazer inteira.")},
        {QStringLiteral("message_invalid"),
         QStringLiteral("O recado vai até 140 caracteres e não pode ter contato (telefone, @, link).")},
        {QStringLiteral("not_enough_data"),
         QStringLiteral("Ainda não deu para achar seus pontos fracos. Faz uns simulados e volta aqui.")},
        {QStringLiteral("weekly_already_done"),
         QStringLiteral("Você já fez o desafio desta semana. O próximo sai na segunda.")},
        {QStringLiteral("challenge_unavailable"),
         QStringLiteral("O desafio desta semana ainda não está pronto. Tenta daqui a pouco.")},
        {QStringLiteral("network_error"), QStringLiteral("Sem conexão. Confere sua internet e tenta de novo.")},
        {QStringLiteral("invalid_response"), QStringLiteral("Resposta estranha do servidor. Tenta de novo.")},
    };
    // value() returns the fallback for a missing code without adding a row. A new code thus shows
    // the general sentence until it gets a row above.
    return messages.value(code, QStringLiteral("Deu algum problema. Tenta de novo."));
}

} // namespace kelvra
