#pragma once
// One olympiad page's state over the catalogue service: loading, the olympiad, or an error
// ("Olimpíada não encontrada." when the catalogue has no such slug, "Não foi possível
// carregar os detalhes." when the load failed). A load that ends after the controller is
// gone changes nothing.

#include "core/models/olympiad.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

namespace kelvra {

class OlympiadDetailController : public QObject {
    Q_OBJECT
public:
    static constexpr char kNotFound[] = "Olimpíada não encontrada.";
    static constexpr char kFailed[] = "Não foi possível carregar os detalhes.";

    explicit OlympiadDetailController(QString slug, QObject *parent = nullptr);

    QCoro::Task<> load();
    // Hands text to the system only when it is a web address (http or https, or without a
    // scheme and https once completed); false when it is not, or when nothing opened it.
    static bool openWebLink(const QString &text);
    // The web application's address (the build's web origin).
    [[nodiscard]] static QString webOrigin();
    [[nodiscard]] const QString &slug() const { return m_slug; }
    [[nodiscard]] const std::optional<Olympiad> &olympiad() const { return m_olympiad; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }

Q_SIGNALS:
    void changed();

private:
    QString m_slug;
    std::optional<Olympiad> m_olympiad;
    bool m_loading = true;
    std::optional<QString> m_error;
};

} // namespace kelvra
