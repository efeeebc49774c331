#pragma once
// Two small labels of the Today kit:
// - TodayEyebrow: a one-line caption in capitals, 10 px bold and letter-spaced, in the
//   colour made readable on the dark surfaces.
// - TodayKeyCap: the key cap "Ctrl K" that names the command palette's shortcut.

#include <QColor>
#include <QWidget>

namespace kelvra {

namespace ui {
class TextBlockView;
}

class TodayEyebrow : public QWidget {
    Q_OBJECT
public:
    TodayEyebrow(const QString &text, const QColor &color, QWidget *parent = nullptr);
    [[nodiscard]] QString text() const;

private:
    ui::TextBlockView *m_label;
};

class TodayKeyCap : public QWidget {
    Q_OBJECT
public:
    static constexpr char kText[] = "Ctrl K";
    explicit TodayKeyCap(QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
