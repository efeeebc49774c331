/*
 * Holds the table of Brazilian states and finds a state's name by scanning it for the code.
 */
#include "core/services/ranking/br_states.h"

namespace kelvra {

// Sorted by name and not by code, which is why AP (Amapá) stands before AM (Amazonas). A new row
// must keep that order.
const std::array<BrState, 27> brStates{{
    {"AC", "Acre"}, {"AL", "Alagoas"}, {"AP", "Amapá"}, {"AM", "Amazonas"}, {"BA", "Bahia"},
    {"CE", "Ceará"}, {"DF", "Distrito Federal"}, {"ES", "Espírito Santo"}, {"GO", "Goiás"},
    {"MA", "Maranhão"}, {"MT", "Mato Grosso"}, {"MS", "Mato Grosso do Sul"}, {"MG", "Minas Gerais"},
    {"PA", "Pará"}, {"PB", "Paraíba"}, {"PR", "Paraná"}, {"PE", "Pernambuco"}, {"PI", "Piauí"},
    {"RJ", "Rio de Janeiro"}, {"RN", "Rio Grande do Norte"}, {"RS", "Rio Grande do Sul"},
    {"RO", "Rondônia"}, {"RR", "Roraima"}, {"SC", "Santa Catarina"}, {"SP", "São Paulo"},
    {"SE", "Sergipe"}, {"TO", "Tocantins"},
}};

QString brStateName(const QString &code)
{
    for (const BrState &s : brStates)
        if (code == QLatin1String(s.code))
            return QString::fromUtf8(s.name);
    // An unknown code comes back unchanged, so "sp" gives "sp" while "SP" gives "São Paulo".
    return code;
}

} // namespace kelvra
