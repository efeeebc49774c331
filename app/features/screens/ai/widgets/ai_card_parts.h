#pragma once
// Small pieces shared by the reply cards: a square icon box, a boxed line of wrapped text
// after an icon, and the full-width filled button with an icon.

#include "platform/ui/animation.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block.h"

#include <QWidget>

namespace kelvra {

class AiIconBox : public QWidget {
    Q_OBJECT
public:
    AiIconBox(ui::IconRef icon, qreal side, qreal iconPx, QColor iconColor, QColor fill, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {int(m_side), int(m_side)}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ui::IconRef m_icon;
    qreal m_side;
    qreal m_iconPx;
    QColor m_iconColor;
    QColor m_fill;
};

// An icon and a wrapped paragraph in a tinted, bordered box (fill and border may be clear).
class AiNoteBox : public QWidget {
    Q_OBJECT
public:
    struct Style {
        ui::IconRef icon{};
        qreal iconPx = 14;
        ui::TextStyle text{12, ui::FontWeight::Regular, 0, 1.4};
        QColor color;
        QColor fill = Qt::transparent;
        QColor border = Qt::transparent;
        int pad = 10;
    };
    AiNoteBox(const QString &text, Style style, QWidget *parent = nullptr);
    [[nodiscard]] QString text() const { return m_block.text(); }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] qreal textLeft() const;
    Style m_style;
    mutable ui::TextBlock m_block;
};

// A full-width rounded button: an icon (or a turning progress ring while busy) and a
// label, centred. While busy it takes no taps and shows the plain cursor.
class AiCardButton : public ui::Pressable {
    Q_OBJECT
public:
    struct Style {
        QColor fill;
        QColor busyFill;
        QColor content;
        ui::IconRef icon{};
        qreal iconPx = 16;
        ui::TextStyle text{14, ui::FontWeight::Bold};
        int height = 46;
        qreal radius = 12;
    };
    AiCardButton(QString label, Style style, bool busy, std::function<void()> onTap, QWidget *parent = nullptr);
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] QSize sizeHint() const override { return {200, m_style.height}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    Style m_style;
    bool m_busy;
    std::function<void()> m_onTap;
    ui::ValueAnimation m_spin{0};
};

} // namespace kelvra
