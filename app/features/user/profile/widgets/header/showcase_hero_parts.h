#pragma once
// The small parts of the showcase hero: the chips and tags of the badge row, the cells of
// the stat strip and the strip itself, the pill buttons (follow with its busy spinner,
// edit), the level line and a wrapped text with a line limit. Each reads only what it is
// given and calls back; each names itself for accessibility with what it shows, and the
// ones with an action take the keyboard focus and answer Enter and Space as a tap.

#include "platform/ui/animation.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class AppProgressBar;

// A chip of the badge row: the equipped title, the league, or an olympiad tag.
class HeroChip : public QWidget {
    Q_OBJECT
public:
    enum class Kind { title, league, olympiad };

    HeroChip(Kind kind, std::optional<char32_t> icon, QString label, QColor colour, std::function<void()> onTap = {},
             QWidget *parent = nullptr);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] QColor colour() const { return m_colour; }
    [[nodiscard]] bool isTappable() const { return bool(m_onTap); }
    void click();
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    [[nodiscard]] QFont labelFont() const;

    bool m_keyboardFocus = false; // the ring shows only for focus reached by the keyboard
    Kind m_kind;
    std::optional<char32_t> m_icon;
    QString m_label;
    QColor m_colour;
    std::function<void()> m_onTap;
};

// One cell of the stat strip: the value (with an optional icon) over its label. The value
// row scales down to the cell's width and never grows.
class HeroStatCell : public QWidget {
    Q_OBJECT
public:
    HeroStatCell(QString value, QString label, std::optional<char32_t> icon, QColor colour, std::function<void()> onTap = {},
                 QWidget *parent = nullptr);

    [[nodiscard]] QString value() const { return m_value; }
    [[nodiscard]] QString label() const { return m_label; }
    [[nodiscard]] QColor colour() const { return m_colour; }
    [[nodiscard]] bool isTappable() const { return bool(m_onTap); }
    // The value row's scale at the current width (1 when it fits).
    [[nodiscard]] double valueScale() const;
    void click();
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    [[nodiscard]] double naturalValueWidth() const;

    QString m_value;
    QString m_label;
    std::optional<char32_t> m_icon;
    QColor m_colour;
    std::function<void()> m_onTap;
};

// The strip: equal columns with a hairline between them, as tall as the tallest cell.
class HeroStatStrip : public QWidget {
    Q_OBJECT
public:
    explicit HeroStatStrip(const QList<HeroStatCell *> &cells, QWidget *parent = nullptr);
    [[nodiscard]] const QList<HeroStatCell *> &cells() const { return m_cells; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<HeroStatCell *> m_cells;
};

// A pill button with an icon and a label. Filled: the follow button (a spinner in place of
// the icon while busy, and disabled); outlined: the edit button.
class HeroPillButton : public QWidget {
    Q_OBJECT
public:
    struct Look {
        char32_t icon = 0;
        qreal iconSize = 17;
        QString label;
        QColor background;
        std::optional<QColor> border;
    };

    HeroPillButton(Look look, bool busy, std::function<void()> onPress, QWidget *parent = nullptr);

    [[nodiscard]] QString label() const { return m_look.label; }
    [[nodiscard]] QColor background() const { return m_look.background; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    // Presses the button as the user would: nothing while busy.
    void click();
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool m_keyboardFocus = false;
    Look m_look;
    bool m_busy;
    std::function<void()> m_onPress;
    ui::ValueAnimation m_spinner{0};
};

// "Nível N" and what is left of the level over the level's progress bar.
class HeroLevelLine : public QWidget {
    Q_OBJECT
public:
    HeroLevelLine(qint64 level, qint64 xp, const QColor &accent, QWidget *parent = nullptr);

    // "Nível completo" when the level's XP is reached, else "N XP para o nível L + 1".
    [[nodiscard]] static QString remainingText(qint64 level, qint64 xp);
    [[nodiscard]] QString levelText() const;
    [[nodiscard]] QString remaining() const { return remainingText(m_level, m_xp); }
    [[nodiscard]] AppProgressBar *bar() const { return m_bar; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    qint64 m_level;
    qint64 m_xp;
    AppProgressBar *m_bar = nullptr;
};

// Plain text wrapped to the width, with an optional line limit (the last line elided).
class HeroWrappedText : public QWidget {
    Q_OBJECT
public:
    HeroWrappedText(QString text, QFont font, QColor colour, qreal lineHeight, int maxLines, QWidget *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] QStringList linesAt(int width) const;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QFont m_font;
    QColor m_colour;
    qreal m_lineHeight;
    int m_maxLines; // 0: no limit
};

} // namespace kelvra
