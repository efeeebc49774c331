#pragma once
// The request behind the "Treinar agora" button: one practice simulation at a time, built
// by the backend from the student's weakest topics. On success the hub's list memory is
// emptied, the topics are told in a toast and the new room's lobby opens; on failure the
// code's message shows. Replies for a view no longer shown are dropped.

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class QWidget;

namespace kelvra {

class PracticeNowController : public QObject {
    Q_OBJECT
public:
    explicit PracticeNowController(QObject *parent = nullptr);

    [[nodiscard]] bool busy() const { return m_busy; }

    // source: "olympiad", "enem" or none for both. context: the view whose window shows
    // the messages and whose router opens the lobby. A press while a request runs does
    // nothing.
    QCoro::Task<> press(std::optional<QString> source, QPointer<QWidget> context);

    // "Treino montado em: " and the labels of the topics, or nothing without topics.
    [[nodiscard]] static std::optional<QString> focusMessage(const QStringList &focus);

Q_SIGNALS:
    void busyChanged(bool busy);

private:
    void setBusy(bool busy);

    bool m_busy = false;
};

} // namespace kelvra
