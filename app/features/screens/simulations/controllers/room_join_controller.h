#pragma once
// Joining a room by its code, for the join screen and the join-code sheet: the public
// preview of the room (loading, the last preview, the code of the last failure) and one
// join request at a time. Owned by the screen or sheet that joins; `changed` tells every
// change of the four values. An exception on the way is a failure with a code the
// messages do not know, so the general message shows and nothing escapes to the caller.

#include "features/screens/simulations/models/join_room_data.h"
#include "features/screens/simulations/models/room_preview_data.h"
#include "features/screens/simulations/models/simulation_result.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

namespace kelvra {

class RoomJoinController : public QObject {
    Q_OBJECT
public:
    explicit RoomJoinController(QObject *parent = nullptr);

    [[nodiscard]] const std::optional<RoomPreviewData> &preview() const { return m_preview; }
    [[nodiscard]] bool loading() const { return m_loading; }
    // Set: the last preview request failed (the earlier preview stays, not shown).
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] bool joining() const { return m_joining; }

    // Asks for the preview of code; completes when it has come (or the controller went).
    QCoro::Task<> loadPreview(QString code);
    // Joins the room of code. None when a join is running already, or when the controller
    // went before the reply came.
    QCoro::Task<std::optional<SimulationResult<JoinRoomData>>> join(QString code);

Q_SIGNALS:
    void changed();

private:
    std::optional<RoomPreviewData> m_preview;
    bool m_loading = false;
    std::optional<QString> m_error;
    bool m_joining = false;
};

} // namespace kelvra
