#pragma once
// A full-width (or natural-width) filled button: white text with an optional leading icon
// on the given fill, the disabled fill while it cannot be pressed, and a white spinner in
// place of the label while busy. Pressing it runs onPressed only while it is enabled and
// not busy.
//
//   ╭──────────────────────────────╮
//   │        ⟶  Ver mais           │   fill, radius 12, 48 high
//   ╰──────────────────────────────╯

#include "platform/ui/pressable.h"
#include "platform/ui/text_block.h"

#include <QColor>
#include <functional>

namespace kelvra {

struct FilledActionButtonStyle {
    QColor fill;
    QColor disabledFill;
    QColor text{Qt::white};
    qreal radius = 12;
    int height = 48;
};

class FilledActionButton : public ui::Pressable {
    Q_OBJECT
public:
    FilledActionButton(QString label, char32_t icon, FilledActionButtonStyle style, QWidget *parent = nullptr);

    // Runs on a press while enabled and not busy.
    std::function<void()> onPressedAction;

    void setBusy(bool busy);
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString label() const { return m_labelText; }
    void setLabel(const QString &label);
    void setStyle(const FilledActionButtonStyle &style);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_labelText;
    char32_t m_icon;
    FilledActionButtonStyle m_style;
    mutable ui::TextBlock m_label;
    bool m_busy = false;
    int m_spinTimer = 0;
    int m_spinStep = 0;
};

} // namespace kelvra
