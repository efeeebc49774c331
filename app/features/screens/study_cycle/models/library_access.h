#pragma once
// The signed-in student's rights in the cycle library; a student without rights has both
// flags false.

namespace kelvra {

struct LibraryAccess {
    bool uploadsEnabled = false; // publishing to the library is open
    bool canPublish = false;     // this student may publish

    friend bool operator==(const LibraryAccess &, const LibraryAccess &) = default;
};

} // namespace kelvra
