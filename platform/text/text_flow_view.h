#pragma once
// A paragraph of text with inline and display formulas as a widget: the flow wraps to the
// widget's width, and the widget takes the height the flow needs (height for width).

#include "platform/text/text_flow.h"

#include <QWidget>
#include <memory>

namespace kelvra {

class TextFlowView : public QWidget {
    Q_OBJECT
public:
    explicit TextFlowView(QWidget *parent = nullptr);

    void setFlow(TextFlow flow);
    // A flow other views may draw too (a cache of built texts): each lays it out again
    // only when it is asked for another width.
    void setSharedFlow(std::shared_ptr<TextFlow> flow);
    [[nodiscard]] const TextFlow &flow() const { return *m_flow; }

    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::shared_ptr<TextFlow> m_flow = std::make_shared<TextFlow>();
    void layoutFor(int width) const;
};

} // namespace kelvra
