#pragma once
// The one-shot cancel of a Google sign-in in progress: completing it a second time does
// nothing, and a wait that attaches after it completed sees it at once.

#include <QObject>

namespace kelvra {

class GoogleLoginCancel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void complete()
    {
        if (m_completed)
            return;
        m_completed = true;
        Q_EMIT completed();
    }
    [[nodiscard]] bool isCompleted() const { return m_completed; }

Q_SIGNALS:
    void completed();

private:
    bool m_completed = false;
};

} // namespace kelvra
