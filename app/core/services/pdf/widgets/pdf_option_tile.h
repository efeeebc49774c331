#pragma once
// One row of the phone-width PDF count sheet: an icon, the title over the subtitle and a
// chevron. The "all" row is tinted purple with a purple title; the others are grey with
// a white title. A tap answers.

#include "core/services/pdf/widgets/pdf_count_options.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block.h"

namespace kelvra {

class PdfOptionTile : public ui::Pressable {
    Q_OBJECT
public:
    explicit PdfOptionTile(PdfCountOption option, QWidget *parent = nullptr);

    [[nodiscard]] const PdfCountOption &option() const { return m_option; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] qreal textWidth(int width) const;

    PdfCountOption m_option;
    mutable ui::TextBlock m_title;
    mutable ui::TextBlock m_subtitle;
};

} // namespace kelvra
