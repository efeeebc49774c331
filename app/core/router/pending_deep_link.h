#pragma once
// The one slot for a location requested before it could be shown: the first request
// wins, and entry pages never count as deep links.

#include <QString>
#include <optional>

namespace kelvra {

class PendingDeepLink {
public:
    // Keeps only the first; ignores everything under "/auth" and exactly "/", "/onboarding",
    // "/reset-password" and "/presentation".
    void save(const QString &location);
    [[nodiscard]] std::optional<QString> consume();
    [[nodiscard]] const std::optional<QString> &peek() const { return m_location; }
    void clear() { m_location.reset(); }

private:
    std::optional<QString> m_location;
};

} // namespace kelvra
