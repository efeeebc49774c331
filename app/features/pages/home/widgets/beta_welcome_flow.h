#pragma once
// The welcome to the beta offered once on the Today tab: when the acquisition survey
// still needs this student's answer, a dialog (windows from 700 px) or a bottom sheet
// with the two steps opens; neither closes by a tap outside or a drag, only by sending
// or skipping.

#include <QCoroTask>

class QWidget;

namespace kelvra {

class BetaWelcomeFlow {
public:
    // True when the flow was shown (after it has closed), false when nothing was shown.
    static QCoro::Task<bool> maybeShow(QWidget *context);
};

} // namespace kelvra
