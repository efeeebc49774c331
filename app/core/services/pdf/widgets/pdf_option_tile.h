#pragma once
// One row of the phone-width PDF count sheet: an icon, the title over the subtitle and a
// chevron. The "all" row is tinted purple with a purple title; the others are grey with
// a white title. A tap answers.

#include "core/services/pdf/widgets/pdf_choice_tile.h"
#include "core/services/pdf/widgets/pdf_count_options.h"

namespace kelvra {

class PdfOptionTile : public PdfChoiceTile {
    Q_OBJECT
public:
    explicit PdfOptionTile(PdfCountOption option, QWidget *parent = nullptr);

    [[nodiscard]] const PdfCountOption &option() const { return m_option; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PdfCountOption m_option;
};

} // namespace kelvra
