#pragma once
// The answer key's load: loading until the reply, then the key or the error code
// ("unexpected_error" for a reply with neither). A load is started when the screen opens
// and again only from its error view; a load while one runs, or once a key is held, does
// nothing. changed() follows every state change. The key comes from the simulation
// service unless a loader is given (benchmarks feed a fixture key).

#include "core/models/simulation_answer_key.h"
#include "features/screens/simulations/models/simulation_result.h"

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <optional>

namespace kelvra {

class SimulationAnswerKeyController : public QObject {
    Q_OBJECT
public:
    using Loader = std::function<QCoro::Task<SimulationResult<SimulationAnswerKeyModel>>(QString roomId)>;

    explicit SimulationAnswerKeyController(QString roomId, Loader loader = {}, QObject *parent = nullptr);

    [[nodiscard]] const QString &roomId() const { return m_roomId; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] const std::optional<SimulationAnswerKeyModel> &key() const { return m_key; }

    QCoro::Task<> load();

Q_SIGNALS:
    void changed();

private:
    QString m_roomId;
    Loader m_loader;
    bool m_loading = true;
    bool m_inFlight = false;
    std::optional<QString> m_error;
    std::optional<SimulationAnswerKeyModel> m_key;
};

} // namespace kelvra
