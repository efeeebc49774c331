#pragma once
// The text cursor of the bank's search field: 2 px wide in the brand purple, blinking at
// the platform's rate while the field has the focus. The field's own cursor (drawn in the
// text colour, 1 px) is hidden through a style that gives it no width.

#include "platform/ui/watched_object.h"

#include <QObject>
#include <QTimer>

class QLineEdit;
class QProxyStyle;
class QStyle;

namespace kelvra {

class SearchFieldCaret : public QObject {
    Q_OBJECT
public:
    static constexpr int kWidth = 2;

    // Draws on field (not owned) until the caret is destroyed.
    explicit SearchFieldCaret(QLineEdit *field, QObject *parent = nullptr);
    ~SearchFieldCaret() override;

    // Whether the caret is drawn now (focused, in the visible half of a blink).
    [[nodiscard]] bool shown() const;
    // Where it is drawn, in the field's coordinates.
    [[nodiscard]] QRect caretRect() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restartBlink();
    // The field while it is whole: null once its destruction has begun (its focus-out
    // still reaches the filter then).
    [[nodiscard]] QLineEdit *liveField() const { return m_field.as<QLineEdit>(); }

    ui::WatchedObject m_field;
    QStyle *m_previousStyle = nullptr;
    QProxyStyle *m_style = nullptr;
    QTimer m_blink;
    bool m_on = true;
};

} // namespace kelvra
