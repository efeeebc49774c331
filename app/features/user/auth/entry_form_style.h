#pragma once
// The plain entry forms (sign-in, first profile): a centred dark card with rounded fields,
// the purple main button and the gold switch link. Object names select the parts:
// EntryCard, EntryTitle, AuthError, AuthNotice, AuthSubmit, AuthSwitch.

#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace kelvra {

inline constexpr int kEntryFormWidth = 380;

[[nodiscard]] QString entryFormStyle();
// Gives page the dark background, the style and a centred card with the title; returns
// the card's column for the fields.
QVBoxLayout *buildEntryCard(QWidget *page, const QString &title);
// A wrapped, plain-text, hidden message line (errors, notices).
void prepareMessageLabel(QLabel *label, const QString &objectName);

} // namespace kelvra
