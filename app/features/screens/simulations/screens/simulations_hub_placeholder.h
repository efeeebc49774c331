#pragma once
// The simulations hub's stand-in until the hub lands: the placeholder page with
// "Novo simulado" (the configuration form), "Entrar em sala" (the join-code sheet) and
// one link per ongoing simulation of the student, each leading where its card will
// ("/simulations/room/<id>" while waiting, the exam while it runs), so a student sent
// here from the form, or leaving an exam, finds the way back.

class QWidget;

namespace kelvra {

[[nodiscard]] QWidget *simulationsHubPlaceholder();

} // namespace kelvra
