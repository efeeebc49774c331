#pragma once
// A capsule of the statistics kit holding a row of views (an icon and a text as a
// rule): filled with its fill colour and ringed with its border. The chips, the hero's
// fact and XP pills and the empty page's label are built on it.

#include <QColor>
#include <QWidget>
#include <optional>

class QHBoxLayout;

namespace kelvra {

class StatsPill : public QWidget {
    Q_OBJECT
public:
    StatsPill(QColor fill, QColor border, int padH, int padV, QWidget *parent = nullptr);
    // With a glyph (0 for none) in the colour, then the text in the colour.
    [[nodiscard]] static StatsPill *labelled(char32_t icon, const QString &text, QColor color, double textPx, double iconPx,
                                             bool bold = true, std::optional<QColor> textColor = std::nullopt,
                                             QWidget *parent = nullptr);

    void addView(QWidget *view);
    [[nodiscard]] QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_border;
    QHBoxLayout *m_row;
    QString m_text;
};

} // namespace kelvra
