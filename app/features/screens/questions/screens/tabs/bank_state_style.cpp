/*
 * Builds and styles the widgets for a centred state. bankStateColumn() comes first, since the
 * other builders append to the layout it returns, so the order of calls is the order on screen.
 * Styling is kept apart from building and takes its colours as arguments, so the same widgets can
 * be styled again when the palette changes.
 */
#include "features/screens/questions/screens/tabs/bank_state_style.h"

#include "core/theme/app_theme.h"
#include "core/services/questions/questions_display_notifier.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvra {

QVBoxLayout *bankStateColumn(QWidget *owner)
{
    // Installs the layout on the owner, which must not have one already. Widgets added later are
    // created without a parent and get the owner as theirs through the layout.
    auto *col = new QVBoxLayout(owner);
    col->setContentsMargins(ui::space::PaddingPanel, ui::space::PaddingPanel, ui::space::PaddingPanel, ui::space::PaddingPanel);
    col->setSpacing(ui::space::Gap);
    col->addStretch(1);  // centred by a stretch on each side: word-wrapped labels keep their height
    return col;
}

ui::IconGlyphView *bankStateIcon(QVBoxLayout *column, char32_t glyph)
{
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{glyph, kBankStateIconSize, {}});
    icon->setAccessibleName(QString());
    column->addWidget(icon, 0, Qt::AlignHCenter);
    return icon;
}

QLabel *bankStateMessage(QVBoxLayout *column, const QString &text)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    // Added without an alignment, unlike the icon and the button, so the label takes the column's
    // full width and wraps within it.
    column->addWidget(label);
    return label;
}

QPushButton *bankStateButton(QVBoxLayout *column, const QString &label)
{
    auto *button = new QPushButton(label);
    button->setCursor(Qt::PointingHandCursor);
    button->setAccessibleName(label);
    column->addWidget(button, 0, Qt::AlignHCenter);
    return button;
}

void styleBankStateText(QLabel *label, const QColor &color, qreal size)
{
    label->setFont(ui::font(ui::TextStyle{size, ui::FontWeight::Regular}));
    // A changed copy is set back, so the label's other palette roles stay as they were.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

void styleBankStateTextButton(QPushButton *button, const QuestionsDisplayNotifier &palette)
{
    button->setFont(ui::font(ui::TextStyle{kBankStateSmallSize + 1, ui::FontWeight::SemiBold}));
    button->setFlat(true);
    // HexArgb writes #AARRGGBB, which keeps the accent's alpha in the style sheet; the default
    // name() would drop it.
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;background:transparent;padding:8px 12px;color:%1;}")
                              .arg(palette.primaryAccent().name(QColor::HexArgb)));
}

void styleBankStateRaisedButton(QPushButton *button, const QuestionsDisplayNotifier &palette)
{
    button->setFont(ui::font(ui::TextStyle{kBankStateSmallSize + 1, ui::FontWeight::SemiBold}));
    // Setting a style sheet replaces the previous one, so styling the button again leaves no old
    // colour behind.
    button->setStyleSheet(QStringLiteral("QPushButton{border:none;border-radius:10px;padding:10px 20px;background:%1;color:white;}")
                              .arg(palette.primaryAccent().name(QColor::HexArgb)));
}

} // namespace kelvra
