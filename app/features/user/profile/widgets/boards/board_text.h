#pragma once
// A text of the showcase boards in one profile style: wrapped to its width up to a line
// limit (0: no limit), the last line elided when the text runs longer, aligned as asked.
// Plain text always; its accessible name is the text.

#include "core/widgets/profile_type.h"

#include <QWidget>
#include <array>

namespace kelvra {

class BoardText : public QWidget {
    Q_OBJECT
public:
    BoardText(QString text, ProfileTextStyle style, int maxLines = 1, Qt::Alignment align = Qt::AlignLeft,
              QWidget *parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] const ProfileTextStyle &style() const { return m_style; }
    void setText(const QString &text);
    void setColor(const QColor &color);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The lines at that width, the last one elided when the limit cuts the text.
    [[nodiscard]] QStringList linesFor(int width) const;

    QString m_text;
    ProfileTextStyle m_style;
    int m_maxLines;
    Qt::Alignment m_align;
    struct BrokenLines {
        int width = -1;
        QStringList lines;
    };
    mutable std::array<BrokenLines, 2> m_broken; // the last two widths asked
    mutable int m_nextBroken = 0;
};

} // namespace kelvra
