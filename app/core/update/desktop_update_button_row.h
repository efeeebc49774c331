#pragma once
// The update dialog's buttons: aligned to the end of the row, wrapping onto further rows
// (each aligned to the end) when they do not fit side by side.

#include <QWidget>

namespace kelvra {

class DesktopUpdateButtonRow : public QWidget {
    Q_OBJECT
public:
    explicit DesktopUpdateButtonRow(QWidget *parent = nullptr);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    // Lays the visible buttons out again (after one was shown or hidden).
    void relayout();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int place(int width, bool apply) const;
};

} // namespace kelvra
