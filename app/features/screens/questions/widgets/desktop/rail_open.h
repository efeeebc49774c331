#pragma once
// The open workspace rail, 276 px wide: a header row with the filter icon, the label and
// the close button, a divider, and the tab's filter rail filling the rest.

#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;

namespace kelvra {

class QuestionsDisplayNotifier;
class RailIconButton;

namespace ui {
class IconGlyphView;
}

class RailOpen : public QWidget {
    Q_OBJECT
public:
    RailOpen(const QString &label, char32_t icon, QuestionsDisplayNotifier *display, std::function<void()> toggle, QWidget *content,
             QWidget *parent = nullptr);

    [[nodiscard]] RailIconButton *closeButton() const { return m_close; }
    [[nodiscard]] QWidget *content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyTheme();

    QPointer<QuestionsDisplayNotifier> m_display;
    std::function<void()> m_toggle;
    ui::IconGlyphView *m_icon;
    QLabel *m_label;
    RailIconButton *m_close;
    QWidget *m_header;
    QWidget *m_content;
};

} // namespace kelvra
