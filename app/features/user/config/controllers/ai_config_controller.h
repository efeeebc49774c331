#pragma once
// The settings' AI block: the student's AI configuration (the held one when this run
// already has it, else read from the AI host; the default, context on and no
// permissions, when none comes back), the context switch (shown at once, put back when
// the host does not keep it) and the revoke of a granted permission. One operation at a
// time; failures go out through message().
// With the embedded backend it also holds the student's own model (ai_model_choice.h):
// the address and name kept, whether a key is, "Testar" through the AI host's check and
// "Salvar"; one of the two at a time, the result said under the form.

#include "core/models/ai_settings.h"
#include "core/services/ai_model_choice.h"

#include <QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

namespace kelvra {

class AiChatService;

class AiConfigController : public QObject {
    Q_OBJECT
public:
    // On the build's AI host.
    explicit AiConfigController(QObject *parent = nullptr);
    explicit AiConfigController(std::unique_ptr<AiChatService> service, QObject *parent = nullptr);
    ~AiConfigController() override;

    QCoro::Task<> start();
    QCoro::Task<> toggleContext(bool value);
    QCoro::Task<> revoke(QString key);

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const std::optional<AiUserConfig> &config() const { return m_config; }

    [[nodiscard]] static QString permissionName(const QString &key);

    // The student's own model.
    [[nodiscard]] bool modelApplies() const { return m_modelApplies; }
    [[nodiscard]] const AiModelEndpointChoice &modelChoice() const { return m_modelChoice; }
    [[nodiscard]] bool modelKeyKept() const { return m_modelKeyKept; }
    [[nodiscard]] bool isModelBusy() const { return m_modelBusy; }
    [[nodiscard]] const QString &modelResult() const { return m_modelResult; }
    [[nodiscard]] bool modelResultOk() const { return m_modelResultOk; }
    [[nodiscard]] quint64 modelSaves() const { return m_modelSaves; }
    // key: empty keeps the kept one (removed with the address when both fields are empty).
    QCoro::Task<> saveModel(QString url, QString model, QString key);
    // key: empty uses the kept one while the address is the kept address.
    QCoro::Task<> testModel(QString url, QString model, QString key);

Q_SIGNALS:
    void changed();
    void message(bool success, const QString &text);

private:
    std::unique_ptr<AiChatService> m_service;
    bool m_loading = true;
    bool m_busy = false;
    std::optional<AiUserConfig> m_config;
    bool m_modelApplies = false;
    AiModelEndpointChoice m_modelChoice;
    bool m_modelKeyKept = false;
    bool m_modelBusy = false;
    QString m_modelResult;
    bool m_modelResultOk = false;
    quint64 m_modelSaves = 0;
    QCoro::Task<> readModel();
};

} // namespace kelvra
