#pragma once
// The Brazilian states the state page offers, read from the backend's "states" table.

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

namespace kelvra {

struct BrazilianState {
    QString id; // as text, whatever type the column delivers
    QString nome;
    QString sigla;
    std::optional<QString> regiaoNome;
};

class OnboardingDataService {
public:
    // By name; failures (network, backend, a row without name or code) reach the caller.
    QCoro::Task<QList<BrazilianState>> getStates();
};

} // namespace kelvra
