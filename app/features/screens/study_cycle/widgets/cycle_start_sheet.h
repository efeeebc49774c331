#pragma once
// How a new cycle (a new group) is put together: from the library, from scratch, with the
// AI tutor (only while the AI is open to the student when the sheet is built) or from an
// exported .kvx file. The sheet starts nothing; it answers the card that was tapped, none
// when it was closed any other way. From a 700-wide window it is a plain dialog at most
// 560 wide (24 from the window's edges); below, a bottom sheet, with a drag handle only
// under 600.
//
//   ╭────────────────────────────────────╮
//   │               ───                  │  handle (< 600 px)
//   │ Como você quer montar?             │
//   │ Pela biblioteca o ciclo já nasce…  │
//   │ ┌────────────────────────────────┐ │
//   │ │ [▥] Escolher na biblioteca   › │ │  emphasised
//   │ └────────────────────────────────┘ │
//   │ │ [✎] Começar do zero          › │ │
//   │ │ [✦] Montar com a Kelvra AI   › │ │  only with the AI
//   │ │ [⇩] Importar arquivo .kvx    › │ │
//   ╰────────────────────────────────────╯

#include <QCoroTask>
#include <QList>
#include <optional>

class QWidget;

namespace kelvra {

enum class CycleStartChoice { library, blank, ai, import };

class CycleStartSheet {
public:
    static constexpr int kDialogMaxWidth = 560;
    static constexpr int kHandleBelow = 600;

    static QCoro::Task<std::optional<CycleStartChoice>> show(QWidget *context);

    // The cards shown, in order.
    [[nodiscard]] static QList<CycleStartChoice> choices(bool aiAllowed);
    // The sheet's card for a window width; each card closes its route with its choice.
    [[nodiscard]] static QWidget *build(bool aiAllowed, int windowWidth);
};

} // namespace kelvra
