#pragma once
// The card a planning sheet shows its content on: a dark rounded surface with an
// optional grab bar, a fixed header, a body that scrolls when the card is capped, and a
// fixed footer. It is as tall as its content needs (height for width), so a route may
// cap it and the body scrolls; the header and footer always stay in view.
//
//   ╭──────────────────────────────╮
//   │            ───               │  grab bar
//   │ header                       │
//   │ body (scrolls)               │
//   │ footer                       │
//   ╰──────────────────────────────╯

#include <QWidget>

class QScrollArea;

namespace kelvra {

struct PlanningFrameStyle {
    bool grabBar = true;
    int padding = 20;
    int margin = 0;          // around the card (a floating card)
    bool border = false;     // a 1 px outline
    bool allCorners = true;  // false: only the top corners are rounded (a sheet at the edge)
};

class PlanningSheetFrame : public QWidget {
    Q_OBJECT
public:
    PlanningSheetFrame(QWidget *header, QWidget *body, QWidget *footer, PlanningFrameStyle style = {}, QWidget *parent = nullptr);

    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    [[nodiscard]] QWidget *body() const { return m_body; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();
    [[nodiscard]] int partHeight(const QWidget *part, int width) const;
    [[nodiscard]] int chromeHeight(int width) const;

    PlanningFrameStyle m_style;
    QWidget *m_header;
    QWidget *m_body;
    QWidget *m_footer;
    QScrollArea *m_scroll;
};

} // namespace kelvra
