#pragma once
// The sheets and dialogs a page opens from its main actions, as steps the sweep takes over
// the shown page: each step opens a sheet or moves inside the one open (the library's
// detail, then each install step), and after each the window is checked as a page is. A
// step answers false when what it needs is not there (the case then fails, naming it).
// A step may also change the page itself (a settings section chosen) when what it shows
// is reached from a main action of the page.

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace kelvra::test {

struct SheetStep {
    QString name; // in the fault's place and the picture's name
    std::function<bool(QWidget *window)> act;
};

struct SheetCase {
    QString pattern; // the page route it opens from
    QString name;
    QList<SheetStep> steps;
    // Puts the page back as it was after the steps (a section chosen in its side bar), if
    // closing what is open is not enough.
    std::function<void(QWidget *window)> restore = {};
};

[[nodiscard]] const QList<SheetCase> &sheetCases();

} // namespace kelvra::test
