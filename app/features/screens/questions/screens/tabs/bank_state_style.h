#pragma once
// The parts the bank's centred list states share: a centred column with a large icon, a
// wrapped message and a button, drawn in the bank palette with Poppins.

#include <QColor>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace kelvra {

namespace ui {
class IconGlyphView;
}
class QuestionsDisplayNotifier;

inline constexpr qreal kBankStateIconSize = 48;
inline constexpr qreal kBankStateMessageSize = 15;
inline constexpr qreal kBankStateSmallSize = 13;

// The column opens with a stretch; the caller ends it with another once its views are in.
[[nodiscard]] QVBoxLayout *bankStateColumn(QWidget *owner);
[[nodiscard]] ui::IconGlyphView *bankStateIcon(QVBoxLayout *column, char32_t glyph);
[[nodiscard]] QLabel *bankStateMessage(QVBoxLayout *column, const QString &text);
[[nodiscard]] QPushButton *bankStateButton(QVBoxLayout *column, const QString &label);
void styleBankStateText(QLabel *label, const QColor &color, qreal size);
void styleBankStateTextButton(QPushButton *button, const QuestionsDisplayNotifier &palette);
void styleBankStateRaisedButton(QPushButton *button, const QuestionsDisplayNotifier &palette);

} // namespace kelvra
