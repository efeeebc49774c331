/*
 * Reads the states table in one query and turns each row into a BrazilianState. A row that can't
 * be converted throws and so fails the whole list, which keeps a partial choice of states from
 * reaching the caller.
 */
#include "features/user/onboarding/onboarding_data_service.h"

#include "core/supabase/supabase_backend.h"

#include <stdexcept>

namespace kelvra {

namespace {

// An integer id 7 becomes "7" and a string id stays as it is; a missing or null id gives an empty
// string, and any other JSON value its serialized text.
QString idText(const Json &row)
{
    const auto it = row.find("id");
    if (it == row.end() || it->is_null())
        return {};
    if (it->is_string())
        return it->get<QString>();
    if (it->is_number_integer())
        return QString::number(it->get<qint64>());
    return QString::fromStdString(it->dump());
}

BrazilianState stateOf(const Json &row)
{
    const auto nome = optString(row, "nome");
    const auto sigla = optString(row, "sigla");
    if (!nome || !sigla)
        throw std::runtime_error("a state row without its name or code");
    return {idText(row), *nome, *sigla, optString(row, "regiao_nome")};
}

} // namespace

QCoro::Task<QList<BrazilianState>> OnboardingDataService::getStates()
{
    const backend_client::QueryResult result = co_await SupabaseBackend::client()
                                                   .from(QStringLiteral("states"))
                                                   .select(QStringLiteral("id, nome, sigla, regiao_nome"))
                                                   .order(QStringLiteral("nome"), true)
                                                   .execute();
    if (!result.data.is_array())
        throw std::runtime_error("the states reply is not a list");
    QList<BrazilianState> states;
    for (const Json &row : result.data)
        states.append(stateOf(row));
    co_return states;
}

} // namespace kelvra
