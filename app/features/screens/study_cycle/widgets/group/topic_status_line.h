#pragma once
// A topic's status line as one paragraph: the status title in bold in its colour, then
// " · " and the detail in grey, wrapping as one text to at most two lines, the last cut
// with an ellipsis. Its height follows its width; it announces the whole line.

#include "platform/ui/tokens.h"

#include <QColor>
#include <QTextLayout>
#include <QWidget>
#include <memory>

namespace kelvra {

class TopicStatusLine : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxLines = 2;

    TopicStatusLine(const ui::TextStyle &titleStyle, const ui::TextStyle &detailStyle, QColor detailColor,
                    QWidget *parent = nullptr);

    void setLine(const QString &title, const QColor &titleColor, const QString &detail);
    [[nodiscard]] const QString &title() const { return m_title; }
    [[nodiscard]] const QString &detail() const { return m_detail; }
    // Whether the line limit cut the detail at the current width.
    [[nodiscard]] bool elided() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Lays the paragraph out for width (kept while the texts and the width stay).
    void layoutFor(int width) const;

    QString m_title;
    QString m_detail;
    QColor m_titleColor;
    QColor m_detailColor;
    QFont m_titleFont;
    QFont m_detailFont;
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable int m_width = -1;
    mutable qreal m_height = 0;
    mutable bool m_elided = false;
};

} // namespace kelvra
