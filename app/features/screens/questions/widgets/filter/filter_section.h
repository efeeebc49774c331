#pragma once
// Building blocks of the filter editors' bodies: a section (its title over its choices),
// the divider between sections (a line with 18 above and below) and the vertical line
// between the dialog's two columns.

#include <QWidget>

namespace kelvra {

struct FilterSection {
    // A section holding title and choices; its accessible name is the title.
    [[nodiscard]] static QWidget *make(const QString &title, QWidget *choices, QWidget *parent = nullptr);
    [[nodiscard]] static QWidget *divider(QWidget *parent = nullptr);
    [[nodiscard]] static QWidget *columnRule(QWidget *parent = nullptr);
    // The section that holds widget (its title's text), empty when none does.
    [[nodiscard]] static QString titleOf(const QWidget *section);
};

} // namespace kelvra
