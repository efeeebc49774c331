/*
 * Maps the error codes of the cycle engine to the Portuguese sentences shown to the user, and
 * builds the exception that carries such a code. The code travels unchanged in the exception and
 * is translated only when a message is asked for, so callers can still branch on it. The lookup is
 * exact: a code with other letter case or stray spaces misses the table and gets the generic
 * sentence.
 */
#include "features/screens/study_cycle/services/study_cycle_exception.h"

#include <QHash>

namespace kelvra {

namespace {

// The numbers in the texts are the engine's own limits.
const QHash<QString, QString> &cycleMessages()
{
    // Built on the first lookup and shared by the later ones; C++ makes that first construction
    // happen once even with several threads. The limits are written out inside the sentences, so a
    // limit that changes in the engine has to be changed here by hand. Several codes may share a
    // sentence, as invalid_label and invalid_name do, so a code cannot be recovered from its text.
    static const QHash<QString, QString> table{
        {QStringLiteral("archive_limit_reached"), QStringLiteral("Você já tem 20 ciclos arquivados. Exclua algum para arquivar outro.")},
        {QStringLiteral("subject_limit_reached"), QStringLiteral("Limite de 30 matérias por grupo atingido.")},
        {QStringLiteral("topic_limit_reached"), QStringLiteral("Limite de conteúdos desta matéria atingido.")},
        {QStringLiteral("manual_weekly_limit"), QStringLiteral("Limite semanal de registro manual atingido (25h).")},
        {QStringLiteral("invalid_minutes"), QStringLiteral("Informe entre 1 e 240 minutos.")},
        {QStringLiteral("future_session"), QStringLiteral("Não dá para registrar uma sessão no futuro.")},
        {QStringLiteral("too_old"), QStringLiteral("Só é possível registrar os últimos 7 dias.")},
        {QStringLiteral("invalid_label"), QStringLiteral("Escolha um nome válido.")},
        {QStringLiteral("invalid_name"), QStringLiteral("Escolha um nome válido.")},
        {QStringLiteral("group_not_found"), QStringLiteral("Grupo não encontrado.")},
        {QStringLiteral("subject_not_found"), QStringLiteral("Matéria não encontrada.")},
        {QStringLiteral("topic_not_found"), QStringLiteral("Conteúdo não encontrado.")},
        {QStringLiteral("block_not_found"), QStringLiteral("Esse bloco não está mais disponível.")},
        {QStringLiteral("block_limit_reached"), QStringLiteral("Sua rodada já está com o máximo de 120 blocos.")},
        {QStringLiteral("block_too_short"), QStringLiteral("Esse bloco já é curto demais para dividir.")},
        {QStringLiteral("invalid_link"), QStringLiteral("O link precisa começar com https://.")},
        {QStringLiteral("commitment_limit_reached"), QStringLiteral("Dá para ter no máximo 14 compromissos fixos.")},
        {QStringLiteral("invalid_commitment"), QStringLiteral("Escolha um dia e entre 15 e 240 minutos.")},
        {QStringLiteral("invalid_intent"), QStringLiteral("Escolha uma intenção válida para o bloco.")},
        {QStringLiteral("invalid_status"), QStringLiteral("Estado de bloco inválido.")},
        {QStringLiteral("invalid_block_minutes"), QStringLiteral("A duração do bloco precisa ser 25, 30, 45, 50, 60 ou 90 minutos.")},
        {QStringLiteral("invalid_review_minutes"), QStringLiteral("A duração da revisão precisa ser 10, 15, 20 ou 30 minutos.")},
        {QStringLiteral("invalid_lock_minutes"), QStringLiteral("A trava de horas precisa ficar entre 15 min e 50h por semana.")},
        {QStringLiteral("too_many_windows"), QStringLiteral("No máximo 3 janelas de horário por dia.")},
        {QStringLiteral("overlapping_windows"), QStringLiteral("Duas janelas do mesmo dia estão se sobrepondo.")},
        {QStringLiteral("too_many_ids"), QStringLiteral("Ordem grande demais para salvar de uma vez.")},
        {QStringLiteral("library_item_not_found"), QStringLiteral("Esse ciclo não está mais disponível na biblioteca.")},
        {QStringLiteral("library_uploads_disabled"), QStringLiteral("O envio de ciclos para a biblioteca ainda não está aberto.")},
        {QStringLiteral("library_pending_limit"), QStringLiteral("Você já tem 3 ciclos esperando revisão. Espere um deles sair.")},
        {QStringLiteral("library_invalid_title"), QStringLiteral("Dê um título de pelo menos 3 letras.")},
        {QStringLiteral("library_invalid_category"), QStringLiteral("Escolha uma categoria.")},
        {QStringLiteral("library_empty_cycle"), QStringLiteral("Esse ciclo não tem nenhuma matéria ainda.")},
        {QStringLiteral("invalid_file"), QStringLiteral("Não deu para ler esse ciclo.")},
        {QStringLiteral("file_too_large"), QStringLiteral("Esse ciclo é grande demais para a biblioteca.")},
        {QStringLiteral("forbidden"), QStringLiteral("Você não tem permissão para isso.")},
        {QStringLiteral("undo_expired"), QStringLiteral("Deu tempo demais, não dá mais para desfazer.")},
        {QStringLiteral("invalid_mastery"), QStringLiteral("Resposta de check-in inválida.")},
        {QStringLiteral("nothing_to_undo"), QStringLiteral("Esse bloco não veio de um \"Já fiz\" para desfazer.")},
    };
    return table;
}

} // namespace

// The base class is initialised before m_code, so the code is still intact when the what() text is
// built and is moved only afterwards. For "too_old", what() reads "StudyCycleException(too_old)".
// The outer QString turns the joined parts into a real string, which toStdString() needs when Qt's
// string builder is enabled.
StudyCycleException::StudyCycleException(QString code)
    : std::runtime_error(QString(QStringLiteral("StudyCycleException(") + code + QLatin1Char(')')).toStdString()), m_code(std::move(code))
{
}

QString StudyCycleException::toString() const
{
    // Same wording as what(), put together again from the stored code; the two have to be changed
    // together.
    return QStringLiteral("StudyCycleException(") + m_code + QLatin1Char(')');
}

QString StudyCycleException::messageFor(const QString &code)
{
    // Falls back to the generic sentence for a code that is not in the table. That includes
    // "not_authenticated", which has no entry there, so a caller that wants its own wording for a
    // signed-out user has to check code() against kNotAuthenticated.
    return cycleMessages().value(code, QStringLiteral("Não foi possível concluir a ação. Tente novamente."));
}

} // namespace kelvra
