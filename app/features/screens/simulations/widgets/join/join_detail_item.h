#pragma once
// One detail of the invitation card: a glyph and a text side by side in one colour (the
// secondary grey unless given); the room code uses the monospaced face with a letter
// spacing of 1.

#include "platform/ui/tokens.h"

#include <QColor>
#include <QString>
#include <QWidget>
#include <optional>

namespace kelvra {

class JoinDetailItem : public QWidget {
    Q_OBJECT
public:
    JoinDetailItem(char32_t glyph, QString text, std::optional<QColor> color = std::nullopt, bool monospace = false,
                   QWidget *parent = nullptr);

    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QFont textFont() const;

    char32_t m_glyph;
    QString m_text;
    QColor m_color;
    bool m_monospace;
};

} // namespace kelvra
