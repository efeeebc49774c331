#pragma once
// The embedded backend's address published on qApp, as the host publishes it at start-up,
// for one test; and whether a produced text gives a loopback address away.

#include "core/app/backend_config.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QString>
#include <QVariant>

namespace kelvra::test {

class ScopedPublishedBackend {
public:
    explicit ScopedPublishedBackend(const QString &base) : m_old(qApp->property(kLocalBackendUrlProperty))
    {
        qApp->setProperty(kLocalBackendUrlProperty, base);
    }
    ~ScopedPublishedBackend() { qApp->setProperty(kLocalBackendUrlProperty, m_old); }
    ScopedPublishedBackend(const ScopedPublishedBackend &) = delete;
    ScopedPublishedBackend &operator=(const ScopedPublishedBackend &) = delete;

private:
    QVariant m_old;
};

[[nodiscard]] inline bool containsLoopback(const QString &text)
{
    static const QRegularExpression loopback(QStringLiteral(R"(\b127\.\d+\.\d+\.\d+\b|\blocalhost\b|\[::1\])"),
                                             QRegularExpression::CaseInsensitiveOption);
    return text.contains(loopback);
}

} // namespace kelvra::test
