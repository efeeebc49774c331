/*
 * Turns the palette into one style sheet and builds the page skeleton it applies to.
 * buildEntryCard() sets the sheet on the page, from where it reaches the card and the fields the
 * caller adds to the returned column. Rules with a # match by object name, so a renamed widget
 * silently loses its look.
 */
#include "features/user/auth/entry_form_style.h"

#include "core/theme/app_theme.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace kelvra {

namespace {
// name() writes #rrggbb and drops the alpha: 0x80112233 becomes #112233, so a translucent palette
// entry would come out opaque.
QString hex(QRgb rgb)
{
    return QColor::fromRgba(rgb).name();
}
} // namespace

QString entryFormStyle()
{
    using P = AppPalette;
    // The numbers refer to the argument order below, and several are used more than once: %9, the
    // ninth argument, colours the focus border, the selection and the submit button. Moving an
    // argument recolours every rule that uses its number.
    return QStringLiteral(
               "#EntryCard { background: %1; border: 1px solid %2; border-radius: 16px; }"
               "QLabel { color: %3; background: transparent; }"
               "QLabel#EntryTitle { color: %4; font-size: 22px; font-weight: 700; }"
               "QLabel#AuthError { color: %5; font-size: 13px; }"
               "QLabel#AuthNotice { color: %6; font-size: 13px; }"
               "QLineEdit { background: %7; color: %4; border: 1px solid %8; border-radius: 12px;"
               "  padding: 12px 14px; font-size: 14px; selection-background-color: %9; }"
               "QLineEdit:focus { border: 1.5px solid %9; }"
               "QPushButton#AuthSubmit { background: %9; color: %4; border: none; border-radius: 12px;"
               "  padding: 14px; font-size: 15px; font-weight: 600; }"
               "QPushButton#AuthSubmit:disabled { background: %2; color: %3; }"
               "QPushButton#AuthSwitch { background: transparent; color: %6; border: none; font-size: 13px; }")
        .arg(hex(P::surface), hex(P::raised), hex(P::secondaryText), hex(P::white), hex(P::error), hex(P::gold),
             hex(P::page), hex(P::outline), hex(P::purple));
}

QVBoxLayout *buildEntryCard(QWidget *page, const QString &title)
{
    page->setAutoFillBackground(true);
    QPalette pal = page->palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(AppPalette::page));
    page->setPalette(pal);
    page->setStyleSheet(entryFormStyle());

    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("EntryCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // Maximum keeps the card at its natural height, leaving the spare height to the stretches
    // above and below.
    card->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    card->setMaximumWidth(kEntryFormWidth);
    auto *heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("EntryTitle"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(28, 28, 28, 24);
    column->setSpacing(12);
    column->addWidget(heading);
    column->addSpacing(4);

    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(16, 16, 16, 16);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    // On a page 1000 wide, 968 remain inside the margins; the card stops at 380 and each side gets
    // 294.
    row->addWidget(card, 100); // as wide as it may be, up to its cap, centred
    row->addStretch(1);
    outer->addStretch();
    outer->addLayout(row);
    outer->addStretch();
    return column;
}

void prepareMessageLabel(QLabel *label, const QString &objectName)
{
    label->setObjectName(objectName);
    label->setWordWrap(true);
    // By default a label interprets text that looks like HTML; plain text shows the message
    // literally.
    label->setTextFormat(Qt::PlainText);
    label->hide();
}

} // namespace kelvra
