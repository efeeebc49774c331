#pragma once
// What figure views need of the figure loader: ratios that are known at once, ratios
// read from the bytes, and the bytes themselves. The application installs its loader
// here at start-up, so the views never reach into the services.

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

namespace kelvra {

class FigureProvider {
public:
    virtual ~FigureProvider() = default;
    [[nodiscard]] virtual std::optional<double> knownAspect(const QString &url) const = 0;
    virtual QCoro::Task<std::optional<double>> aspectOf(QString url) = 0;
    // Throws when the figure cannot be loaded.
    virtual QCoro::Task<QByteArray> load(QString url) = 0;

    // Null until one is installed.
    [[nodiscard]] static FigureProvider *current();
    static void install(FigureProvider *provider);
};

} // namespace kelvra
