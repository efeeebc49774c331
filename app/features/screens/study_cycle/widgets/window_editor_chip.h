#pragma once
// A chip of the study window editor: an optional icon before an optional label (a chip
// with only an icon is a square), and optionally a small remove button inside its right
// end. A press on the chip calls onPressed, a press on the remove button onRemove; both
// are announced as buttons (the remove one as «Remover » + the chip's name). Filled, it
// shows the accent's tint and border; disabled, it takes no press and keeps its look.
//
//   ╭───────────────────╮   ╭───────────────────────╮   ╭──────╮
//   │ ☀ Manhã (2h)      │   │ 19:00 – 21:00     ✕   │   │  ＋  │
//   ╰───────────────────╯   ╰───────────────────────╯   ╰──────╯

#include "platform/ui/pressable.h"

#include <QColor>
#include <QString>
#include <functional>

namespace kelvra {

class WindowEditorChip : public ui::Pressable {
    Q_OBJECT
public:
    WindowEditorChip(char32_t icon, QString label, bool removable, QWidget *parent = nullptr);

    std::function<void()> onRemove;

    void setFilled(bool filled, const QColor &accent);
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] ui::Pressable *removeButton() const { return m_remove; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    char32_t m_icon;
    QString m_label;
    bool m_filled = false;
    QColor m_accent;
    ui::Pressable *m_remove = nullptr;
};

} // namespace kelvra
