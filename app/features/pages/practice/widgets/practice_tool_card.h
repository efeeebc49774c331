#pragma once
// The practice tab's tool cards and their grid:
// - PracticePill: a small rounded label (the statistic line, the maintenance seal).
// - PracticeToolCard: a pressable panel with the tool's chip, title, description and
//   statistic pill; a sealed tool is drawn at 55 % with its seal in place of the arrow
//   and stays tappable.
// - PracticeToolGrid: the cards in rows of equal cells, 12 apart; cells past the last tool
//   stay empty so a short last row keeps the others' widths.

#include "core/models/practice_snapshot.h"

#include <QColor>
#include <QWidget>
#include <functional>

namespace kelvra::ui {
class TextBlockView;
}

namespace kelvra {

class PracticePill : public QWidget {
    Q_OBJECT
public:
    PracticePill(QString text, qreal size, QColor ink, QColor fill, QWidget *parent = nullptr);
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] bool wraps(int width) const;

    QString m_text;
    qreal m_size;
    QColor m_ink, m_fill;
};

class PracticeToolCard : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kSealedOpacity = 0.55;
    static constexpr QRgb kSealOrange = 0xFFFFA726;
    static constexpr int kCompactHeight = 192;
    static constexpr int kRegularHeight = 200;

    PracticeToolCard(PracticeTool tool, std::function<void(const QString &route)> onTap, bool compact,
                     QWidget *parent = nullptr);
    [[nodiscard]] const PracticeTool &tool() const { return m_tool; }
    [[nodiscard]] qreal opacity() const { return m_tool.seal ? kSealedOpacity : 1.0; }
    // The pressable surface (tests tap it).
    [[nodiscard]] QWidget *surface() const { return m_surface; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The description keeps at most its line cap, and fewer where the card's fixed height
    // leaves no room for them above the statistic pill (it ends in an ellipsis then).
    void fitDescription();

    PracticeTool m_tool;
    QWidget *m_surface;
    QWidget *m_content = nullptr;
    ui::TextBlockView *m_description = nullptr;
    int m_lineCap = 0;
};

class PracticeToolGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 12;
    PracticeToolGrid(const QList<PracticeTool> &tools, int columns, std::function<void(const QString &route)> onTap,
                     bool compact, QWidget *parent = nullptr);
    [[nodiscard]] int columns() const { return m_columns; }
    // Takes the same tools with new lines or seals: only the cards whose tool changed are
    // made again, in their cells. False, with nothing changed, when the number of tools
    // differs (the caller builds a new grid then).
    bool setTools(const QList<PracticeTool> &tools);
    [[nodiscard]] int emptyCells() const { return m_empty; }
    [[nodiscard]] QList<PracticeToolCard *> cards() const;

private:
    int m_columns;
    int m_empty = 0;
    bool m_compact;
    std::function<void(const QString &route)> m_onTap;
    QList<PracticeToolCard *> m_cards;
};

} // namespace kelvra
