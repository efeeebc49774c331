/*
 * Builds the chooser's desktop window from two parts: a body that holds the options and the
 * current pick, and a DesktopDialog frame around it. The constructor fills the option list once,
 * and the row texts, the confirm label and the answer are all read from it by index. When the pick
 * changes, picking() brings the confirm label back in step.
 */
#include "core/services/pdf/widgets/pdf_count_dialog.h"

#include "core/services/pdf/widgets/pdf_count_button.h"
#include "core/services/pdf/widgets/pdf_count_glyphs.h"
#include "core/widgets/desktop_dialog.h"
#include "platform/ui/tokens.h"

namespace kelvra {

namespace {
constexpr QRgb kCountAccent = 0xFF8B45A3;
constexpr int kCountDialogMaxWidth = 520;

QString confirmLabel(int count)
{
    return QStringLiteral("Gerar com ") + QString::number(count);
}
} // namespace

DesktopDialog *PdfCountDialog::build(int loaded)
{
    // The body has to exist first, because the frame's actions are the body's own two buttons.
    auto *body = new PdfCountDialog(loaded);
    DesktopDialogOptions options;
    options.icon = pdf_glyph::Document;
    options.accent = QColor::fromRgba(kCountAccent);
    options.title = QStringLiteral("Gerar PDF");
    options.subtitle = QStringLiteral("Quantas questões deseja incluir no PDF?");
    options.body = body;
    options.actions = {body->cancelButton(), body->confirmButton()};
    options.maxWidth = kCountDialogMaxWidth;
    options.scrollable = true;
    return new DesktopDialog(options);
}

PdfCountDialog::PdfCountDialog(int loaded, QWidget *parent)
    : PdfChoiceDialog(parent), m_options(PdfCountOptions::build(loaded))
{
    setObjectName(QStringLiteral("PdfCountDialog"));
    // "All" is picked at first.
    setFirstPick(int(m_options.size()) - 1);
    // The label reads picked(), so the first pick must be set before this. With 30 loaded the
    // options are 10, 25 and all; index 2 is picked and the label is "Gerar com 30".
    makeButtons(confirmLabel(m_options[picked()].count), pdf_glyph::Generate);
    rebuildOptions();
}

DesktopDialogOptionConfig PdfCountDialog::optionLook(int index) const
{
    const PdfCountOption &option = m_options[index];
    DesktopDialogOptionConfig config;
    config.icon = option.all ? pdf_glyph::AllQuestions : pdf_glyph::Document;
    config.accent = QColor::fromRgba(kCountAccent);
    config.title = option.title;
    config.subtitle = option.subtitle;
    return config;
}

void PdfCountDialog::picking()
{
    // The guard lets a pick change pass while there is no confirm button.
    if (confirmButton())
        confirmButton()->setLabel(confirmLabel(m_options[picked()].count));
}

} // namespace kelvra

#include "moc_pdf_count_dialog.cpp"
