#pragma once
// Where one student's exam stands, and how far the server's copy of the answers is.

namespace kelvra {

// Answers are taken in inProgress and timeUp only.
enum class SimulationExamPhase { inProgress, timeUp, submitting, waitingRoom, completed, error };

// The sync badge: "Salvo", "Salvando", "Sem conexão".
enum class ExamSyncState { saved, saving, offline };

} // namespace kelvra
