#pragma once
// The failure view of the profile pages: a grey alert icon, the message and a
// "Tentar novamente" text button that is always enabled (each tap starts another load).

#include <QWidget>
#include <functional>

namespace kelvra {

namespace ui {
class Pressable;
}

class ProfileErrorState : public QWidget {
    Q_OBJECT
public:
    ProfileErrorState(QString message, std::function<void()> retry, QWidget *parent = nullptr);

    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] ui::Pressable *retryButton() const { return m_retry; }

private:
    QString m_message;
    ui::Pressable *m_retry;
};

} // namespace kelvra
