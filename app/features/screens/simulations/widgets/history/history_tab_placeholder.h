#pragma once
// A history tab whose content has not landed yet. Like the tab to come, it asks its
// controller for its data once its first frame is drawn and shows the shared state
// views while that loads or fails; once loaded it says the tab is still being built.

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class HistoryTabPlaceholder : public QWidget {
    Q_OBJECT
public:
    enum class State { idle, loading, loaded, error };
    struct Source {
        QObject *notifier = nullptr;               // emits changed()
        std::function<void()> load;                // the tab's normal load
        std::function<void()> retry;               // the tab's forced load
        std::function<State()> state;
        std::function<std::optional<QString>()> error;
    };
    static inline const QString kBuilding = QStringLiteral("Esta aba ainda está sendo construída.");

    HistoryTabPlaceholder(QString title, Source source, QWidget *parent = nullptr);

    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] bool asked() const { return m_asked; }
    // The state view on show: the loading, error or "being built" page.
    [[nodiscard]] QWidget *body() const { return m_body; }

protected:
    void showEvent(QShowEvent *event) override;

private Q_SLOTS:
    void rebuild();

private:

    QString m_title;
    Source m_source;
    std::optional<State> m_shown;
    bool m_asked = false;
    QPointer<QWidget> m_body;
};

} // namespace kelvra
