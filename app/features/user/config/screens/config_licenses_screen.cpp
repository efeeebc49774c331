/*
 * Builds one HTML string from the licence registry and hands it to the text browser in the
 * constructor. Each entry puts its heading both in the HTML and in the list headings() returns, so
 * the two keep the same order. paintEvent() fills the area behind the browser with the page
 * colour.
 */
#include "features/user/config/screens/config_licenses_screen.h"

#include "core/utils/licenses.h"
#include "core/widgets/custom_app_bar.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace kelvra {

ConfigLicensesScreen::ConfigLicensesScreen(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ConfigLicensesScreen"));
    setAccessibleName(QStringLiteral("Licenças de código aberto"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(new CustomAppBar({.title = QStringLiteral("Licenças de código aberto"), .bottomBorder = true}));
    m_text = new QTextBrowser;
    m_text->setFrameShape(QFrame::NoFrame);
    m_text->setOpenLinks(false);
    m_text->setFont(ui::font(ui::TextStyle{.px = 13}));
    m_text->setStyleSheet(QStringLiteral("QTextBrowser { background: %1; color: %2; padding: 16px 24px; }")
                              .arg(ui::color::PageBackground.color().name(), ui::color::TextBody.color().name()));
    QString html;
    const QList<LicenseEntry> entries = LicenseRegistry::entries();
    if (entries.isEmpty())
        html = QStringLiteral("<p>Nenhuma licença encontrada nesta instalação.</p>");
    for (const LicenseEntry &entry : entries) {
        const QString heading = entry.packages.join(QStringLiteral(", "));
        m_headings << heading;
        // Names and licence text are escaped, so a placeholder such as <year> shows as written
        // instead of being read as a tag.
        html += QStringLiteral("<h3 style=\"color:#FFFFFF\">%1</h3>").arg(heading.toHtmlEscaped());
        // HTML would fold bare newlines into spaces, so each line becomes its own paragraph:
        // "a\n\nb" gives three, the middle one empty.
        for (const QString &paragraph : entry.text.split(QLatin1Char('\n')))
            html += QStringLiteral("<p>%1</p>").arg(paragraph.toHtmlEscaped());
    }
    m_text->setHtml(html);
    root->addWidget(m_text, 1);
}

void ConfigLicensesScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

} // namespace kelvra

#include "moc_config_licenses_screen.cpp"
