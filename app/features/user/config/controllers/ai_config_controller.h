#pragma once
// The settings' AI block: the student's AI configuration (the held one when this run
// already has it, else read from the AI host; the default, context on and no
// permissions, when none comes back), the context switch (shown at once, put back when
// the host does not keep it) and the revoke of a granted permission. One operation at a
// time; failures go out through message().

#include "core/models/ai_settings.h"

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

Q_SIGNALS:
    void changed();
    void message(bool success, const QString &text);

private:
    std::unique_ptr<AiChatService> m_service;
    bool m_loading = true;
    bool m_busy = false;
    std::optional<AiUserConfig> m_config;
};

} // namespace kelvra
