#pragma once
// What the avatar views need from the avatar services, as plain calls: the
// configuration of a user, the request of a configuration, and the SVG text of a
// request (at once from memory, or loaded). The application's source talks to the
// services; tests install their own for one scope.

#include "platform/json/json.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace kelvra {

struct AvatarViewSource {
    std::function<QCoro::Task<Json>(QString userId)> configFor;
    std::function<QUrl(const Json &config, const QString &userId)> requestFor;
    std::function<std::optional<QString>(const QUrl &request)> peek;
    std::function<QCoro::Task<std::optional<QString>>(QUrl request)> load;

    // The installed source, else the application's (over the avatar services).
    [[nodiscard]] static const AvatarViewSource &current();
    // The application's source.
    [[nodiscard]] static AvatarViewSource services();
    static void install(std::optional<AvatarViewSource> source);
};

// Installs a source for one scope (a test case), then the previous one again.
class ScopedAvatarViewSource {
public:
    explicit ScopedAvatarViewSource(AvatarViewSource source);
    ~ScopedAvatarViewSource();
    ScopedAvatarViewSource(const ScopedAvatarViewSource &) = delete;
    ScopedAvatarViewSource &operator=(const ScopedAvatarViewSource &) = delete;

private:
    std::optional<AvatarViewSource> m_previous;
};

} // namespace kelvra
