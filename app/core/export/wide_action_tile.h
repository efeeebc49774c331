#pragma once
// An action of the wide export page's side panel: the glyph in gold, the label over the
// description, and the shortcut chip at the right end when the action has one. Hover
// lifts the tile over 140 ms while no action runs.

#include "core/export/export_action_control.h"
#include "platform/ui/text_block.h"

namespace kelvra {

class WideActionTile : public ExportActionControl {
    Q_OBJECT
public:
    explicit WideActionTile(ExportActionView view, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    // The chip's text, empty without a shortcut.
    [[nodiscard]] QString chipText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] qreal chipWidth() const;
    [[nodiscard]] qreal textWidth(int width) const;

    mutable ui::TextBlock m_label;
    mutable ui::TextBlock m_description;
};

} // namespace kelvra
