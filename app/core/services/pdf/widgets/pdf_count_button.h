#pragma once
// A button of the PDF count chooser: filled purple with an icon (the confirm button,
// whose label follows the pick) or a plain text button ("Cancelar"); faded while disabled.

#include "platform/ui/pressable.h"
#include "platform/ui/text_block.h"

namespace kelvra {

class PdfCountButton : public ui::Pressable {
    Q_OBJECT
public:
    enum class Look { Filled, Text };

    PdfCountButton(Look look, QString label, char32_t icon = 0, QWidget *parent = nullptr);

    void setLabel(const QString &label);
    [[nodiscard]] QString label() const { return m_label.text(); }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
    char32_t m_icon;
    mutable ui::TextBlock m_label;
};

} // namespace kelvra
