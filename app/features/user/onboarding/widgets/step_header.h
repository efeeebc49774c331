#pragma once
// The header of an answer page: the eyebrow in capitals with an optional trailing item
// at the far right, the title (larger from a window 820 wide) and the body text.

#include <QWidget>


namespace kelvra {

namespace ui {
class TextBlockView;
}

class StepHeader : public QWidget {
    Q_OBJECT
public:
    // trailing: shown at the right of the eyebrow's row (a counter, say); taken over.
    StepHeader(const QString &eyebrow, const QString &title, const QString &body, QWidget *trailing = nullptr,
               QWidget *parent = nullptr);

    [[nodiscard]] qreal titlePixelSize() const;
    [[nodiscard]] QWidget *trailing() const { return m_trailing; }
    [[nodiscard]] ui::TextBlockView *title() const { return m_title; }
    [[nodiscard]] ui::TextBlockView *body() const { return m_body; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitTitle();

    ui::TextBlockView *m_title;
    ui::TextBlockView *m_body = nullptr;
    QWidget *m_trailing;
    qreal m_titlePx;
};

} // namespace kelvra
