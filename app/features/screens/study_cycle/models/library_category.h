#pragma once
// The category of a shared cycle in the cycle library, in the order every category list
// shows them. The wire name, sent and received by the engine, is the member's name.

#include <QString>
#include <array>
#include <optional>

namespace kelvra {

enum class LibraryCategory { enem, vestibular, olimpiada, concurso, escola, outros };

inline constexpr std::array kLibraryCategoryOrder{LibraryCategory::enem,     LibraryCategory::vestibular, LibraryCategory::olimpiada,
                                                  LibraryCategory::concurso, LibraryCategory::escola,     LibraryCategory::outros};

[[nodiscard]] QString libraryCategoryWire(LibraryCategory category);
[[nodiscard]] QString libraryCategoryLabel(LibraryCategory category);
// The category's glyph in the line-icon font.
[[nodiscard]] char32_t libraryCategoryIcon(LibraryCategory category);
// The member whose wire name is exactly the text; outros for any other text and none.
[[nodiscard]] LibraryCategory libraryCategoryFromWire(const std::optional<QString> &wire);

} // namespace kelvra
