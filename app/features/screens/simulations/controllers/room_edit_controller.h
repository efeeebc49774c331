#pragma once
// The state behind the room edit sheet: the values being edited (taken once from the
// room as it was when the sheet opened; later room updates change nothing), the saving
// flag, and the save that sends only what changed as one patch through
// update_room_config. Emits changed() after every change of the values or the flag.
// The controller validates nothing beyond the bounds of its values: the backend decides.

#include "features/screens/simulations/widgets/lobby/room_edit_values.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

namespace kelvra {

struct RoomEditSaveOutcome {
    enum class Kind { nothingToSend, saved, failed };
    Kind kind = Kind::nothingToSend;
    QString message; // the engine's sentence for a failure
};

class RoomEditController : public QObject {
    Q_OBJECT
public:
    RoomEditController(SimulationRoom room, qint64 listedMembers, QObject *parent = nullptr);

    [[nodiscard]] const RoomEditValues &values() const { return m_values; }
    [[nodiscard]] bool saving() const { return m_saving; }

    // Changes a value; the view then redraws from values().
    void edit(const std::function<void(RoomEditValues &)> &change);
    // Records a value without notifying (the note, whose field holds its own text).
    void record(const std::function<void(RoomEditValues &)> &change);

    // An empty patch sends nothing. None while a save runs, or when the controller was
    // gone by the time the reply came.
    QCoro::Task<std::optional<RoomEditSaveOutcome>> save();

Q_SIGNALS:
    void changed();

private:
    RoomEditValues m_values;
    bool m_saving = false;
};

} // namespace kelvra
