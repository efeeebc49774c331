#pragma once
// Small controls of the olympiad pages:
// - OlympiadSquareButton: a rounded square with one icon (back, refresh) that lightens its
//   surface and border while hovered (150 ms); optionally a gold label after the icon.
// - OlympiadCountPill: the gold "N disponíveis" pill.
// - OlympiadLoadingRing: a turning gold ring.

#include "platform/ui/animation.h"
#include "platform/ui/busy_ring.h"

#include <QColor>
#include <QWidget>
#include <functional>

namespace kelvra {

class OlympiadSquareButton : public QWidget {
    Q_OBJECT
public:
    OlympiadSquareButton(char32_t icon, int size, const QString &accessibleLabel, std::function<void()> onTap,
                         QWidget *parent = nullptr);
    // The site button's form: a gold icon, a purple tint and gold edge on hover, an
    // optional gold label.
    void setSiteLook(const QString &label);
    void click();
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    char32_t m_icon;
    int m_size;
    std::function<void()> m_onTap;
    bool m_site = false;
    QString m_label;
    ui::ValueAnimation m_hover{0};
};

class OlympiadCountPill : public QWidget {
    Q_OBJECT
public:
    explicit OlympiadCountPill(QWidget *parent = nullptr);
    void setText(const QString &text);
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
};

class OlympiadLoadingRing : public ui::BusyRing {
    Q_OBJECT
public:
    explicit OlympiadLoadingRing(int size, QWidget *parent = nullptr);
};

} // namespace kelvra
