#pragma once
// The bank's display settings panel: card style, theme, font size, the layout (one column
// or a grid on wide windows, one question at a time or a list on narrow ones) and, for the
// bank only, which tabs show. Every tap calls one setter of the notifier at once: there is
// no apply step, the bank behind follows and the panel repaints in the new state. From a
// 700 px window it is a centred dialog, below that a bottom sheet, in a bank scope of the
// notifier. With forExam (the simulation exam's own notifier) the wide layout choice edits
// the exam's column setting and the tab section is left out.

class QWidget;

namespace kelvra {

class QuestionsDisplayNotifier;

// Opens the panel and returns at once; closing it changes nothing, every choice is saved
// as it is made. notifier must outlive the panel.
void showQuestionsSettings(QWidget *context, QuestionsDisplayNotifier *notifier, bool forExam = false);

} // namespace kelvra
