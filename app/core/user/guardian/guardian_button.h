#pragma once
// The buttons of the guardian screens: filled teal (height 48), outlined teal and plain
// text. A loading button shows an 18-pixel spinner in place of its label and is
// disabled; its accessible name stays its label. GuardianSpinner is the same spinner as
// a page's progress indicator.

#include "platform/ui/animation.h"
#include "platform/ui/busy_ring.h"

#include <QPushButton>

namespace kelvra {

class GuardianButton : public QPushButton {
    Q_OBJECT
public:
    enum class Look { Filled, Outlined, Text };

    GuardianButton(Look look, QString label, QWidget *parent = nullptr);

    [[nodiscard]] Look look() const { return m_look; }
    [[nodiscard]] const QString &label() const { return m_label; }
    void setLabel(const QString &label);
    void setLoading(bool loading);
    [[nodiscard]] bool isLoading() const { return m_loading; }
    // Text buttons: the ink colour (default: teal).
    void setInk(const QColor &ink);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    Look m_look;
    QString m_label;
    QColor m_ink;
    bool m_loading = false;
    ui::ValueAnimation m_spin{0};
    ui::ValueAnimation m_hover{0};
};

class GuardianSpinner : public ui::BusyRing {
    Q_OBJECT
public:
    explicit GuardianSpinner(int size = 32, QWidget *parent = nullptr);
};

} // namespace kelvra
