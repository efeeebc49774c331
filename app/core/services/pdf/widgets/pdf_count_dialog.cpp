#include "core/services/pdf/widgets/pdf_count_dialog.h"

#include "core/services/pdf/widgets/pdf_count_button.h"
#include "core/services/pdf/widgets/pdf_count_glyphs.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_dialog_option.h"
#include "platform/ui/tokens.h"

#include <QVBoxLayout>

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

//  ┌───────────────────────────────┐
//  │ [doc]  10 primeiras questões  │  one DesktopDialogOption per option,
//  │ [all]  Todas as questões    ✓ │  the picked one checked
//  └───────────────────────────────┘
PdfCountDialog::PdfCountDialog(int loaded, QWidget *parent)
    : QWidget(parent), m_options(PdfCountOptions::build(loaded)), m_picked(int(m_options.size()) - 1),
      m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("PdfCountDialog"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(ui::space::GapSmall);
    // In the dialog the buttons live in the footer, which then owns them.
    m_cancel = new PdfCountButton(PdfCountButton::Look::Text, QStringLiteral("Cancelar"));
    m_confirm = new PdfCountButton(PdfCountButton::Look::Filled, confirmLabel(m_options[m_picked].count),
                                   pdf_glyph::Generate);
    m_cancel->onPressed = [this] { cancel(); };
    m_confirm->onPressed = [this] { confirm(); };
    rebuildOptions();
}

void PdfCountDialog::rebuildOptions()
{
    for (DesktopDialogOption *view : std::as_const(m_views)) {
        view->hide();
        view->deleteLater();
    }
    m_views.clear();
    for (int i = 0; i < m_options.size(); ++i) {
        const PdfCountOption &option = m_options[i];
        DesktopDialogOptionConfig config;
        config.icon = option.all ? pdf_glyph::AllQuestions : pdf_glyph::Document;
        config.accent = QColor::fromRgba(kCountAccent);
        config.title = option.title;
        config.subtitle = option.subtitle;
        config.selected = i == m_picked;
        config.onTap = [this, i] { pick(i); };
        auto *view = new DesktopDialogOption(config, this);
        m_column->addWidget(view);
        m_views.append(view);
    }
}

void PdfCountDialog::pick(int index)
{
    if (index < 0 || index >= m_options.size() || index == m_picked)
        return;
    m_picked = index;
    if (m_confirm)
        m_confirm->setLabel(confirmLabel(m_options[m_picked].count));
    rebuildOptions();
}

void PdfCountDialog::confirm()
{
    DesktopDialog::close(this, m_options[m_picked].count);
}

void PdfCountDialog::cancel()
{
    DesktopDialog::close(this);
}

} // namespace kelvra

#include "moc_pdf_count_dialog.cpp"
