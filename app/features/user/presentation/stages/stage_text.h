#pragma once
// A fixed text of a stage: one paragraph in one style and colour, wrapped to the width
// it is given (or cut to a line count with an ellipsis). It announces its text and lets
// clicks through to the stage under it.

#include "platform/ui/text_block_view.h"

namespace kelvra {

class StageText : public ui::TextBlockView {
    Q_OBJECT
public:
    StageText(const QString &text, const ui::TextStyle &style, const QColor &color, QWidget *parent = nullptr);
};

} // namespace kelvra
