#pragma once
// A paragraph of text with inline and display formulas as a widget: the flow wraps to the
// widget's width, and the widget takes the height the flow needs (height for width).

#include "platform/text/text_flow.h"

#include <QWidget>

namespace kelvra {

class TextFlowView : public QWidget {
    Q_OBJECT
public:
    explicit TextFlowView(QWidget *parent = nullptr);

    void setFlow(TextFlow flow);
    [[nodiscard]] const TextFlow &flow() const { return m_flow; }

    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    mutable TextFlow m_flow;
};

} // namespace kelvra
