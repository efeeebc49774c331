/*
 * Maps each slide stage to a newly made widget and, for the four stages that take an active flag,
 * a callback that passes later changes on. The widgets have no parent yet, so the caller has to
 * place them in one.
 */
#include "features/user/presentation/build_stage.h"

#include "features/user/presentation/stages/ai_chat_stage.h"
#include "features/user/presentation/stages/calendar_stage.h"
#include "features/user/presentation/stages/card_stage.h"
#include "features/user/presentation/stages/cycle_stage.h"
#include "features/user/presentation/stages/focus_stage.h"
#include "features/user/presentation/stages/phones_stage.h"
#include "features/user/presentation/stages/question_stage.h"
#include "features/user/presentation/stages/room_stage.h"

namespace kelvra {

namespace {
template<typename S>
BuiltStage withFlag(bool active)
{
    // The callback keeps a bare pointer to the stage and must not be called after the view is
    // deleted.
    auto *stage = new S(active);
    return {stage, [stage](bool on) { stage->setActive(on); }};
}
} // namespace

BuiltStage buildStage(SlideStage stage, bool active)
{
    switch (stage) {
    case SlideStage::phones: return {new PhonesStage, {}};
    case SlideStage::question: return {new QuestionStage, {}};
    case SlideStage::aiChat: return withFlag<AiChatStage>(active);
    case SlideStage::cycle: return {new CycleStage, {}};
    case SlideStage::room: return withFlag<RoomStage>(active);
    case SlideStage::focus: return withFlag<FocusStage>(active);
    case SlideStage::calendar: return withFlag<CalendarStage>(active);
    case SlideStage::card: return {new CardStage, {}};
    case SlideStage::none: break;
    }
    // The view is never null: a slide without a stage gets a widget that takes no space.
    auto *empty = new QWidget;
    empty->setFixedSize(0, 0);
    return {empty, {}};
}

} // namespace kelvra
