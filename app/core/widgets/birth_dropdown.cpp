/*
 * Shows a combo box whose outline tells whether a value is chosen and that reports a user's pick
 * as the item's integer value. The current index is the sole state: value() reads it and restyle()
 * colours the outline from it, so restyle() has to follow a change of index. A pick reaches
 * chosen() through activated, while setValue() moves the index silently.
 */
#include "core/widgets/birth_dropdown.h"

#include "core/widgets/onboarding_palette.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QAbstractItemView>
#include <QSignalBlocker>

namespace kelvra {

namespace {
constexpr char32_t kBirthIcon = 0xE063; // calendar
constexpr int kBirthIconSize = 16;
constexpr int kBirthItemHeight = 32;
constexpr int kBirthFieldHeight = 46;
constexpr double kChosenOutline = 0.55;
} // namespace

BirthDropdown::BirthDropdown(const QString &hint, const QList<QPair<QString, int>> &items, QWidget *parent)
    : QComboBox(parent)
{
    setPlaceholderText(hint);
    setAccessibleName(hint);
    setFont(ui::font(ui::FontRole::BodyMedium));
    setFixedHeight(kBirthFieldHeight);
    setCursor(Qt::PointingHandCursor);
    // 320 / 32 gives ten rows before the list scrolls.
    setMaxVisibleItems(kMaxListHeight / kBirthItemHeight);
    const QIcon icon = ui::IconGlyph{kBirthIcon, qreal(kBirthIconSize), onboarding_palette::Gold}.icon();
    for (const auto &[text, value] : items)
        addItem(icon, text, value);
    setIconSize(QSize(kBirthIconSize, kBirthIconSize));
    // With no current row the hint shows and value() is empty.
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this](int index) {
        const int picked = itemData(index).toInt();
        restyle();
        Q_EMIT chosen(picked);
    });
    restyle();
}

std::optional<int> BirthDropdown::value() const
{
    return currentIndex() < 0 ? std::nullopt : std::optional<int>(currentData().toInt());
}

void BirthDropdown::setValue(std::optional<int> value)
{
    // A value not among the items gives -1 too, which clears the choice.
    const int at = value ? findData(*value) : -1;
    if (at == currentIndex())
        return;
    // Keeps currentIndexChanged from reaching listeners. activated is not sent for a move made in
    // code, so restyle() is called by hand.
    const QSignalBlocker block(this);
    setCurrentIndex(at);
    restyle();
}

void BirthDropdown::restyle()
{
    const bool picked = currentIndex() >= 0;
    const QColor outline = picked ? QColor(onboarding_palette::Gold.withAlpha(kChosenOutline)) : QColor(ui::color::Hairline);
    // combobox-popup: 0 makes the popup a plain list that honours the maximum of visible rows. The
    // outline is written with its alpha, since it can be translucent.
    setStyleSheet(QStringLiteral("QComboBox { background: %1; color: %2; border: 1px solid %3; border-radius: %4px;"
                                 " padding: 0 12px; combobox-popup: 0; }"
                                 "QComboBox::drop-down { border: none; width: 24px; }"
                                 "QComboBox QAbstractItemView { background: %1; color: %2; border: 1px solid %5;"
                                 " selection-background-color: %5; }"
                                 "QComboBox QAbstractItemView::item { min-height: %6px; }")
                      .arg(QColor(ui::color::Surface).name(), QColor(ui::color::TextPrimary).name(), outline.name(QColor::HexArgb))
                      .arg(int(ui::radius::Card))
                      .arg(QColor(ui::color::Outline).name())
                      .arg(kBirthItemHeight));
}

} // namespace kelvra

#include "moc_birth_dropdown.cpp"
