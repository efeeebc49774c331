#pragma once
// A slide's title: white, bold, tight, wrapped to its width. When a highlight word is
// given and occurs in the title, its first occurrence is painted with the gold
// gradient; otherwise the title is drawn plainly.

#include <QTextLayout>
#include <QWidget>
#include <memory>
#include <optional>

namespace kelvra {

class SlideTitle : public QWidget {
    Q_OBJECT
public:
    SlideTitle(const QString &title, const std::optional<QString> &highlight, qreal size, Qt::Alignment alignment,
               QWidget *parent = nullptr);

    // Where the highlight starts in the title, and its length; none when drawn plainly.
    [[nodiscard]] std::optional<std::pair<int, int>> highlightRange() const { return m_range; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal layoutFor(qreal width) const;

    QString m_title;
    std::optional<std::pair<int, int>> m_range;
    qreal m_size;
    Qt::Alignment m_alignment;
    mutable std::unique_ptr<QTextLayout> m_layout;
    mutable qreal m_laidWidth = -1;
    mutable qreal m_height = 0;
};

} // namespace kelvra
