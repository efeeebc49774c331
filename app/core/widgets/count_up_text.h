#pragma once
// A number that counts up to its value when first shown, and from the number on screen
// to a new value when it changes, written through the caller's formatter on one line.

#include "platform/ui/animation.h"
#include "platform/ui/text_block.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class CountUpText : public QWidget {
    Q_OBJECT
public:
    using Formatter = std::function<QString(double)>;

    CountUpText(double value, const ui::TextStyle &style, QColor color, Formatter formatter, QWidget *parent = nullptr);

    void setValue(double value);
    void setStyle(const ui::TextStyle &style);
    [[nodiscard]] double value() const { return m_value; }
    // The number on screen now, and its text.
    [[nodiscard]] double shownValue() const { return m_shown.value(); }
    [[nodiscard]] QString shownText() const;
    [[nodiscard]] bool counting() const { return m_shown.animating(); }
    // The text of the number on screen, laid out for the widget's width: a count-up frame.
    void layoutFrame();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void countTo(double value);

    double m_value;
    ui::TextStyle m_style;
    QColor m_color;
    Formatter m_formatter;
    ui::TextBlock m_text;
    ui::ValueAnimation m_shown{0};
    bool m_started = false;
};

} // namespace kelvra
