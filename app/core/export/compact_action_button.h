#pragma once
// An action of the compact export page's bottom bar: the glyph in gold above the label
// (at most two lines), centred.

#include "core/export/export_action_control.h"
#include "platform/ui/text_block.h"

namespace kelvra {

class CompactActionButton : public ExportActionControl {
    Q_OBJECT
public:
    explicit CompactActionButton(ExportActionView view, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    ui::TextBlock m_label;
};

} // namespace kelvra
