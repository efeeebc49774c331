#pragma once
// The thin progress bar above the one-at-a-time views.

#include <QWidget>

namespace kelvra {

// The thin bar on top of the views: (page + 1) ÷ total filled in purple, 0 below one.
class PageProgressBar : public QWidget {
    Q_OBJECT
public:
    PageProgressBar(int page, int total, QWidget *parent = nullptr);

    [[nodiscard]] static double valueFor(int page, int total);
    [[nodiscard]] double value() const { return m_value; }
    [[nodiscard]] QSize sizeHint() const override;

    static constexpr int kHeight = 3;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value;
};

} // namespace kelvra
