#pragma once
// A whole-screen status block of the dashboards (first use, failure): an icon in a
// glowing disc, a title, a message and one action, centred, at most 400 wide, scrolling
// when the space is short, entering with the standard entrance.

#include "platform/ui/text_block.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QScrollArea;

namespace kelvra {

class AppEntrance;
class DashActionButton;

class DashMessage : public QWidget {
    Q_OBJECT
public:
    DashMessage(char32_t icon, const QColor &color, const QString &title, const QString &message,
                const QString &actionLabel, std::function<void()> onAction, QWidget *parent = nullptr);

    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] DashActionButton *actionButton() const { return m_button; }
    [[nodiscard]] AppEntrance *entrance() const { return m_entrance; }
    [[nodiscard]] QWidget *content() const { return m_content; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Body;
    class Holder;

    QString m_title;
    QString m_message;
    QScrollArea *m_scroll = nullptr; // a child, dies with the view
    QWidget *m_content = nullptr; // a child, dies with the view
    AppEntrance *m_entrance = nullptr; // a child, dies with the view
    DashActionButton *m_button = nullptr; // a child, dies with the view
};

} // namespace kelvra
