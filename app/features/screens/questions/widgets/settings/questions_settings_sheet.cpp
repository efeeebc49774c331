#include "features/screens/questions/widgets/settings/questions_settings_sheet.h"

namespace kelvra {

void showQuestionsSettings(QWidget *, QuestionsDisplayNotifier *, bool) {}

} // namespace kelvra
