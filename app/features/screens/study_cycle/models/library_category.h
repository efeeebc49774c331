#pragma once
// The category of a shared cycle in the cycle library, in the order every category list
// shows them. The wire name, sent and received by the engine, is the member's name.

#include <QString>
#include <optional>

namespace kelvra {

enum class LibraryCategory { enem, vestibular, olimpiada, concurso, escola, outros };

[[nodiscard]] QString libraryCategoryWire(LibraryCategory category);
// The member whose wire name is exactly the text; outros for any other text and none.
[[nodiscard]] LibraryCategory libraryCategoryFromWire(const std::optional<QString> &wire);

} // namespace kelvra
